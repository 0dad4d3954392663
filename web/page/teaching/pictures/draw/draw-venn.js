// Two overlapping circles A and B (or A alone) in the rectangle of the
// universe, with what stands in each region written in it, and the regions of
// a result hatched. Drawn for the set programs from their numbers, and for
// headcount from its counts.
import { hatch, picture, svg, uniqueId } from './svg.js';

const width = 440;
const top = 28;
const bottom = 300;
const radius = 105;
const middle = 168;

function circlesFor(two) {
  return two
    ? { A: { x: 170, y: middle }, B: { x: 270, y: middle } }
    : { A: { x: 220, y: middle } };
}

// Where the letters A and B stand: beside each circle, above it on its outer
// side, below the universe's top row of numbers (a letter in that row reads
// as one of them).
const letterOffset = 92;
const letterPlaces = ({ A, B }) => [
  { x: A.x - letterOffset, y: A.y - letterOffset },
  ...(B ? [{ x: B.x + letterOffset, y: B.y - letterOffset }] : []),
];

// How far a number's middle keeps from a letter's: half of each one's box
// and a gap, the boxes as large as common fonts draw them (the letter 20
// high in bold; a number of two digits in its size, `font`).
const letterClear = (font) => ({ x: 11 + 0.66 * font + 2, y: 13 + 0.6 * font + 2 });

const inside = (p, c, margin) => Math.hypot(p.x - c.x, p.y - c.y) < radius - margin;
const outsideOf = (p, c, margin) => Math.hypot(p.x - c.x, p.y - c.y) > radius + margin;

// The region a point stands in with room around it for a number, if any.
function regionAt(p, circles, margin) {
  const { A, B } = circles;
  const inA = inside(p, A, margin);
  const outA = outsideOf(p, A, margin);
  const inB = B ? inside(p, B, margin) : false;
  const outB = B ? outsideOf(p, B, margin) : true;
  if (inA && outB) return 'onlyA';
  if (inA && inB) return 'both';
  if (outA && inB) return 'onlyB';
  if (outA && outB) return 'outside';
  return null;
}

// Where the numbers of each region go: points of a grid in the region, the
// ones nearest its middle first, then in reading order. Finer grids are
// tried until every region has room for its numbers.
export function places(circles, counts) {
  const anchors = circles.B
    ? { onlyA: { x: 118, y: middle }, both: { x: 220, y: middle }, onlyB: { x: 322, y: middle } }
    : { onlyA: { x: 220, y: middle } };
  for (const [dx, dy, font] of [[26, 21, 14], [22, 18, 13], [19, 16, 11]]) {
    // The letters A and B keep their places, whatever the numbers' size.
    const clear = letterClear(font);
    const kept = (p) => letterPlaces(circles)
      .every((l) => Math.abs(p.x - l.x) > clear.x || Math.abs(p.y - l.y) > clear.y);
    const points = { onlyA: [], both: [], onlyB: [], outside: [] };
    for (let y = top + 14; y <= bottom - 10; y += dy) {
      for (let x = 18; x <= width - 18; x += dx) {
        const p = { x, y };
        const region = regionAt(p, circles, 9);
        if (region && kept(p)) points[region].push(p);
      }
    }
    const chosen = {};
    let fits = true;
    for (const [region, count] of Object.entries(counts)) {
      const anchor = anchors[region];
      const sorted = anchor
        ? [...points[region]].sort((p, q) => Math.hypot(p.x - anchor.x, (p.y - anchor.y) * 1.3) - Math.hypot(q.x - anchor.x, (q.y - anchor.y) * 1.3))
        : points[region];
      if (sorted.length < count) fits = false;
      chosen[region] = sorted.slice(0, count).sort((p, q) => p.y - q.y || p.x - q.x);
    }
    if (fits) return { chosen, font };
  }
  return null;
}

// The shape of a region, for hatching: a circle cut by the other.
function regionShape(region, circles, ids, fill) {
  const { A, B } = circles;
  if (region === 'onlyA') return svg('circle', { cx: A.x, cy: A.y, r: radius, fill, mask: B ? `url(#${ids.withoutB})` : null });
  if (region === 'onlyB') return svg('circle', { cx: B.x, cy: B.y, r: radius, fill, mask: `url(#${ids.withoutA})` });
  if (region === 'both') return svg('circle', { cx: A.x, cy: A.y, r: radius, fill, 'clip-path': `url(#${ids.inB})` });
  return svg('rect', { x: 4, y: top, width: width - 8, height: bottom - top, fill, mask: `url(#${ids.withoutBoth})` });
}

// `contents`: what each region holds, a list of labels (numbers or one count).
// `shades`: [{ regions, name }], each hatched its own way and named in the
// legend. `universe`: the rectangle's name.
function drawRegions({ two, contents, shades, universe, big = false }) {
  const circles = circlesFor(two);
  const ids = { withoutA: uniqueId('without-a'), withoutB: uniqueId('without-b'), withoutBoth: uniqueId('outside'), inB: uniqueId('in-b') };
  const patterns = shades.map((_, i) => uniqueId('hatch'));
  const colours = [{ angle: 45, colour: '#6639ba', background: '#fbefff' }, { angle: -45, colour: '#9a6700', background: '#fff8c5' }];
  const whole = () => svg('rect', { x: 0, y: 0, width, height: bottom + 10, fill: 'white' });
  const hole = (c) => svg('circle', { cx: c.x, cy: c.y, r: radius, fill: 'black' });
  const defs = svg('defs', {},
    patterns.map((id, i) => hatch(id, colours[i % 2])),
    svg('mask', { id: ids.withoutA }, whole(), hole(circles.A)),
    circles.B && svg('mask', { id: ids.withoutB }, whole(), hole(circles.B)),
    svg('mask', { id: ids.withoutBoth }, whole(), hole(circles.A), circles.B && hole(circles.B)),
    circles.B && svg('clipPath', { id: ids.inB }, svg('circle', { cx: circles.B.x, cy: circles.B.y, r: radius })));

  const shaded = shades.flatMap((shade, i) => shade.regions.map((r) => regionShape(r, circles, ids, `url(#${patterns[i]})`)));
  const outline = (c, name, colour, dash) => svg('circle', {
    cx: c.x, cy: c.y, r: radius, fill: 'none', stroke: colour, 'stroke-width': 3, 'stroke-dasharray': dash,
  });
  const letter = (text, { x, y }, colour) => svg('text', { x, y: y + 7, 'font-size': 20, 'font-weight': 700, fill: colour, 'text-anchor': 'middle',
    stroke: 'white', 'stroke-width': 5, 'paint-order': 'stroke', text });

  const label = (p, text, font) => svg('text', {
    x: p.x, y: p.y, 'font-size': font, 'text-anchor': 'middle', 'dominant-baseline': 'central', fill: '#1f2328',
    stroke: 'white', 'stroke-width': 4, 'paint-order': 'stroke', 'stroke-linejoin': 'round', text,
  });
  let labels;
  if (big) {
    const at = { onlyA: { x: 118, y: middle }, both: { x: 220, y: middle }, onlyB: { x: 322, y: middle }, outside: { x: 70, y: bottom - 20 } };
    labels = Object.entries(contents).map(([region, [text]]) => label(at[region], text, 16));
  } else {
    const counts = Object.fromEntries(Object.entries(contents).map(([r, values]) => [r, values.length]));
    const placed = places(circles, counts);
    labels = placed ? Object.entries(contents).flatMap(([region, values]) =>
      values.map((v, i) => label(placed.chosen[region][i], String(v), placed.font))) : [];
  }

  const legendTop = bottom + 16;
  const legend = shades.map((shade, i) => svg('g', { transform: `translate(8 ${legendTop + i * 26})` },
    svg('rect', { width: 30, height: 18, fill: `url(#${patterns[i]})`, stroke: '#1f2328' }),
    svg('text', { x: 40, y: 14, 'font-size': 15, fill: '#1f2328', text: shade.name })));

  return picture(width, legendTop + shades.length * 26 + 4,
    defs,
    svg('rect', { x: 4, y: top, width: width - 8, height: bottom - top, fill: 'white', stroke: '#1f2328', 'stroke-width': 2 }),
    shaded,
    outline(circles.A, 'A', '#0550ae'),
    circles.B && outline(circles.B, 'B', '#a40e26', '9 4'),
    svg('text', { x: 8, y: 20, 'font-size': 16, 'font-weight': 700, fill: '#1f2328', text: universe }),
    letter('A', letterPlaces(circles)[0], '#0550ae'),
    circles.B && letter('B', letterPlaces(circles)[1], '#a40e26'),
    labels,
    legend);
}

// The set programs: the latest pass, each number in its region, the results
// printed so far hatched. `shades`: the results the program prints.
export function drawSets({ passes }, shades, w) {
  // The latest pass whose sets are known.
  const pass = passes.findLast((p) => p.regions);
  if (!pass) return null;
  const two = shades[0] !== 'complement';
  const regions = pass.regions;
  const contents = two ? regions : { onlyA: regions.onlyA, outside: regions.outside };
  const shown = shades.filter((name) => pass.results[name]);
  // The regions a result covers, as the numbers it printed fall.
  const cover = { union: ['onlyA', 'both', 'onlyB'], intersection: ['both'], aMinusB: ['onlyA'], bMinusA: ['onlyB'], complement: ['outside'] };
  const drawing = drawRegions({
    two,
    contents,
    shades: shown.map((name) => ({ regions: cover[name], name: `${w.shaded}: ${w[name]}` })),
    universe: w.universe(two ? 'U' : 'M'),
  });
  const names = two ? { onlyA: w.onlyA, both: w.both, onlyB: w.onlyB, outside: w.outside } : { onlyA: w.inA, outside: w.outsideA };
  const said = [w.setsSaid(two), ...Object.entries(names).map(([region, name]) => w.regionSaid(name, contents[region])),
    ...shown.map((name) => w.shadedSaid(w[name], pass.results[name]))];
  return { drawing, said };
}

// headcount: the latest pass's counts in the regions, the complement D
// hatched; counts no two sets could have are said in words, with no circles.
export function drawCounts({ passes }, possible, w) {
  const pass = passes.at(-1);
  if (!pass) return null;
  const { U, A, B, APB, D } = pass;
  if (!possible(pass)) return { drawing: null, said: [w.counts(U, A, B, APB), w.impossible(D)], visible: true };
  const drawing = drawRegions({
    two: true,
    big: true,
    contents: { onlyA: [String(A - APB)], both: [String(APB)], onlyB: [String(B - APB)], outside: [`D = ${D}`] },
    shades: [{ regions: ['outside'], name: `${w.shaded}: ${w.outside}, D = ${D}` }],
    universe: `U = ${U}; A = ${A}, B = ${B}, APB = ${APB}`,
  });
  return { drawing, said: [w.counts(U, A, B, APB), w.countsRegions(A - APB, APB, B - APB, D)] };
}
