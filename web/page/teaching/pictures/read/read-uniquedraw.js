// uniquedraw: the interval and the values drawn in it, as the program listed
// them (ten to a line), with how many its heading said there are and whether
// the list has ended.
import { finishedLines, numbersIn } from '../lines.js';

export const picture = 'line';

export function read(text, { whole = false } = {}) {
  const draws = [];
  let listing = null;
  for (const line of finishedLines(text, whole)) {
    const heading = line.match(/(?:(-?\d+) )?razlichni chisla ot interwala \[(-?\d+)\.\.(-?\d+)\]:/);
    if (listing && !/^\s*(-?\d+;\s*)+$/.test(line)) {
      listing.ended = true;
      listing = null;
    }
    if (heading) {
      const [, count, low, high] = heading;
      listing = { low: Number(low), high: Number(high), values: [], ...(count === undefined ? {} : { count: Number(count) }) };
      draws.push(listing);
    } else if (listing) {
      listing.values.push(...numbersIn(line));
    }
  }
  return { draws };
}

// The line is the interval, each value a tick on it and in the sorted list
// beneath: so every value lies in the interval, none twice (the ticks of
// two would be one), and as many as the heading said once the list ends.
export function recognises({ draws }) {
  return draws.every(({ low, high, values, count, ended }) =>
    values.every((v) => v >= low && v <= high) && new Set(values).size === values.length &&
    (count === undefined || (ended ? values.length === count : values.length <= count)));
}
