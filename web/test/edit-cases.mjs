// The workbench in the page: a program's files edited, compiled in the page
// and run in the same terminal. Every program's own files, unchanged, hold
// its transcripts' dialogues as the built module does; a change shows in
// the dialogue; a compile error is marked on its line while the previous
// build runs on; an endless loop leaves the page free and Stop ends it; a
// phone edits and answers (axe-core finds nothing with the editor open,
// there and on a desktop); the edits are kept; the compiler is kept for use
// offline (delivery.mjs).
import assert from 'node:assert/strict';
import {
  axeViolations, openProgram, phone, programNames, quickTranscripts, screenLines, withBrowser,
} from './page-helpers.mjs';
import { assertSameText, hold, shownOfEach } from './transcripts.mjs';

export const cases = {};

// The compiler's first load compiles its 75 MB of wasm in the browser.
const compilerTime = Number(process.env.COMPILER_TIME ?? 240000);
const buildTime = 120000;

// Opens the workbench of the program shown, and the compiler (downloaded
// when the page offers it). Resolves once Compile and run can be pressed.
export async function openWorkbench(page) {
  await page.click('.edit-button');
  await page.waitForSelector('.workbench .cm-content');
  await compilerReady(page);
}

// The compiler of the open workbench loaded: downloaded where the page
// offers it, else as kept.
export async function compilerReady(page) {
  const download = page.locator('.compiler-actions button', { hasText: /Download the compiler/ });
  const first = await Promise.race([
    download.waitFor({ timeout: compilerTime }).then(() => 'offered'),
    page.waitForSelector('.compile-run[aria-disabled="false"]', { timeout: compilerTime }).then(() => 'ready'),
  ]);
  if (first === 'offered') await download.click();
  await page.waitForSelector('.compile-run[aria-disabled="false"]', { timeout: compilerTime }).catch(async (error) => {
    throw new Error(`the compiler did not load: "${await page.textContent('.compiler')}"\n${error.message}`);
  });
}

// Presses Compile and run: resolves with the report's state ('built' or
// 'failed'), and once built, with the edited program's first wait or end.
export async function compileAndRun(page) {
  const waits = await page.evaluate(() => window.consoleRecord.waits);
  await page.click('.compile-run');
  const state = await page.waitForFunction(() => {
    const report = document.querySelector('.build-report');
    return ['built', 'failed'].includes(report?.dataset.state) && report.dataset.state;
  }, null, { timeout: buildTime }).then((h) => h.jsonValue());
  if (state === 'built') {
    await page.waitForFunction((before) => {
      const r = window.consoleRecord;
      return r.build === 'edited' && (r.state === 'ended' || (['reading', 'pause'].includes(r.state) && r.waits > before));
    }, waits, { timeout: buildTime });
  }
  return state;
}

// Puts TEXT in the editor's file PATH, as a student replacing it all does.
async function setFile(page, path, text) {
  const name = path.split('/').at(-1);
  await page.click(`.editor-files button:has-text("${name}")`);
  const content = page.locator('.workbench .editor-file:not([hidden]) .cm-content');
  await content.click();
  await page.keyboard.press('Control+a');
  await page.keyboard.insertText(text);
}

const fileText = (page, path) => page.evaluate((path) =>
  document.querySelector(`.sources pre[data-file="${path}"]`).textContent, path);

// Every program's own files, unchanged, compiled in the page: each of its
// quick transcripts held through Run again gives what the built module
// gives. One page for all, as a student moving from program to program has
// it: the compiler is loaded once.
cases['edit-differential'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, programNames()[0]);
    for (const program of programNames()) {
      await page.evaluate((name) => { location.hash = name; }, program);
      await page.waitForFunction((name) => window.consoleRecord.program === name, program);
      await page.waitForSelector('.edit-button');
      await openWorkbench(page);
      assert.equal(await compileAndRun(page), 'built', `${program}: its own files compile`);
      const transcripts = quickTranscripts(program);
      const expected = shownOfEach(transcripts.map((t) => t.output));
      for (const [n, t] of transcripts.entries()) {
        if (n > 0) {
          await page.click('button.again');
          await page.waitForFunction(() => window.consoleRecord.state !== 'ended');
        }
        assertSameText(await hold(page, t.input), expected[n], `${program}/${t.name}, compiled in the page`);
        assert.equal(await page.evaluate(() => window.consoleRecord.build), 'edited', `${program}/${t.name}`);
      }
      console.log(`ok ${program}: ${transcripts.length} dialogues`);
    }
  });

// Changes that change what the program does show in its dialogue: the set
// programs' universe made 1..30 in their shared header (numbers above 25
// come, and the picture, which shows 1..25, says the output changed), and
// a text of primemarks.
cases['edit-changes-show'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'anyof');
    await page.waitForSelector('.edit-button');
    await openWorkbench(page);
    const header = await fileText(page, 'setalgebra/setalgebra.h');
    assert.ok(header.includes('constexpr int Max = 25;'));
    await setFile(page, 'setalgebra/setalgebra.h', header.replace('Max = 25', 'Max = 30'));
    assert.equal(await compileAndRun(page), 'built');
    const output = await hold(page, '15\nn\n');
    const drawn = output.split('\n').filter((line) => /^\s*\d+(;\s*\d+)*;?\s*$/.test(line))
      .flatMap((line) => line.match(/\d+/g).map(Number));
    assert.ok(drawn.length >= 15, `the sets were listed:\n${output}`);
    assert.ok(drawn.some((n) => n > 25), `no number above 25 in 1..30:\n${output}`);
    assert.ok(drawn.every((n) => n >= 1 && n <= 30), `a number outside 1..30:\n${output}`);
    await page.waitForSelector('details.picture:not([hidden]) .picture-changed');

    await page.evaluate(() => { location.hash = 'primemarks'; });
    await page.waitForFunction(() => window.consoleRecord.program === 'primemarks');
    await page.waitForSelector('.edit-button');
    await openWorkbench(page);
    const source = await fileText(page, 'primemarks/primemarks.cpp');
    await setFile(page, 'primemarks/primemarks.cpp', source.replace('" is a prime number\\n"', '" is prime, surely\\n"'));
    assert.equal(await compileAndRun(page), 'built');
    const primes = await hold(page, '7\n8\n');
    assert.match(primes, /7 is prime, surely/);
    assert.match(primes, /8 is not a prime number/);
  });

// A compile error is marked on its line, with clang's message under the
// page's sentence, and the build before it runs on; a name used but never
// defined is named. axe-core finds nothing there (the desktop's workbench at
// its fullest).
cases['edit-errors'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'primemarks');
    await page.waitForSelector('.edit-button');
    await openWorkbench(page);
    const source = await fileText(page, 'primemarks/primemarks.cpp');
    assert.equal(await compileAndRun(page), 'built');
    const before = await page.evaluate(() => ({ waits: window.consoleRecord.waits, text: window.consoleRecord.text() }));

    const lines = source.split('\n');
    const at = lines.findIndex((line) => line.startsWith('int main() {')) + 2; // the line after, 1-based
    lines.splice(at - 1, 0, '    int broken = ;');
    await setFile(page, 'primemarks/primemarks.cpp', lines.join('\n'));
    assert.equal(await compileAndRun(page), 'failed');
    const report = await page.textContent('.build-report');
    assert.match(report, /The compiler found errors/);
    assert.match(report, new RegExp(`primemarks/primemarks\\.cpp:${at}:\\d+: error: expected expression`));
    await page.waitForSelector('.workbench .cm-lint-marker-error');
    const marked = await page.evaluate(() => {
      const sign = document.querySelector('.workbench .editor-file:not([hidden]) .cm-lint-marker-error');
      const top = sign.getBoundingClientRect().top + 1;
      const numbers = document.querySelectorAll('.workbench .editor-file:not([hidden]) .cm-lineNumbers .cm-gutterElement');
      return Number([...numbers].find((n) => n.getBoundingClientRect().top <= top && top < n.getBoundingClientRect().bottom)
        ?.textContent);
    });
    assert.equal(marked, at, 'the error is marked on its line');
    // axe-core finds nothing with the editor open, an error marked in it
    // and the compiler's messages under the sentence.
    assert.deepEqual(await axeViolations(page), [], 'axe-core on the workbench with an error marked');
    // The build before runs on, where it was.
    const after = await page.evaluate(() => ({ waits: window.consoleRecord.waits, text: window.consoleRecord.text() }));
    assert.deepEqual(after, before, 'the failed build touched the run');
    assert.equal(await page.evaluate(() => window.consoleRecord.state), 'reading');

    await setFile(page, 'primemarks/primemarks.cpp', source.replace('int main() {', 'int missing(int);\nint main() {\n    missing(1);'));
    assert.equal(await compileAndRun(page), 'failed');
    assert.match(await page.textContent('.build-said'), /missing\(int\) is used but never defined/);
  });

// An endless loop before anything is written leaves the page free (the
// terminal echoes what is typed meanwhile) and Stop ends it at once; endless
// output is cut, and the page says why.
cases['edit-endless'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'primemarks');
    await page.waitForSelector('.edit-button');
    await openWorkbench(page);
    const source = await fileText(page, 'primemarks/primemarks.cpp');
    await setFile(page, 'primemarks/primemarks.cpp', source.replace('int main() {', 'int main() {\n    while (true) {}'));
    await page.click('.compile-run');
    await page.waitForFunction(() => window.consoleRecord.build === 'edited' && window.consoleRecord.state === 'running',
      null, { timeout: buildTime });
    await page.click('.terminal-box');
    await page.keyboard.type('4711');
    await page.waitForFunction(() => document.querySelector('[data-terminal-screen]').textContent.includes('4711'),
      null, { timeout: 1000 });
    const stopped = await page.evaluate(async () => {
      const started = performance.now();
      document.querySelector('button.stop').click();
      while (window.consoleRecord.state !== 'stopped') await new Promise((r) => setTimeout(r, 10));
      return performance.now() - started;
    });
    assert.ok(stopped < 1000, `Stop took ${stopped} ms`);
    // And the loop itself is over: its worker is gone. Chromium gives a
    // worker that is told to end 2 s to end by itself before it ends it,
    // whatever it is doing; the page has done with it at once.
    const running = () => page.workers().filter((w) => /program-worker/.test(w.url())).length;
    for (const end = Date.now() + 4000; running() > 0 && Date.now() < end; ) await page.waitForTimeout(50);
    assert.equal(running(), 0, 'the endless loop still runs after Stop');

    await setFile(page, 'primemarks/primemarks.cpp',
      source.replace('int main() {', 'int main() {\n    for (;;) std::cout << "again and again\\n";'));
    assert.equal(await compileAndRun(page), 'built');
    await page.waitForFunction(() => window.consoleRecord.state === 'ended', null, { timeout: 30000 });
    const end = await page.evaluate(() => ({ status: window.consoleRecord.status, error: window.consoleRecord.error }));
    assert.equal(end.status, 1);
    assert.match(end.error, /wrote more than 1 MB/);
    const lines = await screenLines(page);
    assert.ok(lines.some((line) => line.includes('wrote more than 1 MB')), `the terminal says why:\n${lines.slice(-4).join('\n')}`);
  });

// A phone: the editor takes the phone's keyboard, the build runs, and the
// answer field answers it; axe-core finds nothing there.
cases['edit-phone'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'primemarks');
    await page.waitForSelector('.edit-button');
    await openWorkbench(page);
    const source = await fileText(page, 'primemarks/primemarks.cpp');
    await page.tap('.workbench .editor-file:not([hidden]) .cm-content');
    await page.keyboard.press('Control+a');
    await page.keyboard.insertText(source.replace('" is a prime number\\n"', '" is a prime, said the phone\\n"'));
    // The keyboard comes up (the window made shorter): the line being
    // edited stays in sight, not the terminal's prompt.
    await page.setViewportSize({ width: 390, height: 480 });
    await page.waitForTimeout(400);
    const editing = await page.evaluate(() => {
      const box = document.querySelector('.workbench .editor-file:not([hidden]) .cm-scroller').getBoundingClientRect();
      return { top: Math.round(box.top), bottom: Math.round(box.bottom), height: innerHeight };
    });
    assert.ok(editing.top < editing.height - 40 && editing.bottom > 40, `the code out of sight: ${JSON.stringify(editing)}`);
    await page.setViewportSize(phone.viewport);
    assert.equal(await compileAndRun(page), 'built');
    await page.fill('form.answer input', '13');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.consoleRecord.text().includes('13 is a prime, said the phone'));
    assert.deepEqual(await axeViolations(page), [], 'axe-core on the phone\u2019s workbench');
    // Nothing needs sideways scrolling: neither the page nor the code,
    // whose long lines wrap.
    const wide = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(wide <= 0, `the page scrolls sideways by ${wide} px`);
    const code = await page.$eval('.workbench .editor-file:not([hidden]) .cm-scroller', (box) => box.scrollWidth - box.clientWidth);
    assert.ok(code <= 1, `the code scrolls sideways by ${code} px`);
  }, phone);

// What a student changed survives a reload; Back to the model solution
// gives the files back and runs the model's module again.
cases['edit-kept'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'anyof');
    await page.waitForSelector('.edit-button');
    await page.click('.edit-button');
    await page.waitForSelector('.workbench .cm-content');
    const original = await fileText(page, 'setalgebra/anyof.cpp');
    await setFile(page, 'setalgebra/anyof.cpp', `// my change\n${original}`);
    await page.reload();
    await page.waitForSelector('.edit-button');
    await page.click('.edit-button');
    await page.waitForSelector('.workbench .cm-content');
    const shownText = () => page.locator('.workbench .editor-file:not([hidden]) .cm-content').innerText();
    assert.match(await shownText(), /^\/\/ my change/);
    await page.click('button:has-text("Back to the model solution")');
    await page.waitForFunction(() => localStorage.getItem('edits:anyof') === null);
    assert.doesNotMatch(await shownText(), /my change/);
    await page.waitForFunction(() => window.consoleRecord.build === 'built');
  });
