// wordpairs: each product as printed, "{a,b}" a line, the first set's words
// in the outer loop. The words themselves are read back from the pairs: the
// row's word is what all its pairs begin with, the column's what all its
// pairs end with. A word may hold a comma or a brace, so where the pairs can
// be split in more than one way (one row and one column of such words) the
// rows and columns are left unnamed rather than named wrongly.
import { finishedLines } from '../lines.js';

export const picture = 'table';

// Every way to read the pairs printed so far (row after row, `columns` to a
// row, the last row perhaps not yet whole) as the rows' words paired with the
// columns' words: each split of the first pair at one of its commas names
// the first row's word, which names the columns' words from the first row,
// which name the rows' words from the first column.
function splitsOf(pairs, columns) {
  const inner = pairs.map((p) => p.slice(1, -1));
  const rows = Math.ceil(inner.length / columns);
  const found = [];
  for (let cut = inner[0].indexOf(','); cut >= 0; cut = inner[0].indexOf(',', cut + 1)) {
    const first = inner[0].slice(0, cut);
    const seconds = inner.slice(0, columns).map((pair) => (pair.startsWith(first + ',') ? pair.slice(first.length + 1) : null));
    if (seconds.includes(null)) continue;
    const firsts = Array.from({ length: rows }, (_, i) =>
      inner[i * columns].endsWith(',' + seconds[0]) ? inner[i * columns].slice(0, -seconds[0].length - 1) : null);
    if (firsts.includes(null)) continue;
    const fits = inner.every((pair, k) => pair === `${firsts[Math.floor(k / columns)]},${seconds[k % columns]}`);
    if (fits) found.push({ firsts, seconds });
  }
  return found;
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
    } else if (product && /^\{.*\}$/.test(line)) {
      // A pair beyond rows × columns has no cell in the table: noted, not drawn.
      if (product.pairs.length < product.expected) product.pairs.push(line);
      else product.beyond = true;
    } else if (product && !/formira slednite/.test(line)) {
      product.ended = true;
      product = null;
    }
  }
  return {
    products: products.map(({ rows, columns, pairs, expected, beyond, ended }) => {
      const splits = pairs.length === expected && expected > 0 ? splitsOf(pairs, columns) : [];
      return {
        rows, columns, pairs, ...(splits.length === 1 ? splits[0] : {}),
        ...(beyond ? { beyond } : {}), ...(ended ? { ended } : {}),
      };
    }),
  };
}

// The table has a row for each of A's words and a column for each of B's,
// every cell the pair of its row's word and its column's: so the pairs
// printed (as far as they go) must be such a product, one way or another,
// and once the product has ended, all rows × columns of them and no more.
export function recognises({ products }) {
  return products.every(({ rows, columns, pairs, beyond, ended }) =>
    !beyond && (!ended || pairs.length === rows * columns) && (pairs.length === 0 || splitsOf(pairs, columns).length > 0));
}
