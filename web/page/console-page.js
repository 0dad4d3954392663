// A program in its terminal: the terminal itself, the controls around it
// (Stop, Run again, the text size, the whole screen), the answer field of a
// touch screen, and the log that screen readers follow. Loaded only on a
// program's page, so the list never pays for the terminal.
import { Terminal } from '@xterm/xterm';
import { listAddress } from './files.js';
import { element } from './dom.js';
import { say, text, onLanguageChange } from './language.js';
import { consolePalette, terminalTheme } from './palette.js';
import { record, beginRun, setState } from './record.js';
import { Session } from './session.js';
import { loadProgram, startProgram } from './runner.js';
import { answerField } from './answer-field.js';
import { outputLog } from './output-log.js';
import * as fit from './fit.js';

// A touch screen without a mouse: answers go through the answer field.
const touchScreen = () => window.matchMedia('(pointer: coarse)').matches;

function button(key, attributes = {}) {
  return element('button', { type: 'button', ...attributes }, say(key));
}

// Opens `program` in `container`; returns { close } for when the page moves on.
// `settled` is called once, when the program first waits, ends or cannot be
// loaded: what the page does next (the sources) then never delays the first
// prompt.
export function openConsole(program, container, { settled = () => {} } = {}) {
  const name = program.name;
  const phone = touchScreen();
  const heading = element('h2', { class: 'console-title', text: name });
  const host = element('div', { class: 'terminal-box' });
  const scroller = element('div', { class: 'terminal-scroll' }, host);
  const stop = button('stop', { class: 'stop', disabled: true });
  const again = button('runAgain', { class: 'again', disabled: true });
  const smaller = element('button', { type: 'button', class: 'size' },
    element('span', { 'aria-hidden': 'true', text: 'A\u2212' }), element('span', { class: 'visually-hidden' }, say('smaller')));
  const larger = element('button', { type: 'button', class: 'size' },
    element('span', { 'aria-hidden': 'true', text: 'A+' }), element('span', { class: 'visually-hidden' }, say('larger')));
  const whole = element('button', { type: 'button', class: 'whole-screen' },
    element('span', { class: 'enter-whole' }, say('fullScreen')), element('span', { class: 'leave-whole' }, say('leaveFullScreen')));
  const back = element('a', { href: listAddress(), class: 'back' }, say('backToList'));
  const fault = element('div', { class: 'fault', role: 'alert' });
  const log = outputLog();
  const field = phone ? answerField({
    line: (answer) => (session && !session.ended ? session.enterLine(answer) : again.disabled || run()),
    end: (answer) => session && !session.ended && session.endLine(answer),
    key: () => Boolean(session?.pressKey()),
  }) : null;
  const box = element('div', { class: 'console' },
    heading,
    scroller,
    ...(field ? [field.form] : []),
    element('p', { class: 'controls' }, stop, ' ', again, ' ', smaller, ' ', larger, ' ', whole, ' ', back),
    element('p', { class: 'hint' }, say(phone ? 'hintPhone' : 'hintKeys')),
    fault,
    ...log.nodes,
  );
  container.replaceChildren(box);

  let fontSize = fit.storedFontSize();
  let wantedColumns = fit.defaultColumns;
  const terminal = new Terminal({
    cols: fit.defaultColumns,
    rows: fit.rowsFor(window.innerHeight, fontSize),
    theme: terminalTheme(),
    fontFamily: fit.fontFamily,
    fontSize,
    scrollback: 5000,
    convertEol: true,
    disableStdin: phone,
    // A program's colours stay its own, but text is drawn dark or light
    // enough to be read on them (lottoplay's green on white is not).
    minimumContrastRatio: 4.5,
  });
  terminal.open(host);
  // Tab and Shift+Tab are the browser's, to leave the terminal as any field;
  // no program here takes a Tab.
  terminal.attachCustomKeyEventHandler((event) => event.key !== 'Tab');
  const labelInput = () => terminal.textarea.setAttribute('aria-label', text('terminalInput'));
  labelInput();
  if (phone) {
    // The keyboard belongs to the answer field: a tap on the terminal goes
    // there, and the terminal is no stop on the way through the page.
    terminal.textarea.tabIndex = -1;
    terminal.textarea.setAttribute('inputmode', 'none');
    terminal.textarea.addEventListener('focus', () => field.input.focus({ preventScroll: true }));
  }
  record.terminal = terminal;

  // The width the terminal may take on a narrow screen, and its cells' width
  // as it draws them (rounded to the screen's pixels), once it has drawn any.
  const availableWidth = () => {
    const viewport = terminal.element.querySelector('.xterm-viewport');
    const scrollbar = viewport ? viewport.offsetWidth - viewport.clientWidth : 0;
    const sides = (node) => {
      const style = getComputedStyle(node);
      return parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    };
    const padding = host.offsetWidth - host.clientWidth + sides(host) + sides(scroller);
    return scroller.clientWidth - padding - scrollbar;
  };
  const cellWidth = () => {
    const screen = terminal.element.querySelector('.xterm-screen')?.getBoundingClientRect().width;
    return screen > 0 ? screen / terminal.cols : fit.cellSize(fontSize).width;
  };
  // The columns the terminal may have here: what the program asked for, or
  // on a narrow screen what fits. A wide screen measures nothing.
  const fitColumns = () => {
    const columns = fit.isNarrow() ? fit.columnsFor(wantedColumns, availableWidth(), cellWidth()) : wantedColumns;
    if (columns !== terminal.cols) terminal.resize(columns, terminal.rows);
  };
  const setFontSize = (size, rows = fit.rowsFor(window.innerHeight, size)) => {
    terminal.options.fontSize = size;
    terminal.resize(terminal.cols, rows);
    fitColumns();
  };

  // The first prompt settles the page: the terminal takes the keyboard once
  // that prompt is drawn (focusing it earlier would make the browser lay the
  // page out once more before the prompt), and the page goes on.
  let unsettled = true;
  const settle = () => {
    if (!unsettled) return;
    unsettled = false;
    requestAnimationFrame(() => {
      if (!closed) focus();
    });
    settled();
  };
  let closed = false;
  let session = null;
  let running = null; // the handle of the started instance
  let endKeys = null;

  const ended = (kind, status, error) => {
    settle();
    stop.disabled = true;
    again.disabled = false;
    field?.pausing(false);
    terminal.write('\x1b[0m\r\n');
    if (error) terminal.write(`\r\n\x1b[7m${text('failed', name, error)}\x1b[0m`);
    const key = (kind === 'stopped' ? 'stopped' : 'ended') + (phone ? 'Phone' : '');
    const line = text(key, name);
    terminal.write(`\r\n\x1b[7m${line}\x1b[0m`);
    log.say(line);
    endKeys = terminal.onData((data) => {
      if (data === '\r') again.click();
      else if (data === '\x1b') location.href = listAddress();
    });
  };

  const run = () => {
    running?.stop();
    running = null;
    endKeys?.dispose();
    endKeys = null;
    fault.replaceChildren();
    // A run after another starts from a terminal as it was first made.
    if (session) {
      terminal.reset();
      terminal.options.theme = terminalTheme();
      host.style.background = '';
      wantedColumns = fit.defaultColumns;
      fitColumns();
    }
    heading.textContent = name;
    document.title = name;
    log.clear();
    stop.disabled = false;
    again.disabled = true;
    beginRun(name);

    const current = new Session(terminal, name, {
      on: {
        title: (title) => {
          heading.textContent = title;
          document.title = title;
        },
        colour: ({ background }) => {
          host.style.background = consolePalette[background];
        },
        columns: (columns) => {
          wantedColumns = columns;
          fitColumns();
        },
        state: (state) => {
          field?.pausing(state === 'pause');
          if (state === 'reading' || state === 'pause') log.flush();
        },
        output: (bytes) => log.write(bytes),
        wait: settle,
        end: ended,
      },
    });
    session = current;
    loadProgram(name).then(
      // The program starts in a task of its own: after the terminal's start,
      // the page answers before the program's does.
      (loaded) => setTimeout(() => {
        if (session !== current || current.ended) return;
        running = startProgram(loaded, current);
      }),
      () => {
        if (session !== current || current.ended) return;
        current.dispose();
        settle();
        setState('failed');
        stop.disabled = true;
        again.disabled = false;
        const retry = button('tryAgain', { class: 'try-again' });
        retry.addEventListener('click', () => {
          run();
          focus();
        });
        fault.replaceChildren(element('p', {}, say('downloadFailed', name)), retry);
      },
    );
  };

  const focus = () => (phone ? field.input.focus({ preventScroll: true }) : terminal.focus());

  stop.addEventListener('click', () => {
    if (running) running.stop();
    else session?.stop();
    running = null;
    focus();
  });
  again.addEventListener('click', () => {
    run();
    focus();
  });
  const resize = (step) => {
    fontSize = fit.nextFontSize(fontSize, step);
    fit.storeFontSize(fontSize);
    if (!document.fullscreenElement) setFontSize(fontSize);
  };
  smaller.addEventListener('click', () => resize(-1));
  larger.addEventListener('click', () => resize(1));

  // The whole screen, for a projector: the terminal's cells as large as fit
  // beside what stands around it (measured before, while the box takes only
  // the height of what it holds).
  let around = 0;
  whole.addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    around = box.offsetHeight - scroller.offsetHeight;
    box.requestFullscreen?.().catch(() => {});
  });
  const wholeScreenChanged = () => {
    const full = document.fullscreenElement === box;
    box.classList.toggle('whole', full);
    if (full) {
      const style = getComputedStyle(box);
      const width = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 16;
      const height = box.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom) - around - 16;
      setFontSize(fit.fontSizeToFill(terminal.cols, terminal.rows, width, height), terminal.rows);
    } else {
      setFontSize(fontSize);
    }
    focus();
  };
  document.addEventListener('fullscreenchange', wholeScreenChanged);

  const refit = () => fitColumns();
  window.addEventListener('resize', refit);
  const stopNarrowWatch = fit.onNarrowChange(refit);
  const stopLanguageWatch = onLanguageChange(labelInput);

  setFontSize(fontSize);
  run();

  return {
    close() {
      closed = true;
      running?.stop();
      session?.dispose();
      endKeys?.dispose();
      window.removeEventListener('resize', refit);
      document.removeEventListener('fullscreenchange', wholeScreenChanged);
      stopNarrowWatch();
      stopLanguageWatch();
      if (document.fullscreenElement === box) document.exitFullscreen();
      terminal.dispose();
      record.terminal = null;
      session = running = null;
    },
  };
}
