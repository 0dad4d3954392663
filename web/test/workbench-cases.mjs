// The workbench's compiler and console, in Node alone: every program built
// as the page builds it (its own file compiled with the kit's recipe, linked
// with the kit's other files) must hold its transcripts' dialogues as the
// native program does; the compiler's complaints must name the place; and
// the console must end its input once and read a line longer than it takes.
//   node test/workbench-cases.mjs --root REPOSITORY --kit COMPILER_FOLDER CASE...
//   node test/workbench-cases.mjs --root REPOSITORY --list
// COMPILER_FOLDER: what site/workbench.mjs made (the site's compiler/); the
// compiler is unpacked from it as the page unpacks it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import v8 from 'node:v8';
import zlib from 'node:zlib';
import { given, runFromCommandLine } from './page-helpers.mjs';
import { assertSameText, scriptedClock, transcriptsOf } from './transcripts.mjs';
import { readKit } from '../page/workbench/kit.js';
import { runProgram } from '../page/run/launch/host.js';
import { buildProgram } from '../page/workbench/toolchain.js';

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

// What the page would show and do, written down as the scripted console
// writes it (console/scripted.cpp): each wait and command a marker in the
// output, the clock standing at the scripted second. Input is handed over a
// line at a time, cut where the program's buffer ends; after the end of
// input the console must not be asked again.
function scriptedConsole(name, input) {
  const encoder = new TextEncoder();
  const output = [];
  const events = [];
  let rest = encoder.encode(input);
  let ended = false;
  const mark = (text) => output.push(encoder.encode(`[[${text}]]`));
  const hex = (n) => n.toString(16).toUpperCase();
  const wait = (kind) => events.push({ kind, at: events.at(-1)?.kind === 'waitingAt' ? events.at(-1).where : null });
  return {
    name,
    events,
    text: () => new TextDecoder().decode(Buffer.concat(output)),
    write: (bytes) => output.push(bytes.slice()),
    readLine(capacity) {
      assert.ok(!ended, `${name}: asked for input again after its end`);
      wait('readLine');
      events.at(-1).capacity = capacity;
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
    waitForKey: () => wait('waitForKey'),
    sleep(milliseconds) {
      wait('sleep');
      mark(`wait ${milliseconds}`);
    },
    waitingAt: (file, line) => events.push({ kind: 'waitingAt', where: `${file}:${line}` }),
    now: () => scriptedClock.getTime() / 1000,
    clear: () => mark('cls'),
    title: (text) => mark(`title ${text}`),
    colour: (background, foreground) => mark(`color ${hex(background)}${hex(foreground)}`),
    columns: (count) => mark(`mode ${count}`),
  };
}

// A transcript's output as the page's console writes it: the pause's own
// text where the scripted console marks it, and nothing where it marks the
// code page or the locale, which the page's console leaves alone.
function asWritten(transcriptOut) {
  const pausePrompt = /pausePrompt\[\] = "([^"]*)";/.exec(sourceOf('console/markers.h'))[1];
  return transcriptOut
    .replaceAll('[[pause]]', `${pausePrompt}\n`)
    .replace(/\[\[(code page|locale) [^\]]*\]\]/g, '');
}

// Every wait is at a line of the program's own files, named as the
// repository names them.
function assertWaitsInSources(events, sources, what) {
  const lines = Object.fromEntries(Object.entries(sources).map(([file, text]) => [file, text.split('\n').length]));
  for (const { kind, at } of events.filter((e) => e.kind !== 'waitingAt')) {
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
      for (const t of transcriptsOf(given.transcripts, name)) {
        const host = scriptedConsole(name, t.input);
        assert.equal(runProgram(module, host), 0, `${name}/${t.name}: the exit status`);
        assertSameText(host.text(), asWritten(t.output), `${name}/${t.name}`);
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

// The console's input: a line longer than the program's buffer comes in
// pieces and is read whole; the end of input, once met, stays without asking
// again; the C library's reads (fd_read) and writes (fd_write) go to the
// same console, in order; and the commands, the clock and the exit status.
cases.console = async () => {
  const test = 'workbench/console-test.cpp';
  const program = [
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
    '    return 3;', '}', '',
  ].join('\n');
  const built = await build([test], { [test]: program });
  assert.ok(built.wasm, built.log);
  const host = scriptedConsole('console-test', `abcdefgh\n${'x'.repeat(3000)}\ncd\n`);
  assert.equal(runProgram(new WebAssembly.Module(built.wasm), host), 3, 'the exit status');
  assertSameText(host.text(),
    `stdio abcde fgh\n3000 xxx\n2 cd\nended\n[[color 1E]][[title Ж]][[wait 7]][[mode 20]][[cls]]${scriptedClock.getTime() / 1000}\n`,
    'the console');
  const reads = host.events.filter((e) => e.kind === 'readLine').map((e) => e.capacity);
  // One read by the C library, three for the long line, one each for "cd"
  // and the end.
  assert.equal(reads.length, 6, `the reads: ${reads}`);
  assert.ok(reads.slice(1).every((c) => c === reads[1]) && reads[1] < 3000, `the reads' capacities: ${reads}`);
  // The timed wait is at its line, named as the page names the file; the
  // reads by std::getline, which the programs never make, at none of theirs.
  const sleepAt = program.split('\n').findIndex((l) => l.includes('Sleep')) + 1;
  assert.deepEqual(host.events.find((e) => e.kind === 'sleep').at, `${test}:${sleepAt}`, 'the timed wait\'s place');
};

await runFromCommandLine({ kit: { type: 'string' } }, (names, options) => {
  kitFolder = options.kit && path.resolve(options.kit);
  if (!options.list && !kitFolder) throw new Error('--kit COMPILER_FOLDER is needed');
  return [{ group: 'workbench', cases: { ...differentialCases(names), ...cases } }];
});
