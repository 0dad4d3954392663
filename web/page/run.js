// A program's runs in its terminal, one after another. Each run loads the
// program (once; see runner.js), starts a fresh instance with a session of
// its own, and ends, is stopped or cannot be loaded. Its phase says where it
// stands, and the page's buttons follow it:
//   loading  the module is fetched and compiled, then started
//   running  the program runs or waits
//   ended    the program ended by itself
//   stopped  Stop, or the page was left
//   failed   the module could not be downloaded
// The record the tests read (record.js) is written here only.
import { element } from './dom.js';
import { listAddress } from './files.js';
import { say, text } from './language.js';
import {
  beginRun, instanceAsked, instanceStarted, setState, setStatus, showTerminal, wrote,
} from './record.js';
import { launchProgram } from './runner.js';
import { Session } from './session.js';
import { chosenAddress } from './address.js';
import { setWaitingPlace } from './waiting-place.js';

export const isLive = (phase) => phase === 'loading' || phase === 'running';

// `page`: the parts of the program's page a run speaks through.
//   view      the terminal (terminal-view.js); effects: the commands' (command-effects.js)
//   log       the screen readers' log; field: the answer field, on a touch screen
//   fault     where a failed download says so
//   picture   what the output is drawn as (pictures/slot.js)
//   settle()  the program first waits, ends or cannot be loaded
//   restart() Run again (Enter after the end, Try again)
//   phase(p)  the run's phase changed
//   timedWait the mark that the program runs through a timed wait (timed-wait.js)
//   dialogue  what was shown and typed, to keep (dialogue.js); draw: the
//             offer of the link to this run's draw (draw-link.js)
//   waiting() the program waits for a line or a key
export function runController(name, {
  view, effects, log, field, phone, fault, picture, settle, restart, phase: showPhase, timedWait,
  dialogue, draw, waiting = () => {},
}) {
  const terminal = view.terminal;
  let phase = null;
  let session = null;
  let instance = null; // the started instance's handle
  let endKeys = null;
  showTerminal(terminal);

  const enter = (next) => {
    phase = next;
    showPhase(next);
  };

  const ended = (kind, status, error) => {
    settle();
    picture?.rest();
    setWaitingPlace(null);
    enter(kind);
    field?.pausing(false);
    terminal.write('\x1b[0m\r\n');
    if (error) terminal.write(`\r\n\x1b[7m${text('failed', name, error)}\x1b[0m`);
    const line = text((kind === 'stopped' ? 'stopped' : 'ended') + (phone ? 'Phone' : ''), name);
    terminal.write(`\r\n\x1b[7m${line}\x1b[0m`);
    log.say(line);
    endKeys = terminal.onData((data) => {
      if (data === '\r') restart();
      else if (data === '\x1b') location.href = listAddress();
    });
  };

  const failed = () => {
    session.dispose();
    settle();
    setState('failed');
    enter('failed');
    const retry = element('button', { type: 'button', class: 'try-again' }, say('tryAgain'));
    retry.addEventListener('click', restart);
    fault.replaceChildren(element('p', {}, say('downloadFailed', name)), retry);
  };

  // Stop: the session's waits never end, and the instance is let go.
  const stop = () => {
    session?.stop();
    instance?.release();
    instance = null;
  };

  // `early`: the first run, started before the terminal stood
  // (early-run.js), which this run takes over.
  const start = (early = null) => {
    stop();
    endKeys?.dispose();
    endKeys = null;
    fault.replaceChildren();
    // A run after another starts from a terminal as it was first made.
    if (session) view.reset();
    effects.title(name);
    log.clear();
    picture?.clear();
    dialogue.clear();
    setWaitingPlace(null);
    // The address's draw, as it stands when the run starts: Run again draws
    // the same numbers.
    const fixedSecond = chosenAddress().draw;
    draw.hide();
    enter('loading');
    beginRun(name);

    let current = null;
    const on = {
      state: (state) => {
        if (state === 'ended') setStatus(current.status);
        setState(state);
        field?.pausing(state === 'pause');
        if (state === 'reading' || state === 'pause') {
          log.flush();
          waiting();
        }
        if (state !== 'running') timedWait?.done();
      },
      wrote: (bytes) => {
        wrote(bytes);
        log.write(bytes);
        picture?.wrote(bytes);
        dialogue.wrote(bytes);
      },
      typed: (bytes) => {
        log.write(bytes);
        picture?.typed(bytes);
        dialogue.typed(bytes);
      },
      waitingAt: (file, line) => setWaitingPlace({ file, line }),
      // The first reading of the clock is the draw (a program seeds from
      // it); with a draw in the address, that draw.
      clock: (second) => draw.offer(fixedSecond ?? second),
      wait: () => {
        settle();
        picture?.rest();
      },
      sleep: () => timedWait?.waiting(),
      end: ended,
    };
    const launch = {
      asked: instanceAsked,
      launched: (handle) => {
        instance = handle;
      },
      started: (m) => {
        instanceStarted(m);
        enter('running');
      },
      failed,
    };
    if (early) {
      session = current = early.session;
      early.handOver({ terminal, effects, on, ...launch });
    } else {
      session = current = new Session(terminal, name, effects, { draw: fixedSecond, on });
      launchProgram(name, session, launch);
    }
  };

  return {
    start,
    stop,
    // The answer field's Enter: a line for the program, or after its end a
    // new run.
    enterLine(answer) {
      if (isLive(phase)) session.enterLine(answer);
      else start();
    },
    endLine(answer) {
      if (isLive(phase)) session.endLine(answer);
    },
    pressKey() {
      return Boolean(session?.pressKey());
    },
    // The page moves on: a program still running is stopped.
    close() {
      if (instance) stop();
      setWaitingPlace(null);
      session?.dispose();
      endKeys?.dispose();
      showTerminal(null);
      session = instance = null;
    },
  };
}
