// The memory a compiled program's worker shares with the page: where the
// page writes the answer to a call that the program waits on, and the word
// the worker sleeps on until it does. Laid out as:
//   bytes 0-3    the answered word: 0 while a call waits, 1 once it is answered
//   bytes 4-7    the answer's length in bytes, or -1 (the end of input)
//   bytes 8-15   a number (the clock's seconds)
//   bytes 16...  the answer's bytes (a typed line)
import { transcriptLimit } from '../transcript.js';

const answerSize = 65536;

// What a compiled program may write in one run, in bytes: a student's
// endless output is cut here, and the page says why, rather than filling its
// memory. It is the transcript's limit, so a run cut here has written about
// what the transcript keeps (which also counts the echo and the typed lines,
// and drops the oldest entries first).
export const maxOutput = transcriptLimit;

export const createShared = () => new SharedArrayBuffer(16 + answerSize);

export function channelViews(shared) {
  return {
    control: new Int32Array(shared, 0, 2),
    number: new Float64Array(shared, 8, 1),
    bytes: new Uint8Array(shared, 16),
  };
}

// The page's side: answers a waiting call with what the session gave (a
// typed line's bytes, null for the end of input, a number, or nothing), and
// wakes the worker.
export function answer(shared, value) {
  const views = channelViews(shared);
  let length = 0;
  if (value === null) length = -1;
  else if (value instanceof Uint8Array) {
    views.bytes.set(value);
    length = value.length;
  } else if (typeof value === 'number') views.number[0] = value;
  Atomics.store(views.control, 1, length);
  Atomics.store(views.control, 0, 1);
  Atomics.notify(views.control, 0);
}

// The worker's side: the answer, once woken, as the session gave it. `bytes`
// or `number` says which kind of answer the call has (console-calls.js): the
// bytes of a buffer, or a number.
export function answerOf(views, { bytes = false, number = false }) {
  const length = Atomics.load(views.control, 1);
  if (bytes) return length < 0 ? null : views.bytes.slice(0, length);
  return number ? views.number[0] : undefined;
}
