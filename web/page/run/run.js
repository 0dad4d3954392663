// A program's runs, one after another, in one place: the module's loading,
// the session (the line discipline), the transcript and the phase. Whatever
// shows a run (the terminal, the controls, the sources' mark, the picture)
// attaches to it with on(event, listener). Its phase, in one vocabulary:
//   loading  the module is fetched and compiled, then started
//   running  the program runs (a timed wait included)
//   reading  it waits for a line
//   pause    it waits for a key
//   ended    it ended by itself
//   stopped  Stop, or the page was left
//   failed   the module could not be downloaded
import { launchProgram } from './launch/built.js';
import { Session } from './session.js';
import { createTranscript } from './transcript.js';
import { showRun } from './record.js';

export const isLive = (phase) => ['loading', 'running', 'reading', 'pause'].includes(phase);
export const isWaiting = (phase) => phase === 'reading' || phase === 'pause';

// The waits for the user since the page was loaded, over every run of every
// program, so that a watcher can tell a new wait from an old one.
let waitsOnThisPage = 0;

// Events, each with its arguments:
//   phase(phase)                   the phase changed
//   effect(name, ...values)        a console command: clear, title(text),
//                                  colour(background, foreground), columns(count)
//   waitingAt(place)               where in its code it waits: { file, line }, or null
//   clock(second)                  it read the clock; the draw's second, if any
//   sleep()                        a timed wait begins
//   start()                        a new run begins (the transcript is empty)
// `draw`: the second the address gives the program's clock, or null.
export function createRun(name, { draw = null } = {}) {
  const transcript = createTranscript();
  const listeners = new Map();
  const emit = (event, ...args) => {
    for (const listener of listeners.get(event) ?? []) listener(...args);
  };
  // What the tests' record reads (record.js): the moments of the run, and
  // the page's waits so far.
  const facts = {
    name, build: 'built', phase: 'loading', status: null, error: null, waits: waitsOnThisPage, instance: null,
    loadedAt: null, startedAt: null, firstWaitAt: null, endedAt: null,
  };
  let session = null;
  let instance = null;
  let launcher = null; // a build made in the page (use()), or null: the built module

  const enter = (phase) => {
    if (phase === facts.phase) return;
    facts.phase = phase;
    if (isWaiting(phase)) {
      facts.waits = ++waitsOnThisPage;
      facts.firstWaitAt ??= performance.now();
    }
    if (phase === 'ended' || phase === 'stopped') facts.endedAt = performance.now();
    emit('phase', phase);
  };

  const effect = (kind) => (...values) => emit('effect', kind, ...values);
  const effects = {
    clear: effect('clear'), title: effect('title'), colour: effect('colour'), columns: effect('columns'),
  };

  const stop = () => {
    session?.stop();
    instance?.release();
    instance = null;
  };

  const start = () => {
    stop();
    transcript.clear();
    Object.assign(facts, {
      status: null, error: null, instance: null, loadedAt: null, startedAt: null, firstWaitAt: null, endedAt: null,
    });
    facts.phase = null;
    facts.build = launcher ? 'edited' : 'built';
    emit('start');
    emit('waitingAt', null);
    enter('loading');
    const current = new Session(transcript, name, effects, {
      draw,
      on: {
        phase: enter,
        waitingAt: (file, line) => emit('waitingAt', { file, line }),
        // The first reading of the clock is the draw (a program seeds from
        // it); with a draw in the address, that draw.
        clock: (second) => emit('clock', draw ?? second),
        sleep: () => emit('sleep'),
        end: (kind, status, error) => {
          facts.status = status ?? null;
          facts.error = error ?? null;
          emit('waitingAt', null);
        },
      },
    });
    session = current;
    (launcher ?? ((...args) => launchProgram(name, ...args)))(current, {
      asked: () => {
        facts.loadedAt = performance.now();
      },
      launched: (handle) => {
        instance = handle;
      },
      started: (module) => {
        facts.instance = new WeakRef(module);
        facts.startedAt = performance.now();
      },
      failed: () => {
        current.dispose();
        enter('failed');
      },
    });
  };

  const run = {
    name,
    transcript,
    facts,
    phase: () => facts.phase,
    on(event, listener) {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event).add(listener);
      return () => listeners.get(event)?.delete(listener);
    },
    start,
    stop,
    // The next runs start with `next(session, sink)` (workbench/launch.js),
    // or, given null, with the built module again (facts.build says which).
    use(next) {
      launcher = next;
    },
    // What the terminal's keys send (as a terminal sends them: "\r" for
    // Enter, "\x7f" for Backspace, "\x04" for Ctrl-D).
    type: (data) => session?.typed(data),
    // The answer field's: a whole line, the end of input, a key for a pause
    // (true when a pause took it).
    enterLine: (text) => session?.enterLine(text),
    endLine: (text) => session?.endLine(text),
    pressKey: () => Boolean(session?.pressKey()),
    // The page moves on: a program still running is stopped, and nothing
    // hears of the run any more (the tests' record still tells of it).
    close() {
      stop();
      listeners.clear();
    },
  };
  showRun(run);
  return run;
}
