// A program's page around its terminal: the run (run/run.js) and everything
// that shows it or acts on it, attached to it here and nowhere else: the
// terminal, the controls (Stop, Run again, the text size, the whole screen),
// the answer field of a touch screen, the log that screen readers follow, the
// mark of a timed wait, the draw's link, the dialogue to keep, the picture,
// the sources with the mark where the program waits, and the workbench that
// runs a build of the student's in the same run. Leaving the page disposes of
// one list of what was set up.
import { listAddress } from '../common/files.js';
import { element } from '../common/dom.js';
import { say, text, onLanguageChange } from '../common/language.js';
import { guardLinks, keepFocusOnTaps, oneTap, setUsable, usable } from '../common/taps.js';
import { Effect, Failure, Phase, RunEvent, createRun, isLive, isWaiting } from '../run/run.js';
import { terminalScreen } from '../terminal/screen.js';
import { outputLog } from '../terminal/output-log.js';
import { commandEffects } from '../terminal/effects.js';
import { tableNote } from '../terminal/table-note.js';
import * as fit from '../terminal/fit.js';
import { answerField } from '../phone/answer-field.js';
import { keepInView } from '../phone/in-view.js';
import { timedWaitIndicator } from '../teaching/timed-wait.js';
import { pictureSlot } from '../teaching/pictures/slot.js';
import { keepRun } from '../teaching/keep-run.js';
import { drawLink } from '../teaching/draw-link.js';
import { showSources } from '../teaching/sources.js';
import { offerEditing } from '../workbench/edit-button.js';

// A touch screen without a mouse: answers go through the answer field.
const touchScreen = () => window.matchMedia('(pointer: coarse)').matches;

function button(key, attributes = {}) {
  return element('button', { type: 'button', ...attributes }, say(key));
}

function sizeButton(className, mark, key) {
  return element('button', { type: 'button', class: className },
    element('span', { 'aria-hidden': 'true', text: mark }), element('span', { class: 'visually-hidden' }, say(key)));
}

// The page's parts, not yet joined to anything.
function pageParts(program, run, phone, actions) {
  const name = program.name;
  const parts = {
    // The console window's title, which the page's heading already says
    // until the program gives it one of its own ("title"): until then it is
    // there for screen readers only.
    heading: element('h2', { class: 'console-title', 'data-name': name, text: name }),
    timedWait: timedWaitIndicator(),
    stop: button('stop', { class: 'stop', 'aria-disabled': 'true' }),
    again: button('runAgain', { class: 'again', 'aria-disabled': 'true' }),
    smaller: sizeButton('size', 'A\u2212', 'smaller'),
    larger: sizeButton('size', 'A+', 'larger'),
    whole: element('button', { type: 'button', class: 'whole-screen' },
      element('span', { class: 'enter-whole' }, say('fullScreen')), element('span', { class: 'leave-whole' }, say('leaveFullScreen'))),
    fault: element('div', { class: 'fault', role: 'alert' }),
    log: outputLog(),
    field: phone ? answerField(actions.field) : null,
    note: tableNote(),
    // A build made in the page is drawn only where its output is read truly.
    picture: pictureSlot(name, run.transcript, { edited: () => run.facts.build === 'edited' }),
    keep: keepRun(name, run.transcript),
    draw: drawLink(name),
  };
  parts.screen = terminalScreen({
    label: text('terminalInput'),
    typeInstead: parts.field?.input,
    keys: actions.keys,
    tooWide: (columns) => parts.note.show(columns),
    fits: () => parts.note.hide(),
  });
  parts.controls = element('p', { class: 'controls' }, parts.stop, ' ', parts.again, ' ', parts.smaller, ' ',
    parts.larger, ' ', parts.whole, ' ', element('a', { href: listAddress(), class: 'back' }, say('backToList')));
  parts.row = element('div', { class: 'console-row' }, parts.screen.element);
  parts.box = element('div', { class: 'console' },
    parts.heading, parts.timedWait.element, parts.row, parts.note.element, parts.keep.printed,
    // Where the program waits, when the sources stand under the terminal
    // (source-mark.js fills it in).
    element('p', { class: 'waiting-note' }),
    ...(parts.field ? [parts.field.form] : []),
    parts.controls,
    element('p', { class: 'controls keep' }, ...parts.keep.buttons),
    parts.draw.element, parts.picture.element,
    element('p', { class: 'hint' }, say(phone ? 'hintPhone' : 'hintKeys')),
    parts.fault, ...parts.log.nodes);
  return parts;
}

// Everything that follows the run: the terminal shows its transcript, the
// buttons and the marks its phase. `settle()`: the first wait, end or failure
// (true when this call settled the page).
function followRun(run, parts, { name, settle, inView, restart }) {
  const { screen, log, field, picture, timedWait, draw, note, fault } = parts;
  const effect = commandEffects(screen, parts.heading);
  let runs = 0;
  const ended = (phase) => {
    const error = run.facts.error;
    if (error) screen.note(text('failed', name, error));
    const line = text((phase === Phase.stopped ? 'stopped' : 'ended') + (field ? 'Phone' : ''), name);
    screen.note(line);
    log.say(line);
  };
  const phaseChanged = (phase) => {
    setUsable(parts.stop, isLive(phase));
    setUsable(parts.again, !isLive(phase));
    field?.pausing(phase === Phase.pause);
    screen.showCursor(isLive(phase));
    if (phase !== Phase.running) timedWait.done();
    if (isWaiting(phase)) log.flush();
    // The first wait's settling fits the terminal and then brings the
    // prompt into sight; later waits bring it into sight at once.
    const settling = (isWaiting(phase) || !isLive(phase)) && settle();
    if (isWaiting(phase) || !isLive(phase)) picture.rest();
    if (phase === Phase.ended || phase === Phase.stopped) ended(phase);
    if (phase === Phase.failed) {
      const retry = element('button', { type: 'button', class: 'try-again' }, say('tryAgain'));
      retry.addEventListener('click', restart);
      const why = run.facts.failure === Failure.start ? say('startFailed', name, run.facts.error) : say('downloadFailed', name);
      fault.replaceChildren(element('p', {}, why), retry);
    }
    if ((isWaiting(phase) || !isLive(phase)) && !settling) inView();
  };
  return [
    run.transcript.subscribe((kind, data) => {
      screen.show(kind, data);
      log.show(kind, data);
    }),
    run.on(RunEvent.start, () => {
      fault.replaceChildren();
      // A run after another starts from a terminal as it was first made.
      if (runs++ > 0) screen.reset();
      effect(Effect.title, name);
      draw.hide();
      note.hide();
    }),
    run.on(RunEvent.phase, phaseChanged),
    run.on(RunEvent.effect, effect),
    run.on(RunEvent.clock, (second) => draw.offer(second)),
    // A timed wait settles the page as a wait for the user does (spanfind
    // waits on its clock before it ever asks).
    run.on(RunEvent.sleep, () => {
      timedWait.waiting();
      settle();
      picture.rest();
    }),
  ];
}

// The whole screen, for a projector: the terminal's text as large as fits
// beside what stands around it (measured before, while the box takes only the
// height of what it holds). Returns what stops it.
function wholeScreen(parts, focus) {
  const { box, screen, whole } = parts;
  let around = 0;
  whole.addEventListener('click', oneTap(() => {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    // What the whole screen leaves out (the picture, the rows that keep the
    // run) is left out of the measure too.
    box.classList.add('whole');
    around = box.offsetHeight - screen.element.offsetHeight;
    box.classList.remove('whole');
    box.requestFullscreen?.().catch(() => {});
  }));
  const changed = () => {
    const full = document.fullscreenElement === box;
    box.classList.toggle('whole', full);
    if (full) {
      const style = getComputedStyle(box);
      const width = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 16;
      const height = box.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom) - around - 16;
      screen.fill(width, height);
    } else {
      screen.unfill();
    }
    focus();
  };
  document.addEventListener('fullscreenchange', changed);
  return () => {
    document.removeEventListener('fullscreenchange', changed);
    if (document.fullscreenElement === box) document.exitFullscreen();
  };
}

// The terminal's rows fitted to the window (turned, the keyboard shown or
// hidden), and the picture placed: a wide screen without the answer field
// has room for it beside the terminal; elsewhere it stands after the
// controls, where it never pushes the prompt, the field or the controls out
// of sight. Returns refit() (the page measured and the rows fitted, which
// the first prompt waits for: until then the rows are the window's) and
// stop().
function fitToWindow(parts, inView) {
  const { screen, field, controls, row, picture, draw } = parts;
  // What must be seen with the terminal, as the page now stands: on a phone
  // the answer field under it, elsewhere the headings above it and the
  // controls under it.
  const measuredAround = () => {
    const terminal = screen.element.getBoundingClientRect();
    const padding = screen.element.offsetHeight - parseFloat(screen.box.style.height);
    if (field) return field.form.getBoundingClientRect().bottom - terminal.bottom + padding + 12;
    return terminal.top + window.scrollY + controls.getBoundingClientRect().bottom - terminal.bottom + padding + 12;
  };
  // The prompt is brought back into sight unless the reader is typing
  // elsewhere: a phone's keyboard that comes up for the code's editor must
  // leave the code in sight, not the terminal.
  const typingElsewhere = () => {
    const at = document.activeElement;
    return Boolean(at && !parts.box.contains(at) && (at.isContentEditable || at.matches('input, textarea')));
  };
  const refit = () => {
    screen.refit(measuredAround());
    if (!typingElsewhere()) inView();
  };
  const placePicture = (wide) => {
    if (wide && !field) row.append(picture.element);
    else draw.element.after(picture.element);
  };
  placePicture(fit.isWide());
  window.addEventListener('resize', refit);
  window.visualViewport?.addEventListener('resize', refit);
  const stops = [
    fit.onWideChange((wide) => {
      placePicture(wide);
      refit();
    }),
    fit.onNarrowChange(refit),
  ];
  const stop = () => {
    window.removeEventListener('resize', refit);
    window.visualViewport?.removeEventListener('resize', refit);
    for (const each of stops) each();
  };
  return { refit, stop };
}

// The program's sources in `section`, fetched once the program has first
// waited and the frame that shows its prompt is drawn (on a slow network or
// processor they must not delay the first prompt), marked where the program
// waits; then the way into the workbench, which runs the student's builds
// with `runBuild(launcher)`. Returns what closes them.
function followWithSources(program, section, run, runBuild) {
  let closed = false;
  let closeWorkbench = () => {};
  requestAnimationFrame(() => setTimeout(async () => {
    if (closed) return;
    await showSources(program, section, run);
    if ('complete' in section.dataset && !closed) closeWorkbench = offerEditing(program, section, { run, runBuild });
  }));
  return () => {
    closed = true;
    closeWorkbench();
  };
}

// Opens `program` in `container`, with its sources in `sources` (a section
// whose heading is there already), its clock at `draw` (the address's, or
// null); returns { close } for when the page moves on.
export function openProgramPage(program, container, { draw = null, sources }) {
  const name = program.name;
  const phone = touchScreen();
  const run = createRun(name, { draw });
  const restart = () => {
    run.start();
    focus();
    inView();
  };
  const parts = pageParts(program, run, phone, {
    keys(data) {
      if (isLive(run.phase())) run.type(data);
      else if (data === '\r') restart();
      else if (data === '\x1b') location.href = listAddress();
    },
    field: {
      line: (answer) => (isLive(run.phase()) ? run.enterLine(answer) : restart()),
      end: (answer) => run.endLine(answer),
      key: () => run.pressKey(),
    },
  });
  const { screen, field, controls, picture, stop, again, smaller, larger } = parts;
  const focus = () => screen.focus();
  // After an answer, a pause ended, a new run: the prompt and the field (or
  // the controls) in sight.
  const inView = keepInView(screen, () => (field ? field.form : controls));

  // The first wait settles the page: in the frame that shows the prompt, the
  // page is measured for the terminal's rows (until then the window's), and
  // the terminal takes the keyboard (unless the reader has gone elsewhere
  // meanwhile); then the picture's code and the sources come.
  let closed = false;
  let unsettled = true;
  let closeSources = () => {};
  const runBuild = (launcher) => {
    run.runWith(launcher);
    focus();
    inView();
  };
  const fitting = fitToWindow(parts, inView);
  const settle = () => {
    if (!unsettled) return false;
    unsettled = false;
    requestAnimationFrame(() => {
      if (closed) return;
      fitting.refit();
      const at = document.activeElement;
      if (!at || at === document.body || parts.box.contains(at)) focus();
      setTimeout(() => {
        if (!closed) picture.load();
      });
    });
    closeSources = followWithSources(program, sources, run, runBuild);
    return true;
  };

  container.replaceChildren(parts.box);
  stop.addEventListener('click', oneTap(() => {
    if (usable(stop)) run.stop();
    focus();
  }));
  again.addEventListener('click', oneTap(() => {
    if (usable(again)) restart();
    else focus();
  }));
  if (phone) keepFocusOnTaps(parts.box);
  guardLinks();
  // The sources follow the terminal's text size.
  const sizeSources = () => document.documentElement.style.setProperty('--reader-size', `${screen.fontSize()}px`);
  const resize = (step) => {
    screen.stepFontSize(step);
    sizeSources();
  };
  smaller.addEventListener('click', oneTap(() => resize(-1)));
  larger.addEventListener('click', oneTap(() => resize(1)));
  sizeSources();

  const disposers = [
    ...followRun(run, parts, { name, settle, inView, restart }),
    wholeScreen(parts, focus),
    fitting.stop,
    onLanguageChange(() => screen.input.setAttribute('aria-label', text('terminalInput'))),
    () => document.documentElement.style.removeProperty('--reader-size'),
    () => closeSources(),
    parts.keep.dispose,
    () => picture.close(),
    () => screen.dispose(),
    () => run.close(),
  ];
  run.start();

  return {
    close() {
      closed = true;
      for (const dispose of disposers.reverse()) dispose();
    },
  };
}
