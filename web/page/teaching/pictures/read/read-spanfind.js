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
