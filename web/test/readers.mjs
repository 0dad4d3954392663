// The pictures' readers against every transcript of their program: the facts a
// reader finds in what the page shows must be the numbers of the dialogue.
// Each case works those numbers out here from the printed lines, in its own
// way (the union from A and B as printed, the primes by a sieve of its own,
// min and max of each part of the array...), and holds both the printed
// result and the reader's facts to them. Then the output is cut at every
// character and at every place the program waits: what a stopped run shows must give
// facts that the whole run's facts continue, never a different number.
// Every transcript's facts, whole or cut, are ones the reader recognises as
// its picture's; and outputs changed as a student's edit could change them
// (a number beyond the drawing, a wrong result) are not.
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
    const { ended, ...read } = facts.draws[i];
    assert.deepEqual(read, draw, `draw ${i + 1} as read`);
    assert.ok(ended, `draw ${i + 1}: its list ended`);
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
  // "c") name no rows or columns: either naming could be false. They are a
  // product all the same, and recognised.
  wordpairs: (reader) => {
    const product = (rows, columns, pairs) =>
      ` Dekartowoto proizwedenie na mnovestwo A[${rows}] s mnovestwo B[${columns}]\nformira slednite nowi mnovestwa: \n${pairs.join('\n')}\n\n`;
    for (const text of [product(1, 1, ['{x,y,z}']), product(2, 1, ['{a,b,c}', '{d,b,c}']), product(1, 2, ['{a,b,c}', '{a,b,d}'])]) {
      const facts = reader.read(text);
      assert.equal(facts.products[0].firsts, undefined, `${JSON.stringify(text)}: rows named`);
      assert.equal(facts.products[0].seconds, undefined, `${JSON.stringify(text)}: columns named`);
      assert.ok(reader.recognises(facts, text), `${JSON.stringify(text)}: not recognised`);
    }
    const [plain] = reader.read(product(2, 1, ['{a,b,c}', '{d,e,c}'])).products;
    assert.deepEqual([plain.firsts, plain.seconds], [['a,b', 'd,e'], ['c']], 'one way to split');
  },
  // A sort shown again, cut short in its list: what stands of it is the
  // beginning of the series sorted, whatever the first showing said.
  lottoplay: (reader) => {
    const sorted = ' Сортираните във възходящ ред лотарийни числа са: \n  252958  357997\nPress any key to continue . . . \n\n';
    const text = ' Генерираните лотарийни числа са:  \nЧисло [  1]= 357997 Число [  2]= 252958 \n\n' +
      sorted + sorted.slice(0, sorted.indexOf('357997'));
    assert.deepEqual(reader.read(text).series[0].sorted, [252958], 'the second sort as read');
    assert.ok(reader.recognises(reader.read(text), text), 'a sort shown again, cut short: not recognised');
  },
};

// --- outputs changed

// Edits of an output: every `from` (a string or a global pattern) made `to`;
// the output up to `marker`. Each edit must change the output, or the case
// would hold the transcript's own output to failing.
const swap = (from, to) => (text) => {
  const changed = text.replaceAll(from, to);
  assert.notEqual(changed, text, `${from} is not in the output`);
  return changed;
};
const until = (marker) => (text) => {
  assert.ok(text.includes(marker), `${marker} is not in the output`);
  return text.slice(0, text.indexOf(marker));
};

// Outputs an edited program could write, each changed in one way that the
// picture could not show truthfully, and so not to be recognised:
// [program, transcript, what is changed, ...edits].
const changedOutputs = [
  ['anyof', 'two-passes', 'a number beyond 25, in A and in the union',
    swap('5; 7; 6; 21; 3;', '5; 7; 6; 26; 3;'), swap('19; 21; 24; 25;', '19; 26; 24; 25;')],
  ['anyof', 'two-passes', 'a union with a number of neither set', swap('7; 11; 12;', '7; 10; 12;')],
  ['anyof', 'two-passes', 'a union counted wrong', swap('Obsho: 16', 'Obsho: 15')],
  ['anyof', 'two-passes', 'a number twice in A', swap('10; 3; 23; 11; 9; \n', '10; 3; 23; 11; 9; 3; \n')],
  ['anyof', 'two-passes', 'the universe said to be 1..30', swap('interwala [1..25]', 'interwala [1..30]')],
  ['bothof', 'two-passes', 'an intersection with a number of A alone',
    swap('3; 5; 6; 7; 14; 15; 17; 25; \n', '3; 5; 6; 7; 14; 16; 17; 25; \n')],
  ['bothof', 'two-passes', 'a 0 in B', swap('17; 2; 10;', '17; 0; 10;')],
  ['bothof', 'two-passes', 'an intersection without B, its heading changed (the older pass would be drawn)',
    swap('0 broq razlichni sluchajni chisla za mnovestwo B:', '0 broq razlichni sluchajni chisla za mnovestwo B -')],
  ['onlyof', 'two-passes', 'B-A with a number of neither set', swap('12; 21;    Obsho', '12; 22;    Obsho')],
  ['onlyof', 'two-passes', 'A-B counted wrong on its line', swap('Obsho:7', 'Obsho:8')],
  ['lackof', 'counts-10-25-and-below-1', 'a complement without 25',
    swap('23; 24; 25; \n   Obsho: 15', '23; 24; \n   Obsho: 14')],
  ['lackof', 'counts-10-25-and-below-1', 'a complement within 1..30',
    swap('23; 24; 25; \n   Obsho: 15', '23; 24; 25; 26; 27; 28; 29; 30; \n   Obsho: 20')],
  ['lackof', 'counts-10-25-and-below-1', 'a set B beside A',
    swap('3; 14; \n', '3; 14; \n Generiram 3 broq razlichni sluchajni chisla za mnovestwo B:\n1; 2; 4; \n')],
  ['headcount', 'statement-example', 'a wrong D', swap('D=23', 'D=24')],
  ['headcount', 'unchecked-counts-over-several-passes', 'a wrong D in a later pass', swap('D=200', 'D=0')],
  ['primemarks', 'queries', 'a wrong answer', swap('961 is not a prime', '961 is a prime')],
  ['primemarks', 'queries', 'a value beyond the grid answered', swap('1023 is not', '1024 is not')],
  ['primemarks', 'queries', 'the list ended without 1021', swap(' 1019 1021\n', ' 1019\n')],
  ['primemarks', 'queries', 'a list with a composite', swap(' 997 1009', ' 999 1009')],
  ['spanfind', 'whole-run', 'a return with a wrong min', swap('n= 3 min= -9', 'n= 3 min= -3')],
  ['spanfind', 'whole-run', 'a return with a wrong max', swap('n= 7 min= -71 max= 41', 'n= 7 min= -71 max= 37')],
  ['spanfind', 'whole-run', 'the array under another heading', swap('Wywedenite stojnosti sa:', 'Stojnostite sa:')],
  ['spanfind', 'whole-run', 'a wrong minimum', swap('mnovestwoto -71', 'mnovestwoto -45')],
  ['spanfind', 'whole-run', 'a wrong maximum', swap('mnovestwoto 81', 'mnovestwoto 41')],
  ['spanfind', 'whole-run', 'a wrong diameter', swap('mnovestwoto: 152', 'mnovestwoto: 150')],
  ['spanfind', 'whole-run', 'a first call beyond the array',
    swap('rekursiq n= 8', 'rekursiq n= 9'), swap('hod n= 8', 'hod n= 9')],
  ['spanfind', 'whole-run', 'a first call on part of the array',
    swap(' Prawa rekursiq n= 8\n', ''), swap(/Obraten hod n= 8 .*\n/g, '')],
  ['spanfind', 'whole-run', 'calls out of order', swap('n= 5\n Prawa rekursiq n= 4', 'n= 4\n Prawa rekursiq n= 5')],
  ['spanfind', 'whole-run', 'a call returning twice', swap(/Obraten hod n= 1 .*\n/g, '$&$&')],
  ['spanfind', 'whole-run', 'a return of a call not made', swap(' Prawa rekursiq n= 1\n', '')],
  ['uniquedraw', 'bounds-reversed', 'a value beyond the interval', swap('428;', '501;')],
  ['uniquedraw', 'bounds-reversed', 'a value drawn twice', swap('481;', '428;')],
  ['uniquedraw', 'bounds-reversed', 'fewer values than said', swap('slednite 50', 'slednite 51')],
  ['uniquedraw', 'bounds-reversed', 'more values than said', swap('slednite 50', 'slednite 49')],
  ['wordpairs', 'statement-example', 'a pair of no product', swap('\n{B,2}\n', '\n{B,4}\n')],
  ['wordpairs', 'statement-example', 'a product still being written, a pair of no product',
    swap('\n{B,1}\n', '\n{C,1}\n'), until('\n{B,3}')],
  ['wordpairs', 'statement-example', 'a pair missing', swap('\n{B,3}\n', '\n')],
  ['wordpairs', 'statement-example', 'a pair beyond A[2] × B[3]', swap('\n{B,3}\n', '\n{B,3}\n{C,1}\n')],
  ['lottoplay', 'generate-one', 'a number beyond 999999', swap('= 357997', '= 1357997'), until('Сортираните')],
  ['lottoplay', 'generate-five', 'a sort out of order', swap('252958  357997', '357997  252958')],
  ['lottoplay', 'generate-five', 'a sort that lost a number', swap('  772667  991497\n', '  772667\n')],
  ['lottoplay', 'lucky-after-sort', 'a number called lucky that is not',
    swap('Числото[22]= 922328', 'Числото[21]= 899765')],
  ['lottoplay', 'lucky-after-sort', 'a lucky number not in the series',
    swap('Числото[22]= 922328', 'Числото[22]= 123006')],
  ['lottoplay', 'lucky-after-sort', 'a lucky number missed',
    swap(/ Числото\[22\].*\n.*\n/g, ''), swap('числа е: 1', 'числа е: 0')],
  ['lottoplay', 'lucky-after-sort', 'the lucky ones counted wrong', swap('числа е: 1', 'числа е: 2')],
];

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
      assert.ok(reader.recognises(facts, text), 'the whole run not recognised');
      for (const [at, whole] of cuts) {
        const where = `cut at ${at}${whole ? ' (waiting)' : ''}`;
        const part = read(at, whole);
        assertContinued(part, facts, where);
        assert.ok(reader.recognises(part, text.slice(0, at)), `${where}: not recognised`);
      }
    } catch (error) {
      error.message = `${program}/${t.name}: ${error.message}`;
      throw error;
    }
  });
  // Every changed output is tried, and all that are recognised named.
  const recognised = changedOutputs.filter(([p]) => p === program).filter(([, name, , ...edits]) => {
    const at = transcripts.findIndex((t) => t.name === name);
    assert.ok(at >= 0, `${program}: no transcript ${name}`);
    const text = edits.reduce((changed, edit) => edit(changed), unmarked[at]);
    return reader.recognises(reader.read(text, { whole: true, typed: transcripts[at].input }), text);
  });
  assert.deepEqual(recognised.map(([, name, what]) => `${name}: ${what}`), [], `${program}: changed outputs recognised`);
}

// A case for each program, all run together in one process (CTest web.readers).
await runFromCommandLine({}, (programs) => [
  { group: 'readers', cases: Object.fromEntries(programs.map((p) => [p, () => checkProgram(p)])) },
]);
