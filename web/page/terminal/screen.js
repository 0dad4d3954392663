// The terminal as the page draws it: the run's text in the page's own DOM, a
// line of the program's a line of the page's, which the browser lays out, so
// that on a narrow screen lines wrap at words (never inside a number, nor
// between "Число" and its "[  3]"), and selection, copying, zoom and screen
// readers work as on any text. It keeps the columns the program asked for (80,
// or what "mode" gave it: a desktop scrolls them sideways in the box, a narrow
// screen wraps them), the console's two colours for the whole window, a
// cursor, and the newest lines (its scrollback, kept.js). Its screen carries
// the attribute data-terminal-screen: its text is what the terminal shows.
import { element } from '../common/dom.js';
import { Entry } from '../run/transcript.js';
import { cellsOf, terminalLines, unitsOf } from './lines.js';
import { readableColours } from './palette.js';
import * as fit from './fit.js';

// A table's line: columns set apart by runs of spaces, twice or more.
const tableLine = /\S {2,}\S.*\S {2,}\S/;

// The keys that type nothing, as a terminal sends them; the text a key
// types comes as the field's input (a layout's letters, a keyboard's
// composition, dictation alike).
function keyData(event) {
  if (event.isComposing || event.altKey || event.metaKey) return null;
  if (event.ctrlKey) return event.key === 'd' || event.key === 'D' ? '\x04' : null;
  return { Enter: '\r', Backspace: '\x7f', Escape: '\x1b' }[event.key] ?? null;
}

// A line's content: its units, those with room to break inside kept whole
// unless wider than the row; the cursor where it stands.
function lineContent(text, columns, cursor = null) {
  const nodes = [];
  const before = cursor === null ? text : text.slice(0, cursor);
  for (const unit of unitsOf(before)) {
    if (unit.keep && cellsOf(unit.text) <= columns) nodes.push(element('span', { class: 'unbroken', text: unit.text }));
    else nodes.push(unit.text);
  }
  if (cursor !== null) {
    nodes.push(element('span', { class: 'cursor', text: text.slice(cursor, cursor + 1) }));
    nodes.push(text.slice(cursor + 1));
  }
  return nodes;
}

// Draws `text` (lines.js) into `screen`, a task after it changed, so that
// what a program writes at once is drawn at once: the lines from the first
// changed; and the newest in sight, the box scrolled to its end in the
// frame that shows them (where the browser lays the page out in any case,
// rather than at every write). `columns()`: the columns shown; `drawn(wide)`:
// done, `wide` when a new table's line is wider than them. Returns what asks
// for a drawing, and whenShown(then): `then()` once what was asked so far is
// drawn and in sight, in the frame that shows it.
function drawing(text, screen, box, { columns, drawn }) {
  let scrolling = false;
  const shown = [];
  const scroll = () => {
    if (scrolling) return;
    scrolling = true;
    requestAnimationFrame(() => {
      scrolling = false;
      box.scrollTop = box.scrollHeight;
      for (const then of shown.splice(0)) then();
    });
  };
  let count = 0; // the lines drawn (as elements of the screen)
  let first = 0; // the index, counted from the start, of the first of them
  let pending = false;
  const draw = () => {
    pending = false;
    const lines = text.lines();
    // Lines gone from the top, or all of them (a clearing).
    while (first < text.dropped() && count > 0) {
      screen.firstElementChild.remove();
      first += 1;
      count -= 1;
    }
    first = text.dropped();
    const from = Math.min(text.changes(), count);
    while (count > from) {
      screen.lastElementChild.remove();
      count -= 1;
    }
    const last = lines.length - 1;
    const shown = columns();
    let wide = false;
    for (let i = from; i < lines.length; i++) {
      const line = lines[i];
      screen.append(element('div', { class: line.note ? 'line note' : 'line' },
        ...lineContent(line.text, shown, i === last ? text.column() : null)));
      count += 1;
      if (cellsOf(line.text) > shown && tableLine.test(line.text)) wide = true;
    }
    drawn(wide);
    scroll();
  };
  const later = () => {
    if (pending) return;
    pending = true;
    queueMicrotask(draw);
  };
  // After the drawing asked for (a microtask queued before this one).
  const whenShown = (then) => queueMicrotask(() => {
    shown.push(then);
    scroll();
  });
  return { later, whenShown };
}

// The field out of sight that takes the terminal's keys, named `label` for
// screen readers; on a touch screen no stop on the way through the page.
function keyField(label, typeInstead) {
  return element('textarea', {
    class: 'terminal-input', 'aria-label': label, autocomplete: 'off', autocapitalize: 'off', autocorrect: 'off',
    spellcheck: 'false', rows: '1', ...(typeInstead ? { tabindex: '-1', inputmode: 'none' } : {}),
  });
}

// The keys typed and the text pasted into the terminal's `input` (a field
// out of sight in its box, which keeps the keyboard), as a terminal sends
// them, to `keys(data)`. A click on the terminal that selects nothing gives
// it the keyboard. On a touch screen the keyboard is the answer field's
// (`typeInstead`): a tap on the terminal goes there.
function listenForKeys(box, input, typeInstead, keys) {
  const target = typeInstead ?? input;
  box.addEventListener('click', () => {
    if (window.getSelection()?.isCollapsed !== false) target.focus({ preventScroll: true });
  });
  if (typeInstead) {
    input.addEventListener('focus', () => typeInstead.focus({ preventScroll: true }));
    return;
  }
  const typed = () => {
    const text = input.value;
    input.value = '';
    if (text !== '') keys(text);
  };
  box.addEventListener('keydown', (event) => {
    const data = keyData(event);
    if (data === null) return;
    event.preventDefault();
    keys(data);
  });
  input.addEventListener('input', (event) => {
    if (!event.isComposing) typed();
  });
  input.addEventListener('compositionend', typed);
  box.addEventListener('paste', (event) => {
    const pasted = event.clipboardData?.getData('text/plain') ?? '';
    event.preventDefault();
    if (pasted !== '' && !typeInstead) keys(pasted.replace(/\r\n|\n/g, '\r'));
  });
}

// The whole screen, `space` ({ width, height } in pixels) for the terminal
// `box`: the text as large as lets what was written fit, its columns (not
// those asked for, `wanted`: lottoplay's 200) and its lines (up to the rows
// of a window), and as many rows as then fit. Returns { size, rows }.
function wholeScreen(box, text, wanted, space) {
  const style = getComputedStyle(box);
  const sum = (...sides) => sides.reduce((n, side) => n + parseFloat(style[side]), 0);
  const width = space.width - sum('paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth', 'marginLeft', 'marginRight');
  const height = space.height - sum('paddingTop', 'paddingBottom', 'borderTopWidth', 'borderBottomWidth', 'marginTop', 'marginBottom');
  const columns = Math.min(Math.max(text.widest(), 20), wanted);
  const size = fit.fontSizeToFill(columns, Math.min(Math.max(text.lines().length, 10), fit.maxRows), width, height);
  return { size, rows: Math.max(fit.minRows, Math.floor(height / (size * fit.lineHeight))) };
}

// `changed(width)` whenever `node`'s width changes (its height, which grows
// at every line, does not matter). Returns the observer.
function onWidthChange(node, changed) {
  let width = -1;
  const observer = new ResizeObserver(() => {
    if (node.clientWidth === width) return;
    width = node.clientWidth;
    changed(width);
  });
  observer.observe(node);
  return observer;
}

// `label`: the screen readers' name of the terminal's field. `typeInstead`:
// on a touch screen, the answer field that takes the keyboard. `keys(data)`:
// what was typed or pasted. `tooWide(columns)`: a table's line is wider than
// the columns shown; `fits()`: none is.
export function terminalScreen({ label, typeInstead = null, keys = () => {}, tooWide = () => {}, fits = () => {} }) {
  const text = terminalLines();
  const screen = element('div', { class: 'terminal-screen', 'data-terminal-screen': '' });
  const input = keyField(label, typeInstead);
  // The field under the newest line, where the keyboard's focus keeps the box.
  const box = element('div', { class: 'terminal-box' }, screen, input);
  const terminal = element('div', { class: 'terminal' }, box);
  let fontSize = fit.storedFontSize();
  let wanted = fit.defaultColumns;
  let shownColumns = wanted;
  // What must be seen with the terminal, in pixels, and the rows that leave room for it (the
  // window's height to begin with: asking the page would lay it out before the prompt).
  let around = fit.estimatedAround(Boolean(typeInstead));
  let rows = fit.rowsFor(window.innerHeight, fontSize, around);
  let filling = null; // the whole screen's box, while the terminal fills it

  const setSize = (size) => {
    screen.style.fontSize = `${size}px`;
    screen.style.setProperty('--columns', wanted);
    box.style.height = `${(rows * size * fit.lineHeight).toFixed(2)}px`;
  };
  const fill = () => {
    const filled = wholeScreen(box, text, wanted, filling);
    rows = filled.rows;
    setSize(filled.size);
  };
  // Sized anew, the newest lines are brought back into sight.
  const size = () => {
    if (filling) fill();
    else setSize(fontSize);
    later();
  };

  const { later, whenShown } = drawing(text, screen, box, {
    columns: () => shownColumns,
    drawn(wide) {
      if (wide) tooWide(shownColumns);
      if (filling) fill();
    },
  });

  // The columns the rows now show, and a table that no longer fits them.
  const resized = onWidthChange(screen, (width) => {
    const cell = fit.cellSize(Number.parseFloat(screen.style.fontSize)).width;
    shownColumns = Math.max(1, Math.min(wanted, Math.round(width / cell) || wanted));
    screen.dataset.columns = String(shownColumns);
    if (text.lines().some((line) => cellsOf(line.text) > shownColumns && tableLine.test(line.text))) tooWide(shownColumns);
    else fits();
  });
  const changing = (change) => (...values) => {
    change(...values);
    later();
  };
  listenForKeys(terminal, input, typeInstead, keys);
  // The first drawing: the cursor.
  size();

  return {
    element: terminal,
    box,
    input,
    // The transcript's entries (the output and the echo), a line of the page's own (a run's
    // end), and the clearing of "cls".
    show: changing((kind, data) => (kind === Entry.out || kind === Entry.echo) && text.write(data)),
    note: changing((line) => text.note(line)),
    clear: changing(() => text.clear()),
    // The terminal as it was first made, for a run after another.
    reset() {
      text.reset();
      this.setColours(0, 7);
      wanted = fit.defaultColumns;
      size();
    },
    // "color": the whole terminal in the console's colours, its text readable on them.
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
    },
    // The window or the screen changed: the rows that leave `measured` pixels for the rest.
    refit(measured) {
      around = measured;
      if (filling) return;
      rows = fit.rowsFor(fit.viewportHeight(), fontSize, around);
      size();
    },
    fontSize: () => fontSize,
    stepFontSize(step) { // A+ and A-: one size up (1) or down (-1), remembered
      fontSize = fit.nextFontSize(fontSize, step);
      fit.storeFontSize(fontSize);
      size();
    },
    // The whole screen, `width` x `height` pixels.
    fill(width, height) {
      filling = { width, height };
      size();
    },
    unfill() {
      filling = null;
      this.refit(around);
    },
    // Where the cursor stands in the page, once what was written is in sight.
    cursorBox: () => screen.querySelector('.cursor')?.getBoundingClientRect() ?? null,
    whenShown,
    focus: () => (typeInstead ?? input).focus({ preventScroll: true }),
    dispose() {
      resized.disconnect();
    },
  };
}
