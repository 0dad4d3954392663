// A program's first run, started before the terminal's library has come. On
// a slow network and a slow phone the terminal (xterm.js and the page's code
// around it) takes longer to arrive and start than the program itself: the
// program runs at once, its output shown in a plain preview of the terminal
// (preview.js), and keys typed into the preview (on a touch screen, into the
// answer field under it) are its answers. When the
// terminal stands, the run controller (run.js) takes the run over:
// everything the run did so far (its output and echoes, its commands, its
// events, its start) is handed to the terminal and the page in the order it
// happened, and from then on goes there directly. Nothing is lost or doubled,
// and the line half typed goes on in the terminal.
import { Session } from './session.js';
import { launchProgram } from './runner.js';
import { terminalPreview } from './preview.js';
import { chosenAddress } from './address.js';
import { onLanguageChange, text } from './language.js';
import { showPreview, writtenAsAt } from './record.js';
import { answerField } from './answer-field.js';
import { element } from './dom.js';

// What the keys typed into the preview send, as a terminal would send them.
function keyData(event) {
  if (event.isComposing || event.altKey || event.metaKey) return null;
  if (event.ctrlKey) return event.key === 'd' || event.key === 'D' ? '\x04' : null;
  if (event.key === 'Enter') return '\r';
  if (event.key === 'Backspace') return '\x7f';
  return [...event.key].length === 1 ? event.key : null;
}

// Starts program `name` with its preview in `place`. Returns the run, for
// the run controller's `start(early)`, and close() for a page left first.
export function startEarly(name, place) {
  // A touch screen types into the answer field: the preview takes no keys
  // there.
  const touch = window.matchMedia('(pointer: coarse)').matches;
  const preview = terminalPreview({ label: text('terminalInput'), touch });
  const stopLanguageWatch = onLanguageChange(() => preview.element.setAttribute('aria-label', text('terminalInput')));
  // A touch screen's answer field, under the preview from the start: the
  // terminal's page takes it over as it stands, with what is typed in it.
  let fieldActions = {
    line: (answer) => session.enterLine(answer),
    end: (answer) => session.endLine(answer),
    key: () => session.pressKey(),
  };
  const field = touch ? answerField({
    line: (answer) => fieldActions.line(answer),
    end: (answer) => fieldActions.end(answer),
    key: () => fieldActions.key(),
  }) : null;
  // The preview as low as the terminal will stand, under the line its page
  // keeps for the mark of a timed wait: nothing moves at the hand-over.
  const above = element('p', { class: 'timed-wait' });
  place.replaceChildren(above, preview.element, ...(field ? [field.form] : []));
  // The page's side of the run once it stands: { terminal, effects, on,
  // asked, launched, started, failed } (see run.js). Until then, what the
  // run does is kept, in order, as [where, what, arguments, when].
  let page = null;
  const kept = [];
  const send = (where, what, ...args) => {
    if (page) (where ? page[where] : page)[what]?.(...args);
    else kept.push([where, what, args, performance.now()]);
  };

  const typing = new Set();
  const terminal = {
    write(data) {
      if (!page) preview.write(data);
      send('terminal', 'write', data);
    },
    onData(listener) {
      typing.add(listener);
      return { dispose: () => typing.delete(listener) };
    },
  };
  const type = (data) => {
    for (const listener of typing) listener(data);
  };
  preview.element.addEventListener('keydown', (event) => {
    const data = keyData(event);
    if (data === null) return;
    event.preventDefault();
    type(data);
  });

  const effects = {
    clear() {
      if (!page) preview.clear();
      send('effects', 'clear');
    },
    title: (title) => send('effects', 'title', title),
    colour(background, foreground) {
      if (!page) preview.colour(background, foreground);
      send('effects', 'colour', background, foreground);
    },
    columns(count) {
      if (!page) preview.columns(count);
      send('effects', 'columns', count);
    },
  };

  // Its record, for whoever watches the page (record.js): the program's
  // output, as it wrote it, its waits and its moments (the first wait: its
  // prompt shown).
  let written = '';
  const decoder = new TextDecoder();
  const shown = {
    element: preview.element, text: () => written, loadedAt: null, startedAt: null, firstWaitAt: null, waits: 0,
  };
  showPreview(shown);
  // The first prompt drawn (the frame after the program first waits), or
  // the run over without one: what the page waits for before it starts the
  // terminal.
  let showed;
  const shownPromise = new Promise((resolve) => {
    showed = () => requestAnimationFrame(() => setTimeout(resolve));
  });
  const on = {};
  for (const event of ['state', 'wrote', 'typed', 'waitingAt', 'clock', 'wait', 'sleep', 'end']) {
    on[event] = (...args) => {
      if (!page && event === 'wrote') written += decoder.decode(args[0], { stream: true });
      const waiting = event === 'state' && (args[0] === 'reading' || args[0] === 'pause');
      if (!page && waiting) shown.waits += 1;
      if (!page && event === 'state') field?.pausing(args[0] === 'pause');
      if (!page && waiting && shown.firstWaitAt === null) {
        shown.firstWaitAt = performance.now();
        // Keys go to the preview, unless the reader has gone elsewhere.
        if (!touch && document.activeElement === document.body) preview.element.focus({ preventScroll: true });
      }
      if (event === 'wait' || event === 'end') showed();
      send('on', event, ...args);
    };
  }

  const session = new Session(terminal, name, effects, { on, draw: chosenAddress().draw });
  let instance = null;
  launchProgram(name, session, {
    asked: () => {
      shown.loadedAt = performance.now();
      send(null, 'asked');
    },
    launched: (handle) => {
      instance = handle;
      send(null, 'launched', handle);
    },
    started: (module) => {
      shown.startedAt = performance.now();
      send(null, 'started', module);
    },
    failed: () => {
      showed();
      send(null, 'failed');
    },
  });

  return {
    session,
    preview: preview.element,
    shown: shownPromise,
    // The answer field, if any, its answers going to `actions` from now on.
    field(actions) {
      if (field) fieldActions = actions;
      return field;
    },
    // The terminal stands: `target` takes over (see run.js's start()).
    handOver(target) {
      page = target;
      showPreview(null);
      stopLanguageWatch();
      for (const [where, what, args, time] of kept) writtenAsAt(time, () => send(where, what, ...args));
      kept.length = 0;
      target.terminal.onData(type);
      // The preview goes once the terminal has drawn what it was given.
      target.terminal.write('', () => requestAnimationFrame(() => preview.element.remove()));
    },
    // The page was left before the terminal came.
    close() {
      showPreview(null);
      stopLanguageWatch();
      session.stop();
      instance?.release();
    },
  };
}
