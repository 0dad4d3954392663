// A run in Node, without a browser: the console's calls between a program
// and the page, held to their one table by every side that makes or answers
// them, and the run's phase and events as a launcher drives them.
//   node test/run-cases.mjs --root REPOSITORY CASE...
//   node test/run-cases.mjs --root REPOSITORY --list
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { given, runFromCommandLine } from './page-helpers.mjs';
import { Kind, consoleCalls, kindsOf } from '../page/run/console-calls.js';
import { Session } from '../page/run/session.js';
import { programImports } from '../page/run/launch/host.js';

// The record (record.js) stands on the window, which Node has not.
globalThis.window ??= globalThis;
const { createRun, Failure, Phase, RunEvent } = await import('../page/run/run.js');

const source = (file) => fs.readFileSync(path.join(given.root, file), 'utf8');
const cases = {};

// The C++ table, entry by entry: PAGE_CALL(returns, name, (parameters),
// (arguments), waits).
function cppTable() {
  const entries = [...source('console/page_calls.h').matchAll(
    /^PAGE_CALL\((\w+), (\w+), \(([^)]*)\), \(([^)]*)\), (true|false)\)$/gm)];
  return entries.map(([, returns, name, parameters, args, waits]) => {
    const names = parameters === '' ? [] : parameters.split(',').map((p) => p.trim().split(/[\s*]+/).pop());
    assert.equal(args, names.join(', '), `${name}: the arguments pass the parameters in order`);
    return { returns, name, parameters, waits: waits === 'true' };
  });
}

// The page's table is the C++ table; the Emscripten side crosses each call
// with its parameters, waiting (EM_ASYNC_JS) exactly where the call waits;
// the session answers each with the values the kinds give.
cases['calls-one-table'] = () => {
  const cpp = cppTable();
  assert.ok(cpp.length > 0, 'no call found in console/page_calls.h');
  assert.deepEqual(consoleCalls.map((c) => ({ ...c })), cpp, 'web/page/run/console-calls.js against console/page_calls.h');
  const web = source('console/web.cpp');
  const crossings = Object.fromEntries([...web.matchAll(/^(EM_JS|EM_ASYNC_JS)\((\w+), web_(\w+), \(([^)]*)\)/gm)]
    .map(([, macro, returns, name, parameters]) => [name, { async: macro === 'EM_ASYNC_JS', returns, parameters }]));
  assert.deepEqual(Object.keys(crossings).sort(), cpp.map((c) => c.name).sort(), 'console/web.cpp crosses every call, and no other');
  for (const call of cpp) {
    assert.deepEqual(crossings[call.name], { async: call.waits, returns: call.returns, parameters: call.parameters },
      `console/web.cpp's crossing of ${call.name}`);
    const method = Session.prototype[call.name];
    assert.equal(typeof method, 'function', `the session answers ${call.name}`);
    assert.equal(method.length, kindsOf(call.parameters).length, `the session's ${call.name} takes a value per kind`);
  }
};

// A WebAssembly module that only imports, from "webconsole", every call of
// the table as the C++ declares it (pointers and int as i32, double as f64),
// and programName.
function importingModule() {
  const leb = (n) => {
    const out = [];
    do {
      let byte = n & 0x7f;
      n >>>= 7;
      if (n) byte |= 0x80;
      out.push(byte);
    } while (n);
    return out;
  };
  const name = (s) => [...leb(s.length), ...Buffer.from(s)];
  const vec = (items) => [...leb(items.length), ...items.flat()];
  const section = (id, body) => [id, ...leb(body.length), ...body];
  const i32 = 0x7f;
  const f64 = 0x7c;
  const valueOf = (type) => (type === 'double' ? f64 : i32);
  const calls = [...consoleCalls, { name: 'programName', parameters: 'char* buffer, int size', returns: 'void' }];
  const types = calls.map((c) => {
    const params = c.parameters === '' ? [] : c.parameters.split(',').map((p) => valueOf(p.trim().split(' ')[0]));
    return [0x60, ...vec(params.map((p) => [p])), ...vec(c.returns === 'void' ? [] : [[valueOf(c.returns)]])];
  });
  const imports = calls.map((c, i) => [...name('webconsole'), ...name(c.name), 0x00, ...leb(i)]);
  return new WebAssembly.Module(new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, ...section(1, vec(types)), ...section(2, vec(imports)),
  ]));
}

// Every call crosses from the program's memory to the console with the
// values its kinds say, and its answer comes back into the program's memory.
cases['calls-cross-from-memory'] = () => {
  const memory = new WebAssembly.Memory({ initial: 1 });
  const bytes = new Uint8Array(memory.buffer);
  const put = (at, text) => {
    const encoded = Buffer.from(text + '\0');
    bytes.set(encoded, at);
    return at;
  };
  const heard = [];
  const answers = { readLine: [Buffer.from('да\n'), null], now: [1700000000.5] };
  const host = { name: 'програма' };
  for (const call of consoleCalls) {
    host[call.name] = (...values) => {
      heard.push([call.name, ...values]);
      return answers[call.name]?.shift();
    };
  }
  const { webconsole } = programImports(importingModule(), host, () => memory);
  assert.deepEqual(Object.keys(webconsole).sort(), [...consoleCalls.map((c) => c.name), 'programName'].sort());

  put(100, 'Здрасти');
  webconsole.write(100, Buffer.from('Здр').length);
  assert.deepEqual(heard.pop(), ['write', new Uint8Array(Buffer.from('Здр'))]);
  assert.equal(webconsole.readLine(200, 64), Buffer.from('да\n').length);
  assert.deepEqual(heard.pop(), ['readLine', 64]);
  assert.equal(Buffer.from(bytes.subarray(200, 200 + Buffer.from('да\n').length)).toString(), 'да\n');
  assert.equal(webconsole.readLine(200, 64), -1, 'the end of input');
  heard.pop();
  webconsole.sleep(-1294967296); // 3000000000 as WebAssembly hands it over
  assert.deepEqual(heard.pop(), ['sleep', 3000000000], 'a timed wait of over 2^31 milliseconds');
  webconsole.waitingAt(put(300, 'lottoplay/lottoplay.cpp'), 42);
  assert.deepEqual(heard.pop(), ['waitingAt', 'lottoplay/lottoplay.cpp', 42]);
  assert.equal(webconsole.now(), 1700000000.5);
  webconsole.title(put(400, 'Лото'));
  assert.deepEqual(heard.pop(), ['title', 'Лото']);
  webconsole.colour(1, 14);
  assert.deepEqual(heard.pop(), ['colour', 1, 14]);
  // The program's name, cut on a whole character with room for its NUL.
  webconsole.programName(500, 6);
  assert.equal(Buffer.from(bytes.subarray(500, 504)).toString(), 'пр');
  assert.equal(bytes[504], 0);
};

// Kinds the page cannot take are refused when the table is read, not when a
// program first makes the call.
cases['calls-kinds'] = () => {
  const table = [
    ['', []],
    ['const char* bytes, int size', [Kind.bytes]],
    ['char* buffer, int capacity', [Kind.buffer]],
    ['const char* file, int line', [Kind.text, Kind.number]],
    ['unsigned milliseconds', [Kind.unsigned]],
    ['int background, int foreground', [Kind.number, Kind.number]],
  ];
  for (const [parameters, kinds] of table) assert.deepEqual(kindsOf(parameters), kinds, parameters);
  assert.throws(() => kindsOf('float* where'), /cannot take: float\* where/);
};

// A launcher of the contract (launch/launcher.js) driven by hand: what it
// was given, and its handle's release.
function handLauncher() {
  const made = { released: 0 };
  const launch = (session, sink) => {
    Object.assign(made, { session, sink });
    return { release: () => made.released++ };
  };
  return { launch, made };
}

// What a run tells, in order: its phases, from the launcher and from what the
// session's program waits for, set by the run alone; the end's facts before
// its phase; Stop ends a wait that never answers; a failure says why.
cases['run-phases'] = async () => {
  const run = createRun('lottoplay', { draw: 1700000000 });
  const heard = [];
  run.on(RunEvent.start, () => heard.push('start'));
  run.on(RunEvent.phase, (phase) => heard.push([phase, run.facts.status, run.facts.error]));
  run.on(RunEvent.waitingAt, (place) => heard.push(['at', place]));
  run.on(RunEvent.clock, (second) => heard.push(['clock', second]));
  assert.throws(() => run.on('phaze', () => {}), /no event "phaze"/);
  const { launch, made } = handLauncher();
  run.runWith(launch);
  assert.equal(run.facts.build, 'edited');
  made.sink.asked();
  made.sink.started();
  assert.equal(made.session.now(), 1700000000, 'the draw is the clock');
  made.session.waitingAt('lottoplay/lottoplay.cpp', 7);
  const line = made.session.readLine(100);
  run.type('3\r');
  assert.deepEqual([...(await line)], [...Buffer.from('3\n')]);
  made.session.waitForKey();
  run.pressKey();
  made.sink.ended(0, null);
  assert.deepEqual(heard, [
    'start', ['at', null], ['loading', null, null], ['running', null, null], ['clock', 1700000000],
    ['at', { file: 'lottoplay/lottoplay.cpp', line: 7 }], ['reading', null, null], ['running', null, null],
    ['pause', null, null], ['running', null, null], ['at', null], ['ended', 0, null],
  ]);
  assert.equal(made.released, 1, 'the ended program let go');

  // Stop during a read: the read never answers, and nothing the program
  // does after it is heard.
  heard.length = 0;
  run.start();
  made.sink.started();
  let answered = false;
  made.session.readLine(100).then(() => (answered = true));
  run.stop();
  run.type('4\r');
  made.sink.ended(1, 'too late');
  made.session.title('later');
  await new Promise((resolve) => setTimeout(resolve, 10));
  assert.equal(answered, false, 'a stopped read answered');
  assert.deepEqual(heard.slice(-2), [['at', null], ['stopped', null, null]]);

  // A failure to start, with its reason, which the next run forgets.
  run.start();
  made.sink.failed(Failure.start, 'no worker');
  assert.deepEqual([run.phase(), run.facts.failure, run.facts.error], [Phase.failed, Failure.start, 'no worker']);
  run.start();
  assert.deepEqual([run.phase(), run.facts.failure, run.facts.error], [Phase.loading, null, null]);
  run.close();
  made.sink.started();
  assert.equal(run.phase(), Phase.stopped, 'a closed run heard its program');
};

await runFromCommandLine({}, () => [{ group: 'run', cases }]);
