// A program compiled in the page runs here, in a worker of its own, so that
// nothing it does (an endless loop, endless output) can hold up the page: the
// page ends it by ending the worker. Its console is the page's own session
// (run/session.js), across a channel (channel.js): what it writes and the
// commands it gives are posted to the page; a call that waits (a line, a
// key, a timed wait, the clock) posts its question and blocks this worker
// until the page writes the answer into the memory both share.
import { runProgram } from './host.js';
import { channelViews, maxOutput } from './channel.js';

// What the program writes is posted in pieces: a message per byte would
// cost the page more than the program takes to write it.
const pieceSize = 16384;
const pieceTime = 25; // milliseconds: output shows while the program goes on

class TooMuchOutput extends Error {}

function workerConsole(name, shared) {
  const { control, number, bytes } = channelViews(shared);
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
    postMessage({ op: 'write', bytes: piece }, [piece.buffer]);
  };
  // Asks the page and blocks until it answers; what it answers stands in the
  // shared memory (the status word: the answer's length, or -1).
  const ask = (name, ...args) => {
    flush();
    Atomics.store(control, 0, 0);
    postMessage({ op: 'call', name, args });
    Atomics.wait(control, 0, 0);
    return Atomics.load(control, 1);
  };
  const tell = (name, ...args) => {
    flush();
    postMessage({ op: 'tell', name, args });
  };
  return {
    name,
    flush,
    write(data) {
      written += data.length;
      if (written > maxOutput) {
        flush();
        throw new TooMuchOutput();
      }
      pending.push(data.slice());
      pendingSize += data.length;
      if (pendingSize >= pieceSize || performance.now() - lastPosted >= pieceTime) flush();
    },
    readLine(capacity) {
      const size = ask('readLine', Math.min(capacity, bytes.length));
      return size < 0 ? null : bytes.slice(0, size);
    },
    waitForKey: () => void ask('waitForKey'),
    sleep: (milliseconds) => void ask('sleep', milliseconds),
    now() {
      ask('now');
      return number[0];
    },
    waitingAt: (file, line) => tell('waitingAt', file, line),
    clear: () => tell('clear'),
    title: (text) => tell('title', text),
    colour: (background, foreground) => tell('colour', background, foreground),
    columns: (count) => tell('columns', count),
  };
}

self.onmessage = async ({ data: { wasm, shared, name } }) => {
  const host = workerConsole(name, shared);
  let module;
  try {
    module = await WebAssembly.compile(wasm);
  } catch (error) {
    postMessage({ op: 'error', message: String(error?.message ?? error) });
    return;
  }
  postMessage({ op: 'started' });
  try {
    const status = runProgram(module, host);
    host.flush();
    postMessage({ op: 'exit', status });
  } catch (error) {
    host.flush();
    if (error instanceof TooMuchOutput) postMessage({ op: 'tooMuch' });
    // A trap (an index out of bounds, a stack overflow) ends the program as
    // a crash would: said, with its reason.
    else postMessage({ op: 'error', message: String(error?.message ?? error) });
  }
};
