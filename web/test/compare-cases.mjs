// An edited build's dialogue compared with the model solution's, in the page:
// the model runs out of sight with the same clock and the same answers, and
// the lines that differ, and only they, are marked, the first said in a
// sentence. Each case loads the compiler once and builds its edits in turn.
import assert from 'node:assert/strict';
import { axeViolations, desktop, openProgram, phone, withBrowser } from './page-helpers.mjs';
import { hold, scriptedClock } from './transcripts.mjs';
import { compileAndRun, openWorkbench } from './edit-cases.mjs';
import { textIn } from '../page/common/texts.js';

export const cases = {};

// The program's file PATH in the workbench, replaced by its model text as
// `change` makes it, as a student selecting it all and typing over it does.
async function editFile(page, path, change) {
  const model = await page.evaluate((p) => document.querySelector(`.sources pre[data-file="${p}"]`).textContent, path);
  const changed = change(model);
  assert.notEqual(changed, model, `the edit of ${path} changed nothing`);
  await page.click(`.editor-files button:has-text("${path.split('/').at(-1)}")`);
  await page.locator('.workbench .editor-file:not([hidden]) .cm-content').click();
  await page.keyboard.press('Control+a');
  await page.keyboard.insertText(changed);
}

// Builds what the editor holds and holds ANSWERS with it: the button to
// compare stands only once the edited run has taken an answer.
async function buildAndHold(page, answers) {
  assert.equal(await compileAndRun(page), 'built');
  assert.ok(await page.locator('.compare-model').isHidden(), 'Compare offered before the edited run took an answer');
  await hold(page, answers);
  assert.ok(await page.locator('.compare-model').isVisible(), 'no Compare once the edited run took its answers');
}

// Presses Compare with the model solution: resolves with the sentence the
// page says and each side's lines ({ text, marked }: a line is marked when
// it carries the sign, not only a colour), once both sides stand.
async function compare(page) {
  await page.click('.compare-model');
  await page.waitForSelector('.compare-sides .compare-side', { timeout: 60000 })
    .catch(async () => assert.fail(`no comparison; the page says "${await page.locator('.compare-said').innerText()}"`));
  return page.evaluate(() => ({
    said: document.querySelector('.compare-said').innerText,
    sides: [...document.querySelectorAll('.compare-side')].map((side) => [...side.querySelectorAll('li')].map((li) => ({
      text: li.querySelector('code').textContent,
      marked: li.querySelector('.compare-sign')?.textContent === '\u2260',
    }))),
  }));
}

// The two sides agree, line for line, and the page says so.
function assertSame({ said, sides: [yours, model] }, what) {
  assert.deepEqual(yours.filter((line) => line.marked), [], `${what}: lines marked`);
  assert.deepEqual(yours.map((line) => line.text), model.map((line) => line.text), `${what}: the two dialogues`);
  assert.equal(said, textIn('en', 'compareSame', yours.length), what);
}

// The indices of a side's marked lines.
const marked = (side) => side.flatMap((line, i) => (line.marked ? [i] : []));

// The two sides stand side by side on a desktop, one under the other on a
// phone's narrow screen.
async function sidesStacked(page) {
  const [first, second] = await Promise.all([0, 1].map((i) => page.locator('.compare-side').nth(i).boundingBox()));
  return second.y >= first.y + first.height;
}

const own = 'setalgebra/anyof.cpp';
const prompt = ' Pri operaciq obedinenie elementite sa:';
const reworded = ' Pri obedinenieto elementite sa:';
const passes = '15\ny\n7\nn\n';

// anyof with no draw in the address (the edited run's first clock reading
// gives the hidden run's second, however late it compares): a prompt reworded is marked on exactly its lines, on
// each side, with the first said; axe-core finds nothing in the comparison on
// a desktop or on a phone's narrow screen, where the two stand one under the
// other. The hidden run is never the one the page's record shows. Then a
// change of a comment alone compares as the same dialogue.
cases['edit-compare'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'anyof');
    await openWorkbench(page);
    await editFile(page, own, (text) => text.replace(prompt, reworded));
    await buildAndHold(page, passes);
    // An hour on: the model draws as the edited run did only from the
    // second that run read, not from the clock's second now.
    await context.clock.setFixedTime(new Date(scriptedClock.getTime() + 3600 * 1000));
    const { said, sides: [yours, model] } = await compare(page);
    assert.equal(await page.evaluate(() => window.consoleRecord.build), 'edited', 'the record shows the hidden run');
    assert.equal(yours.length, model.length, 'the two dialogues\' lengths');
    const holding = (side, words) => side.flatMap((line, i) => (line.text.includes(words) ? [i] : []));
    assert.deepEqual(marked(yours), holding(yours, reworded), 'the edited side\'s marked lines');
    assert.deepEqual(marked(model), holding(model, prompt), 'the model\'s marked lines');
    assert.deepEqual(marked(yours), marked(model));
    assert.equal(marked(yours).length, 2, 'the reworded prompt is written once a pass');
    const first = marked(yours)[0];
    assert.equal(said, textIn('en', 'compareFirstDiffers', first + 1, yours[first].text, model[first].text, 2));

    assert.equal(await sidesStacked(page), false, 'the two stand one under the other on a desktop');
    assert.deepEqual(await axeViolations(page), [], 'axe-core on the comparison, on a desktop');
    await page.setViewportSize(phone.viewport);
    assert.equal(await sidesStacked(page), true, 'the two stand side by side on a phone');
    assert.deepEqual(await axeViolations(page), [], 'axe-core on the comparison, on a phone');
    await page.setViewportSize(desktop.viewport);

    await editFile(page, own, (text) => text.replace('// The union:', '// The union of the two:'));
    await buildAndHold(page, passes);
    assertSame(await compare(page), 'a comment changed');

    // A build that ends after its first pass, given that pass's answer
    // alone: the model, which asks for more, is shown as far as it went,
    // its prompt for the next answer its last line, and only its lines past
    // the edited run's end are marked.
    await editFile(page, own, (text) => text.replace('#include <iostream>', '#include <cstdlib>\n#include <iostream>')
      .replace('" elementa\\n";', '" elementa\\n";\n    std::exit(0);'));
    await buildAndHold(page, '15\n');
    const shorter = await compare(page);
    const [ended, asked] = shorter.sides;
    assert.deepEqual(marked(ended), [], 'the edited side\'s lines marked');
    assert.deepEqual(ended.map((line) => line.text), asked.slice(0, ended.length).map((line) => line.text), 'the pass both made');
    assert.deepEqual(marked(asked), asked.slice(ended.length).map((_, i) => ended.length + i), 'the model\'s lines past the end');
    assert.equal(asked.at(-1).text, ' She wywevdate li drugi danni <y/n>: ', 'the model\'s last line');
    assert.equal(shorter.said, textIn('en', 'compareFirstDiffers', ended.length + 1, null, asked[ended.length].text,
      asked.length - ended.length));
  });

// lottoplay at a draw, with a series of two, then one: each series is seeded
// from the clock after the one before's timed waits, so the hidden run
// matches only with the clock moved by its waits as the edited run's was,
// and only with each pause given its key. A comment changed compares as the
// same dialogue; the menu's prompt reworded marks exactly its lines.
cases['edit-compare-lottoplay'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'lottoplay', '#lottoplay&draw=1765000000');
    await openWorkbench(page);
    await editFile(page, 'lottoplay/operations.cpp', (text) => text.replace('// Six digits of', '// Six digits, each of'));
    await buildAndHold(page, '1\n2\n1\n1\n4\n');
    const compared = await compare(page);
    assertSame(compared, 'lottoplay, a comment changed');
    const numbers = compared.sides[1].filter((line) => line.text.includes('\u0427\u0438\u0441\u043b\u043e ['));
    assert.ok(numbers.length >= 2, `the model's two series: ${JSON.stringify(compared.sides[1])}`);

    // The menu's prompt reworded: exactly the lines that hold it differ, on
    // each side, through both series and their waits.
    const choice = '\u0412\u0430\u0448\u0438\u044f\u0442 \u0438\u0437\u0431\u043e\u0440: ';
    const reworded = '\u0418\u0437\u0431\u0435\u0440\u0435\u0442\u0435: ';
    await editFile(page, 'lottoplay/lottoplay.cpp', (text) => text.replace(choice, reworded));
    await buildAndHold(page, '1\n2\n1\n1\n4\n');
    const { sides: [yours, model] } = await compare(page);
    const holding = (side, words) => side.flatMap((line, i) => (line.text.includes(words) ? [i] : []));
    assert.equal(holding(yours, reworded).length, 3, `the menu asked three times: ${JSON.stringify(yours)}`);
    assert.deepEqual(marked(yours), holding(yours, reworded), 'the edited side\'s marked lines');
    assert.deepEqual(marked(model), holding(model, choice), 'the model\'s marked lines');
    assert.equal(yours.length, model.length, 'the two dialogues\' lengths');
  });
