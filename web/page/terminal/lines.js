// The terminal's text: the lines as written, and the cursor on the last one.
// A program in the page never sends the terminal a control sequence (the
// console layer hands the page its commands as values), so this understands
// what remains: line breaks, a carriage return (the cursor back to the line's
// start, what follows written over it), Backspace (the cursor one back; the
// echo's "\b \b" rubs a character out) and tabs, which the browser sets at
// every eighth column. Other control characters are not shown.
//
// The page's own lines (a run's end) stand among them, marked as notes.
// The oldest lines go once there are more than `keep`.

import { scrollback } from './kept.js';

export function terminalLines({ keep = scrollback } = {}) {
  let lines = [{ text: '', note: false }];
  let column = 0;
  let widest = 0;     // the widest line since the start, in cells
  let dropped = 0;    // lines gone from the top since the start
  let changedFrom = 0; // the first line changed since changes() was last asked

  const current = () => lines[lines.length - 1];
  const touched = (index) => {
    changedFrom = Math.min(changedFrom, index);
  };
  const measure = (line) => {
    widest = Math.max(widest, cellsOf(line.text));
  };
  const newLine = (note = false) => {
    measure(current());
    // The line left is drawn again, without the cursor.
    touched(lines.length - 1);
    lines.push({ text: '', note });
    column = 0;
    touched(lines.length - 1);
    if (lines.length > keep) {
      const gone = lines.length - keep;
      lines = lines.slice(gone);
      dropped += gone;
      changedFrom = Math.max(0, changedFrom - gone);
    }
  };
  const put = (char) => {
    const line = current();
    line.text = line.text.slice(0, column) + char + line.text.slice(column + char.length);
    column += char.length;
    touched(lines.length - 1);
  };

  return {
    write(text) {
      for (let i = 0; i < text.length; i++) {
        const char = text[i];
        if (char === '\n') {
          newLine();
        } else if (char === '\r') {
          column = 0;
        } else if (char === '\b') {
          // The echo's "\b \b" at the end of the line: the character goes.
          const line = current();
          if (text.startsWith('\b \b', i) && column === line.text.length && column > 0) {
            const gone = [...line.text].pop().length; // a character beyond 16 bits is two units
            line.text = line.text.slice(0, -gone);
            column -= gone;
            touched(lines.length - 1);
            i += 2;
          } else {
            column = Math.max(0, column - 1);
          }
        } else if (char === '\t' || char >= ' ') {
          put(char);
        }
      }
    },
    // A line of the page's own, on a line of its own, an empty line between
    // it and the program's.
    note(text) {
      if (current().text !== '') newLine();
      const before = lines[lines.length - 2];
      if (before && !before.note && before.text !== '') newLine();
      current().note = true;
      put(text);
      newLine();
    },
    clear() {
      dropped += lines.length;
      lines = [{ text: '', note: false }];
      column = 0;
      changedFrom = 0;
    },
    // The terminal as it was first made.
    reset() {
      this.clear();
      widest = 0;
    },
    lines: () => lines,
    column: () => column,
    dropped: () => dropped,
    widest: () => Math.max(widest, cellsOf(current().text)),
    // The index of the first line changed since the last call (lines.length
    // when none was), and from now on none.
    changes() {
      const from = changedFrom;
      changedFrom = lines.length;
      return from;
    },
  };
}

// The cells a line takes: a tab to the next eighth column.
export function cellsOf(text) {
  let cells = 0;
  for (const char of text) cells = char === '\t' ? (Math.floor(cells / 8) + 1) * 8 : cells + 1;
  return cells;
}

// Where a line may wrap on a narrow screen: after spaces, but never inside
// brackets nor before an opening one, so "Число [  3]= 772667" breaks only
// before its number, and a number or a word is never split. Returns the
// line's units, each to be kept whole: { text, keep } where `keep` says the
// unit has room inside it where a browser would break (spaces, punctuation),
// and its trailing spaces, where the line may break, as units of their own.
const opening = new Set(['[', '(', '{']);
const closing = new Set([']', ')', '}']);

export function unitsOf(text) {
  const units = [];
  let depth = 0;
  let start = 0;
  const cut = (end) => {
    const piece = text.slice(start, end);
    const body = piece.replace(/ +$/, '');
    if (body !== '') units.push({ text: body, keep: /[^\p{L}\p{N}]/u.test(body) });
    if (body.length < piece.length) units.push({ text: piece.slice(body.length), keep: false });
    start = end;
  };
  for (let i = 0; i < text.length; i++) {
    const char = text[i];
    if (i > 0 && char !== ' ' && text[i - 1] === ' ' && depth === 0 && !opening.has(char)) cut(i);
    if (opening.has(char)) depth += 1;
    else if (closing.has(char)) depth = Math.max(0, depth - 1);
  }
  cut(text.length);
  return units;
}
