// A small helper to build SVG: a tag, its attributes, "text" for its text, and
// its children after.
const namespace = 'http://www.w3.org/2000/svg';

export function svg(tag, attributes = {}, ...children) {
  const node = document.createElementNS(namespace, tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (value === false || value === null || value === undefined) continue;
    if (key === 'text') node.textContent = value;
    else node.setAttribute(key, String(value));
  }
  node.append(...children.flat().filter(Boolean));
  return node;
}

// A picture `width` by `height` units that shrinks with its box and never
// grows past `largest` CSS pixels wide (then a projector shows it large, a
// phone whole). Screen readers read the text beside it instead.
export function picture(width, height, ...children) {
  return svg('svg', {
    viewBox: `0 0 ${width} ${height}`,
    width: '100%',
    'aria-hidden': 'true',
    focusable: 'false',
    class: 'picture-drawing',
    style: `max-width: ${Math.round(width * 1.6)}px`,
  }, ...children);
}

// Diagonal hatching, a shading that tells regions apart without colour.
export function hatch(id, { angle = 45, colour = '#6639ba', background = '#fbefff' } = {}) {
  return svg('pattern', { id, width: 8, height: 8, patternUnits: 'userSpaceOnUse', patternTransform: `rotate(${angle})` },
    svg('rect', { width: 8, height: 8, fill: background }),
    svg('line', { x1: 0, y1: 0, x2: 0, y2: 8, stroke: colour, 'stroke-width': 2.5 }));
}

// Distinct ids for the patterns and masks of each picture drawn in the page.
let drawn = 0;
export const uniqueId = (name) => `${name}-${++drawn}`;
