// The memory a compiled program's worker shares with the page: where the
// page writes the answer to a call that waits, and the word the worker
// sleeps on until it does. Laid out as:
//   bytes 0-3    the status word: 0 while a call waits, 1 once it is answered
//   bytes 4-7    the answer's length in bytes, or -1 (the end of input)
//   bytes 8-15   a number (the clock's seconds)
//   bytes 16...  the answer's bytes (a typed line)
import { transcriptLimit } from '../transcript.js';

const answerSize = 65536;

// What a compiled program may write in one run. A student's endless output
// is cut here, and the page says why, rather than filling its memory: it is
// what the transcript keeps, so nothing written is ever dropped from it
// unseen.
export const maxOutput = transcriptLimit;

export const createShared = () => new SharedArrayBuffer(16 + answerSize);

export function channelViews(shared) {
  return {
    control: new Int32Array(shared, 0, 2),
    number: new Float64Array(shared, 8, 1),
    bytes: new Uint8Array(shared, 16),
  };
}

// The page's side: answers a waiting call, and wakes the worker.
export function answer(shared, { bytes = null, end = false, number = null } = {}) {
  const views = channelViews(shared);
  if (bytes) views.bytes.set(bytes);
  if (number !== null) views.number[0] = number;
  Atomics.store(views.control, 1, end ? -1 : (bytes?.length ?? 0));
  Atomics.store(views.control, 0, 1);
  Atomics.notify(views.control, 0);
}
