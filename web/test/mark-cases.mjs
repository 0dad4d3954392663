// The line where a program waits, marked in its sources: at every kind of
// wait a program has (a prompt, a yes/no question, a word, the pause,
// lottoplay's and spanfind's timed waits), the mark stands on the program's
// own call, found by searching its source for that call's text; it never
// moves the page or the keyboard's focus, and it goes at the end and on Stop.
// Where the sources stand under the terminal, the note that names the line.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { given, openProgram, phone, withBrowser } from './page-helpers.mjs';
import { nextWait, paste } from './transcripts.mjs';
import { textIn } from '../page/common/texts.js';

export const cases = {};

// The line of FILE holding CALL (the first one after AFTER, when given).
function lineOf(file, call, after = null) {
  const source = fs.readFileSync(path.join(given.root, file), 'utf8');
  const from = after === null ? 0 : source.indexOf(after);
  assert.ok(from >= 0, `${file} has no ${after}`);
  const at = source.indexOf(call, from + (after?.length ?? 0));
  assert.ok(at >= 0, `${file} has no ${call}`);
  return source.slice(0, at).split('\n').length;
}

// Where the page marks the waiting line: { file, line, count } or null.
const markedAt = (page) => page.evaluate(() => {
  const marked = document.querySelectorAll('.sources [aria-current]');
  if (marked.length === 0) return null;
  const line = marked[0];
  return { file: line.closest('pre').dataset.file, line: Number(line.dataset.line), count: marked.length };
});

async function waitForMark(page, expected, what) {
  try {
    await page.waitForFunction(([file, line]) => {
      const marked = document.querySelectorAll('.sources [aria-current]');
      if (file === null) return marked.length === 0;
      return marked.length === 1 && marked[0].closest('pre').dataset.file === file && marked[0].dataset.line === String(line);
    }, expected ? [expected.file, expected.line] : [null, 0], { timeout: 15000, polling: 20 });
  } catch {
    assert.fail(`${what}: the mark is at ${JSON.stringify(await markedAt(page))}, not ${JSON.stringify(expected)}`);
  }
}

// Each program's waits in the order it meets them: the call that waits (in
// FILE, its text CALL, after AFTER) and what then ends the wait: a line typed,
// a key, Ctrl-D, Stop, or nothing (a timed wait ends by itself).
const set = 'setalgebra/setalgebra.cpp';
const setWaits = [
  { file: set, call: 'input::number(countPrompt', then: '3\n' },
  { file: set, call: 'input::answer(repeatPrompt)', then: 'n\n' },
  { file: set, call: 'console::system("pause")', then: 'key' },
];
const lotto = 'lottoplay/operations.cpp';
const menu = { file: 'lottoplay/lottoplay.cpp', call: 'input::number(choicePrompt' };
const waits = {
  anyof: setWaits,
  bothof: setWaits,
  onlyof: setWaits,
  // The end of input ends in the pause, which the reader's caller leads to.
  lackof: [
    { file: set, call: 'input::number(countPrompt', then: 'end' },
    { file: set, call: 'input::number(countPrompt', state: 'pause', then: 'key' },
  ],
  uniquedraw: [
    { file: 'uniquedraw/uniquedraw.cpp', call: 'input::number("Wywedete dolna', then: '10\n' },
    { file: 'uniquedraw/uniquedraw.cpp', call: 'input::number("Wywedete gorna', then: '1000\n' },
    { file: 'uniquedraw/uniquedraw.cpp', call: 'console::system("pause")', then: 'key' },
  ],
  wordpairs: [
    { file: 'wordpairs/wordpairs.cpp', call: 'input::number(countPrompt', then: '1\n' },
    { file: 'wordpairs/wordpairs.cpp', call: 'input::word()', then: 'слово\n' },
    { file: 'wordpairs/wordpairs.cpp', call: 'input::number(countPrompt', then: '1\n' },
    { file: 'wordpairs/wordpairs.cpp', call: 'input::word()', then: 'x\n' },
    { file: 'wordpairs/wordpairs.cpp', call: 'input::answer(', then: 'n\n' },
    { file: 'wordpairs/wordpairs.cpp', call: 'console::system("pause")', then: 'key' },
  ],
  headcount: [
    ...['U=', 'A=', 'B=', 'APB='].map((v) => ({ file: 'headcount/headcount.cpp', call: `stojnost za ${v}`, then: '1\n' })),
    { file: 'headcount/headcount.cpp', call: 'input::answer(', then: 'n\n' },
    { file: 'headcount/headcount.cpp', call: 'console::system("pause")', then: 'key' },
  ],
  primemarks: [
    { file: 'primemarks/primemarks.cpp', call: 'int value = input::number(prompt', then: '7\n' },
    { file: 'primemarks/primemarks.cpp', call: 'value = input::number(prompt', after: 'is not a prime', then: '-1\n' },
    { file: 'primemarks/primemarks.cpp', call: 'console::system("pause")', then: 'key' },
  ],
  // Its only wait is timed, 10 s: Stop ends it, and the mark with it.
  spanfind: [{ file: 'spanfind/spanfind.cpp', call: 'console::_sleep(closingWait)', timed: true, then: 'stop' }],
  lottoplay: [
    { ...menu, then: '1\n' },
    { file: lotto, call: 'input::number(countPrompt', then: '3\n' },
    { file: lotto, call: 'console::Sleep(numberWait)', timed: true },
    { file: lotto, call: 'console::system("pause")', after: 'console::Sleep(numberWait)', then: 'key' },
    { ...menu, then: '2\n' },
    { file: lotto, call: 'console::Sleep(numberWait)', after: 'void Sortirane', timed: true },
    { file: lotto, call: 'console::system("pause")', after: 'void Sortirane', then: 'key' },
    { ...menu, then: 'stop' },
  ],
};

// Holds PROGRAM through its STEPS, checking the mark at each wait.
async function followWaits(page, program, steps) {
  await page.waitForSelector('.sources[data-complete]');
  for (const [i, step] of steps.entries()) {
    const expected = { file: step.file, line: lineOf(step.file, step.call, step.after) };
    const what = `${program}, wait ${i + 1} (${step.call})`;
    await waitForMark(page, expected, what);
    if (!step.timed) {
      const state = await page.evaluate(() => window.consoleRecord.state);
      assert.equal(state, step.state ?? (step.then === 'key' ? 'pause' : 'reading'), what);
    }
    // Brought into sight inside the sources' own box (the sources stand in
    // sight here), in the frame after it is marked: the page, and the
    // keyboard's place in the terminal, stay as they were.
    const inBox = await page.waitForFunction(() => {
      const line = document.querySelector('.sources [aria-current]');
      const box = line?.closest('pre').getBoundingClientRect();
      const at = line?.getBoundingClientRect();
      return at && at.top >= box.top - 1 && at.bottom <= box.bottom + 1;
    }, null, { timeout: 2000 }).then(() => true, () => false);
    const seen = await page.evaluate(() => ({
      scrolled: window.scrollY,
      focus: document.activeElement?.classList.contains('terminal-input'),
    }));
    assert.deepEqual({ ...seen, inBox }, { scrolled: 0, inBox: true, focus: true }, what);
    const waitsBefore = await page.evaluate(() => window.consoleRecord.waits);
    if (step.then === 'key') await page.keyboard.press('Space');
    else if (step.then === 'end') await page.keyboard.press('Control+d');
    else if (step.then === 'stop') await page.click('button.stop');
    else if (step.then) await paste(page, step.then);
    // A timed wait comes next: the mark is watched for during it.
    if (step.then && step.then !== 'stop' && !steps[i + 1]?.timed) await nextWait(page, waitsBefore);
  }
  // Ended or stopped: no line waits.
  await waitForMark(page, null, `${program} after its end`);
}

// A case of its own for each program, so that each has its own time.
for (const [program, steps] of Object.entries(waits)) {
  cases[`waiting-mark:${program}`] = () =>
    withBrowser(async (context, url) => {
      const page = await openProgram(context, url, program);
      await followWaits(page, program, steps);
    });
}

// A phone, where the sources stand under the terminal: the note under the
// terminal names the file and the line in the page's language, and its link
// brings the line into view without leaving the program.
cases['waiting-note:phone'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'anyof');
    await page.waitForSelector('.sources[data-complete]');
    const line = lineOf(set, 'input::number(countPrompt');
    await waitForMark(page, { file: set, line }, 'anyof at its first prompt');
    // What the note shows (its label is for screen readers).
    const note = () => page.$eval('.waiting-note a', (a) =>
      [...a.children].filter((e) => !e.classList.contains('visually-hidden') && e.offsetParent).map((e) => e.innerText).join(''));
    assert.equal(await note(), textIn('en', 'waitingAt', 'setalgebra.cpp', line));
    await page.click('#language');
    assert.equal(await note(), textIn('bg', 'waitingAt', 'setalgebra.cpp', line));
    await page.click('.waiting-note a');
    const shown = await page.evaluate(() => {
      const at = document.querySelector('.sources [aria-current]').getBoundingClientRect();
      return { visible: at.top >= 0 && at.bottom <= window.innerHeight, hash: location.hash, state: window.consoleRecord.state };
    });
    assert.deepEqual(shown, { visible: true, hash: '#anyof', state: 'reading' });
    // The answer moves it to the yes/no question.
    await page.click('#answer');
    await page.keyboard.insertText('2\n');
    await waitForMark(page, { file: set, line: lineOf(set, 'input::answer(repeatPrompt)') }, 'anyof at its question');
    assert.equal(await note(), textIn('bg', 'waitingAt', 'setalgebra.cpp', lineOf(set, 'input::answer(repeatPrompt)')));
  }, phone);
