// spanfind: the recursion as its trace shows it, one call under the other
// (each call makes one more, so the tree is a chain): the part of the array
// each call looks at (elements 0..n), its min and max once it has returned,
// its smallest and largest elements marked (a legend under the calls says
// which mark is which), and the diameter at the root. Each call's row is a
// group of its own, named by its n.
import { picture, svg } from './svg.js';

const cellWidth = 38;
const rowHeight = 46;
const left = 18;
const top = 30;
const legendHeight = 28;

// How a returned call's smallest and largest elements are marked: apart by
// colour, and for a reader who cannot tell the colours apart, by the largest's
// dashed border.
const marks = {
  min: { fill: '#ddf4ff', stroke: '#0550ae', 'stroke-width': 3 },
  max: { fill: '#fff1e5', stroke: '#bc4c00', 'stroke-width': 3, 'stroke-dasharray': '5 3' },
  none: { fill: 'white', stroke: '#8c959f', 'stroke-width': 1 },
};

export function drawTrace(facts, w) {
  const { values, calls, returns } = facts;
  if (!values) return null;
  const returned = new Map(returns.map((r) => [r.n, r]));
  const width = left + values.length * cellWidth + 8;
  const parts = [];
  const text = (x, y, value, attributes = {}) => svg('text', {
    x, y, 'font-size': 14, fill: '#1f2328', 'text-anchor': 'middle', 'dominant-baseline': 'central', text: value, ...attributes,
  });
  // The array itself, on top.
  values.forEach((v, i) => {
    parts.push(svg('rect', { x: left + i * cellWidth, y: top - 24, width: cellWidth - 2, height: 20, fill: '#f6f8fa', stroke: '#59636e' }),
      text(left + i * cellWidth + cellWidth / 2 - 1, top - 14, String(v), { 'font-size': 13 }));
  });
  calls.forEach((n, level) => {
    const y = top + 8 + level * rowHeight;
    const part = values.slice(0, n + 1);
    const r = returned.get(n);
    const row = [];
    // Each call made by the one above it: a line from its row to this one.
    if (level > 0) {
      row.push(svg('line', { x1: 8, y1: y - rowHeight + 12, x2: 8, y2: y + 12, stroke: '#59636e', 'stroke-width': 2 }));
      row.push(svg('line', { x1: 8, y1: y + 12, x2: left - 2, y2: y + 12, stroke: '#59636e', 'stroke-width': 2 }));
    }
    part.forEach((v, i) => {
      const mark = !r ? 'none' : v === r.min ? 'min' : v === r.max ? 'max' : 'none';
      row.push(svg('rect', { x: left + i * cellWidth, y, width: cellWidth - 2, height: 24, ...marks[mark] }),
        text(left + i * cellWidth + cellWidth / 2 - 1, y + 12, String(v), { 'font-weight': mark === 'none' ? 400 : 700 }));
    });
    const label = `n=${n}` + (r ? `: min ${r.min}, max ${r.max}` : '') +
      (level === 0 && facts.diameter !== undefined ? `; ${w.diameter(facts.diameter)}` : '');
    row.push(text(left + 2, y + 34, label, { 'text-anchor': 'start', 'font-size': 13, 'font-weight': level === 0 ? 700 : 400 }));
    parts.push(svg('g', { 'data-call': n }, row));
  });
  // The legend, once a call has returned and so has its marks.
  const below = top + 8 + Math.max(1, calls.length) * rowHeight + 4;
  if (returns.length > 0) {
    parts.push(svg('g', { class: 'legend' }, ['min', 'max'].flatMap((mark, i) => [
      svg('rect', { x: left + i * 3 * cellWidth, y: below, width: cellWidth - 2, height: 20, ...marks[mark] }),
      text(left + i * 3 * cellWidth + cellWidth + 4, below + 10, mark, { 'text-anchor': 'start', 'font-size': 13 }),
    ])));
  }
  const height = below + (returns.length > 0 ? legendHeight : 0);
  const said = [w.array(values), ...calls.map((n) => w.callSaid(n, values.slice(0, n + 1), returned.get(n)))];
  if (facts.diameter !== undefined) said.push(w.resultSaid(facts));
  return { drawing: picture(width, height, parts), said };
}
