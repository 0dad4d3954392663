// Where the running program waits, in its own code: { file, line } as the
// sources name them, or null while it does not wait (before its first wait,
// after its end). The run controller sets it; the mark in the sources
// follows it, whenever that arrives.
let place = null;
const listeners = new Set();

export function setWaitingPlace(next) {
  place = next;
  for (const listener of listeners) listener(place);
}

// Calls `listener` with the place now and at every change; returns the way
// to stop.
export function onWaitingPlace(listener) {
  listeners.add(listener);
  listener(place);
  return () => listeners.delete(listener);
}
