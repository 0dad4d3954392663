// The terminal as the page shows it: xterm.js in its box, its colours, and
// its size. On a desktop it keeps the columns the program asked for (80, or
// what "mode" gave it, scrolled sideways in its box); on a narrow screen as
// many as fit. Its text size is the reader's (remembered), or as large as
// fills the whole screen.
import { Terminal } from '@xterm/xterm';
import { consolePalette, terminalTheme } from './palette.js';
import { element } from './dom.js';
import * as fit from './fit.js';
import { wrapWrites } from './wrap.js';

// `typeInstead`: on a touch screen the field that takes the keyboard, which
// a tap on the terminal leads to. `tooWide()`: a table's line did not fit
// the terminal's row; `redrawing()`: what was written is drawn anew at
// another width, where it may fit.
export function terminalView({ typeInstead = null, tooWide = () => {}, redrawing = () => {} } = {}) {
  let around = fit.estimatedAround(Boolean(typeInstead));
  const host = element('div', { class: 'terminal-box' });
  const scroller = element('div', { class: 'terminal-scroll' }, host);
  let fontSize = fit.storedFontSize();
  let wantedColumns = fit.defaultColumns;
  const terminal = new Terminal({
    cols: fit.defaultColumns,
    rows: fit.rowsFor(fit.viewportHeight(), fontSize, around),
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

  // The whole screen's box while the terminal fills it, else null.
  let filling = null;
  const wrapper = wrapWrites(terminal, {
    tooWide,
    redrawing,
    wider: () => {
      if (filling) fill();
    },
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
    if (filling) return;
    const columns = fit.isNarrow() ? fit.columnsFor(wantedColumns, availableWidth(), cellWidth()) : wantedColumns;
    if (columns !== terminal.cols) terminal.resize(columns, terminal.rows);
  };
  const setFontSize = (size, rows = fit.rowsFor(fit.viewportHeight(), size, around)) => {
    terminal.options.fontSize = size;
    terminal.resize(terminal.cols, rows);
    fitColumns();
  };

  // The whole screen: cells as large as let the columns the program has
  // written so far (not those it asked for, which lottoplay's 200 are) fit
  // the box, and as many columns as then fit, up to those it asked for.
  const fill = () => {
    const { width, height } = filling;
    const written = Math.max(wrapper.widest(), 20);
    const size = fit.fontSizeToFill(Math.min(written, wantedColumns), terminal.rows, width, height);
    terminal.options.fontSize = size;
    const columns = Math.min(wantedColumns, Math.max(20, Math.floor(width / fit.cellSize(size).width)));
    if (columns !== terminal.cols) terminal.resize(columns, terminal.rows);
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
      if (filling) fill();
      else fitColumns();
    },

    // The terminal as it was first made, for a run after another.
    reset() {
      terminal.reset();
      wrapper.reset();
      terminal.options.theme = terminalTheme();
      host.style.background = '';
      wantedColumns = fit.defaultColumns;
      fitColumns();
    },

    // The window or the screen changed (turned, the keyboard shown or
    // hidden): the rows that leave room for what stands around the terminal
    // (`measured`, in pixels, once the page can be measured), and the columns.
    refit(measured = around) {
      around = measured;
      if (filling) return;
      const rows = fit.rowsFor(fit.viewportHeight(), fontSize, around);
      if (rows !== terminal.rows) terminal.resize(terminal.cols, rows);
      fitColumns();
    },

    // The reader's text size, which the sources follow.
    fontSize: () => fontSize,

    // A+ and A-: one size larger (step 1) or smaller (-1), remembered; not
    // shown while the terminal fills the whole screen, whose size is its own.
    stepFontSize(step, shown) {
      fontSize = fit.nextFontSize(fontSize, step);
      fit.storeFontSize(fontSize);
      if (shown) setFontSize(fontSize);
    },

    // The whole screen, `width` x `height` pixels.
    fill(width, height) {
      filling = { width, height };
      fill();
    },

    // The reader's own size again (at the start, and after the whole screen).
    unfill() {
      filling = null;
      setFontSize(fontSize);
    },

    dispose() {
      terminal.dispose();
    },
  };
}
