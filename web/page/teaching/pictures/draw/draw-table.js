// wordpairs: the latest product as a table, the first set's words down the
// side, the second's across the top, each cell its pair as printed. Where
// the pairs do not tell the words apart, the rows and columns are numbered.
import { picture, svg } from './svg.js';

const charWidth = 8.4; // of the 14-unit monospace text, near enough for sizing cells
const rowHeight = 26;

export function drawProduct({ products }, w) {
  const product = products.at(-1);
  if (!product) return null;
  const { rows, columns, pairs } = product;
  const said = [w.product(rows, columns)];
  if (rows * columns === 0) return { drawing: null, said: [...said, w.emptyProduct], visible: true };
  const firsts = product.firsts ?? Array.from({ length: rows }, (_, i) => `${i + 1}`);
  const seconds = product.seconds ?? Array.from({ length: columns }, (_, j) => `${j + 1}`);
  const textWidth = (s) => [...s].length * charWidth + 14;
  const headWidth = Math.max(...firsts.map(textWidth), 30);
  const cellWidth = Math.max(...pairs.map(textWidth), ...seconds.map(textWidth), 40);
  const width = headWidth + columns * cellWidth + 2;
  const height = (Math.ceil(pairs.length / columns) + 1) * rowHeight + 2;
  const text = (x, y, value, attributes = {}) => svg('text', {
    x, y, 'font-size': 14, 'font-family': 'DejaVu Sans Mono, Consolas, monospace', fill: '#1f2328',
    'dominant-baseline': 'central', 'text-anchor': 'middle', text: value, ...attributes,
  });
  const parts = [];
  seconds.forEach((word, j) => {
    const x = headWidth + j * cellWidth;
    parts.push(svg('rect', { x, y: 1, width: cellWidth, height: rowHeight, fill: '#ddf4ff', stroke: '#1f2328' }),
      text(x + cellWidth / 2, 1 + rowHeight / 2, word, { 'font-weight': 700 }));
  });
  for (let i = 0; i * columns < pairs.length; i++) {
    const y = 1 + (i + 1) * rowHeight;
    parts.push(svg('rect', { x: 1, y, width: headWidth - 1, height: rowHeight, fill: '#ddf4ff', stroke: '#1f2328' }),
      text(headWidth / 2, y + rowHeight / 2, firsts[i], { 'font-weight': 700 }));
    for (let j = 0; j < columns && i * columns + j < pairs.length; j++) {
      const x = headWidth + j * cellWidth;
      parts.push(svg('rect', { x, y, width: cellWidth, height: rowHeight, fill: 'white', stroke: '#59636e' }),
        text(x + cellWidth / 2, y + rowHeight / 2, pairs[i * columns + j]));
    }
  }
  for (let i = 0; i * columns < pairs.length; i++) {
    said.push(w.rowSaid(product.firsts ? firsts[i] : w.unnamed(i + 1), pairs.slice(i * columns, (i + 1) * columns)));
  }
  return { drawing: picture(width, height, parts), said };
}
