// A program's page around its terminal: the terminal (terminal-view.js), the
// controls (Stop, Run again, the text size, the whole screen), the answer
// field of a touch screen, and the log that screen readers follow, joined to
// the run controller (run.js). Loaded only on a program's page, so the list
// never pays for the terminal.
import { listAddress } from './files.js';
import { element } from './dom.js';
import { say, text, onLanguageChange } from './language.js';
import { answerField } from './answer-field.js';
import { outputLog } from './output-log.js';
import { commandEffects } from './command-effects.js';
import { terminalView } from './terminal-view.js';
import { isLive, runController } from './run.js';
import * as fit from './fit.js';
import { guardLinks, keepFocusOnTaps, oneTap, setUsable, usable } from './taps.js';
import { keepInView } from './in-view.js';
import { tableNote } from './table-note.js';
import { timedWaitIndicator } from './timed-wait.js';
import { pictureSlot } from './pictures/slot.js';
import { dialogueRecord } from './dialogue.js';
import { keepRun } from './keep-run.js';
import { drawLink } from './draw-link.js';

// A touch screen without a mouse: answers go through the answer field.
const touchScreen = () => window.matchMedia('(pointer: coarse)').matches;

function button(key, attributes = {}) {
  return element('button', { type: 'button', ...attributes }, say(key));
}

// Opens `program` in `container`; returns { close } for when the page moves on.
// `settled` is called once, when the program first waits, ends or cannot be
// loaded: what the page does next (the sources) then never delays the first
// prompt. `early`: the first run, started before the terminal came
// (early-run.js), which this terminal takes over.
export function openConsole(program, container, { settled = () => {}, early = null } = {}) {
  const name = program.name;
  const phone = touchScreen();
  // The console window's title, which the page's heading already says until
  // the program gives it one of its own ("title"): until then it is there
  // for screen readers only (see command-effects.js).
  const heading = element('h2', { class: 'console-title', 'data-name': name, text: name });
  const timedWait = timedWaitIndicator();
  const stop = button('stop', { class: 'stop', 'aria-disabled': 'true' });
  const again = button('runAgain', { class: 'again', 'aria-disabled': 'true' });
  const smaller = element('button', { type: 'button', class: 'size' },
    element('span', { 'aria-hidden': 'true', text: 'A\u2212' }), element('span', { class: 'visually-hidden' }, say('smaller')));
  const larger = element('button', { type: 'button', class: 'size' },
    element('span', { 'aria-hidden': 'true', text: 'A+' }), element('span', { class: 'visually-hidden' }, say('larger')));
  const whole = element('button', { type: 'button', class: 'whole-screen' },
    element('span', { class: 'enter-whole' }, say('fullScreen')), element('span', { class: 'leave-whole' }, say('leaveFullScreen')));
  const back = element('a', { href: listAddress(), class: 'back' }, say('backToList'));
  const fault = element('div', { class: 'fault', role: 'alert' });
  const log = outputLog();
  const fieldActions = {
    line: (answer) => run.enterLine(answer),
    end: (answer) => run.endLine(answer),
    key: () => run.pressKey(),
  };
  const field = phone ? early?.field(fieldActions) ?? answerField(fieldActions) : null;
  const note = tableNote();
  const view = terminalView({ typeInstead: field?.input, tooWide: () => note.show(view.terminal.cols), redrawing: note.hide });
  const controls = element('p', { class: 'controls' }, stop, ' ', again, ' ', smaller, ' ', larger, ' ', whole, ' ', back);
  const picture = pictureSlot(name);
  const dialogue = dialogueRecord();
  const keep = keepRun(name, dialogue);
  const draw = drawLink(name);
  const row = element('div', { class: 'console-row' }, view.element);
  const box = element('div', { class: 'console' },
    heading,
    timedWait.element,
    row,
    note.element,
    keep.printed,
    // Where the program waits, when the sources stand under the terminal
    // (source-mark.js fills it in).
    element('p', { class: 'waiting-note' }),
    ...(field ? [field.form] : []),
    controls,
    element('p', { class: 'controls keep' }, ...keep.buttons),
    draw.element,
    picture.element,
    element('p', { class: 'hint' }, say(phone ? 'hintPhone' : 'hintKeys')),
    fault,
    ...log.nodes,
  );
  // The early run's preview stays over the terminal until the terminal has
  // drawn what the preview showed; the keys it had go to the terminal.
  const previewFocused = early && [early.preview, field?.input].includes(document.activeElement);
  container.replaceChildren(box);
  if (early) row.append(early.preview);
  view.open();
  const labelInput = () => view.terminal.textarea.setAttribute('aria-label', text('terminalInput'));
  labelInput();

  const focus = () => (phone ? field.input.focus({ preventScroll: true }) : view.terminal.focus());
  let closed = false;

  // The first prompt settles the page: the terminal takes the keyboard once
  // that prompt is drawn (focusing it earlier would make the browser lay the
  // page out once more before the prompt), and the page goes on.
  let unsettled = true;
  const settle = () => {
    if (!unsettled) return;
    unsettled = false;
    // The picture's code, like the sources, once the prompt's frame is drawn.
    requestAnimationFrame(() => {
      if (closed) return;
      focus();
      setTimeout(() => {
        if (!closed) picture.load();
      });
    });
    settled();
  };

  // After an answer, a pause ended, a new run: the prompt and the field (or
  // the controls) in sight.
  const inView = keepInView(view.terminal, () => (field ? field.form : controls));

  const runAgain = () => {
    run.start();
    focus();
    inView();
  };
  const run = runController(name, {
    view,
    effects: commandEffects(view, heading),
    log,
    field,
    phone,
    fault,
    picture,
    settle,
    timedWait,
    restart: runAgain,
    dialogue,
    draw,
    phase: (phase) => {
      setUsable(stop, isLive(phase));
      setUsable(again, !isLive(phase));
      if (phase === 'loading') note.hide();
      if (!isLive(phase)) inView();
    },
    waiting: () => inView(),
  });

  stop.addEventListener('click', oneTap(() => {
    if (usable(stop)) run.stop();
    focus();
  }));
  again.addEventListener('click', oneTap(() => {
    if (usable(again)) runAgain();
    else focus();
  }));
  if (phone) keepFocusOnTaps(box);
  guardLinks();
  // The sources follow the terminal's text size.
  const sizeSources = () => document.documentElement.style.setProperty('--reader-size', `${view.fontSize()}px`);
  const resize = (step) => {
    view.stepFontSize(step, !document.fullscreenElement);
    sizeSources();
  };
  smaller.addEventListener('click', oneTap(() => resize(-1)));
  larger.addEventListener('click', oneTap(() => resize(1)));

  // The whole screen, for a projector: the terminal's cells as large as fit
  // beside what stands around it (measured before, while the box takes only
  // the height of what it holds).
  let around = 0;
  whole.addEventListener('click', oneTap(() => {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    // What the whole screen leaves out (the picture, the rows that keep the
    // run) is left out of the measure too.
    box.classList.add('whole');
    around = box.offsetHeight - view.element.offsetHeight;
    box.classList.remove('whole');
    box.requestFullscreen?.().catch(() => {});
  }));
  const wholeScreenChanged = () => {
    const full = document.fullscreenElement === box;
    box.classList.toggle('whole', full);
    if (full) {
      const style = getComputedStyle(box);
      const width = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 16;
      const height = box.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom) - around - 16;
      view.fill(width, height);
    } else {
      view.unfill();
    }
    focus();
  };
  document.addEventListener('fullscreenchange', wholeScreenChanged);

  // What must be seen with the terminal, as the page now stands: on a
  // phone the answer field under it, elsewhere the headings above it and
  // the controls under it.
  const measuredAround = () => {
    const terminalBox = view.element.getBoundingClientRect();
    const screen = view.terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
    const padding = terminalBox.height - screen.height;
    if (field) return field.form.getBoundingClientRect().bottom - terminalBox.bottom + padding + 12;
    return terminalBox.top + window.scrollY + controls.getBoundingClientRect().bottom - terminalBox.bottom + padding + 12;
  };
  const refit = () => {
    if (closed) return;
    view.refit(measuredAround());
    inView();
  };
  window.addEventListener('resize', refit);
  window.visualViewport?.addEventListener('resize', refit);
  // A wide screen without the answer field has room for the picture beside
  // the terminal; elsewhere it stands after the controls, where it never
  // pushes the prompt, the field or the controls out of sight.
  const placePicture = (wide) => {
    if (wide && !field) row.append(picture.element);
    else draw.element.after(picture.element);
  };
  placePicture(fit.isWide());
  const stopPictureWatch = fit.onWideChange((wide) => {
    placePicture(wide);
    refit();
  });
  const stopNarrowWatch = fit.onNarrowChange(refit);
  const stopLanguageWatch = onLanguageChange(labelInput);

  view.unfill();
  sizeSources();
  run.start(early);
  if (previewFocused) focus();

  return {
    close() {
      closed = true;
      run.close();
      picture.close();
      stopPictureWatch();
      window.removeEventListener('resize', refit);
      window.visualViewport?.removeEventListener('resize', refit);
      document.documentElement.style.removeProperty('--reader-size');
      document.removeEventListener('fullscreenchange', wholeScreenChanged);
      stopNarrowWatch();
      stopLanguageWatch();
      if (document.fullscreenElement === box) document.exitFullscreen();
      view.dispose();
    },
  };
}
