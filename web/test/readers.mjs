// The pictures' readers against every transcript of their program: the facts a
// reader finds in what the page shows must be the numbers of the dialogue.
// Each case works those numbers out here from the printed lines, in its own
// way (the union from A and B as printed, the primes by a sieve of its own,
// min and max of each part of the array...), and holds both the printed
// result and the reader's facts to them. Then the output is cut at every
// character and at every place the program waits: what a stopped run shows must give
// facts that the whole run's facts continue, never a different number.
//   node test/readers.mjs --root REPOSITORY --shown TRANSCRIPT_SHOWN_JS PROGRAM
//   node test/readers.mjs --root REPOSITORY --list
import assert from 'node:assert/strict';
import { given, runFromCommandLine } from './page-helpers.mjs';
import { shownOfEach, transcriptsOf } from './transcripts.mjs';
import { readerOf } from '../page/teaching/pictures/read/readers.js';

const numbers = (line) => (line.match(/-?\d+/g) ?? []).map(Number);
const ascending = (values) => [...new Set(values)].sort((a, b) => a - b);
const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

// --- the numbers of each program's dialogue, from its printed lines

function setPasses(text) {
  return text.split(/chisla za mnovestwo A:\n/).slice(1).map((part) => {
    const pass = { a: ascending(numbers(part.split('\n')[0])), printed: {} };
    const b = part.match(/mnovestwo B:\n([^\n]*)\n/);
    if (b) pass.b = ascending(numbers(b[1]));
    for (const [, name, list] of part.matchAll(/Pri operaciq ([^\n]*?) elementite sa:\n([^\n]*)\n/g)) {
      const [values, count] = list.split('Obsho');
      pass.printed[name] = ascending(numbers(values));
      // The count the program prints under (or after) its list.
      const total = count ?? part.slice(part.indexOf(list)).match(/Obsho: ?(-?\d+)/)?.[1];
      if (total !== undefined) assert.equal(pass.printed[name].length, numbers(String(total))[0], `${name}: count`);
    }
    return pass;
  });
}

// The operation each set program names, worked out from A and B.
const setOperations = {
  anyof: { obedinenie: ['union', (a, b) => ascending([...a, ...b])] },
  bothof: { 'sechenie na 2 mnovestwa': ['intersection', (a, b) => a.filter((n) => b.includes(n))] },
  onlyof: {
    'razlika A-B': ['aMinusB', (a, b) => a.filter((n) => !b.includes(n))],
    'razlika B-A': ['bMinusA', (a, b) => b.filter((n) => !a.includes(n))],
  },
  lackof: { dopylnenie: ['complement', (a) => range(1, 25).filter((n) => !a.includes(n))] },
};

function checkSets(program) {
  return (facts, text) => {
    const printed = setPasses(text);
    assert.equal(facts.passes.length, printed.length, 'passes');
    printed.forEach((pass, i) => {
      const found = facts.passes[i];
      assert.deepEqual(found.a, pass.a, `pass ${i + 1}: A`);
      assert.deepEqual(found.b, pass.b, `pass ${i + 1}: B`);
      const b = pass.b ?? [];
      const regions = {
        onlyA: pass.a.filter((n) => !b.includes(n)),
        both: pass.a.filter((n) => b.includes(n)),
        onlyB: b.filter((n) => !pass.a.includes(n)),
        outside: range(1, 25).filter((n) => !pass.a.includes(n) && !b.includes(n)),
      };
      if (pass.b || program === 'lackof') assert.deepEqual(found.regions, regions, `pass ${i + 1}: regions`);
      else assert.equal(found.regions, undefined, `pass ${i + 1}: regions before B`);
      assert.ok(Object.keys(pass.printed).length > 0 || i === printed.length - 1, `pass ${i + 1} has no result`);
      for (const [name, values] of Object.entries(pass.printed)) {
        const [key, compute] = setOperations[program][name];
        assert.deepEqual(values, compute(pass.a, b), `pass ${i + 1}: ${name} as printed`);
        assert.deepEqual(found.results[key], values, `pass ${i + 1}: ${key} as read`);
      }
      assert.equal(Object.keys(found.results).length, Object.keys(pass.printed).length, `pass ${i + 1}: results`);
    });
  };
}

function checkHeadcount(facts, text) {
  const printed = [...text.matchAll(/dopylnenieto D=(-?\d+)\n/g)].map((m) => Number(m[1]));
  assert.equal(facts.passes.length, printed.length, 'passes');
  facts.passes.forEach(({ U, A, B, APB, D }, i) => {
    assert.equal(D, printed[i], `pass ${i + 1}: D as printed`);
    // The counts as the reader took them from the lines typed give the D the
    // program printed.
    assert.equal(U - (A + B - APB), printed[i], `pass ${i + 1}: U-(A+B-APB) of ${JSON.stringify({ U, A, B, APB })}`);
  });
}

function checkPrimemarks(facts, text) {
  const composite = new Set([0, 1]);
  for (let n = 2; n < 1024; n++) for (let m = n * n; m < 1024; m += n) composite.add(m);
  const primes = range(0, 1023).filter((n) => !composite.has(n));
  const list = text.match(/range 1 to 1023 are:\n([\d\s]*?)\n\n/);
  if (list) {
    assert.deepEqual(numbers(list[1]), primes, 'the printed list');
    assert.deepEqual(facts.primes, primes, 'the primes read');
  }
  const asked = [...text.matchAll(/(-?\d+) is (not )?a prime number/g)].map((m) => ({ value: Number(m[1]), prime: !m[2] }));
  for (const q of asked) assert.equal(q.prime, primes.includes(q.value), `${q.value} as answered`);
  assert.deepEqual(facts.queries, asked, 'the queries read');
}

function checkSpanfind(facts, text) {
  const values = numbers(text.match(/stojnosti sa:([^\n]*)\n/)[1]);
  assert.deepEqual(facts.values, values, 'the array');
  const returns = [...text.matchAll(/Obraten hod n= (\d+) min= (-?\d+) max= (-?\d+)/g)]
    .map((m) => ({ n: Number(m[1]), min: Number(m[2]), max: Number(m[3]) }));
  for (const { n, min, max } of returns) {
    const part = values.slice(0, n + 1);
    assert.deepEqual([min, max], [Math.min(...part), Math.max(...part)], `the call with n=${n} as printed`);
  }
  assert.deepEqual(facts.returns, returns, 'the returns read');
  assert.deepEqual(facts.calls, [...text.matchAll(/Prawa rekursiq n= (\d+)/g)].map((m) => Number(m[1])), 'the calls read');
  assert.equal(facts.min, Math.min(...values));
  assert.equal(facts.max, Math.max(...values));
  assert.equal(facts.diameter, Math.max(...values) - Math.min(...values));
  assert.equal(facts.diameter, Number(text.match(/diametyr na mnovestwoto: (-?\d+)/)[1]), 'the diameter as printed');
}

function checkUniquedraw(facts, text) {
  const draws = [...text.matchAll(/slednite (\d+) razlichni chisla ot interwala \[(-?\d+)\.\.(-?\d+)\]:\n((?:[^\n]*;[^\n]*\n)*)/g)]
    .map(([, count, low, high, lines]) => ({ count: Number(count), low: Number(low), high: Number(high), values: numbers(lines) }));
  assert.equal(facts.draws.length, draws.length, 'draws');
  draws.forEach((draw, i) => {
    assert.equal(draw.values.length, draw.count, `draw ${i + 1}: as many as printed`);
    assert.equal(new Set(draw.values).size, draw.count, `draw ${i + 1}: distinct`);
    for (const v of draw.values) assert.ok(v >= draw.low && v <= draw.high, `draw ${i + 1}: ${v} in the interval`);
    assert.deepEqual(facts.draws[i], { low: draw.low, high: draw.high, values: draw.values }, `draw ${i + 1} as read`);
  });
}

function checkWordpairs(facts, text) {
  const products = [...text.matchAll(/mnovestwo A\[(-?\d+)\] s mnovestwo B\[(-?\d+)\]\nformira slednite nowi mnovestwa: \n((?:\{[^\n]*\}\n)*)/g)]
    .map(([, rows, columns, lines]) => ({ rows: Number(rows), columns: Number(columns), pairs: lines.split('\n').slice(0, -1) }));
  assert.equal(facts.products.length, products.length, 'products');
  products.forEach((printed, i) => {
    const found = facts.products[i];
    assert.equal(printed.pairs.length, Math.max(0, printed.rows) * Math.max(0, printed.columns), `product ${i + 1}: pairs printed`);
    assert.deepEqual(found.pairs, printed.pairs, `product ${i + 1}: pairs read`);
    if (found.firsts) {
      // Named rows and columns give back every pair, in the printed order.
      const rebuilt = found.firsts.flatMap((a) => found.seconds.map((b) => `{${a},${b}}`));
      assert.deepEqual(rebuilt, printed.pairs, `product ${i + 1}: rows and columns`);
    }
  });
}

const digitSum = (digits) => [...digits].reduce((s, d) => s + Number(d), 0);

function checkLottoplay(facts, text) {
  const series = [...text.matchAll(/Генерираните лотарийни числа са:((?:[^М]|М(?!еню))*)/g)]
    .map((m) => [...m[1].matchAll(/Число \[\s*\d+\]= (\d+)/g)].map((n) => Number(n[1])));
  assert.deepEqual(facts.series.map((s) => s.generated), series, 'the series generated');
  let at = -1;
  for (const screen of text.split(/(?=Генерираните лотарийни|Сортираните във|Извеждане на щастливите)/)) {
    if (screen.startsWith('Генерираните')) at++;
    if (at < 0) continue;
    const found = facts.series[at];
    const generated = series[at];
    if (screen.startsWith('Сортираните')) {
      const printed = numbers(screen.split(/Press any key|Меню/)[0]);
      assert.deepEqual(printed, [...generated].sort((a, b) => a - b), 'sorted as printed');
      assert.deepEqual(found.sorted, printed, 'sorted as read');
    } else if (screen.startsWith('Извеждане')) {
      const lucky = generated.filter((n) => {
        const six = String(n).padStart(6, '0');
        return digitSum(six.slice(0, 3)) === digitSum(six.slice(3));
      });
      const printed = [...screen.matchAll(/= (\d+) е щастливо!/g)].map((m) => Number(m[1]));
      assert.deepEqual(printed, lucky, 'lucky as printed');
      assert.deepEqual(found.lucky, printed, 'lucky as read');
      assert.equal(found.luckyCount, Number(screen.match(/щастливите числа е: (\d+)/)[1]), 'how many as read');
    }
  }
}

const checks = {
  anyof: checkSets('anyof'),
  bothof: checkSets('bothof'),
  onlyof: checkSets('onlyof'),
  lackof: checkSets('lackof'),
  headcount: checkHeadcount,
  primemarks: checkPrimemarks,
  spanfind: checkSpanfind,
  uniquedraw: checkUniquedraw,
  wordpairs: checkWordpairs,
  lottoplay: checkLottoplay,
};

// --- a run cut short

// Where the program waits (a timed wait, a pause): there its last line is
// whole as it stands. Each marker gets a sign of its own after it, which the
// marker reader passes through as any other character.
const waitSign = '\u0001';
const withWaitSigns = (output) => output.replace(/\[\[(wait \d+|pause)\]\]/g, `$&${waitSign}`);
function waitsIn(marked) {
  const text = marked;
  const waits = [];
  let clean = '';
  for (const part of text.split(waitSign)) {
    clean += part;
    waits.push(clean.length);
  }
  waits.pop();
  return { text: clean, waits };
}

// Facts `part` from a shorter output go on as `whole`: every field of
// `part` is in `whole`, a list of `part` is a beginning of the same list of
// `whole`, and every number is the same.
function assertContinued(part, whole, where) {
  if (Array.isArray(part)) {
    assert.ok(Array.isArray(whole) && part.length <= whole.length, `${where}: a list longer than the whole run's`);
    part.forEach((p, i) => assertContinued(p, whole[i], `${where}[${i}]`));
  } else if (part !== null && typeof part === 'object') {
    assert.ok(whole !== null && typeof whole === 'object', `${where}: not in the whole run's facts`);
    for (const key of Object.keys(part)) {
      assertContinued(part[key], whole[key], `${where}.${key}`);
    }
  } else {
    assert.equal(part, whole, where);
  }
}

// Outputs made up to show what no transcript shows, by program.
const fixtures = {
  // Pairs that split in two ways ("{a,b,c}": "a" and "b,c", or "a,b" and
  // "c") name no rows or columns: either naming could be false.
  wordpairs: (reader) => {
    const product = (rows, columns, pairs) =>
      ` Dekartowoto proizwedenie na mnovestwo A[${rows}] s mnovestwo B[${columns}]\nformira slednite nowi mnovestwa: \n${pairs.join('\n')}\n\n`;
    for (const text of [product(1, 1, ['{x,y,z}']), product(2, 1, ['{a,b,c}', '{d,b,c}'])]) {
      const [found] = reader.read(text).products;
      assert.equal(found.firsts, undefined, `${JSON.stringify(text)}: rows named`);
      assert.equal(found.seconds, undefined, `${JSON.stringify(text)}: columns named`);
    }
    const [plain] = reader.read(product(2, 1, ['{a,b,c}', '{d,e,c}'])).products;
    assert.deepEqual([plain.firsts, plain.seconds], [['a,b', 'd,e'], ['c']], 'one way to split');
  },
};

function checkProgram(program) {
  const reader = readerOf(program);
  fixtures[program]?.(reader);
  const transcripts = transcriptsOf(given.transcripts, program);
  for (const t of transcripts) assert.ok(!t.output.includes(waitSign), `${t.name} holds the sign of a wait`);
  const marked = shownOfEach(transcripts.map((t) => withWaitSigns(t.output)));
  const unmarked = shownOfEach(transcripts.map((t) => t.output));
  transcripts.forEach((t, i) => {
    const { text, waits } = waitsIn(marked[i]);
    assert.equal(text, unmarked[i], `${t.name}: the signs of the waits change nothing else`);
    const read = (upTo, whole) => reader.read(text.slice(0, upTo), { whole, typed: t.input });
    const facts = read(text.length, true);
    try {
      checks[program](facts, text);
      // Cut everywhere, in the middle of a number too, as output comes in
      // chunks of any length; and at each wait, with the last line standing.
      const cuts = Array.from({ length: text.length + 1 }, (_, at) => [at, false]);
      for (const at of waits) cuts.push([at, true]);
      for (const [at, whole] of cuts) assertContinued(read(at, whole), facts, `cut at ${at}${whole ? ' (waiting)' : ''}`);
    } catch (error) {
      error.message = `${program}/${t.name}: ${error.message}`;
      throw error;
    }
  });
}

// A case for each program, all run together in one process (CTest web.readers).
await runFromCommandLine({}, (programs) => [
  { group: 'readers', cases: Object.fromEntries(programs.map((p) => [p, () => checkProgram(p)])) },
]);
