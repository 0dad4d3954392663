// A program's runs, one after another, in one place: the launcher that starts
// each (the built module, or a build made in the page), the session (the line
// discipline), the transcript, and the phase, which is set here and nowhere
// else. Whatever shows a run or acts on it (the terminal, the controls, the
// sources' mark, the picture, the workbench) hears it through its events
// (events.js) with run.on(RunEvent..., listener).
import { Failure, Phase, RunEvent, eventStream, isWaiting } from './events.js';
import { Session } from './session.js';
import { createTranscript } from './transcript.js';
import { showRun } from './record.js';
import { builtLauncher } from './launch/built.js';
import { toldWhileLive } from './launch/launcher.js';

export { Effect, Failure, Phase, RunEvent, isLive, isWaiting } from './events.js';

// The waits for the user since the page was loaded, over every run of every
// program, so that a watcher can tell a new wait from an old one.
let waitsOnThisPage = 0;

// The phase that follows from what the session's program waits for.
const phaseOfWait = { line: Phase.reading, key: Phase.pause };

// Calls `listener` with where `run`'s program waits now ({ file, line } as
// its sources name them, or null) and at every change; returns the way to
// stop.
export function followWaitingPlace(run, listener) {
  listener(run.facts.waitingAt);
  return run.on(RunEvent.waitingAt, listener);
}

// `draw`: the second the address gives the program's clock, or null.
// `recorded`: whether the tests' record (record.js) shows this run; a run
// kept out of sight (the workbench's comparison) is not the page's.
export function createRun(name, { draw = null, recorded = true } = {}) {
  const transcript = createTranscript();
  const events = eventStream();
  const model = builtLauncher(name);
  // What the tests' record reads (record.js): the moments of the run, and
  // the page's waits so far. `instance`: the launcher's handle of the
  // program, held weakly.
  const facts = {
    name, build: 'built', phase: null, status: null, error: null, failure: null, waits: waitsOnThisPage,
    instance: null, loadedAt: null, startedAt: null, firstWaitAt: null, endedAt: null, waitingAt: null,
  };
  let session = null;
  let handle = null;
  let launcher = null; // a build made in the page, or null: the built module

  const enter = (phase) => {
    if (phase === facts.phase) return;
    facts.phase = phase;
    if (isWaiting(phase)) {
      facts.waits = ++waitsOnThisPage;
      facts.firstWaitAt ??= performance.now();
    }
    if (phase === Phase.ended || phase === Phase.stopped) facts.endedAt = performance.now();
    events.emit(RunEvent.phase, phase);
  };
  const waitingAt = (place) => {
    facts.waitingAt = place;
    events.emit(RunEvent.waitingAt, place);
  };

  // The end of the current run: the session answers nothing more and the
  // program is let go; then the end's facts, which whoever hears of the
  // phase reads.
  const finish = (phase, { status = null, error = null, failure = null } = {}) => {
    session.end();
    handle?.release();
    handle = null;
    Object.assign(facts, { status, error, failure });
    waitingAt(null);
    enter(phase);
  };

  const stop = () => {
    if (session && !session.ended) finish(Phase.stopped);
  };

  const start = () => {
    stop();
    transcript.clear();
    Object.assign(facts, {
      status: null, error: null, failure: null, instance: null,
      loadedAt: null, startedAt: null, firstWaitAt: null, endedAt: null,
    });
    facts.build = launcher ? 'edited' : 'built';
    events.emit(RunEvent.start);
    waitingAt(null);
    enter(Phase.loading);
    const current = new Session({
      name,
      transcript,
      draw,
      tell: (event, ...values) => (event === RunEvent.waitingAt ? waitingAt(...values) : events.emit(event, ...values)),
      changed: () => enter(phaseOfWait[current.waiting] ?? Phase.running),
    });
    session = current;
    handle = (launcher ?? model)(current, toldWhileLive(current, {
      asked: () => {
        facts.loadedAt = performance.now();
      },
      started: () => {
        facts.startedAt = performance.now();
        enter(Phase.running);
      },
      ended: (status, error) => finish(Phase.ended, { status, error }),
      failed: (failure, error = null) => finish(Phase.failed, { failure, error }),
    }));
    facts.instance = new WeakRef(handle);
  };

  const run = {
    name,
    transcript,
    facts,
    phase: () => facts.phase,
    on: events.on,
    start,
    stop,
    // Runs `next` from now on (a launcher of launch/: a build made in the
    // page), or the built module again (null), starting it at once.
    runWith(next) {
      launcher = next;
      start();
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
      events.clear();
    },
  };
  if (recorded) showRun(run);
  return run;
}
