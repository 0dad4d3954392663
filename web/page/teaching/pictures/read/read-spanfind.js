// spanfind: the array, the calls of the recursion as the trace shows them
// going down (n) and coming back (n, min, max), then the minimum, the maximum
// and the diameter. The call with n looks at the array's elements 0..n.
import { finishedLines, numbersIn } from '../lines.js';

export const picture = 'tree';

export function read(text, { whole = false } = {}) {
  const facts = { calls: [], returns: [] };
  for (const line of finishedLines(text, whole)) {
    let m;
    if ((m = line.match(/Wywedenite stojnosti sa:(.*)$/))) facts.values = numbersIn(m[1]);
    else if ((m = line.match(/Prawa rekursiq n=\s*(-?\d+)/))) facts.calls.push(Number(m[1]));
    else if ((m = line.match(/Obraten hod n=\s*(-?\d+) min=\s*(-?\d+) max=\s*(-?\d+)/)))
      facts.returns.push({ n: Number(m[1]), min: Number(m[2]), max: Number(m[3]) });
    else if ((m = line.match(/Minimalen element w mnovestwoto (-?\d+)/))) facts.min = Number(m[1]);
    else if ((m = line.match(/Maksimalen element w mnovestwoto (-?\d+)/))) facts.max = Number(m[1]);
    else if ((m = line.match(/diametyr na mnovestwoto: (-?\d+)/))) facts.diameter = Number(m[1]);
  }
  return facts;
}

const lowest = (values) => Math.min(...values);
const highest = (values) => Math.max(...values);

// The drawing hangs the calls one under the other from the whole array (the
// diameter is written at the root), each on elements 0..n, and marks each
// returned call's min and max among them: so the first call is on the whole
// array and each after it on a shorter part, each return is of a call drawn
// (once) with the true min and max of its part, and the minimum, maximum and
// diameter printed are those of the array.
export function recognises({ values, calls, returns, min, max, diameter }) {
  if (!values) return calls.length === 0 && returns.length === 0 && [min, max, diameter].every((v) => v === undefined);
  const part = (n) => values.slice(0, n + 1);
  const chain = calls.every((n, i) => (i === 0 ? n === values.length - 1 : n < calls[i - 1]));
  const back = new Set(returns.map((r) => r.n)).size === returns.length &&
    returns.every((r) => calls.includes(r.n) && r.min === lowest(part(r.n)) && r.max === highest(part(r.n)));
  return chain && back && [min === undefined || min === lowest(values), max === undefined || max === highest(values),
    diameter === undefined || diameter === highest(values) - lowest(values)].every(Boolean);
}
