// The terminal's parts that need no browser, in Node: the run's transcript
// (what a run wrote and what was typed, bounded, decoded once), the lines the
// terminal draws from it, where a line may wrap, and the colours it draws.
//   node test/terminal-cases.mjs --root REPOSITORY CASE...
//   node test/terminal-cases.mjs --root REPOSITORY --list
import assert from 'node:assert/strict';
import { runFromCommandLine } from './page-helpers.mjs';
import { createTranscript } from '../page/run/transcript.js';
import { scrollback } from '../page/terminal/kept.js';
import { terminalLines, unitsOf } from '../page/terminal/lines.js';
import { consolePalette, minimumContrast, readableColours } from '../page/terminal/palette.js';

const bytes = (text) => new TextEncoder().encode(text);
const cases = {};

// The transcript keeps the kinds apart and in order; a character split
// between two writes comes out whole (the 'и' of "Число" here, and a
// character of four bytes written a byte at a time); the dialogue leaves out
// what a terminal does not show as text; a new run starts empty.
cases['transcript-kinds'] = () => {
  const t = createTranscript();
  const heard = [];
  t.subscribe((kind, text) => heard.push([kind, text]));
  const cyrillic = bytes('Число: ');
  t.wrote(cyrillic.slice(0, 3));
  t.wrote(cyrillic.slice(3));
  t.echoed('4');
  t.echoed('\b \b');
  t.echoed('5\r\n');
  t.typed('5\n', 2);
  t.wrote(bytes('ok\n'));
  assert.equal(t.output(), 'Число: ok\n', 'a character split between writes');
  assert.equal(t.outputBytes(), bytes('Число: ok\n').length);
  assert.equal(t.typedText(), '5\n');
  assert.equal(t.dialogue(), 'Число: 5\nok\n', 'the dialogue: the output and the lines typed, no echo');
  assert.deepEqual(t.shown().map((e) => e.text), ['Число: ', '4\b \b5\r\n', 'ok\n'], 'what the terminal is shown');
  assert.equal(heard.map(([, text]) => text).join(''), 'Число: 4\b \b5\r\n5\nok\n');
  t.clear();
  assert.deepEqual([t.output(), t.typedText(), t.outputBytes()], ['', '', 0]);
  assert.deepEqual(heard.pop(), ['clear', '']);

  for (const byte of bytes('\u{1d538}!')) t.wrote(Uint8Array.of(byte));
  assert.equal(t.output(), '\u{1d538}!', 'a character of four bytes, a byte a write');
  // What an edited program may write: a bell, a carriage return, a
  // backspace, an escape; the tab and the line break are text.
  t.clear();
  t.wrote(bytes('ring\x07 back\b\x1b[1m bold\tcolumn\r\n'));
  t.typed('\x01typed\n', 7);
  assert.equal(t.dialogue(), 'ring back[1m bold\tcolumn\ntyped\n', 'the dialogue without control characters');
};

// The newest entries are kept, up to the limit, whatever their kind, and the
// output's size is the size of the output kept. An entry goes whole: an
// output between two answers, or an answer.
const keptBytes = (t) => t.outputBytes() + bytes(t.typedText()).length;

cases['transcript-bounded'] = () => {
  const limit = 10000;
  const t = createTranscript({ limit });
  const line = (i) => `line ${String(i).padStart(3, '0')} ${'ж'.repeat(20)}\n`;
  for (let i = 0; i < 400; i++) {
    t.wrote(bytes(line(i)));
    if (i % 10 === 0) t.typed(`answer ${i}\n`, bytes(`answer ${i}\n`).length);
  }
  const kept = t.output();
  // The output between two answers is ten lines: no more can have gone
  // beyond what the limit asked.
  const between = 10 * bytes(line(0)).length;
  assert.ok(keptBytes(t) <= limit && keptBytes(t) > limit - between, `${keptBytes(t)} bytes kept of ${limit}`);
  assert.equal(bytes(kept).length, t.outputBytes(), 'the size said is the size kept');
  assert.match(kept, /^line \d\d1 /, 'the oldest output kept is one whole, the lines after an answer');
  assert.ok(kept.endsWith(line(399)), 'the newest output is kept');
  assert.ok(!kept.includes('line 000'), 'the oldest is gone');
  assert.ok(t.dialogue().endsWith(`answer 390\n${kept.slice(kept.indexOf('line 391'))}`), 'in order with the typed');

  // One write far over the limit after many small entries: as many of
  // them go as it takes, at once.
  const small = createTranscript({ limit: 1000 });
  for (let i = 0; i < 50; i++) {
    small.wrote(bytes('output ..\n'));
    small.typed('a\n', 2);
  }
  small.wrote(bytes('x'.repeat(900)));
  assert.ok(keptBytes(small) <= 1000 && keptBytes(small) > 1000 - 10, `${keptBytes(small)} bytes kept of 1000`);
  assert.ok(small.output().endsWith('x'.repeat(900)), 'the newest output is kept');
};

// The lines drawn: a carriage return writes over the line, the echo's
// "\b \b" rubs out, the page's notes stand on lines of their own, a clearing
// leaves one empty line, and the oldest lines go.
cases['terminal-lines'] = () => {
  const table = [
    ['abc\rX', ['Xbc'], 1],
    ['Name: ab\b \b\b \bc', ['Name: c'], 7],
    ['ж\u{1d538}\b \b', ['ж'], 1],
    ['a\tb\n', ['a\tb', ''], 0],
    ['one\ntwo\r\n', ['one', 'two', ''], 0],
    ['bell\x07 and nul\x00', ['bell and nul'], 12],
  ];
  for (const [written, lines, column] of table) {
    const t = terminalLines();
    t.write(written);
    assert.deepEqual(t.lines().map((l) => l.text), lines, JSON.stringify(written));
    assert.equal(t.column(), column, `${JSON.stringify(written)}: the cursor`);
  }
  const notes = terminalLines();
  notes.write('prompt: ');
  notes.note('failed');
  notes.note('ended');
  assert.deepEqual(notes.lines().map((l) => [l.text, l.note]),
    [['prompt: ', false], ['', false], ['failed', true], ['ended', true], ['', false]], 'the notes apart from the program\'s lines');
  notes.clear();
  notes.write('done\n');
  notes.note('ended');
  assert.deepEqual(notes.lines().map((l) => l.text), ['done', '', 'ended', ''], 'one empty line between');
  const t = terminalLines({ keep: 3 });
  t.write('0\n1\n2\n3\n');
  assert.deepEqual(t.lines().map((l) => l.text), ['2', '3', ''], 'the newest three lines');
  assert.equal(t.dropped(), 2);
  t.clear();
  assert.deepEqual(t.lines().map((l) => l.text), ['']);
  t.write('x'.repeat(30));
  assert.equal(t.widest(), 30);
};

// The terminal as screen.js draws it from its lines: the lines gone from
// the top taken away, then every line from the first changed drawn again,
// the cursor on the last. Returns what draws, which gives the lines drawn.
function drawnFrom(t) {
  let drawn = [];
  let first = 0;
  return () => {
    drawn = drawn.slice(t.dropped() - first);
    first = t.dropped();
    drawn = drawn.slice(0, Math.min(t.changes(), drawn.length));
    const lines = t.lines();
    for (let i = drawn.length; i < lines.length; i++) {
      drawn.push({ text: lines[i].text, cursor: i === lines.length - 1 ? t.column() : null });
    }
    return drawn;
  };
}

// What is drawn, written a piece at a time, is the lines as they stand: a
// line the cursor left is drawn again without it, a line written over is
// drawn again, and so past the scrollback, where the oldest lines go.
cases['terminal-drawn-anew'] = () => {
  const t = terminalLines();
  const draw = drawnFrom(t);
  const pieces = ['Prompt: ', '12', '\n', 'abc\rX', '\n'];
  for (let i = 0; i < scrollback + 20; i++) pieces.push(`line ${i}`, i % 3 ? '\n' : ' more\n');
  pieces.push('last: ', 'x\b \b');
  pieces.forEach((piece, i) => {
    t.write(piece);
    const lines = t.lines();
    const expected = lines.map((line, at) => ({ text: line.text, cursor: at === lines.length - 1 ? t.column() : null }));
    const drawn = draw();
    const same = (line, at) => line.text === expected[at]?.text && line.cursor === expected[at].cursor;
    if (drawn.length !== expected.length || !drawn.every(same)) {
      const wrong = drawn.findIndex((line, at) => !same(line, at));
      assert.deepEqual(drawn.slice(wrong, wrong + 2), expected.slice(wrong, wrong + 2),
        `after ${i + 1} writes (${t.dropped()} lines gone), line ${wrong} of ${lines.length} drawn as it was`);
    }
  });
  assert.equal(t.lines().length, scrollback, 'the scrollback kept');
};

// Where a line may wrap: after spaces, never inside brackets nor before an
// opening one, never inside a word or a number.
cases['wrap-units'] = () => {
  const table = [
    ['Число [  3]= 772667', ['Число [  3]=', ' ', '772667']],
    ['  2   3   5', ['  ', '2', '   ', '3', '   ', '5']],
    ['min= 2 (a, b)  max', ['min=', ' ', '2 (a, b)', '  ', 'max']],
    ['558135', ['558135']],
  ];
  for (const [line, units] of table) {
    const found = unitsOf(line);
    assert.deepEqual(found.map((u) => u.text), units, line);
    assert.equal(found.map((u) => u.text).join(''), line, `${line}: nothing added or lost`);
  }
  assert.deepEqual(unitsOf('Число [  3]= 772667').map((u) => u.keep), [true, false, false], 'kept whole where a browser would break');
};

// The contrast of two colours as WCAG 2.1 defines it, worked out here apart
// from the page's own: the relative luminance of each, and their ratio.
function wcagContrast(a, b) {
  const luminance = (hex) => {
    const [r, g, b] = [1, 3, 5].map((at) => {
      const c = Number.parseInt(hex.slice(at, at + 2), 16) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

// The console's colours, in the order of "color XY"'s digits: its eight hues
// (by which of red, green and blue they hold), then the same eight brighter.
const hues = [[], ['b'], ['g'], ['g', 'b'], ['r'], ['r', 'b'], ['r', 'g'], ['r', 'g', 'b']];

// The console's colours: its own sixteen in their order; the program's own
// where they can be read; text too faint on its background drawn darker or
// lighter until it can be.
cases['readable-colours'] = () => {
  const channels = (hex) => Object.fromEntries(['r', 'g', 'b'].map((name, i) => [name, Number.parseInt(hex.slice(1 + 2 * i, 3 + 2 * i), 16)]));
  consolePalette.forEach((colour, digit) => {
    const held = hues[digit % 8];
    const c = channels(colour);
    const weakest = Math.min(...held.map((name) => c[name]));
    const strongest = Math.max(...['r', 'g', 'b'].filter((name) => !held.includes(name)).map((name) => c[name]));
    if (held.length > 0 && held.length < 3) assert.ok(weakest > strongest, `color digit ${digit.toString(16)}: ${colour} is not of its hue`);
    if (digit >= 8) {
      assert.ok(wcagContrast(colour, '#000000') > wcagContrast(consolePalette[digit - 8], '#000000'),
        `color digit ${digit.toString(16)}: ${colour} is not the bright ${consolePalette[digit - 8]}`);
    }
  });
  // A known pair: white on black, the most there is.
  assert.equal(wcagContrast('#ffffff', '#000000').toFixed(2), '21.00');
  for (let background = 0; background < 16; background++) {
    for (let foreground = 0; foreground < 16; foreground++) {
      const drawn = readableColours(background, foreground);
      const what = `color ${background.toString(16)}${foreground.toString(16)}`;
      assert.equal(drawn.background, consolePalette[background], what);
      assert.ok(wcagContrast(drawn.foreground, drawn.background) >= minimumContrast, `${what}: ${drawn.foreground} can be read`);
      if (wcagContrast(consolePalette[foreground], consolePalette[background]) >= minimumContrast) {
        assert.equal(drawn.foreground, consolePalette[foreground], `${what}: its own colour`);
      }
    }
  }
};

await runFromCommandLine({}, () => [{ group: 'terminal', cases }]);
