// What a run tells whoever shows it, as one stream of events, each named here
// once: the terminal, the controls, the picture, the sources' mark and the
// workbench all hear the run through it (run.on), and nothing else. What the
// program wrote and what was typed is the transcript's (transcript.js), which
// those who show it read as it grows.

// A run's phase, in one vocabulary, set by run.js alone:
export const Phase = Object.freeze({
  loading: 'loading', // the program is fetched or compiled, then started
  running: 'running', // it runs (a timed wait included)
  reading: 'reading', // it waits for a line
  pause: 'pause', //     it waits for a key
  ended: 'ended', //     it ended by itself
  stopped: 'stopped', // Stop, or the page was left
  failed: 'failed', //   it could not be started (run.failure says why)
});

export const isLive = (phase) =>
  phase === Phase.loading || phase === Phase.running || phase === Phase.reading || phase === Phase.pause;
export const isWaiting = (phase) => phase === Phase.reading || phase === Phase.pause;

// The events, each with its arguments:
export const RunEvent = Object.freeze({
  start: 'start', //         a new run begins (its transcript is empty)
  phase: 'phase', //         (phase) the phase changed
  effect: 'effect', //       (Effect, ...values) a console command's effect
  waitingAt: 'waitingAt', // ({ file, line } or null) where in its code it waits
  clock: 'clock', //         (second) it read the clock: the draw's second, if any
  sleep: 'sleep', //         a timed wait begins
});

// The console commands' effects: clear(), title(text), colour(background,
// foreground), columns(count).
export const Effect = Object.freeze({ clear: 'clear', title: 'title', colour: 'colour', columns: 'columns' });

// Why a run could not start.
export const Failure = Object.freeze({
  download: 'download', // the built module could not be downloaded
  start: 'start', //       a program compiled in the page could not be started
});

// The stream itself: on(event, listener) returns what stops the listener;
// an event that is not one of RunEvent's is a mistake, said at once.
export function eventStream() {
  const listeners = new Map(Object.values(RunEvent).map((event) => [event, new Set()]));
  const of = (event) => {
    const set = listeners.get(event);
    if (!set) throw new Error(`a run has no event "${event}"`);
    return set;
  };
  return {
    on(event, listener) {
      const set = of(event);
      set.add(listener);
      return () => set.delete(listener);
    },
    emit(event, ...values) {
      for (const listener of [...of(event)]) listener(...values);
    },
    clear() {
      for (const set of listeners.values()) set.clear();
    },
  };
}
