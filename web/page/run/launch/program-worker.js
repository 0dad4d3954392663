// A program compiled in the page runs here, in a worker of its own, so that
// nothing it does (an endless loop, endless output) can hold up the page: the
// page ends it by ending the worker. Its console is the page's own session
// (run/session.js), across a channel (channel.js): every console call
// (console-calls.js) is posted to the page, and one that the program waits on
// blocks this worker until the page writes the answer into the memory both
// share. What the program writes is gathered into pieces first.
import { runProgram } from './host.js';
import { answerOf, channelViews, maxOutput } from './channel.js';
import { Op } from './messages.js';
import { Kind, answered, consoleCalls, kindsOf } from '../console-calls.js';

// What the program writes is posted in pieces: a message per byte would
// cost the page more than the program takes to write it.
const pieceSize = 16384;
const pieceTime = 25; // milliseconds: output shows while the program goes on

class TooMuchOutput extends Error {}

// The output's pieces: write(bytes), and flush() before anything else is
// posted, so that the page hears everything in the order it happened.
function outputPieces() {
  let pending = [];
  let pendingSize = 0;
  let lastPosted = performance.now();
  let written = 0;
  const flush = () => {
    if (pendingSize === 0) return;
    const piece = new Uint8Array(pendingSize);
    let at = 0;
    for (const part of pending) {
      piece.set(part, at);
      at += part.length;
    }
    pending = [];
    pendingSize = 0;
    lastPosted = performance.now();
    postMessage({ op: Op.write, bytes: piece }, [piece.buffer]);
  };
  const write = (data) => {
    written += data.length;
    if (written > maxOutput) {
      flush();
      throw new TooMuchOutput();
    }
    pending.push(data.slice());
    pendingSize += data.length;
    if (pendingSize >= pieceSize || performance.now() - lastPosted >= pieceTime) flush();
  };
  return { write, flush };
}

// The console host.js gives the program: each call of the table posted to
// the page, waiting for the answer where the program waits for one.
function workerConsole(name, shared) {
  const views = channelViews(shared);
  const output = outputPieces();
  const host = { name, flush: output.flush, write: output.write };
  for (const call of consoleCalls) {
    if (call.name === 'write') continue;
    const kinds = kindsOf(call.parameters);
    const kind = { bytes: kinds.includes(Kind.buffer), number: call.returns !== 'void' && !kinds.includes(Kind.buffer) };
    host[call.name] = (...args) => {
      output.flush();
      // A line's bytes must fit the shared answer.
      const sent = args.map((value, i) => (kinds[i] === Kind.buffer ? Math.min(value, views.bytes.length) : value));
      const waits = answered(call);
      if (waits) Atomics.store(views.control, 0, 0);
      postMessage({ op: Op.call, name: call.name, args: sent });
      if (!waits) return undefined;
      Atomics.wait(views.control, 0, 0);
      return answerOf(views, kind);
    };
  }
  return host;
}

self.onmessage = async ({ data: { op, wasm, shared, name } }) => {
  if (op !== Op.start) return;
  const host = workerConsole(name, shared);
  let module;
  try {
    module = await WebAssembly.compile(wasm);
  } catch (error) {
    postMessage({ op: Op.trap, message: String(error?.message ?? error) });
    return;
  }
  postMessage({ op: Op.started });
  try {
    const status = runProgram(module, host);
    host.flush();
    postMessage({ op: Op.exit, status });
  } catch (error) {
    host.flush();
    if (error instanceof TooMuchOutput) postMessage({ op: Op.tooMuch });
    // A trap (an index out of bounds, a stack overflow) ends the program as
    // a crash would: said, with its reason.
    else postMessage({ op: Op.trap, message: String(error?.message ?? error) });
  }
};
