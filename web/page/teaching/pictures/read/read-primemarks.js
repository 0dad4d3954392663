// primemarks: the primes the sieve listed (and whether their list has
// ended), and each value asked about with the program's answer, in the order
// asked.
import { finishedLines, numbersIn } from '../lines.js';

export const picture = 'grid';
export const size = 1024;

// The primes below `size`, by a sieve of the reader's own.
const primesBelowSize = (() => {
  const composite = new Uint8Array(size);
  const found = [];
  for (let n = 2; n < size; n++) {
    if (composite[n]) continue;
    found.push(n);
    for (let m = n * n; m < size; m += n) composite[m] = 1;
  }
  return found;
})();
const primeValues = new Set(primesBelowSize);

export function read(text, { whole = false } = {}) {
  const lines = finishedLines(text, whole);
  const primes = [];
  const queries = [];
  let listing = false;
  let listEnded = false;
  for (const line of lines) {
    if (/The prime numbers in the range/.test(line)) {
      listing = true;
      continue;
    }
    if (listing && /^[\s\d]+$/.test(line) && line.trim() !== '') {
      primes.push(...numbersIn(line));
      continue;
    }
    if (listing) listEnded = true;
    listing = false;
    const answer = line.match(/(-?\d+) is (not )?a prime number\s*$/);
    if (answer) queries.push({ value: Number(answer[1]), prime: !answer[2] });
  }
  // Once the list has ended, a missing prime is a value drawn as not prime.
  return { primes, queries, ...(listEnded ? { listEnded } : {}) };
}

// The grid lights the primes listed and leaves the rest of 0..1023 dark
// as not prime, so the list must be the primes below 1024 in order (as far
// as it goes, while it is still being written); and every value asked about
// must be a cell of the grid, its answer the true one.
export function recognises({ primes, queries, listEnded }) {
  const all = primesBelowSize;
  const listed = listEnded ? primes.length === all.length : primes.length <= all.length;
  return listed && primes.every((p, i) => p === all[i]) &&
    queries.every(({ value, prime }) => value >= 0 && value < size && prime === primeValues.has(value));
}
