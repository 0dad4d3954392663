// What stands where the terminal will be while the terminal's library is
// still on its way: the program's output as plain text in the terminal's
// font, colours and size, so that on a slow network the first prompt is seen
// as soon as the program has written it. It understands just enough of a
// terminal for what programs write before their first answer: line breaks,
// a carriage return, Backspace (the echo's "\b \b"), the clearing of "cls";
// colour sequences are left out. The bytes are kept as they came, to be
// written into the terminal when it stands (early-run.js).
import { element } from './dom.js';
import * as fit from './fit.js';
import { consolePalette } from './palette.js';

const sequence = /\x1b(?:\[([0-9;?]*)([A-Za-z])|\][^\x07]*\x07)/y;
const unfinished = /^\x1b(?:\[[0-9;?]*|\][^\x07]*)?$/;

// `label`: what a screen reader names the box by (the keys typed go there);
// `touch`: a touch screen, whose answer field will stand under the terminal.
export function terminalPreview({ label, touch }) {
  const fontSize = fit.storedFontSize();
  const screen = element('pre', { class: 'terminal-preview-text' });
  const box = element('div', {
    class: 'terminal-box terminal-preview', tabindex: '0', role: 'textbox', 'aria-multiline': 'true',
    'aria-label': label,
  }, screen);
  const rows = fit.rowsFor(fit.viewportHeight(), fontSize, fit.estimatedAround(touch));
  Object.assign(screen.style, {
    fontFamily: fit.fontFamily, fontSize: `${fontSize}px`, height: `${(rows * fontSize * 1.17).toFixed(1)}px`,
  });
  const decoder = new TextDecoder();
  // The finished lines, which only a clearing changes, and the line the
  // cursor stands on: a long output is appended, never written out anew.
  const past = document.createTextNode('');
  const line = document.createTextNode('');
  screen.append(past, line);
  let current = '';
  let column = 0;
  let pending = ''; // an escape sequence cut between two writes

  const put = (char) => {
    current = column === current.length ? current + char : current.slice(0, column) + char + current.slice(column + 1);
    column += 1;
  };
  const clear = () => {
    past.data = '';
    current = '';
    column = 0;
  };

  // The newest lines in sight, as in a terminal: once a frame, before it is
  // drawn, rather than a layout for every write.
  let scrolling = false;
  const show = () => {
    line.data = current;
    if (scrolling) return;
    scrolling = true;
    requestAnimationFrame(() => {
      scrolling = false;
      screen.scrollTop = screen.scrollHeight;
    });
  };

  return {
    element: box,
    // Text as the program wrote it (bytes) or as the page echoes it (a string).
    write(data) {
      const text = pending + (typeof data === 'string' ? data : decoder.decode(data, { stream: true }));
      pending = '';
      let at = 0;
      while (at < text.length) {
        const char = text[at];
        if (char === '\x1b') {
          sequence.lastIndex = at;
          const found = sequence.exec(text);
          if (!found) {
            // Unfinished: the rest comes with the next write. Anything else
            // this does not know is left out, its escape alone.
            if (unfinished.test(text.slice(at))) {
              pending = text.slice(at);
              break;
            }
            at += 1;
            continue;
          }
          const [whole, parameters, final] = found;
          if (final === 'J' && (parameters === '2' || parameters === '3')) clear();
          at += whole.length;
          continue;
        }
        if (char === '\n') {
          past.appendData(current + '\n');
          current = '';
          column = 0;
        } else if (char === '\r') {
          column = 0;
        } else if (char === '\b') {
          column = Math.max(0, column - 1);
        } else if (char === '\t') {
          const to = (Math.floor(column / 8) + 1) * 8;
          while (column < to) put(' ');
        } else if (char >= ' ') {
          put(char);
        }
        at += 1;
      }
      show();
    },
    clear() {
      clear();
      show();
    },
    // "color": the whole box in the console's colours.
    colour(background, foreground) {
      box.style.background = consolePalette[background];
      screen.style.color = consolePalette[foreground];
    },
    // "mode": as wide as the columns asked for (the box scrolls sideways);
    // a narrow screen keeps its width, and the lines wrap.
    columns(count) {
      if (!fit.isNarrow()) screen.style.minWidth = `${count}ch`;
    },
  };
}
