// The terminal's parts that need no browser, in Node: the run's transcript
// (what a run wrote and what was typed, bounded, decoded once), the lines the
// terminal draws from it, where a line may wrap, and the colours it draws.
//   node test/terminal-cases.mjs --root REPOSITORY CASE...
//   node test/terminal-cases.mjs --root REPOSITORY --list
import assert from 'node:assert/strict';
import { runFromCommandLine } from './page-helpers.mjs';
import { createTranscript } from '../page/run/transcript.js';
import { terminalLines, unitsOf } from '../page/terminal/lines.js';
import { contrast, consolePalette, minimumContrast, readableColours } from '../page/terminal/palette.js';

const bytes = (text) => new TextEncoder().encode(text);
const cases = {};

// The transcript keeps the kinds apart and in order; a character split
// between two writes comes out whole; a new run starts empty.
cases['transcript-kinds'] = () => {
  const t = createTranscript();
  const heard = [];
  t.subscribe((kind, text) => heard.push([kind, text]));
  const cyrillic = bytes('Число: ');
  t.wrote(cyrillic.slice(0, 2));
  t.wrote(cyrillic.slice(2));
  t.echoed('4');
  t.echoed('\b \b');
  t.echoed('5\r\n');
  t.typed('5\n', 2);
  t.wrote(bytes('ok\n'));
  assert.equal(t.output(), 'Число: ok\n');
  assert.equal(t.outputBytes(), bytes('Число: ok\n').length);
  assert.equal(t.typedText(), '5\n');
  assert.equal(t.dialogue(), 'Число: 5\nok\n', 'the dialogue: the output and the lines typed, no echo');
  assert.deepEqual(t.shown().map((e) => e.text), ['Число: ', '4\b \b5\r\n', 'ok\n'], 'what the terminal is shown');
  assert.equal(heard.map(([, text]) => text).join(''), 'Число: 4\b \b5\r\n5\nok\n');
  t.clear();
  assert.deepEqual([t.output(), t.typedText(), t.outputBytes()], ['', '', 0]);
  assert.deepEqual(heard.pop(), ['clear', '']);
};

// The newest entries are kept, up to the limit, whatever their kind, and the
// output's size is the size of the output kept.
cases['transcript-bounded'] = () => {
  const t = createTranscript({ limit: 10000 });
  for (let i = 0; i < 400; i++) {
    t.wrote(bytes(`line ${String(i).padStart(3, '0')} ${'ж'.repeat(20)}\n`));
    if (i % 10 === 0) t.typed(`answer ${i}\n`, bytes(`answer ${i}\n`).length);
  }
  const kept = t.output();
  assert.ok(t.outputBytes() <= 10000 && t.outputBytes() > 10000 - 16384, `${t.outputBytes()} bytes kept`);
  assert.equal(bytes(kept).length, t.outputBytes(), 'the size said is the size kept');
  assert.ok(kept.endsWith(`line 399 ${'ж'.repeat(20)}\n`), 'the newest output is kept');
  assert.ok(!kept.includes('line 000'), 'the oldest is gone');
  assert.ok(t.dialogue().endsWith(`answer 390\n${kept.slice(kept.indexOf('line 391'))}`), 'in order with the typed');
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

// The console's colours: the program's own where they can be read; text too
// faint on its background drawn darker or lighter until it can be.
cases['readable-colours'] = () => {
  for (let background = 0; background < 16; background++) {
    for (let foreground = 0; foreground < 16; foreground++) {
      const drawn = readableColours(background, foreground);
      const what = `color ${background.toString(16)}${foreground.toString(16)}`;
      assert.equal(drawn.background, consolePalette[background], what);
      assert.ok(contrast(drawn.foreground, drawn.background) >= minimumContrast, `${what}: ${drawn.foreground} can be read`);
      if (contrast(consolePalette[foreground], consolePalette[background]) >= minimumContrast) {
        assert.equal(drawn.foreground, consolePalette[foreground], `${what}: its own colour`);
      }
    }
  }
};

await runFromCommandLine({}, () => [{ group: 'terminal', cases }]);
