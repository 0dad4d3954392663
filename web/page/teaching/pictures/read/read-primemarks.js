// primemarks: the primes the sieve listed, and each value asked about with
// the program's answer, in the order asked.
import { finishedLines, numbersIn } from '../lines.js';

export const picture = 'grid';
export const size = 1024;

export function read(text, { whole = false } = {}) {
  const lines = finishedLines(text, whole);
  const primes = [];
  const queries = [];
  let listing = false;
  for (const line of lines) {
    if (/The prime numbers in the range/.test(line)) {
      listing = true;
      continue;
    }
    if (listing && /^[\s\d]+$/.test(line) && line.trim() !== '') {
      primes.push(...numbersIn(line));
      continue;
    }
    listing = false;
    const answer = line.match(/(-?\d+) is (not )?a prime number\s*$/);
    if (answer) queries.push({ value: Number(answer[1]), prime: !answer[2] });
  }
  return { primes, queries };
}
