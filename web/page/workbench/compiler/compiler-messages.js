// What the page (compiler.js, compiler-panel.js) and the compiler's worker
// (compiler-worker.js) say to each other, named once for both: the messages
// they send, why a load failed, and how much the compiler folder holds.

// The `op` of each message. To the worker: load the compiler, warm it up,
// build a program. From it: bytes came, it is ready, it could not load, a
// warm-up ended, a build ended.
export const op = Object.freeze({
  load: 'load',
  warm: 'warm',
  build: 'build',
  progress: 'progress',
  ready: 'ready',
  failed: 'failed',
  warmed: 'warmed',
  built: 'built',
});

// Why the compiler could not be had, each told apart to the student, who
// can do something different about each:
// - network: nothing came (offline, or the connection broke);
// - missing: the host answered, but without a file (its address and status
//   said), which waiting for the host may mend;
// - memory: the browser could not give the compiler its memory;
// - room: the browser could not keep its files;
// - other: anything else, with what failed said.
export const reason = Object.freeze({
  network: 'network',
  missing: 'missing',
  memory: 'memory',
  room: 'room',
  other: 'other',
});

// The reason of an error that carries none of its own, by what it says
// (its name among it: "RangeError: WebAssembly.Memory(): could not allocate
// memory", "Uncaught TypeError: Failed to fetch dynamically imported
// module"), as the worker catches it or the page hears of it uncaught. Not
// every RangeError is memory's: a call stack too deep is another error.
export function reasonOf(said) {
  if (/out of memory|allocat/i.test(said)) return reason.memory;
  if (/QuotaExceeded/i.test(said)) return reason.room;
  if (/failed to fetch|network ?error|load failed/i.test(said)) return reason.network;
  return reason.other;
}

// The bytes a download of the compiler folder brings (workbench.json, as
// site/workbench.mjs writes it): the compiler's files, compressed, and the kit.
export const compilerBytes = (manifest) =>
  manifest.compiler.files.reduce((n, f) => n + f.bytes, 0) + manifest.kitBytes;
