// uniquedraw: the interval and the values drawn in it, as the program listed
// them (ten to a line).
import { finishedLines, numbersIn } from '../lines.js';

export const picture = 'line';

export function read(text, { whole = false } = {}) {
  const draws = [];
  let listing = null;
  for (const line of finishedLines(text, whole)) {
    const heading = line.match(/razlichni chisla ot interwala \[(-?\d+)\.\.(-?\d+)\]:/);
    if (heading) {
      listing = { low: Number(heading[1]), high: Number(heading[2]), values: [] };
      draws.push(listing);
    } else if (listing && /^\s*(-?\d+;\s*)+$/.test(line)) {
      listing.values.push(...numbersIn(line));
    } else {
      listing = null;
    }
  }
  return { draws };
}
