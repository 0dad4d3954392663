// The workbench in the page: a program's files edited, compiled in the page
// and run in the same terminal. Every program's own files, unchanged, hold
// its transcripts' dialogues as the built module does; a change shows in
// the dialogue; a compile error is marked on its line and word, in its own
// file alone, while the previous build runs on; an endless loop leaves the
// page free and Stop ends it; a phone edits and answers (axe-core finds
// nothing with the editor open, there and on a desktop); the edits are kept
// per program, and Back runs the model again; the compiler is kept for use
// offline (delivery.mjs).
import assert from 'node:assert/strict';
import {
  axeViolations, openProgram, phone, programNames, quickTranscripts, screenLines, withBrowser,
} from './page-helpers.mjs';
import { assertSameText, hold, nextWait, shownOfEach } from './transcripts.mjs';
import { textIn } from '../page/common/texts.js';
import { maxOutput } from '../page/run/launch/channel.js';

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
    await page.waitForFunction(() => window.consoleRecord.build === 'edited', null, { timeout: buildTime });
    await nextWait(page, waits, buildTime);
  }
  return state;
}

// Waits until `test(arg)` holds in the page, or fails after `timeout` ms
// saying `what` and how the page's run stands.
async function waitUntil(page, what, test, arg, timeout = 30000) {
  await page.waitForFunction(test, arg, { timeout }).catch(async () => {
    const r = await page.evaluate(() => {
      const { build, state, text } = window.consoleRecord;
      return { build, state, text: text() };
    });
    assert.fail(`${what}: not so after ${timeout} ms; the run: build ${r.build}, ${r.state}, wrote\n${r.text}`);
  });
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

// A compile error is marked on its line and at its word, in its own file
// alone (anyof's three files), with clang's message under the page's
// sentence, and the build before it runs on; a name used but never defined
// is named. axe-core finds nothing there (the desktop's workbench at its
// fullest).
cases['edit-errors'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'anyof');
    await page.waitForSelector('.edit-button');
    await openWorkbench(page);
    const own = 'setalgebra/anyof.cpp';
    const source = await fileText(page, own);
    assert.equal(await compileAndRun(page), 'built');
    const before = await page.evaluate(() => ({ waits: window.consoleRecord.waits, text: window.consoleRecord.text() }));

    // Near the top, where every file of the program has a line in sight (the
    // editor draws the lines in sight alone).
    const lines = source.split('\n');
    const at = 2;
    lines.splice(at - 1, 0, 'int broken = unknownCount;');
    await setFile(page, own, lines.join('\n'));
    assert.equal(await compileAndRun(page), 'failed');
    const report = await page.textContent('.build-report');
    assert.match(report, /The compiler found errors/);
    assert.match(report, new RegExp(`setalgebra/anyof\\.cpp:${at}:14: error: use of undeclared identifier 'unknownCount'`));
    await page.waitForSelector('.workbench .cm-lint-marker-error');
    const marked = await page.evaluate(() => {
      const shown = document.querySelector('.workbench .editor-file:not([hidden])');
      const top = shown.querySelector('.cm-lint-marker-error').getBoundingClientRect().top + 1;
      const numbers = shown.querySelectorAll('.cm-lineNumbers .cm-gutterElement');
      const line = [...numbers].find((n) => n.getBoundingClientRect().top <= top && top < n.getBoundingClientRect().bottom);
      const words = [...shown.querySelectorAll('.cm-lintRange-error')].map((range) => range.textContent);
      return { line: Number(line?.textContent), words };
    });
    assert.deepEqual(marked, { line: at, words: ['unknownCount'] },
      'the error is marked on its line, from its column to the end of its word');
    // The other files have no message: neither a sign on their buttons nor
    // a mark in their code.
    const signs = await page.$$eval('.editor-files button', (buttons) =>
      Object.fromEntries(buttons.map((b) => [b.firstChild.textContent, b.querySelector('.file-mark').dataset.severity])));
    assert.deepEqual(signs, { 'anyof.cpp': 'error', 'setalgebra.h': '', 'setalgebra.cpp': '' }, 'the files\' signs');
    for (const other of ['setalgebra.h', 'setalgebra.cpp']) {
      await page.click(`.editor-files button:has-text("${other}")`);
      // Drawn once the file is shown, after a frame.
      await page.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
      const shownMarks = await page.$$eval('.workbench .editor-file:not([hidden]) :is(.cm-lint-marker, .cm-lintRange)',
        (found) => found.length);
      assert.equal(shownMarks, 0, `${other}: marked with anyof.cpp's error`);
    }
    // The message's place takes the editor there from another file: its
    // file shown, the cursor at the line and column, the code focused.
    await page.click('.build-entries .build-place');
    await page.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
    const cursor = await page.evaluate(() => {
      const shown = document.querySelector('.workbench .editor-file:not([hidden])');
      const { anchorNode, anchorOffset } = document.getSelection();
      const line = (anchorNode?.nodeType === Node.ELEMENT_NODE ? anchorNode : anchorNode?.parentElement)?.closest('.cm-line');
      const before = document.createRange();
      if (line) before.setStart(line, 0);
      if (line) before.setEnd(anchorNode, anchorOffset);
      return {
        file: document.querySelector('.editor-files button[aria-pressed="true"]').firstChild.textContent,
        focused: shown.contains(document.activeElement),
        line: [...shown.querySelectorAll('.cm-content > .cm-line')].indexOf(line) + 1,
        column: line ? before.toString().length + 1 : null,
      };
    });
    assert.deepEqual(cursor, { file: 'anyof.cpp', focused: true, line: at, column: 14 }, 'where the message\'s place took the cursor');
    // axe-core finds nothing with the editor open, an error marked in it
    // and the compiler's messages explained under the sentence, the first
    // with the compiler's own words unfolded.
    await page.click('.build-entries > li summary');
    assert.deepEqual(await axeViolations(page), [], 'axe-core on the workbench with an error marked');
    // The build before runs on, where it was.
    const after = await page.evaluate(() => ({ waits: window.consoleRecord.waits, text: window.consoleRecord.text() }));
    assert.deepEqual(after, before, 'the failed build touched the run');
    assert.equal(await page.evaluate(() => window.consoleRecord.state), 'reading');

    // Said again plainly, in the page's language, with its place; a screen
    // reader hears it with the report's sentence (innerText: what the page
    // renders in the language shown, not the other language's hidden words).
    const plainly = {
      en: [`setalgebra/anyof.cpp, line ${at}:`, 'unknownCount is used but never declared'],
      bg: [`setalgebra/anyof.cpp, ред ${at}:`, 'unknownCount се използва, но не е декларирано'],
    };
    for (const lang of ['en', 'bg']) {
      if (await page.evaluate(() => document.documentElement.lang) !== lang) await page.click('#language');
      const { entry, heard } = await page.evaluate(() => ({
        entry: document.querySelector('.build-entries > li').innerText,
        heard: document.querySelector('.build-report [role="alert"]').innerText,
      }));
      for (const words of plainly[lang]) {
        assert.ok(entry.includes(words), `${lang}: the message's entry lacks "${words}":\n${entry}`);
        assert.ok(heard.includes(words), `${lang}: what a screen reader hears lacks "${words}":\n${heard}`);
      }
    }
    await page.click('#language');

    await setFile(page, own, source.replace('int main() {', 'int missing(int);\nint main() {\n    missing(1);'));
    assert.equal(await compileAndRun(page), 'failed');
    assert.match(await page.textContent('.build-said'), /missing\(int\) is used but never defined/);
    assert.equal(await page.getAttribute('.build-entries > li .build-explained', 'data-explained'), 'undefinedFunction',
      'the link\'s message explained');
  });

// An endless loop before anything is written leaves the page free (the
// terminal echoes what is typed meanwhile) and Stop ends it, its worker
// too; endless output is cut, and the page says why.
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
      null, { timeout: 10000 });
    await page.click('button.stop');
    await waitUntil(page, 'Stop ends the endless loop', () => window.consoleRecord.state === 'stopped', null, 5000);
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
    const why = textIn('en', 'tooMuchOutput', maxOutput / (1 << 20));
    assert.deepEqual(end, { status: 1, error: why }, 'the run cut, and why');
    const lines = await screenLines(page);
    assert.ok(lines.some((line) => line.includes(why)), `the terminal says why:\n${lines.slice(-4).join('\n')}`);

    // A build whose worker cannot be had (a host that lost its script) is
    // said to be one that could not start, not a failed download, and Try
    // again starts it once the script is there again.
    const lose = (worker) => {
      window.siteFiles = { ...window.siteFiles, 'program-worker.js': worker };
    };
    const worker = await page.evaluate(() => window.siteFiles['program-worker.js']);
    await page.evaluate(lose, 'lost/program-worker.js');
    await page.click('.compile-run');
    await waitUntil(page, 'the build without its worker failed to start', () => window.consoleRecord.state === 'failed');
    const failed = await page.evaluate(() => ({ failure: window.consoleRecord.failure, error: window.consoleRecord.error }));
    assert.equal(failed.failure, 'start');
    const said = await page.textContent('.console .fault');
    assert.ok(said.includes(textIn('en', 'startFailed', 'primemarks', failed.error)), `what the page says: ${said}`);
    await page.evaluate(lose, worker);
    await page.click('.console .fault .try-again');
    await waitUntil(page, 'Try again runs the build', () => window.consoleRecord.build === 'edited' &&
      ['running', 'ended'].includes(window.consoleRecord.state));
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

// What a student changed is kept per program and survives a reload; a file
// typed back to what it was is no longer an edit; Back to the model solution
// gives the files back and runs the model's module again, not the build.
cases['edit-kept'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'anyof');
    await page.waitForSelector('.edit-button');
    await page.click('.edit-button');
    await page.waitForSelector('.workbench .cm-content');
    // The edits the page keeps: each key (edits:NAME) with the files it holds.
    const kept = () => page.evaluate(() => Object.fromEntries(Object.keys(localStorage)
      .filter((key) => key.startsWith('edits'))
      .map((key) => [key, Object.keys(JSON.parse(localStorage.getItem(key))).sort()])));
    // A character typed at the end of a file, and taken back, by hand.
    const typeAtEnd = async (name, key) => {
      await page.click(`.editor-files button:has-text("${name}")`);
      await page.locator('.workbench .editor-file:not([hidden]) .cm-content').click();
      await page.keyboard.press('Control+End');
      await page.keyboard.press(key);
    };
    const own = 'setalgebra/anyof.cpp';
    const header = 'setalgebra/setalgebra.h';
    const original = await fileText(page, own);
    const model = 'Da se systawi programa';
    const changed = original.replace(model, 'Da se systawi moqta programa');
    assert.notEqual(changed, original, 'the text to change');
    await setFile(page, own, changed);
    await typeAtEnd('setalgebra.h', 'x');
    assert.deepEqual(await kept(), { 'edits:anyof': [own, header] }, 'anyof\'s two changed files');
    await typeAtEnd('setalgebra.h', 'Backspace');
    assert.deepEqual(await kept(), { 'edits:anyof': [own] }, 'the header typed back to what it was is no edit');

    // Another program's edits are its own, and leave anyof's be; typed back,
    // none is kept.
    await page.evaluate(() => { location.hash = 'lackof'; });
    await page.waitForFunction(() => window.consoleRecord.program === 'lackof');
    await page.waitForSelector('.edit-button');
    await page.click('.edit-button');
    await page.waitForSelector('.workbench .cm-content');
    await typeAtEnd('lackof.cpp', 'x');
    assert.deepEqual(await kept(), { 'edits:anyof': [own], 'edits:lackof': ['setalgebra/lackof.cpp'] },
      'each program\'s edits kept apart');
    await typeAtEnd('lackof.cpp', 'Backspace');
    assert.deepEqual(await kept(), { 'edits:anyof': [own] }, 'lackof typed back to what it was');

    await page.evaluate(() => { location.hash = 'anyof'; });
    await page.reload();
    await page.waitForFunction(() => window.consoleRecord?.program === 'anyof');
    await page.waitForSelector('.edit-button');
    await page.click('.edit-button');
    await page.waitForSelector('.workbench .cm-content');
    const shownText = () => page.locator('.workbench .editor-file:not([hidden]) .cm-content').innerText();
    assert.match(await shownText(), /Da se systawi moqta programa/, 'the edit after a reload');

    // The build runs, then Back runs the model's module anew.
    await compilerReady(page);
    assert.equal(await compileAndRun(page), 'built');
    assert.match(await page.evaluate(() => window.consoleRecord.text()), /Da se systawi moqta programa/);
    const waits = await page.evaluate(() => window.consoleRecord.waits);
    await page.click('button:has-text("Back to the model solution")');
    await waitUntil(page, 'the model\'s files back', () => localStorage.getItem('edits:anyof') === null);
    assert.doesNotMatch(await shownText(), /moqta/);
    await waitUntil(page, 'Back runs the model\'s module to its first wait',
      (before) => window.consoleRecord.build === 'built' && window.consoleRecord.waits > before, waits);
    const output = await page.evaluate(() => window.consoleRecord.text());
    assert.ok(output.includes(model) && !output.includes('moqta'), `the model's dialogue:\n${output}`);
  });
