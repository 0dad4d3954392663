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
const listIn = (line) => sortedSet(numbersIn(line.split('Obsho')[0]));

// Where each number of 1..25 stands: in A only, in both, in B only, in
// neither (without B, A and the rest).
export function regionsOf(a, b) {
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
    if (set?.[1] === 'A') passes.push({ a: listIn(next), results: {} });
    const pass = passes.at(-1);
    if (!pass) continue;
    if (set?.[1] === 'B') pass.b = listIn(next);
    if (operation) {
      const known = operations.find(([pattern]) => pattern.test(operation[1]));
      if (known) pass.results[known[1]] = listIn(next);
    }
    i++;
  }
  // Until B is printed, no number can be said to lie outside it.
  for (const pass of passes) if (!two || pass.b) pass.regions = regionsOf(pass.a, pass.b);
  return { passes };
}
