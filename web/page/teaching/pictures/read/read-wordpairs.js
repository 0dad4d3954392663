// wordpairs: each product as printed, "{a,b}" a line, the first set's words
// in the outer loop. The words themselves are read back from the pairs: the
// row's word is what all its pairs begin with, the column's what all its
// pairs end with. A word may hold a comma or a brace, so where the pairs can
// be split in more than one way (one row and one column of such words) the
// rows and columns are left unnamed rather than named wrongly.
import { finishedLines } from '../lines.js';

export const picture = 'table';

function namesOf(pairs, rows, columns) {
  const inner = pairs.map((p) => p.slice(1, -1));
  const cell = (i, j) => inner[i * columns + j];
  const found = [];
  for (let cut = cell(0, 0).indexOf(','); cut >= 0; cut = cell(0, 0).indexOf(',', cut + 1)) {
    const first = cell(0, 0).slice(0, cut);
    const seconds = Array.from({ length: columns }, (_, j) =>
      cell(0, j).startsWith(first + ',') ? cell(0, j).slice(first.length + 1) : null);
    if (seconds.includes(null)) continue;
    const firsts = Array.from({ length: rows }, (_, i) =>
      cell(i, 0).endsWith(',' + seconds[0]) ? cell(i, 0).slice(0, -seconds[0].length - 1) : null);
    if (firsts.includes(null)) continue;
    const fits = firsts.every((a, i) => seconds.every((b, j) => cell(i, j) === `${a},${b}`));
    if (fits) found.push({ firsts, seconds });
  }
  return found.length === 1 ? found[0] : null;
}

export function read(text, { whole = false } = {}) {
  const products = [];
  let product = null;
  for (const line of finishedLines(text, whole)) {
    const heading = line.match(/Dekartowoto proizwedenie na mnovestwo A\[(-?\d+)\] s mnovestwo B\[(-?\d+)\]/);
    if (heading) {
      const [rows, columns] = [Number(heading[1]), Number(heading[2])];
      product = { rows: Math.max(0, rows), columns: Math.max(0, columns), pairs: [], expected: Math.max(0, rows) * Math.max(0, columns) };
      products.push(product);
    } else if (product && product.pairs.length < product.expected && /^\{.*\}$/.test(line)) {
      product.pairs.push(line);
    } else if (product && !/formira slednite/.test(line)) {
      product = null;
    }
  }
  return {
    products: products.map(({ rows, columns, pairs, expected }) => {
      const names = pairs.length === expected && expected > 0 ? namesOf(pairs, rows, columns) : null;
      return { rows, columns, pairs, ...(names ?? {}) };
    }),
  };
}
