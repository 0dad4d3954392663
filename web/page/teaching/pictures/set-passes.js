// The set programs' output, pass by pass: the sets A and B as generated and
// each operation's result as printed, with the regions of the picture worked
// out from A and B as printed (so the picture shows what the program wrote,
// and the tests can hold the printed result against it).
import { finishedLines, numbersIn, sortedSet } from './lines.js';

export const universe = Array.from({ length: 25 }, (_, i) => i + 1);

// "Pri operaciq NAME elementite sa:" as each program names its operation.
const operations = [
  [/^obedinenie$/, 'union'],
  [/^sechenie\b/, 'intersection'],
  [/^razlika A-B$/, 'aMinusB'],
  [/^razlika B-A$/, 'bMinusA'],
  [/^dopylnenie$/, 'complement'],
];

// A printed list: "12; 16; " (onlyof ends it with "   Obsho:7 elementa").
const numbersListed = (line) => numbersIn(line.split('Obsho')[0]);
const listIn = (line) => sortedSet(numbersListed(line));

// How many elements the program says a result has: "Obsho: 16 elementa" on
// the line after its list, or on the list's own line (onlyof).
function totalOf(list, after) {
  const total = list.match(/Obsho: ?(-?\d+)/) ?? after?.match(/^\s*Obsho: ?(-?\d+)/);
  return total ? Number(total[1]) : undefined;
}

// Where each number of 1..25 stands: in A only, in both, in B only, in
// neither (without B, A and the rest).
function regionsOf(a, b) {
  const inA = new Set(a);
  const inB = new Set(b ?? []);
  const where = (test) => universe.filter(test);
  return {
    onlyA: where((n) => inA.has(n) && !inB.has(n)),
    both: where((n) => inA.has(n) && inB.has(n)),
    onlyB: where((n) => !inA.has(n) && inB.has(n)),
    outside: where((n) => !inA.has(n) && !inB.has(n)),
  };
}

// `two`: the program draws two sets, so the regions wait for B.
export function readSetPasses(text, { whole = false } = {}, two = true) {
  const lines = finishedLines(text, whole);
  const passes = [];
  for (let i = 0; i < lines.length; i++) {
    const next = lines[i + 1];
    const set = lines[i].match(/mnovestwo ([AB]):\s*$/);
    const operation = lines[i].match(/Pri operaciq (.+?) elementite sa:\s*$/);
    if (next === undefined || (!set && !operation)) continue;
    // A list is read once the line after its heading is finished, and never
    // taken for a heading itself.
    if (set?.[1] === 'A') passes.push({ a: listIn(next), results: {}, totals: {} });
    const pass = passes.at(-1);
    if (!pass) continue;
    if (set?.[1] === 'B') pass.b = listIn(next);
    if (operation) {
      const known = operations.find(([pattern]) => pattern.test(operation[1]));
      if (known) {
        pass.results[known[1]] = listIn(next);
        const total = totalOf(next, lines[i + 2]);
        if (total !== undefined) pass.totals[known[1]] = total;
      }
    }
    // A set holds each number once: a list that repeats one is drawn as
    // fewer numbers than it shows.
    if (new Set(numbersListed(next)).size !== numbersListed(next).length) pass.repeats = true;
    i++;
  }
  // Until B is printed, no number can be said to lie outside it.
  for (const pass of passes) if (!two || pass.b) pass.regions = regionsOf(pass.a, pass.b);
  return { passes };
}

// Each result from A and B (B empty where the program has none).
const computed = {
  union: (a, b) => sortedSet([...a, ...b]),
  intersection: (a, b) => a.filter((n) => b.includes(n)),
  aMinusB: (a, b) => a.filter((n) => !b.includes(n)),
  bMinusA: (a, b) => b.filter((n) => !a.includes(n)),
  complement: (a) => universe.filter((n) => !a.includes(n)),
};

const sameList = (x, y) => x.length === y.length && x.every((n, i) => n === y[i]);
const inUniverse = (values) => values.every((n) => n >= 1 && n <= universe.length);

// Whether the picture shows these passes truthfully: the program's sets lie
// in 1..25, the universe it names, with no number twice (the circles hold
// each once and nothing beyond 25); B is there where two circles are drawn
// and only there; and every result printed is the one the hatched regions
// make of A and B, with as many elements as the program counted. A run cut
// short is held to what it has printed so far.
export function recognisesSetPasses({ passes }, text, two = true) {
  const named = [...text.matchAll(/interwala \[(-?\d+)\.\.(-?\d+)\]/g)];
  if (named.some(([, low, high]) => Number(low) !== 1 || Number(high) !== universe.length)) return false;
  return passes.every((pass) => {
    const { a, b, results, totals } = pass;
    if (pass.repeats || !inUniverse(a) || (b && !inUniverse(b))) return false;
    if (two ? !b && Object.keys(results).length > 0 : b) return false;
    return Object.entries(results).every(([name, values]) =>
      sameList(values, computed[name](a, b ?? [])) && (totals[name] === undefined || totals[name] === values.length));
  });
}
