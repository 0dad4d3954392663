// A stretch of numbers as a line with a tick for each value on it, and the
// values sorted beneath: uniquedraw's interval with its draw, and lottoplay's
// series (0..999999) with its lucky numbers marked.
import { picture, svg } from './svg.js';

const width = 440;
const left = 20;
const right = width - 20;
const axis = 46;

// `listed`: the values in the order written beneath.
function lineWith(low, high, values, marked, perRow, title, listed) {
  const span = high - low || 1;
  const at = (v) => left + ((v - low) / span) * (right - left);
  const text = (x, y, value, attributes = {}) => svg('text', { x, y, 'font-size': 13, fill: '#1f2328', text: value, ...attributes });
  const parts = [
    svg('line', { x1: left, y1: axis, x2: right, y2: axis, stroke: '#1f2328', 'stroke-width': 2 }),
    svg('line', { x1: left, y1: axis - 8, x2: left, y2: axis + 8, stroke: '#1f2328', 'stroke-width': 2 }),
    svg('line', { x1: right, y1: axis - 8, x2: right, y2: axis + 8, stroke: '#1f2328', 'stroke-width': 2 }),
    text(left, axis + 24, String(low), { 'text-anchor': 'start' }),
    text(right, axis + 24, String(high), { 'text-anchor': 'end' }),
  ];
  for (const v of values) {
    const x = at(v);
    parts.push(svg('line', { x1: x, y1: axis - 16, x2: x, y2: axis, stroke: '#0550ae', 'stroke-width': 1.5 }));
  }
  for (const v of marked) {
    const x = at(v);
    parts.push(svg('path', { d: `M${x} ${axis - 18} l-7 -12 h14 z`, fill: '#bf3989', stroke: '#1f2328' }));
  }
  const listTop = axis + 52;
  const columnWidth = (right - left) / perRow;
  parts.push(text(left, listTop - 6, title, { 'font-weight': 700 }));
  const isMarked = new Set(marked);
  listed.forEach((v, i) => {
    const x = left + (i % perRow) * columnWidth;
    const y = listTop + 14 + Math.floor(i / perRow) * 18;
    parts.push(text(x, y, isMarked.has(v) ? `${v}\u2605` : String(v), {
      'font-size': 12.5, 'font-weight': isMarked.has(v) ? 700 : 400, fill: isMarked.has(v) ? '#8c1d5a' : '#1f2328',
    }));
  });
  const height = listTop + 14 + Math.ceil(listed.length / perRow) * 18;
  return picture(width, height, parts);
}

// uniquedraw: the latest draw.
export function drawDraw({ draws }, w) {
  const draw = draws.at(-1);
  if (!draw || draw.values.length === 0) return null;
  const { low, high, values } = draw;
  const wide = Math.max(...values.map((v) => String(v).length));
  const sorted = [...values].sort((a, b) => a - b);
  const drawing = lineWith(low, high, values, [], wide > 6 ? 3 : wide > 4 ? 5 : 8, w.sorted, sorted);
  return { drawing, said: [w.interval(low, high, values.length), w.sortedSaid(sorted)] };
}

// lottoplay: the latest series, sorted beneath (as printed, once the menu's
// sort has run), the lucky numbers found marked with a star.
export function drawSeries({ series }, w) {
  const current = series.at(-1);
  if (!current || current.generated.length === 0) return null;
  const lucky = current.lucky ?? [];
  const title = current.sorted ? w.seriesSorted : w.seriesGenerated;
  const values = current.sorted ?? current.generated;
  const drawing = lineWith(0, 999999, values, lucky, 6, title, values);
  const said = [w.series(values.length), (current.sorted ? w.sortedSaid : (v) => `${title}: ${v.join(', ')}.`)(values)];
  if (current.lucky) said.push(w.luckySaid(lucky));
  return { drawing, said };
}
