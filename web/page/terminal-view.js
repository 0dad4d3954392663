// The terminal as the page shows it: xterm.js in its box, its colours, and
// its size. On a desktop it keeps the columns the program asked for (80, or
// what "mode" gave it, scrolled sideways in its box); on a narrow screen as
// many as fit. Its text size is the reader's (remembered), or as large as
// fills the whole screen.
import { Terminal } from '@xterm/xterm';
import { consolePalette, terminalTheme } from './palette.js';
import { element } from './dom.js';
import * as fit from './fit.js';

// `typeInstead`: on a touch screen the field that takes the keyboard, which
// a tap on the terminal leads to.
export function terminalView({ typeInstead = null } = {}) {
  const host = element('div', { class: 'terminal-box' });
  const scroller = element('div', { class: 'terminal-scroll' }, host);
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
    disableStdin: Boolean(typeInstead),
    // A program's colours stay its own, but text is drawn dark or light
    // enough to be read on them (lottoplay's green on white is not).
    minimumContrastRatio: 4.5,
  });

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

  return {
    terminal,
    element: scroller,

    // Puts the terminal in its box, once the box stands in the page.
    open() {
      terminal.open(host);
      // Tab and Shift+Tab are the browser's, to leave the terminal as any
      // field; no program here takes a Tab.
      terminal.attachCustomKeyEventHandler((event) => event.key !== 'Tab');
      if (typeInstead) {
        // The keyboard belongs to the answer field: a tap on the terminal
        // goes there, and the terminal is no stop on the way through the page.
        terminal.textarea.tabIndex = -1;
        terminal.textarea.setAttribute('inputmode', 'none');
        terminal.textarea.addEventListener('focus', () => typeInstead.focus({ preventScroll: true }));
      }
    },

    // "color": the whole terminal in the console's colours, and its box too.
    setColours(background, foreground) {
      terminal.options.theme = terminalTheme(background, foreground);
      host.style.background = consolePalette[background];
    },

    // "mode": the columns the program asked for, as far as they fit.
    setColumns(count) {
      wantedColumns = count;
      fitColumns();
    },

    // The terminal as it was first made, for a run after another.
    reset() {
      terminal.reset();
      terminal.options.theme = terminalTheme();
      host.style.background = '';
      wantedColumns = fit.defaultColumns;
      fitColumns();
    },

    // The window or the screen's width changed.
    refit: fitColumns,

    // A+ and A-: one size larger (step 1) or smaller (-1), remembered; not
    // shown while the terminal fills the whole screen, whose size is its own.
    stepFontSize(step, shown) {
      fontSize = fit.nextFontSize(fontSize, step);
      fit.storeFontSize(fontSize);
      if (shown) setFontSize(fontSize);
    },

    // The whole screen: cells as large as fit `width` x `height` pixels.
    fill(width, height) {
      setFontSize(fit.fontSizeToFill(terminal.cols, terminal.rows, width, height), terminal.rows);
    },

    // The reader's own size again (at the start, and after the whole screen).
    unfill() {
      setFontSize(fontSize);
    },

    dispose() {
      terminal.dispose();
    },
  };
}
