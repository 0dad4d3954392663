// Wrapping at words. A terminal wraps a line that is too wide at whatever
// cell it reaches, so on a phone's 46 columns "558135" shows as "5581" over
// "35", two numbers to a reader. This writer stands in front of the
// terminal's write and keeps every word whole: when a character would not fit
// on its row, the word it belongs to (everything since the last place where
// a line may break) is blanked out of that row and drawn again at the start
// of the next. Everything is written at once, so a word split over two
// writes, or typed one key at a time, moves as well; a word wider than the
// whole row is split where the row ends, as before.
//
// The rows stay the terminal's own soft wraps (the padding fills the row, and
// the word wraps as any character does), so each line the program wrote is
// still one line to the terminal. Only what the terminal is given changes:
// what the program wrote, as the record and the log keep it, is its own.
//
// A line may break after spaces, except inside brackets and before an
// opening one: "Число [  3]= 772667" breaks only before the number, so the
// label and its index stay together.

const opening = new Set(['[', '(', '{']);
const closing = new Set([']', ')', '}']);

// Cells a character takes, as the terminal's Unicode 6 tables have it: the
// East Asian wide ranges take two, combining marks none.
export function cellsOf(char) {
  const code = char.codePointAt(0);
  if ((code >= 0x300 && code <= 0x36f) || code === 0x200b || (code >= 0xfe00 && code <= 0xfe0f)) return 0;
  if (
    (code >= 0x1100 && code <= 0x115f) || (code >= 0x2e80 && code <= 0xa4cf && code !== 0x303f) ||
    (code >= 0xac00 && code <= 0xd7a3) || (code >= 0xf900 && code <= 0xfaff) || (code >= 0xfe30 && code <= 0xfe6f) ||
    (code >= 0xff00 && code <= 0xff60) || (code >= 0xffe0 && code <= 0xffe6) || (code >= 0x20000 && code <= 0x3fffd)
  ) return 2;
  return 1;
}

// Where the line on `row` (its cells, a character or '' for the second half
// of a wide one) may break last, if `next` is to follow it: the first cell of
// the unit that would move, or 0 when nothing can (the unit fills the row).
export function lastBreak(row, next) {
  let depth = 0;
  let at = 0;
  const cells = [...row, next];
  for (let i = 0; i < cells.length; i++) {
    const char = cells[i];
    if (char === '') continue;
    if (i > 0 && char !== ' ' && cells[i - 1] === ' ' && depth === 0 && !opening.has(char)) at = i;
    if (opening.has(char)) depth += 1;
    else if (closing.has(char)) depth = Math.max(0, depth - 1);
  }
  return at;
}

// A table's line: columns set apart by runs of spaces, twice or more.
const tableLine = /\S {2,}\S.*\S {2,}\S/;

// `columns()`: the terminal's width now. `tooWide(line)`: a line of a table
// (the text so far) did not fit its row.
// `wider(cells)`: a line wider than any before was written.
export function lineWrapper(columns, { tooWide = () => {}, wider = () => {} } = {}) {
  let row = [];     // the cells of the cursor's row, as drawn
  let column = 0;   // the cursor's column; `columns()` while a wrap is pending
  let line = '';    // the line since its start, over its soft wraps
  let lineCells = 0; // its width
  let widest = 0;   // the widest line since the start
  const decoder = new TextDecoder();

  const newRow = () => {
    row = [];
    column = 0;
  };

  // One character that takes cells; returns what the terminal is given.
  const print = (char, width) => {
    const cols = columns();
    let out = '';
    if (column + width > cols) {
      const from = char === ' ' ? 0 : lastBreak(row.slice(0, column), char);
      if (tableLine.test(line + char)) tooWide(line + char);
      if (from > 0 && from < column) {
        const unit = row.slice(from, column);
        out += `\r\x1b[${from}C${' '.repeat(cols - from)}${unit.join('')}`;
        row = unit;
        column = unit.length;
      } else {
        newRow();
      }
    }
    out += char;
    row[column] = char;
    if (width === 2) row[column + 1] = '';
    column += width;
    line += char;
    lineCells += width;
    if (lineCells > widest) {
      widest = lineCells;
      wider(widest);
    }
    return out;
  };

  const take = (text) => {
    let out = '';
    for (let i = 0; i < text.length; ) {
      const char = String.fromCodePoint(text.codePointAt(i));
      const escape = char === '\x1b' ? /^\x1b(\[[0-9;?]*[@-~]|\][^\x07]*\x07|.)/.exec(text.slice(i)) : null;
      if (escape) {
        const sequence = escape[0];
        if (sequence === '\x1b[H' || sequence === '\x1bc') newRow();
        else if (sequence.endsWith('K')) row.length = Math.min(row.length, column);
        out += sequence;
        i += sequence.length;
        continue;
      }
      i += char.length;
      if (char === '\r' || char === '\n') {
        newRow();
        line = '';
        lineCells = 0;
        out += char;
      } else if (char === '\b') {
        // From a full row the terminal's Backspace would skip its last cell:
        // the cursor is put on that cell instead.
        const cols = columns();
        if (column >= cols) {
          column = cols - 1;
          out += `\r${cols > 1 ? `\x1b[${cols - 1}C` : ''}`;
        } else {
          if (column > 0) column -= 1;
          out += char;
        }
        line = line.slice(0, -1);
        lineCells = Math.max(0, lineCells - 1);
      } else if (char === '\t') {
        const cols = columns();
        const stop = Math.min(cols - 1, (Math.floor(Math.min(column, cols - 1) / 8) + 1) * 8);
        lineCells += Math.max(0, stop - column);
        while (column < stop) row[column++] = ' ';
        line += char;
        out += char;
      } else if (char < ' ' || char === '\x7f') {
        out += char;
      } else {
        const width = cellsOf(char);
        out += width === 0 ? char : print(char, width);
      }
    }
    return out;
  };

  // What was written since the screen was last cleared, to draw it again at
  // another width (the newest megabyte of it).
  let history = [];
  let kept = 0;
  const remember = (text) => {
    const cleared = text.lastIndexOf('\x1b[3J');
    if (cleared >= 0) {
      history = [];
      kept = 0;
    }
    history.push(text);
    kept += text.length;
    while (kept > 1 << 20 && history.length > 1) kept -= history.shift().length;
  };

  const restart = () => {
    newRow();
    line = '';
    lineCells = 0;
  };

  return {
    // What the terminal is to be given for `data` (a string, or the bytes of
    // UTF-8 text, a character possibly split between two writes).
    take(data) {
      const text = typeof data === 'string' ? data : decoder.decode(data, { stream: true });
      remember(text);
      return take(text);
    },
    // The terminal starts afresh.
    reset() {
      restart();
      history = [];
      kept = 0;
      widest = 0;
    },
    // The widest line written since the start, in cells.
    widest: () => widest,
    // Everything written so far, wrapped anew at the width of now.
    redrawn() {
      restart();
      return take(history.join(''));
    },
  };
}

// Puts the wrapper in front of `terminal.write`, for every writer at once
// (the program, the typed echo, the page's own lines). When the columns
// change (a phone turned, the whole screen), what was written is drawn anew
// at the new width: the terminal's own reflow would split words again. The
// redrawing goes through the same queue as the writes, after those not drawn
// yet; `options.redrawing()` is told first. Returns the wrapper.
export function wrapWrites(terminal, options = {}) {
  const wrapper = lineWrapper(() => terminal.cols, options);
  const write = terminal.write.bind(terminal);
  terminal.write = (data, callback) => write(wrapper.take(data), callback);
  let columns = terminal.cols;
  terminal.onResize(({ cols }) => {
    if (cols === columns) return;
    columns = cols;
    options.redrawing?.();
    write('\x1bc' + wrapper.redrawn());
  });
  return wrapper;
}
