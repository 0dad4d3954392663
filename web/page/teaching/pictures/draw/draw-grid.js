// primemarks: the 1024 values as a 32 by 32 grid, value 32·row + column, the
// primes the program listed dark, every value asked about ringed and written
// under the grid with the program's answer.
import { picture, svg } from './svg.js';

const cell = 12;
const left = 34;
const top = 18;

export function drawPrimes({ primes, queries }, w) {
  if (primes.length === 0) return null;
  const lit = new Set(primes);
  const cells = [];
  for (let v = 0; v < 1024; v++) {
    const x = left + (v % 32) * cell;
    const y = top + Math.floor(v / 32) * cell;
    cells.push(svg('rect', {
      x: x + 0.5, y: y + 0.5, width: cell - 1, height: cell - 1,
      fill: lit.has(v) ? '#0550ae' : '#eaeef2',
    }));
  }
  const rows = Array.from({ length: 8 }, (_, i) => svg('text', {
    x: left - 4, y: top + i * 4 * cell + cell - 2, 'font-size': 10, 'text-anchor': 'end', fill: '#1f2328', text: String(i * 128),
  }));
  const columns = [0, 8, 16, 24].map((c) => svg('text', {
    x: left + c * cell + 1, y: top - 5, 'font-size': 10, fill: '#1f2328', text: `+${c}`,
  }));
  const asked = queries.filter((q) => q.value >= 0 && q.value < 1024);
  const latest = asked.at(-1);
  const rings = asked.map((q) => svg('rect', {
    x: left + (q.value % 32) * cell - 1.5, y: top + Math.floor(q.value / 32) * cell - 1.5, width: cell + 3, height: cell + 3,
    fill: 'none', stroke: q === latest ? '#cf222e' : '#9a6700', 'stroke-width': 3,
  }));
  const gridBottom = top + 32 * cell;
  const legend = svg('g', { transform: `translate(${left} ${gridBottom + 10})`, 'font-size': 12, fill: '#1f2328' },
    svg('rect', { width: 11, height: 11, fill: '#0550ae' }), svg('text', { x: 16, y: 10, text: w.prime }),
    svg('rect', { x: 90, width: 11, height: 11, fill: '#eaeef2', stroke: '#59636e' }), svg('text', { x: 106, y: 10, text: w.notPrime }),
    svg('rect', { x: 210, y: -1, width: 13, height: 13, fill: 'none', stroke: '#9a6700', 'stroke-width': 3 }), svg('text', { x: 230, y: 10, text: w.asked }));
  // The answers, newest last, as many as fit (the text beside says them all).
  const shownAnswers = queries.slice(-8);
  const answers = shownAnswers.map((q, i) => svg('text', {
    x: left + (i % 2) * 190, y: gridBottom + 44 + Math.floor(i / 2) * 18, 'font-size': 13, fill: '#1f2328',
    'font-weight': q === queries.at(-1) ? 700 : 400,
    text: `${q.value}: ${q.prime ? w.prime : w.notPrime}`,
  }));
  const height = gridBottom + 34 + Math.ceil(shownAnswers.length / 2) * 18 + 6;
  const drawing = picture(left + 32 * cell + 8, height, cells, rings, rows, columns, legend, answers);
  return { drawing, said: [w.grid(primes.length), w.queriesSaid(queries)] };
}
