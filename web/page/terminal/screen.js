// The terminal as the page draws it: the run's text in the page's own DOM, a
// line of the program's a line of the page's, which the browser lays out, so
// that on a narrow screen lines wrap at words (never inside a number, nor
// between "Число" and its "[  3]"), and selection, copying, zoom and screen
// readers work as on any text. It keeps the columns the program asked for (80,
// or what "mode" gave it: a desktop scrolls them sideways in the box, a narrow
// screen wraps them), the console's two colours for the whole window, a
// cursor, and the newest `keep` lines. Its screen carries the attribute
// data-terminal-screen: its text is what the terminal shows.
import { element } from '../common/dom.js';
import { cellsOf, terminalLines, unitsOf } from './lines.js';
import { readableColours } from './palette.js';
import * as fit from './fit.js';

export const scrollback = 2000;

// A table's line: columns set apart by runs of spaces, twice or more.
const tableLine = /\S {2,}\S.*\S {2,}\S/;

// What the keys typed into the terminal send, as a terminal sends them.
function keyData(event) {
  if (event.isComposing || event.altKey || event.metaKey) return null;
  if (event.ctrlKey) return event.key === 'd' || event.key === 'D' ? '\x04' : null;
  if (event.key === 'Enter') return '\r';
  if (event.key === 'Backspace') return '\x7f';
  if (event.key === 'Escape') return '\x1b';
  return [...event.key].length === 1 ? event.key : null;
}

// A line's content: its units, those with room to break inside kept whole
// unless wider than the row; the cursor where it stands.
function lineContent(text, columns, cursor = null) {
  const nodes = [];
  const before = cursor === null ? text : text.slice(0, cursor);
  for (const unit of unitsOf(before)) {
    if (unit.keep && cellsOf(unit.text) <= columns) nodes.push(element('span', { class: 'keep', text: unit.text }));
    else nodes.push(unit.text);
  }
  if (cursor !== null) {
    nodes.push(element('span', { class: 'cursor', text: text.slice(cursor, cursor + 1) }));
    nodes.push(text.slice(cursor + 1));
  }
  return nodes;
}

// `label`: the screen readers' name of the terminal as a field. `touch`:
// the keyboard belongs to the answer field (`typeInstead`), where a tap on
// the terminal leads. `keys(data)`: what was typed or pasted. `tooWide(columns)`:
// a table's line is wider than the rows shown; `fits()`: none is.
export function terminalScreen({ label, typeInstead = null, keys = () => {}, tooWide = () => {}, fits = () => {} }) {
  const text = terminalLines({ keep: scrollback });
  const screen = element('div', { class: 'terminal-screen', 'data-terminal-screen': '' });
  const box = element('div', {
    class: 'terminal-box', role: 'textbox', 'aria-multiline': 'true', 'aria-label': label,
    tabindex: typeInstead ? '-1' : '0',
  }, screen);
  let fontSize = fit.storedFontSize();
  let wanted = fit.defaultColumns;
  let shownColumns = wanted;
  let rows = fit.rowsFor(fit.viewportHeight(), fontSize, fit.estimatedAround(Boolean(typeInstead)));
  let filling = null; // the whole screen's box, while the terminal fills it
  let drawn = 0; // the lines drawn (as elements of the screen)
  let firstDrawn = 0; // the index, counted from the start, of the first

  const size = () => {
    screen.style.fontSize = `${fontSize}px`;
    screen.style.setProperty('--columns', wanted);
    box.style.height = `${(rows * fontSize * fit.lineHeight).toFixed(2)}px`;
  };

  // The columns the rows now show, and a table that no longer fits them.
  const measureColumns = () => {
    const cell = fit.cellSize(fontSize).width;
    const columns = Math.max(1, Math.min(wanted, Math.round(screen.clientWidth / cell) || wanted));
    shownColumns = columns;
    screen.dataset.columns = String(columns);
    const wide = text.lines().some((line) => cellsOf(line.text) > columns && tableLine.test(line.text));
    if (wide) tooWide(columns);
    else fits();
  };

  // What changed since the last drawing, drawn: the lines from the first
  // changed, the newest in sight.
  let pending = false;
  const draw = () => {
    pending = false;
    const lines = text.lines();
    const first = text.dropped();
    // Lines gone from the top, or all of them (a clearing).
    while (firstDrawn < first && drawn > 0) {
      screen.firstElementChild.remove();
      firstDrawn += 1;
      drawn -= 1;
    }
    firstDrawn = first;
    const from = Math.min(text.changes(), drawn);
    while (drawn > from) {
      screen.lastElementChild.remove();
      drawn -= 1;
    }
    const last = lines.length - 1;
    let wide = false;
    for (let i = from; i < lines.length; i++) {
      const line = lines[i];
      const cursor = i === last ? text.column() : null;
      const node = element('div', { class: line.note ? 'line note' : 'line' },
        ...lineContent(line.text, shownColumns, cursor));
      screen.append(node);
      drawn += 1;
      if (cellsOf(line.text) > shownColumns && tableLine.test(line.text)) wide = true;
    }
    if (wide) tooWide(shownColumns);
    if (filling) fill();
    box.scrollTop = box.scrollHeight;
  };
  const later = () => {
    if (pending) return;
    pending = true;
    queueMicrotask(draw);
  };

  // The whole screen: the text as large as lets the columns written so far
  // (not those asked for, which lottoplay's 200 are) and the rows fit.
  const fill = () => {
    const { width, height } = filling;
    const written = Math.max(text.widest(), 20);
    const next = fit.fontSizeToFill(Math.min(written, wanted), rows, width, height);
    if (next !== Number.parseFloat(screen.style.fontSize)) {
      screen.style.fontSize = `${next}px`;
      box.style.height = `${(rows * next * fit.lineHeight).toFixed(2)}px`;
    }
  };

  box.addEventListener('keydown', (event) => {
    if (typeInstead) return;
    const data = keyData(event);
    if (data === null) return;
    event.preventDefault();
    keys(data);
  });
  box.addEventListener('paste', (event) => {
    const pasted = event.clipboardData?.getData('text/plain') ?? '';
    event.preventDefault();
    if (pasted !== '' && !typeInstead) keys(pasted.replace(/\r\n|\n/g, '\r'));
  });
  // On a touch screen the terminal is no stop on the way through the page:
  // a tap on it goes to the answer field.
  if (typeInstead) box.addEventListener('focus', () => typeInstead.focus({ preventScroll: true }));
  // Only a change of width matters; the screen grows taller at every line.
  let width = -1;
  const resized = new ResizeObserver(() => {
    if (screen.clientWidth === width) return;
    width = screen.clientWidth;
    measureColumns();
  });
  resized.observe(screen);
  size();

  return {
    element: box,
    screen,
    // The transcript's entries as they come: the output and the echo.
    show(kind, data) {
      if (kind === 'out' || kind === 'echo') {
        text.write(data);
        later();
      }
    },
    // A line of the page's own (a run's end).
    note(line) {
      text.note(line);
      later();
    },
    clear() {
      text.clear();
      later();
    },
    // The terminal as it was first made, for a run after another.
    reset() {
      text.reset();
      this.setColours(0, 7);
      wanted = fit.defaultColumns;
      size();
      later();
    },
    // "color": the whole terminal in the console's colours, the text drawn
    // light or dark enough to be read on them.
    setColours(background, foreground) {
      const colours = readableColours(background, foreground);
      box.style.setProperty('--terminal-background', colours.background);
      box.style.setProperty('--terminal-text', colours.foreground);
    },
    // The cursor, while the program runs.
    showCursor(shown) {
      box.classList.toggle('idle', !shown);
    },
    // "mode": the columns the program asked for.
    setColumns(count) {
      wanted = count;
      size();
      if (filling) fill();
    },
    // The window or the screen changed: the rows that leave room for
    // `around` pixels of what must be seen with the terminal.
    refit(around) {
      if (filling) return;
      rows = fit.rowsFor(fit.viewportHeight(), fontSize, around);
      size();
      box.scrollTop = box.scrollHeight;
    },
    fontSize: () => fontSize,
    // A+ and A-: one size larger (1) or smaller (-1), remembered; not shown
    // while the terminal fills the whole screen, whose size is its own.
    stepFontSize(step) {
      fontSize = fit.nextFontSize(fontSize, step);
      fit.storeFontSize(fontSize);
      if (!filling) size();
    },
    // The whole screen, `width` x `height` pixels.
    fill(width, height) {
      filling = { width, height };
      fill();
    },
    unfill() {
      filling = null;
      size();
    },
    // Where the cursor stands in the page.
    cursorBox: () => screen.querySelector('.cursor')?.getBoundingClientRect() ?? null,
    focus: () => (typeInstead ?? box).focus({ preventScroll: true }),
    dispose() {
      resized.disconnect();
    },
  };
}
