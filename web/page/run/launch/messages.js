// What a compiled program's worker (program-worker.js) and the page's
// launcher (compiled.js) say to each other: the `op` of each message, named
// once for both ends.
//   to the worker:    start { wasm, shared, name }
//   from the worker:  started; write { bytes }; call { name, args } (a
//                     console call, answered through the shared memory when
//                     the program waits for its answer); exit { status };
//                     tooMuch (it wrote more than a run keeps); trap
//                     { message } (it could not go on, or not start)
export const Op = Object.freeze({
  start: 'start',
  started: 'started',
  write: 'write',
  call: 'call',
  exit: 'exit',
  tooMuch: 'tooMuch',
  trap: 'trap',
});
