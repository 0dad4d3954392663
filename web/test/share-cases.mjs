// A link that carries edited code, in the page: made in one browser and
// opened in another with nothing kept, it shows the same files and, compiled,
// gives the same dialogue; a student's own kept changes survive opening one;
// each bad link says why while the model runs; a link longer than a chat
// takes is said to be, with the download offered instead. Only edit-share
// loads the compiler.
import assert from 'node:assert/strict';
import { axeViolations, desktop, openProgram, withBrowser, withContext } from './page-helpers.mjs';
import { hold } from './transcripts.mjs';
import { compileAndRun, compilerReady, openWorkbench } from './edit-cases.mjs';
import { textIn } from '../page/common/texts.js';
import { Bad, maxUnpacked, packBytes, packFiles } from '../page/workbench/share.js';

export const cases = {};

const own = 'setalgebra/anyof.cpp';
const header = 'setalgebra/setalgebra.h';

// The shown file's text, its last line's end aside (CodeMirror's lines
// each end in one, an empty last line too).
const shownText = async (page) => (await page.locator('.workbench .editor-file:not([hidden]) .cm-content').innerText()).trimEnd();
const keptEdits = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('edits:anyof')));
const linkSentence = (reason) => textIn('en', `sharedLink_${reason}`, maxUnpacked / 1024);

// The text of the file the workbench shows, replaced, as a student
// selecting it all and typing over it does.
async function typeOver(page, text) {
  await page.locator('.workbench .editor-file:not([hidden]) .cm-content').click();
  await page.keyboard.press('Control+a');
  await page.keyboard.insertText(text);
}

// The model's module runs (its first wait come), not a build.
const modelRuns = (page, what) => page.waitForFunction(() =>
  window.consoleRecord.build === 'built' && window.consoleRecord.waits > 0, null, { timeout: 30000 })
  .catch(() => assert.fail(`${what}: the model does not run`));

// A student's own change to anyof, kept in the browser as the page keeps
// it; resolves with it.
async function keepOwnChange(context, url) {
  const page = await openProgram(context, url, 'anyof');
  const kept = { [own]: '// my own change\n' };
  await page.evaluate((kept) => localStorage.setItem('edits:anyof', JSON.stringify(kept)), kept);
  await page.close();
  return kept;
}

// Presses "Copy a link to this code": resolves with what the page says and
// the link it made.
async function share(page) {
  const said = page.locator('.share-status');
  await said.evaluate((status) => { status.textContent = ''; });
  await page.click('.share-link');
  await page.waitForFunction(() => document.querySelector('.share-status').textContent !== '');
  return { said: await said.innerText(), link: await page.inputValue('.share-address') };
}

// Each kind of bad link, opened over a student's own kept change: the
// sentence for it stands above the Edit button, the model runs, the
// workbench stays shut and the kept change is as it was. A link whose
// program is none of the site's says so in the list.
cases['share-bad-links'] = () =>
  withBrowser(async (context, url) => {
    const kept = await keepOwnChange(context, url);
    const good = await packFiles({ [own]: 'int main() { return 0; }\n' });
    const table = [
      [Bad.damaged, good.slice(0, -6)],
      [Bad.notItsFile, await packFiles({ 'setalgebra/lackof.cpp': 'int main() {}\n' })],
      [Bad.notText, await packBytes(new Uint8Array([0x7b, 0x22, 0xff, 0xfe, 0x22, 0x7d]))],
      [Bad.tooLarge, await packFiles({ [own]: ' '.repeat(maxUnpacked) })],
    ];
    for (const [reason, code] of table) {
      const page = await openProgram(context, url, 'anyof', `#anyof&code=${code}`);
      await page.waitForSelector('.shared-link-problem', { timeout: 30000 })
        .catch(() => assert.fail(`${reason}: no sentence for the bad link`));
      assert.equal(await page.locator('.shared-link-problem').innerText(), linkSentence(reason), reason);
      await modelRuns(page, reason);
      assert.equal(await page.locator('.workbench').count(), 0, `${reason}: the workbench opened`);
      assert.deepEqual(await keptEdits(page), kept, `${reason}: the student's kept change`);
      await page.close();
    }
    const page = await context.newPage();
    await page.goto(`${url}#anyofx&code=${good}`);
    const notice = await page.waitForSelector('.unknown-program').then((found) => found.innerText());
    assert.ok(notice.includes(linkSentence(Bad.noProgram)), `the list's notice: ${notice}`);
  });

// A link opened over a student's own kept change shows the link's files,
// marked, and keeps nothing typed into them over the student's; Back to
// the model solution forgets nothing of the student's either; "Back to my
// own changes" gives them back, with an address a reload keeps them by.
// Opened again, "Keep the link's files" keeps them in place of the
// student's.
cases['share-kept-edits'] = () =>
  withBrowser(async (context, url) => {
    const kept = await keepOwnChange(context, url);
    const shared = { [own]: '// the teacher\u2019s variant, днес\n', [header]: '// the teacher\u2019s header\n' };
    const address = `#anyof&code=${await packFiles(shared)}`;

    const page = await openProgram(context, url, 'anyof', address);
    await page.waitForSelector('.workbench .shared-note .back-to-own');
    assert.equal(await shownText(page), shared[own].trimEnd(), 'the link\'s file shown');
    await modelRuns(page, 'the link opened');
    await typeOver(page, '// typed into the link\'s file\n');
    assert.deepEqual(await keptEdits(page), kept, 'typing into the link\'s files kept them over the student\'s');
    await page.click('button:has-text("Back to the model solution")');
    assert.deepEqual(await keptEdits(page), kept, 'Back to the model solution forgot the student\'s change');
    await page.click('.back-to-own');
    assert.equal(await shownText(page), kept[own].trimEnd(), 'the student\'s own change back');
    assert.equal(await page.locator('.shared-note').count(), 0, 'still marked as the link\'s');
    assert.equal(await page.evaluate(() => location.hash), '#anyof', 'the address still carries the link\'s code');
    await page.reload();
    await page.waitForFunction(() => window.consoleRecord?.program === 'anyof');
    await page.click('.edit-button');
    await page.waitForSelector('.workbench .cm-content');
    assert.equal(await shownText(page), kept[own].trimEnd(), 'the student\'s own change after a reload');
    await page.close();

    const again = await openProgram(context, url, 'anyof', address);
    await again.click('.keep-shared');
    assert.deepEqual(await keptEdits(again), shared, 'the link\'s files kept in place of the student\'s');
    assert.equal(await again.locator('.shared-note').count(), 0);
  });

// Nothing changed, the page says so; a small change makes a short link,
// copied, whose length the page gives; a change that packs past what a
// chat takes is said to be long, with the download offered instead; axe-core
// finds nothing in the line that says so.
cases['share-long'] = () =>
  withBrowser(async (context, url) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const page = await openProgram(context, url, 'anyof', '#anyof&draw=1765000000');
    await page.click('.edit-button');
    await page.waitForSelector('.workbench .cm-content');
    assert.equal((await share(page)).said, textIn('en', 'shareNothing'));

    const source = await page.evaluate((path) => document.querySelector(`.sources pre[data-file="${path}"]`).textContent, own);
    await typeOver(page, source.replace('int main() {', 'int main() { // today\'s variant'));
    const short = await share(page);
    assert.match(short.link, /#anyof&draw=1765000000&code=[\w-]+$/);
    assert.equal(short.said, textIn('en', 'shareCopied', short.link.length));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), short.link, 'the copied link');

    // Letters no compressor can shorten, as far as a pack is concerned.
    let seed = 7;
    const noise = Array.from({ length: 2400 }, () => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return String.fromCharCode(33 + (seed >> 16) % 90);
    }).join('');
    await typeOver(page, `${source}\n// ${noise}\n`);
    const long = await share(page);
    assert.ok(long.link.length > 2000, `the link is ${long.link.length} characters`);
    assert.equal(long.said, textIn('en', 'shareTooLong', long.link.length).concat(' ', textIn('en', 'downloadChanged')));
    assert.ok(await page.locator('.share-status .share-download').isVisible(), 'no download offered');
    assert.deepEqual(await axeViolations(page), [], 'axe-core on the workbench with a link made');
  });

// A link made in one browser, opened in another with nothing kept: the
// same files (packed again there, the very same link), the model running
// until the student compiles, and compiled, the same dialogue, draw and
// all.
cases['edit-share'] = () =>
  withBrowser(async (context, url) => {
    const teacher = await openProgram(context, url, 'anyof', '#anyof&draw=1765000000');
    await teacher.waitForSelector('.edit-button');
    await openWorkbench(teacher);
    const source = await teacher.evaluate((path) => document.querySelector(`.sources pre[data-file="${path}"]`).textContent, own);
    await typeOver(teacher, source.replace('Da se systawi programa', 'Dnes: da se systawi programa'));
    const { link } = await share(teacher);
    assert.equal(await compileAndRun(teacher), 'built');
    const answers = '15\nn\n';
    const dialogue = await hold(teacher, answers);
    assert.match(dialogue, /Dnes: da se systawi programa/);

    await withContext(desktop, async (elsewhere) => {
      const student = await elsewhere.newPage();
      await student.goto(link);
      await student.waitForSelector('.workbench .shared-note');
      assert.equal(await student.locator('.shared-note .back-to-own').count(), 0, 'nothing of the student\'s to go back to');
      await modelRuns(student, 'the link opened elsewhere');
      assert.equal((await share(student)).link, link, 'the files the student\'s page holds');
      await compilerReady(student);
      assert.equal(await compileAndRun(student), 'built');
      assert.equal(await hold(student, answers), dialogue, 'the shared code\'s dialogue');
    });
  });
