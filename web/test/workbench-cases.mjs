// The workbench's compiler and console, in Node alone: every program built
// as the page builds it (its own file compiled with the kit's recipe, linked
// with the kit's other files) must hold its transcripts' dialogues as the
// native program does, read through the marker reader; the compiler's
// complaints must name the place; the console must end its input once and
// read a line longer than it takes; the C library's clocks must be the
// page's; and the recipe's stack must hold a deep recursion.
//   node test/workbench-cases.mjs --root REPOSITORY --kit COMPILER_FOLDER --shown TRANSCRIPT_SHOWN CASE...
//   node test/workbench-cases.mjs --root REPOSITORY --list
// COMPILER_FOLDER: what site/workbench.mjs made (the site's compiler/); the
// compiler is unpacked from it as the page unpacks it. TRANSCRIPT_SHOWN: the
// build's marker reader (console/tools).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import v8 from 'node:v8';
import zlib from 'node:zlib';
import { given, runFromCommandLine } from './page-helpers.mjs';
import {
  assertSameText, scriptedClock, shownOfEach, transcriptsOf, waitedIn,
} from './transcripts.mjs';
import { readKit } from '../page/workbench/compiler/kit.js';
import { maxOutput } from '../page/run/launch/channel.js';
import { runProgram } from '../page/run/launch/host.js';
import { buildProgram } from '../page/workbench/compiler/toolchain.js';
import { entriesOf, explain } from '../page/workbench/explain.js';

// The compiler's 75 MB of wasm: V8's baseline compiler alone makes these few
// compiles quicker (see site/workbench.mjs).
v8.setFlagsFromString('--liftoff-only');

let kitFolder = null;
let loaded = null;

// The compiler as the site serves it (its resources trimmed, its files
// compressed), unpacked into a folder of its own, and the kit.
function load() {
  loaded ??= (async () => {
    const manifest = JSON.parse(fs.readFileSync(path.join(kitFolder, 'workbench.json'), 'utf8'));
    const unpacked = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-compiler-'));
    process.on('exit', () => fs.rmSync(unpacked, { recursive: true, force: true }));
    for (const { name } of manifest.compiler.files) {
      const data = fs.readFileSync(path.join(kitFolder, name));
      const plain = name.endsWith('.gz') ? zlib.gunzipSync(data) : data;
      fs.writeFileSync(path.join(unpacked, path.basename(name).replace(/\.gz$/, '')), plain);
    }
    const compiler = await import(pathToFileURL(path.join(unpacked, path.basename(manifest.compiler.module))).href);
    // Its files read once, quietly, for every compile after.
    await compiler.runLLVM(null, {}, { fetchProgress: () => {} });
    const kit = readKit(new Uint8Array(zlib.gunzipSync(fs.readFileSync(path.join(kitFolder, manifest.kit)))));
    kit[manifest.pch.as] = new Uint8Array(fs.readFileSync(path.join(unpacked, path.basename(manifest.pch.name))));
    return { runClang: compiler.runClang, kit };
  })();
  return loaded;
}

const programs = () => JSON.parse(fs.readFileSync(path.join(given.root, 'programs.json'), 'utf8'));
const sourceOf = (file) => fs.readFileSync(path.join(given.root, file), 'utf8');

// Builds `sources` as the page does, with `edited` ({ path: text }) compiled anew.
async function build(sources, edited) {
  const { runClang, kit } = await load();
  return buildProgram(runClang, kit, sources, edited);
}

// The page's console, scripted: what the program writes kept as the page
// shows it (the pause's prompt is the program's own), and each wait and
// command kept as a call, the clock standing at the scripted second. Input
// is handed over a line at a time, cut where the program's buffer ends;
// after the end of input the console must not be asked again. A run that
// does not end (a fault in the console's reads or writes can make the C
// library ask forever) fails once it has written more than a page's run
// keeps, or called the console 10000 times (the longest dialogue of the
// transcripts makes under 500 calls).
const maxCalls = 10000;
function scriptedConsole(name, input) {
  const output = [];
  const events = [];
  let written = 0;
  let rest = new TextEncoder().encode(input);
  let ended = false;
  const called = (kind, fields = {}) => {
    assert.ok(events.length < maxCalls, `${name}: still running after ${maxCalls} calls of the console`);
    events.push({ kind, at: events.at(-1)?.kind === 'waitingAt' ? events.at(-1).where : null, ...fields });
  };
  return {
    name,
    events,
    text: () => new TextDecoder().decode(Buffer.concat(output)),
    // The milliseconds of every timed wait, together.
    waited: () => events.filter((e) => e.kind === 'sleep').reduce((sum, e) => sum + e.milliseconds, 0),
    write(bytes) {
      written += bytes.length;
      assert.ok(written <= maxOutput, `${name}: still running after writing more than ${maxOutput} bytes`);
      output.push(bytes.slice());
    },
    readLine(capacity) {
      assert.ok(!ended, `${name}: asked for input again after its end`);
      called('readLine', { capacity });
      if (rest.length === 0) {
        ended = true;
        return null;
      }
      const lineEnd = rest.indexOf(10);
      const size = Math.min(capacity, lineEnd < 0 ? rest.length : lineEnd + 1);
      const line = rest.slice(0, size);
      rest = rest.subarray(size);
      return line;
    },
    waitForKey: () => called('waitForKey'),
    sleep: (milliseconds) => called('sleep', { milliseconds }),
    waitingAt: (file, line) => called('waitingAt', { where: `${file}:${line}` }),
    now: () => scriptedClock.getTime() / 1000,
    clear: () => called('clear'),
    title: (text) => called('title', { text }),
    colour: (background, foreground) => called('colour', { background, foreground }),
    columns: (count) => called('columns', { count }),
  };
}

// Every wait (a line, a key, a timed wait) is at a line of the program's own
// files, named as the repository names them.
const waitKinds = ['readLine', 'waitForKey', 'sleep'];
function assertWaitsInSources(events, sources, what) {
  const lines = Object.fromEntries(Object.entries(sources).map(([file, text]) => [file, text.split('\n').length]));
  for (const { kind, at } of events.filter((e) => waitKinds.includes(e.kind))) {
    assert.ok(at, `${what}: a ${kind} without its place`);
    const [, file, line] = /^(.*):(\d+)$/.exec(at);
    assert.ok(Object.hasOwn(lines, file), `${what}: a ${kind} at ${at}, outside the program's files`);
    assert.ok(Number(line) >= 1 && Number(line) <= lines[file], `${what}: a ${kind} at ${at}, past its end`);
  }
}

function differentialCases(names) {
  const cases = {};
  for (const name of names) {
    cases[`holds-${name}`] = async () => {
      const { sources } = programs().find((p) => p.name === name);
      const own = sources[0];
      const built = await build(sources, { [own]: sourceOf(own) });
      assert.ok(built.wasm, `${name} does not build:\n${built.log}`);
      assert.equal(built.log, '', `${name}: the compiler complains`);
      const module = new WebAssembly.Module(built.wasm);
      const transcripts = transcriptsOf(given.transcripts, name);
      // What the page shows of each, as the marker reader reads it; the
      // timed waits, which show nothing, by their length.
      const expected = shownOfEach(transcripts.map((t) => t.output));
      for (const [n, t] of transcripts.entries()) {
        const host = scriptedConsole(name, t.input);
        assert.equal(runProgram(module, host), 0, `${name}/${t.name}: the exit status`);
        assertSameText(host.text(), expected[n], `${name}/${t.name}`);
        assert.equal(host.waited(), waitedIn(t.output), `${name}/${t.name}: the milliseconds waited`);
        assertWaitsInSources(host.events, Object.fromEntries(sources.map((s) => [s, sourceOf(s)])), `${name}/${t.name}`);
      }
    };
  }
  return cases;
}

const cases = {};

// The compiler's complaints name the file and line, as the student sees
// them: an error (no program then), a warning (a program all the same), an
// error in an edited header (every file that includes it compiled again),
// and a function declared but never written, which only the link finds.
cases.diagnostics = async () => {
  const { sources } = programs().find((p) => p.name === 'anyof');
  const [own, header] = sources;
  const linesOf = (file) => sourceOf(file).split('\n');
  const mainAt = linesOf(own).findIndex((l) => /^int main\(/.test(l));
  const belowPragma = linesOf(header).indexOf('#pragma once') + 1;
  assert.ok(mainAt >= 0 && belowPragma > 0, 'the places to edit');
  // `text` as a line of its own, at index `at`, where there was none.
  const edit = (file, at, text) => {
    const lines = linesOf(file);
    return { [file]: [...lines.slice(0, at), text, ...lines.slice(at)].join('\n') };
  };
  const table = [
    { file: own, at: mainAt, text: 'int broken = ;', severity: 'error', builds: false },
    { file: own, at: mainAt, text: 'void extra() { int unused = 1; }', severity: 'warning', builds: true },
    { file: header, at: belowPragma, text: 'int broken = ;', severity: 'error', builds: false },
  ];
  for (const { file, at, text, severity, builds } of table) {
    const what = `${file}: ${text}`;
    const built = await build(sources, edit(file, at, text));
    assert.equal(Boolean(built.wasm), builds, `${what}: built`);
    const found = built.diagnostics.filter((d) => d.severity === severity);
    assert.ok(found.length > 0, `${what}: no ${severity} in\n${built.log}`);
    for (const d of found) assert.deepEqual([d.file, d.line], [file, at + 1], `${what}: its place`);
    assert.ok(found[0].column > 0, `${what}: its column`);
  }
  const calling = linesOf(own).map((l, i) => (i === mainAt ? 'int tally(int count);\nint main() { return tally(3); }' : l));
  const missing = await build(sources, { [own]: calling.join('\n') });
  assert.equal(missing.wasm, null, 'linked without the missing function');
  assert.deepEqual(missing.diagnostics.filter((d) => d.missing).map((d) => [d.missing, d.file]), [['tally(int)', own]],
    `the missing function named:\n${missing.log}`);
};

// Each row of the page's explanations, held against the compiler itself: a
// small program that makes the beginner's mistake, the row its first
// message takes and the names that row captures (a note's line, too). A
// compiler that words a message otherwise fails here, not in a student's
// page. A message the table does not know takes the general sentence.
const mistakes = [
  ['missingSemicolon', [], 'int main() {', '    int a = 1', '    return a;', '}'],
  ['missingBrace', [1], 'int main() {', '    if (true) {', '        return 1;', '}'],
  ['extraBrace', [], 'int main() {', '    return 1;', '}', '}'],
  ['expectedToken', [')'], 'int main() {', '    int a = (1 + 2;', '    return a;', '}'],
  ['withoutStd', ['cout'], 'int main() {', '    cout << 1;', '}'],
  ['withoutStd', ['string'], 'int main() {', '    string word;', '}'],
  ['notInStd', ['map'], 'int main() {', '    std::map<int, int> counts;', '}'],
  ['misspelt', ['totl', 'total'], 'int main() {', '    int total = 1;', '    return totl;', '}'],
  ['undeclared', ['tally'], 'int main() {', '    return tally;', '}'],
  ['unknownType', ['Number'], 'int main() {', '    Number n = 1;', '}'],
  ['expectedExpression', [], 'int main() {', '    int a = ;', '    return a;', '}'],
  ['argumentCount', ['twice', 'single', '2'], 'int twice(int a) { return 2 * a; }', 'int main() { return twice(1, 2); }'],
  ['argumentCount', ['pair', '2', '0'], 'int pair(int a, int b) { return a + b; }', 'int main() { return pair(); }'],
  ['argumentCount', ['1', '2'],
    'int twice(int a) { return 2 * a; }', 'int main() {', '    int (*f)(int) = twice;', '    return f(1, 2);', '}'],
  ['noMatchingFunction', ['twice'],
    'int twice(int a) { return 2 * a; }', 'int main() {', '    const char *word = "a";', '    return twice(word);', '}'],
  ['assignConst', ['size'], 'int main() {', '    const int size = 3;', '    size = 4;', '    return size;', '}'],
  ['assignArray', ['int[3]'], 'int main() {', '    int a[3] = {}, b[3] = {};', '    a = b;', '    return a[0];', '}'],
  ['redefinition', ['count', 2], 'int main() {', '    int count = 1;', '    int count = 2;', '    return count;', '}'],
  ['missingReturn', [], 'int sign(int a) {', '    if (a > 0) return 1;', '}', 'int main() { return sign(1); }'],
  ['assignmentAsCondition', [], 'int main() {', '    int a = 1;', '    if (a = 2) return 1;', '    return 0;', '}'],
  ['uninitialized', ['a'], 'int main() {', '    int a;', '    return a;', '}'],
  ['uninitialized', ['a'],
    'int pick(int b) {', '    int a;', '    if (b > 0) a = 1;', '    return a;', '}', 'int main() { return pick(1); }'],
  ['arrayBounds', ['3', 'int[3]'], 'int main() {', '    int a[3] = {};', '    return a[3];', '}'],
  ['signCompare', ['int', 'size_type'],
    '#include <string>', 'int main() {', '    std::string s = "ab";', '    for (int i = 0; i < s.size(); ++i) {}', '}'],
  ['unused', ['spare'], 'int main() {', '    int spare = 1;', '    return 0;', '}'],
  ['unused', ['spare'], 'int main() {', '    int spare;', '    spare = 1;', '    return 0;', '}'],
  ['losesPart', ['double', 'int', '3.5', '3'], 'int main() {', '    int a = 3.5;', '    return a;', '}'],
  ['narrowing', ['double', 'int'], 'int main() {', '    double d = 3.5;', '    int a{d};', '    return a;', '}'],
  ['undefinedFunction', ['tally(int)'], 'int tally(int count);', 'int main() { return tally(3); }'],
  ['general', [], 'int main() {', '    return "a" * 2;', '}'],
];

cases.explanations = async () => {
  const file = 'workbench/mistake.cpp';
  const wrong = [];
  for (const [id, names, ...lines] of mistakes) {
    const built = await build([file], { [file]: [...lines, ''].join('\n') });
    const [first] = entriesOf(built.diagnostics);
    const what = `${lines.join(' ')}\n  ${built.log.split('\n').slice(0, 2).join('\n  ')}`;
    if (!first) {
      wrong.push(`no message for ${what}`);
      continue;
    }
    const told = explain(first.diagnostic, first.notes);
    const captured = told.names.filter((name) => name !== undefined);
    if (told.id !== id || JSON.stringify(captured) !== JSON.stringify(names)) {
      wrong.push(`${told.id} ${JSON.stringify(captured)}, not ${id} ${JSON.stringify(names)}, for ${what}`);
    }
    assert.ok(told.en && told.bg && !/undefined/.test(told.en + told.bg), `${what}: the sentences ${told.en} / ${told.bg}`);
  }
  assert.deepEqual(wrong, [], `the explanations taken:\n${wrong.join('\n')}`);
};

// A program of the tests' own, `lines` of workbench/NAME.cpp, built as the
// page builds a student's file.
async function testProgram(name, lines) {
  const file = `workbench/${name}.cpp`;
  const text = [...lines, ''].join('\n');
  const built = await build([file], { [file]: text });
  assert.ok(built.wasm, `${file} does not build:\n${built.log}`);
  return { file, text, module: new WebAssembly.Module(built.wasm) };
}

// The console's input: a line longer than the program's buffer comes in
// pieces and is read whole; the end of input, once met, stays without asking
// again; the C library's reads (fd_read) and writes (fd_write) go to the
// same console, in order; and the commands, the clock and the exit status.
cases.console = async () => {
  const { file, text, module } = await testProgram('console-test', [
    '#include <cstdio>', '#include <iostream>', '#include <string>', '#include "console.h"',
    'int main() {',
    '    char first[6] = {}, rest[16] = {};',
    '    std::fread(first, 1, 5, stdin);',
    '    std::printf("stdio %s %s", first, std::fgets(rest, sizeof rest, stdin));',
    '    std::string line;',
    '    while (std::getline(std::cin, line)) std::cout << line.size() << " " << line.substr(0, 3) << "\\n";',
    '    std::cin.clear();',
    '    std::cout << (std::getline(std::cin, line) ? "more" : "ended") << "\\n";',
    '    console::system("color 1e");', '    console::system("title Ж");', '    console::Sleep(7);',
    '    console::system("mode 20");', '    console::system("cls");', '    console::system("color 11");',
    '    std::cout << console::time(nullptr) << "\\n";',
    '    return 3;', '}',
  ]);
  const host = scriptedConsole('console-test', `abcdefgh\n${'x'.repeat(3000)}\ncd\n`);
  assert.equal(runProgram(module, host), 3, 'the exit status');
  assertSameText(host.text(), `stdio abcde fgh\n3000 xxx\n2 cd\nended\n${scriptedClock.getTime() / 1000}\n`, 'the console');
  // The commands in their order, colours as numbers; "color 11" (the same
  // colour for both) is refused, as on Windows, and never reaches the page.
  const commands = host.events.filter((e) => !['readLine', 'waitingAt'].includes(e.kind))
    .map(({ kind, at, ...values }) => [kind, values]);
  assert.deepEqual(commands, [
    ['colour', { background: 1, foreground: 14 }], ['title', { text: 'Ж' }], ['sleep', { milliseconds: 7 }],
    ['columns', { count: 20 }], ['clear', {}],
  ], 'the commands');
  const reads = host.events.filter((e) => e.kind === 'readLine').map((e) => e.capacity);
  // One read by the C library, three for the long line, one each for "cd"
  // and the end.
  assert.equal(reads.length, 6, `the reads: ${reads}`);
  assert.ok(reads.slice(1).every((c) => c === reads[1]) && reads[1] < 3000, `the reads' capacities: ${reads}`);
  // The timed wait is at its line, named as the page names the file; the
  // reads by std::getline, which the programs never make, at none of theirs.
  const sleepAt = text.split('\n').findIndex((l) => l.includes('Sleep')) + 1;
  assert.deepEqual(host.events.find((e) => e.kind === 'sleep').at, `${file}:${sleepAt}`, 'the timed wait\'s place');
};

// A program that reads the clocks of the C++ library itself: the calendar
// is the console's (the second a draw's link fixes, here the scripted one),
// as console::time has it, and the steady clock the page's time as it
// passes, read between the run's start and its end.
cases.clocks = async () => {
  const { module } = await testProgram('clock-test', [
    '#include <chrono>', '#include <ctime>', '#include <iostream>', '#include "console.h"',
    'int main() {',
    '    using namespace std::chrono;',
    '    std::cout << std::time(nullptr) << " " << console::time(nullptr) << " "',
    '              << duration_cast<seconds>(system_clock::now().time_since_epoch()).count() << "\\n";',
    '    std::cout << duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count() << "\\n";',
    '}',
  ]);
  const host = scriptedConsole('clock-test', '');
  const started = performance.now();
  assert.equal(runProgram(module, host), 0, 'the exit status');
  const ended = performance.now();
  const [calendar, steady] = host.text().split('\n');
  const second = scriptedClock.getTime() / 1000;
  assert.equal(calendar, `${second} ${second} ${second}`, 'std::time, console::time and the system clock');
  const microseconds = Number(steady);
  assert.ok(microseconds >= Math.floor(started * 1000) && microseconds <= Math.ceil(ended * 1000),
    `the steady clock at ${microseconds} µs, outside the run's ${started * 1000}..${ended * 1000} µs`);
};

// A program's stack is as large as a Windows console program's (1 MB): a
// recursion that holds more than half of it, a kilobyte a call, runs to its
// end with the right sum.
cases.stack = async () => {
  const { module } = await testProgram('stack-test', [
    '#include <iostream>',
    'int deep(int depth) {',
    '    volatile char frame[1024];',
    '    frame[depth % 1024] = static_cast<char>(depth % 100);',
    '    int below = depth > 0 ? deep(depth - 1) : 0;',
    '    return below + frame[depth % 1024];',
    '}',
    'int main() {',
    '    int depth = 0;',
    '    std::cin >> depth;',
    '    std::cout << deep(depth) << "\\n";',
    '}',
  ]);
  const depth = 600;
  const host = scriptedConsole('stack-test', `${depth}\n`);
  let sum = 0;
  for (let d = 0; d <= depth; d += 1) sum += d % 100;
  const what = `a recursion ${depth} kilobytes deep`;
  let status = null;
  try {
    status = runProgram(module, host);
  } catch (error) {
    assert.fail(`${what} ran out of its stack: ${error.message}`);
  }
  assert.equal(status, 0, `${what}: the exit status`);
  assert.equal(host.text(), `${sum}\n`, what);
};

await runFromCommandLine({ kit: { type: 'string' } }, (names, options) => {
  kitFolder = options.kit && path.resolve(options.kit);
  if (!options.list && !kitFolder) throw new Error('--kit COMPILER_FOLDER is needed');
  return [{ group: 'workbench', cases: { ...differentialCases(names), ...cases } }];
});
