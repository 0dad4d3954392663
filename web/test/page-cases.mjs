// The page as students and teachers meet it: links and the list, the
// languages, the keyboard and screen readers, axe-core on every page, a
// projector, and the page before its script has run.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  assertShowsDialogue, axeViolations, desktop, given, openProgram, pauseText, phone, programNames, quickTranscripts,
  screenLines, siteFileAddress, terminalState, transcript, withBrowser,
} from './page-helpers.mjs';
import { assertSameText, nextWait, paste, recorded, shown } from './transcripts.mjs';
import { textIn } from '../page/common/texts.js';
import { logLength, scrollback } from '../page/terminal/kept.js';

export const cases = {};

// Addresses name programs; the list opens every program; a program's page
// shows its sources as they are.
cases['links-and-list'] = () =>
  withBrowser(async (context, url) => {
    await context.addInitScript(() => {
      const fetchNow = window.fetch;
      window.fetch = (resource, ...rest) => {
        if (String(resource).includes('sources/')) window.sourcesAskedAfterPrompt = window.consoleRecord?.firstWaitAt != null;
        return fetchNow(resource, ...rest);
      };
    });
    for (const [name, address] of [['wordpairs', '?program=wordpairs'], ['headcount', '#headcount']]) {
      const page = await openProgram(context, url, name, address);
      await nextWait(page, 0);
      const intro = shown(transcript(name, 'statement-example').output);
      const text = await recorded(page);
      assert.ok(text.length > 0 && intro.startsWith(text), `${address} opens ${name} at its first prompt`);
      // Its sources were fetched after that prompt, which they must not delay.
      await page.waitForSelector('.sources[data-complete]');
      assert.equal(await page.evaluate(() => window.sourcesAskedAfterPrompt), true, `${name}'s sources after its prompt`);
      await page.close();
    }

    // The list links every program built here (each has its transcripts), and
    // each link starts its program: a program left out of the list or of the
    // site would fail here, whatever the list says about it.
    const page = await context.newPage();
    for (const program of programNames()) {
      await page.goto(url);
      await page.click(`a[href="#${program}"]`);
      await page.waitForFunction((n) => window.consoleRecord?.program === n && window.consoleRecord.text() !== '', program);
      const text = await recorded(page);
      const first = quickTranscripts(program)[0];
      assert.ok(shown(first.output).startsWith(text), `the list's link starts ${program}`);
    }
    await page.goto(url);

    await page.click('a[href="#lackof"]');
    await page.waitForFunction(() => window.consoleRecord?.program === 'lackof' && window.consoleRecord.state === 'reading');
    for (const [program, files] of [
      ['lackof', ['setalgebra/lackof.cpp', 'setalgebra/setalgebra.h', 'setalgebra/setalgebra.cpp']],
      ['lottoplay', ['lottoplay/lottoplay.cpp', 'lottoplay/operations.cpp', 'lottoplay/operations.h']],
    ]) {
      if (program !== 'lackof') await page.goto(url + '#' + program);
      await page.waitForSelector('.sources[data-complete]');
      const shownFiles = await page.$$eval('.sources h3', (h) => h.map((e) => e.textContent));
      assert.deepEqual(shownFiles, files);
      for (const [i, file] of files.entries()) {
        await page.waitForFunction((i) => document.querySelectorAll('.sources pre code')[i].textContent.length > 0, i);
        const code = await page.$$eval('.sources pre code', (codes, i) => codes[i].textContent, i);
        assert.equal(code, fs.readFileSync(path.join(given.root, file), 'utf8'), `${file} as it is`);
      }
    }
    await page.click('text=All programs');
    await page.waitForSelector('table.programs');
  });

// The page's anchors that name no place to go (no address, an empty one,
// "#" or a script), which a search engine cannot follow, hidden ones too.
const uncrawlable = (page) => page.$$eval('a', (links) => links
  .filter((a) => /^(#?|javascript:.*)$/i.test((a.getAttribute('href') ?? '').replace(/\s/g, '')))
  .map((a) => a.outerHTML.slice(0, 80)));

// Every page, on a desktop and on a phone: nothing for axe-core to find, no
// link that leads nowhere, and on the phone nothing wider than the screen,
// even after "mode 200".
for (const [device, size] of [['desktop', desktop], ['phone', phone]]) {
  cases[`every-page:${device}`] = () =>
    withBrowser(async (context, url) => {
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForSelector('table.programs');
      assert.deepEqual(await axeViolations(page), [], `axe on the list, ${device}`);
      assert.deepEqual(await uncrawlable(page), [], `links that lead nowhere on the list, ${device}`);
      for (const name of programNames()) {
        await page.goto(`${url}#${name}`);
        await page.waitForFunction((n) => window.consoleRecord?.program === n && window.consoleRecord.waits > 0, name);
        await page.waitForSelector('.sources[data-complete]');
        if (name === 'lottoplay') {
          // Its menu asks for 200 columns; a count of one number draws a line.
          const seen = await page.evaluate(() => window.consoleRecord.waits);
          await (device === 'phone' ? page.keyboard.insertText('1\n') : paste(page, '1\n'));
          await nextWait(page, seen);
          await (device === 'phone' ? page.keyboard.insertText('1\n') : paste(page, '1\n'));
          await nextWait(page, seen + 1);
        }
        // With the line where it waits marked in its sources.
        if (await page.evaluate(() => ['reading', 'pause'].includes(window.consoleRecord.state))) {
          await page.waitForSelector('.sources [aria-current]');
        }
        assert.deepEqual(await axeViolations(page), [], `axe on ${name}, ${device}`);
        assert.deepEqual(await uncrawlable(page), [], `links that lead nowhere on ${name}, ${device}`);
        if (device !== 'phone') continue;
        const fit = await page.evaluate(() => {
          const screen = document.querySelector('[data-terminal-screen]');
          const box = screen.parentElement;
          return {
            page: document.documentElement.scrollWidth,
            window: window.innerWidth,
            terminalRight: box.getBoundingClientRect().right,
            scroller: box.scrollWidth - box.clientWidth,
            fontSize: parseFloat(getComputedStyle(screen).fontSize),
            cols: Number(screen.dataset.columns),
          };
        });
        assert.ok(fit.page <= fit.window, `${name}: the page is ${fit.page} px wide on a ${fit.window} px screen`);
        assert.ok(fit.terminalRight <= fit.window && fit.scroller === 0, `${name}: the terminal runs off the screen: ${JSON.stringify(fit)}`);
        assert.ok(fit.fontSize >= 12, `${name}: text of ${fit.fontSize} px`);
      }
    }, size);
}

// The terminal stands from the page's first paint: the keys typed as soon as
// the first prompt stands (on a desktop into the terminal, which has taken
// them; on a phone into the answer field under it), a line half typed and
// finished after the next prompt, reach the program once each, and the
// terminal shows the whole dialogue, each answer once after its prompt. The
// page is served without its service worker, as on a first visit.
for (const [device, size] of [['desktop', desktop], ['phone', phone]]) {
  const onPhone = device === 'phone';
  cases[`answers-at-the-first-prompt:${device}`] = () =>
    withBrowser(async (context, url) => {
      const t = transcript('anyof', 'two-passes'); // 12, y, 5, n
      const expected = shown(t.output);
      const page = await context.newPage();
      await page.goto(url + '#anyof', { waitUntil: 'commit' });
      let seen = (await nextWait(page, 0)).waits;
      assert.deepEqual(await axeViolations(page), [], `axe at the first prompt, ${device}`);
      if (onPhone) {
        assert.ok(await page.isVisible('#answer'), 'the answer field stands under the terminal');
        await page.focus('#answer');
      } else {
        await page.waitForFunction(() => document.activeElement?.classList.contains('terminal-input'));
      }
      const type = (text) => (onPhone ? page.keyboard.insertText(text) : page.keyboard.type(text));

      const answers = []; // [what the program had written, the answer then given]
      answers.push([(await recorded(page)).length, '12']);
      await type('12\n');
      seen = (await nextWait(page, seen)).waits;
      answers.push([(await recorded(page)).length, 'y']);
      await type('y');
      for (const [keys, answer] of [[null, null], ['5\n', '5'], ['n\n', 'n']]) {
        if (answer) answers.push([(await recorded(page)).length, answer]);
        await (keys ? type(keys) : page.keyboard.press('Enter'));
        seen = (await nextWait(page, seen)).waits;
      }
      // Its last words are a pause.
      await (onPhone ? page.click('button.continue') : page.keyboard.press('Space'));
      await nextWait(page, seen);
      const written = await recorded(page);
      assertSameText(written, expected, 'anyof/two-passes, answered at once');

      await assertShowsDialogue(page, written, answers);
    }, { ...size, serviceWorkers: 'block' });
}

// The page's language: the first of the browser's languages that is
// Bulgarian or English, else English; the switch changes it and is
// remembered; <html lang> follows.
cases['languages'] = () =>
  withBrowser(async (context, url) => {
    const list = async (page) => ({
      lang: await page.evaluate(() => document.documentElement.lang),
      heading: await page.innerText('#list h1'),
      title: await page.title(),
    });
    const english = { lang: 'en', heading: 'Sets and arrays: ten console exercises', title: 'Sets and arrays: ten console exercises' };
    const bulgarian = { lang: 'bg', heading: 'Множества и масиви: десет конзолни упражнения', title: 'Множества и масиви: десет конзолни упражнения' };
    for (const [preferred, expected] of [
      [['bg-BG', 'bg'], bulgarian],
      [['en-US', 'bg'], english],
      [['de-DE', 'BG', 'en'], bulgarian],
      [['fr-FR', 'ru'], english],
    ]) {
      const page = await context.newPage();
      await page.addInitScript((languages) => Object.defineProperty(navigator, 'languages', { get: () => languages }), preferred);
      await page.goto(url);
      assert.deepEqual(await list(page), expected, `preferred ${preferred}`);
      await page.close();
    }

    const page = await context.newPage();
    await page.addInitScript(() => Object.defineProperty(navigator, 'languages', { get: () => ['bg'] }));
    await page.goto(url);
    await page.click('#language');
    assert.deepEqual(await list(page), english, 'the switch turns the page to English');
    await page.reload();
    assert.deepEqual(await list(page), english, 'the choice is remembered');
    await page.click('#language');
    assert.deepEqual(await list(page), bulgarian, 'and switched back');

    // A program's page: its description, controls, the terminal's own
    // lines and its name for screen readers in the page's language; the
    // program's output stays its own.
    await page.click('a[href="#anyof"]');
    await page.waitForFunction(() => window.consoleRecord?.program === 'anyof' && window.consoleRecord.state === 'reading');
    assert.equal(await page.innerText('#program h1'), 'anyof \u2014 обединение на две случайни подмножества на 1..25');
    assert.ok(await page.isVisible('text=Изходният код'));
    const waits = await page.evaluate(() => window.consoleRecord.waits);
    await page.keyboard.press('Control+d');
    await nextWait(page, waits);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.consoleRecord.state === 'ended');
    const screen = (await screenLines(page)).join('\n');
    assert.match(screen, /Програмата anyof приключи\. Натиснете Enter/);
    assert.ok((await recorded(page)).includes(pauseText()), 'the pause keeps its text');
    const terminalLabel = () => page.getAttribute('.terminal-input', 'aria-label');
    assert.equal(await terminalLabel(), textIn('bg', 'terminalInput'));
    await page.click('#language');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.ok(await page.isVisible('text=The sources'));
    assert.equal(await terminalLabel(), textIn('en', 'terminalInput'), 'the terminal is named in the new language');
  });

// The lines of the screen readers' log, oldest first.
const logLines = (page) => page.$$eval('[role="log"] p', (lines) => lines.map((p) => p.textContent));

// What the log must hold of a dialogue: the lines the program wrote, the
// line it waited on ended there (its prompt, a line of its own), and each
// answer a line of its own, an empty one shown as a no-break space. `waits`:
// [how much the program had written when it waited, the answer then typed
// or null].
function dialogueLines(written, waits) {
  let text = '';
  let from = 0;
  for (const [at, answer] of waits) {
    text += written.slice(from, at);
    from = at;
    if (text.split('\n').pop().trim() !== '') text += '\n';
    if (answer !== null) text += answer + '\n';
  }
  text += written.slice(from);
  return text.split('\n').slice(0, -1).map((line) => line || '\u00a0');
}

// Tab and Shift+Tab leave the terminal as they leave any field, while the
// program waits and after it ended; the terminal shows where the focus is;
// a screen reader's log holds the dialogue, a line for each line: what the
// program wrote, each prompt when the program waits on it, each answer, and
// nothing else (an answer of an empty line once, and no empty line for a
// wait with nothing new to say).
cases['keyboard-and-screen-reader'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'anyof');
    const now = await nextWait(page, 0);
    const focused = () => page.evaluate(() => {
      const e = document.activeElement;
      return e.classList.contains('terminal-input') ? 'terminal' : e.innerText.trim() || e.tagName;
    });
    const outline = () => page.evaluate(() => getComputedStyle(document.querySelector('.terminal-box')).outlineStyle);
    assert.equal(await focused(), 'terminal');
    assert.notEqual(await outline(), 'none', 'the focused terminal has an outline');
    // Under the terminal, where the sources stand under it (a window
    // narrower than a laptop's screen): the line it waits at.
    await page.waitForSelector('.waiting-note a');
    await page.keyboard.press('Tab');
    assert.match(await focused(), /setalgebra\.cpp/);
    assert.equal(await outline(), 'none');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'Stop');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'terminal');
    await page.keyboard.press('Shift+Tab');
    assert.notEqual(await focused(), 'terminal', 'Shift+Tab leaves the terminal');
    assert.equal(await page.evaluate(() => window.consoleRecord.state), 'reading');

    const beforeAnswers = await recorded(page);
    const prompt = beforeAnswers.split('\n').pop().trim();
    const log = () => logLines(page);
    assert.equal((await log()).at(-1).trim(), prompt, 'the log ends with the prompt the program waits on');
    await page.click('.terminal-box');
    // An empty line first, which the program skips to read again.
    const waits = [[beforeAnswers.length, '']];
    const written = async (answer) => waits.push([(await recorded(page)).length, answer]);
    await page.keyboard.press('Enter');
    const again = await nextWait(page, now.waits);
    await written('25');
    await page.keyboard.type('25');
    await page.keyboard.press('Enter');
    await nextWait(page, again.waits);
    assert.ok((await log()).includes('25'), 'the answer is in the log');

    await written(null);
    await page.keyboard.press('Control+d');
    await page.waitForFunction(() => window.consoleRecord.state === 'pause');
    await written(null);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.consoleRecord.state === 'ended');
    await page.click('.terminal-box');
    await page.keyboard.press('Tab');
    assert.notEqual(await focused(), 'terminal', 'Tab leaves the terminal after the end');
    assert.deepEqual((await log()).slice(0, -1), dialogueLines(await recorded(page), waits), 'the log holds the dialogue');
    assert.match((await log()).at(-1), /anyof has ended/);
  }, { viewport: { width: 1100, height: 900 } });

// The screen readers' log keeps the newest 200 lines of a long dialogue.
// primemarks answers each of a hundred queries, pasted at once, with lines of
// its own: well over 200 lines in all. Every line given to the log is noted
// as it comes, so the log must hold the last 200 of those, the pause's text,
// the newest, last.
cases['screen-reader-log-keeps-the-newest-lines'] = () =>
  withBrowser(async (context, url) => {
    const kept = logLength;
    const page = await openProgram(context, url, 'primemarks');
    await nextWait(page, 0);
    await page.evaluate(() => {
      const sent = [];
      const note = (changes) => {
        for (const change of changes) for (const line of change.addedNodes) sent.push(line.textContent);
      };
      const watch = new MutationObserver(note);
      watch.observe(document.querySelector('[role="log"]'), { childList: true });
      window.linesGivenToLog = () => {
        note(watch.takeRecords());
        return sent;
      };
    });
    const queries = Array.from({ length: 100 }, (_, i) => `${i + 1}\n`).join('');
    await paste(page, `${queries}-1\n`);
    await page.waitForFunction(() => window.consoleRecord.state === 'pause');
    const sent = await page.evaluate(() => window.linesGivenToLog());
    const log = await logLines(page);
    assert.ok(sent.length > kept, `the dialogue gave the log only ${sent.length} lines`);
    assert.equal(sent.at(-1).trim(), pauseText().trim(), 'the pause is the newest line');
    assert.equal(log.length, kept, `the log keeps ${log.length} lines`);
    assert.equal(log.at(-1), sent.at(-1), 'the log ends with the newest line');
    assert.equal(log[0], sent.at(-kept), `the log starts with the ${kept}th newest line`);
    assert.deepEqual(log, sent.slice(-kept));
  });

// A long output in sight: primemarks answers queries pasted at once, three
// lines each, past the terminal's scrollback. It keeps the newest lines,
// drawn as they stand (the cursor on the last alone); its box is scrolled to
// the newest line, the prompt, and the whole screen takes text larger than
// the page's, as many lines as it can hold in sight rather than all of them.
cases['long-output-in-sight'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'primemarks');
    const now = await nextWait(page, 0);
    const queries = Array.from({ length: Math.ceil(scrollback / 3) + 50 }, (_, i) => `${(i % 1023) + 1}\n`).join('');
    await paste(page, queries);
    await page.waitForFunction((count) => window.consoleRecord.state === 'reading' &&
      window.consoleRecord.text().split('Enter a value').length > count + 1, queries.split('\n').length - 1);
    const drawn = await page.evaluate(() => [...document.querySelector('[data-terminal-screen]').children]
      .flatMap((line, at, lines) => (line.querySelector('.cursor') ? [at - lines.length] : [])));
    assert.equal((await screenLines(page)).length, scrollback, 'the lines kept');
    assert.deepEqual(drawn, [-1], 'the lines with a cursor, counted back from the newest');
    const inSight = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => {
      const box = document.querySelector('.terminal-box').getBoundingClientRect();
      const lines = [...document.querySelectorAll('[data-terminal-screen] > *')];
      const inBox = (line) => {
        const at = line.getBoundingClientRect();
        return at.top >= box.top - 1 && at.bottom <= box.bottom + 1;
      };
      resolve({ lines: lines.length, first: inBox(lines[0]), last: inBox(lines.at(-1)), text: lines.at(-1).textContent });
    }))));
    const seen = await inSight();
    assert.ok(seen.lines > (await terminalState(page)).rows, `only ${seen.lines} lines`);
    assert.deepEqual([seen.first, seen.last], [false, true], `the newest line in sight, the oldest scrolled away: ${seen.text}`);

    const before = (await terminalState(page)).fontSize;
    await page.click('button.whole-screen');
    await page.waitForFunction(() => document.fullscreenElement?.classList.contains('console'));
    const whole = await inSight();
    const { fontSize } = await terminalState(page);
    assert.ok(fontSize > before, `the whole screen's text at ${fontSize} px, the page's at ${before} px`);
    assert.ok(whole.last, 'the newest line in sight on the whole screen');
  }, { viewport: { width: 1920, height: 1080 } });

// anyof at its first prompt, its sources shown: they must stand beside the
// terminal, from its top.
async function anyofWithSourcesBeside(context, url, screen) {
  const page = await openProgram(context, url, 'anyof');
  await nextWait(page, 0);
  await page.waitForSelector('.sources[data-complete]');
  const terminalBox = await page.locator('.terminal-box').boundingBox();
  const sourcesBox = await page.locator('.sources').boundingBox();
  assert.ok(sourcesBox.x >= terminalBox.x + terminalBox.width, `${screen}: the sources stand under the terminal`);
  assert.ok(sourcesBox.y < terminalBox.y + terminalBox.height, `${screen}: the sources stand under the terminal`);
  return page;
}

// A projector: the sources beside the terminal, the text larger (and so on
// the next visit), and the terminal on the whole screen and back.
cases['projector'] = () =>
  withBrowser(async (context, url) => {
    const page = await anyofWithSourcesBeside(context, url, 'a projector');

    const size = async () => (await terminalState(page)).fontSize;
    const before = await size();
    await page.click('button.size >> text=A+');
    await page.click('button.size >> text=A+');
    const larger = await size();
    assert.ok(larger > before);
    assert.equal((await terminalState(page)).columns, 80, 'a desktop keeps 80 columns');
    await page.reload();
    await page.waitForFunction(() => window.consoleRecord?.program === 'anyof');
    assert.equal(await size(), larger, 'the size is remembered');

    await page.click('button.whole-screen');
    await page.waitForFunction(() => document.fullscreenElement?.classList.contains('console'));
    assert.ok((await size()) >= larger, 'the whole screen takes larger text');
    const bottom = await page.evaluate(() => document.querySelector('.terminal-box').getBoundingClientRect().bottom);
    assert.ok(bottom <= 1080, `the terminal ends at ${bottom} px, below the screen`);
    await page.click('button.whole-screen >> text=Leave full screen');
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.equal(await size(), larger);
    // A\u2212 goes no further than the smallest size, 12 px.
    for (let i = 0; i < 6; i++) await page.click('button.size >> text=A\u2212');
    assert.equal(await size(), 12, 'the smallest size');
  }, { viewport: { width: 1920, height: 1080 } });

// lottoplay on a projector: it asks for 200 columns but writes lines under
// 90 wide, so the whole screen takes text as large as those columns allow,
// and all it wrote stays in sight; a wider line makes the text smaller.
cases['projector-lottoplay-whole-screen'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'lottoplay');
    let now = await nextWait(page, 0);
    await paste(page, '1\n12\n');
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'pause');
    await page.click('button.whole-screen');
    await page.waitForFunction(() => document.fullscreenElement?.classList.contains('console'));
    const seen = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
      const screen = document.querySelector('[data-terminal-screen]');
      const box = screen.parentElement.getBoundingClientRect();
      const fontSize = parseFloat(getComputedStyle(screen).fontSize);
      const lines = window.consoleRecord.text().split('\n').map((line) => line.replace(/\t/g, ' '.repeat(8)).length);
      // The columns whole in sight: the box's width in the font's cells.
      const probe = document.createElement('span');
      probe.textContent = '0'.repeat(100);
      screen.append(probe);
      const cell = probe.getBoundingClientRect().width / 100;
      probe.remove();
      resolve({
        fontSize, columns: Math.floor(screen.parentElement.clientWidth / cell), widest: Math.max(...lines),
        right: box.right, bottom: box.bottom, width: innerWidth, height: innerHeight,
      });
    })));
    const full = await seen();
    assert.ok(full.fontSize >= 22, `lottoplay's text on the whole screen: ${full.fontSize} px`);
    assert.ok(full.columns >= full.widest, `the terminal's ${full.columns} columns hide some of the ${full.widest} written`);
    assert.ok(full.right <= full.width && full.bottom <= full.height, `the terminal runs off the screen: ${JSON.stringify(full)}`);
    // A line wider than the screen's columns at this size: a smaller text.
    await page.keyboard.press('x');
    now = await nextWait(page, now.waits);
    await paste(page, `4${'x'.repeat(full.columns + 10)}\n`);
    await page.waitForFunction((size) => parseFloat(getComputedStyle(document.querySelector('[data-terminal-screen]')).fontSize) < size, full.fontSize);
    await page.click('button.whole-screen >> text=Leave full screen');
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.equal((await terminalState(page)).columns, 200, 'the columns asked for, again');
  }, { viewport: { width: 1920, height: 1080 } });

// A laptop, and a 1920 px screen at 150 % (1280 x 720 CSS pixels): the
// sources beside the terminal, the controls under it in sight without
// scrolling; A+ and A− size the sources with the terminal.
for (const [name, viewport] of [['1366x768', { width: 1366, height: 768 }], ['1280x720', { width: 1280, height: 720 }]]) {
  cases[`laptop:${name}`] = () =>
    withBrowser(async (context, url) => {
      const page = await anyofWithSourcesBeside(context, url, name);
      const controls = await page.evaluate(() => ({
        bottom: document.querySelector('.controls').getBoundingClientRect().bottom, height: innerHeight, scrolled: scrollY,
      }));
      assert.ok(controls.scrolled === 0 && controls.bottom <= controls.height, `${name}: the controls out of sight: ${JSON.stringify(controls)}`);
      const sizes = () => page.evaluate(() => ({
        terminal: parseFloat(getComputedStyle(document.querySelector('[data-terminal-screen]')).fontSize),
        sources: parseFloat(getComputedStyle(document.querySelector('.sources pre code')).fontSize),
      }));
      const before = await sizes();
      await page.click('button.size >> text=A+');
      const larger = await sizes();
      assert.ok(larger.terminal > before.terminal && larger.sources > before.sources, `A+: ${JSON.stringify([before, larger])}`);
      await page.waitForTimeout(450);
      await page.click('button.size >> text=A−');
      assert.deepEqual(await sizes(), before, 'A− after A+');
      // Once there is a picture, it stands where it leaves the prompt and
      // the controls in sight (beside the terminal, it would lengthen the
      // column under the window's edge).
      await page.click('.terminal-box');
      await paste(page, '10\n');
      await page.waitForFunction(() => window.consoleRecord.waits >= 2 && window.consoleRecord.state === 'reading');
      await page.waitForSelector('.picture:not([hidden]) svg');
      await page.waitForTimeout(300);
      const seen = await page.evaluate(() => {
        const cursor = document.querySelector('[data-terminal-screen] .cursor').getBoundingClientRect().top;
        const controls = document.querySelector('.controls').getBoundingClientRect();
        return { cursor, controlsTop: controls.top, controlsBottom: controls.bottom, height: innerHeight };
      });
      assert.ok(seen.cursor >= 0 && seen.controlsTop >= 0 && seen.controlsBottom <= seen.height,
        `${name}: with the picture, the prompt and the controls in sight: ${JSON.stringify(seen)}`);
    }, { viewport });
}

// Before the page's script has run (here: never), the list is there, and a
// program's address shows a loading line instead.
cases['before-the-script'] = () =>
  withBrowser(async (context, url) => {
    await context.route(siteFileAddress('app.js'), () => {}); // never answered
    const page = await context.newPage();
    // The page's own script never arrives, so its DOMContentLoaded never
    // comes either: what the HTML draws is read once it is parsed.
    await page.goto(url, { waitUntil: 'commit' });
    await page.waitForSelector('table.programs');
    // The style, which shows one language of the two, stands in the page.
    assert.ok(await page.evaluate(() => document.querySelector('head style')?.sheet), 'the page has its style');
    assert.equal(await page.innerText('#list h1'), 'Sets and arrays: ten console exercises');
    assert.equal(await page.locator('table.programs tbody tr').count(), programNames().length);
    assert.ok(!(await page.isVisible('#loading')));
    await page.goto(url + '?program=anyof', { waitUntil: 'commit' });
    await page.waitForSelector('#loading');
    // Read once the style sheet, which shows one language of the two, is in.
    await page.waitForFunction(() => document.querySelector('#loading').innerText === 'Loading the program\u2026');
    assert.ok(!(await page.isVisible('#list')));
  });

// A page opened in `lang`, the choice kept as the switch keeps it.
async function pageIn(context, lang) {
  const page = await context.newPage();
  await page.addInitScript((chosen) => localStorage.setItem('language', chosen), lang);
  return page;
}

// Every link and button the page shows, inside `scope`, with its box: each
// must be at least 44 px each way for a finger (a link stretched over its
// row counts as the row).
function smallTargets(page, scope) {
  return page.$$eval(`${scope} a, ${scope} button`, (nodes) => nodes
    .filter((node) => node.getClientRects().length > 0 && getComputedStyle(node).visibility !== 'hidden')
    .map((node) => {
      const box = node.getBoundingClientRect();
      return { what: `${node.tagName.toLowerCase()} "${node.innerText.trim()}"`, width: box.width, height: box.height };
    })
    .filter((target) => target.width < 44 - 0.5 || target.height < 44 - 0.5));
}

// Touch targets of the list and of a program's page, in both languages, on a
// phone and on a desktop; the list's whole row opens its program; the
// program's name stands once above its terminal, and the console's title
// shows only once the program has given it one of its own.
for (const [device, size] of [['desktop', desktop], ['phone', phone]]) {
  cases[`touch-targets:${device}`] = () =>
    withBrowser(async (context, url) => {
      for (const lang of ['en', 'bg']) {
        const page = await pageIn(context, lang);
        await page.goto(url);
        await page.waitForSelector('table.programs');
        assert.deepEqual(await smallTargets(page, 'body'), [], `the list, ${lang}`);
        // A click on the description, far from the name, opens the program.
        const description = await page.$('table.programs tbody tr:has(a[href="#headcount"]) td:nth-child(2)');
        await description.scrollIntoViewIfNeeded();
        const box = await description.boundingBox();
        await page.mouse.click(box.x + box.width - 4, box.y + box.height / 2);
        await page.waitForFunction(() => window.consoleRecord?.program === 'headcount' && window.consoleRecord.waits > 0);
        await page.waitForSelector('.sources[data-complete]');
        assert.deepEqual(await smallTargets(page, '#program'), [], `headcount's page, ${lang}`);
        assert.deepEqual(await smallTargets(page, 'header.top'), [], `the language switch, ${lang}`);
        const names = await page.$$eval('#program h1, #program h2', (headings) => headings
          .filter((h) => h.getBoundingClientRect().height > 1 && h.textContent.includes('headcount')).length);
        assert.equal(names, 1, `the name shown once above the terminal, ${lang}`);
        assert.equal(await page.getByRole('heading', { name: 'headcount', exact: true }).count(), 1, 'the console\'s heading for screen readers');
        await page.close();
      }
      // The link to a program's draw, and its Copy button, once offered.
      const drawing = await openProgram(context, url, 'anyof');
      await drawing.waitForSelector('.draw-link .copy-draw', { state: 'visible' });
      assert.deepEqual(await smallTargets(drawing, '#program'), [], 'anyof\'s page with the link to its draw');
      await drawing.close();
      // A program that names its window shows that title above the terminal.
      const page = await openProgram(context, url, 'lottoplay');
      await page.waitForFunction(() => window.consoleRecord.waits > 0);
      const title = await page.$eval('.console-title', (h) => ({ text: h.textContent, height: h.getBoundingClientRect().height }));
      assert.ok(title.text.startsWith('Програма за генериране') && title.height > 10, `lottoplay's title: ${JSON.stringify(title)}`);
    }, size);
}

// An address that names no program: the list, with a line above it saying
// so in the page's language, offering the program a slip away from the name
// (as a link to it), and nothing offered for a name close to none. A
// program's address afterwards shows no such line.
cases['unknown-program'] = () =>
  withBrowser(async (context, url) => {
    for (const [address, lang, said, offered] of [
      ['?program=lotoplay', 'bg', 'Няма програма \u201elotoplay\u201c \u2014 може би lottoplay?', 'lottoplay'],
      ['#lotoplay', 'en', 'There is no program \u201clotoplay\u201d \u2014 perhaps lottoplay?', 'lottoplay'],
      // A name in other case is the program it means, however many of its
      // letters are capitals.
      ['#AnyOf', 'en', 'There is no program \u201cAnyOf\u201d \u2014 perhaps anyof?', 'anyof'],
      ['#ANYOF', 'en', 'There is no program \u201cANYOF\u201d \u2014 perhaps anyof?', 'anyof'],
      ['?program=LottoPlay', 'bg', 'Няма програма \u201eLottoPlay\u201c \u2014 може би lottoplay?', 'lottoplay'],
      ['#nosuchprogram', 'en', 'There is no program \u201cnosuchprogram\u201d.', null],
      ['?program=nosuchprogram', 'bg', 'Няма програма \u201enosuchprogram\u201c.', null],
      ['#off', 'bg', 'Няма програма \u201eoff\u201c.', null],
    ]) {
      const page = await pageIn(context, lang);
      await page.goto(url + address);
      await page.waitForSelector('table.programs');
      const notice = page.locator('.unknown-program');
      assert.equal(await notice.innerText(), said, address);
      assert.equal(await notice.getAttribute('role'), 'alert');
      const links = await notice.locator(`a:visible`).evaluateAll((a) => a.map((l) => l.getAttribute('href')));
      assert.deepEqual(links, offered ? [`#${offered}`] : [], `${address}: what is offered`);
      const above = await page.evaluate(() =>
        document.querySelector('.unknown-program').getBoundingClientRect().bottom <= document.querySelector('table.programs').getBoundingClientRect().top);
      assert.ok(above, `${address}: the line stands above the list`);
      if (offered) {
        assert.deepEqual(await axeViolations(page), [], `axe on ${address}`);
        await notice.locator('a:visible').click();
        await page.waitForFunction((n) => window.consoleRecord?.program === n, offered);
        await page.click('nav .all-programs');
        await page.waitForSelector('table.programs');
        assert.equal(await page.locator('.unknown-program').count(), 0, `${address}: the list again, nothing said`);
      }
      await page.close();
    }
  });

// While a program runs through a timed wait, the page shows that it runs
// (a status for screen readers too), and not while it waits for the user or
// after it has ended: spanfind's closing 10 s, and lottoplay's numbers. It
// shows again at every later timed wait on the same page: lottoplay's next
// series, and spanfind run again.
cases['timed-wait'] = () =>
  withBrowser(async (context, url) => {
    const indicator = (page) => page.evaluate(() => {
      const node = document.querySelector('.timed-wait');
      return node && { text: node.innerText.trim(), role: node.getAttribute('role'), height: node.getBoundingClientRect().height };
    });
    const markShown = (page) => page.waitForFunction(() => document.querySelector('.timed-wait')?.innerText.trim() !== '',
      null, { timeout: 10000 });
    const page = await openProgram(context, url, 'lottoplay');
    await page.waitForFunction(() => window.consoleRecord.state === 'reading');
    assert.equal((await indicator(page))?.text, '', 'nothing shown at a prompt');
    const waits = await page.evaluate(() => window.consoleRecord.waits);
    await paste(page, '1\n8\n');
    await page.waitForFunction(() => document.querySelector('.timed-wait')?.innerText.trim() !== '');
    const during = await indicator(page);
    assert.equal(during.text, textIn('en', 'timedWait'), 'the numbers coming one by one');
    assert.equal(during.role, 'status');
    assert.ok(during.height > 10, 'and seen');
    assert.deepEqual(await axeViolations(page), [], 'axe during a timed wait');
    const pause = await nextWait(page, waits + 1);
    assert.equal((await indicator(page)).text, '', 'gone at the next prompt');
    // The pause ended, the menu again, and a second series.
    await page.keyboard.press('Space');
    const menu = await nextWait(page, pause.waits);
    assert.equal(menu.state, 'reading', 'lottoplay\'s menu after the pause');
    await paste(page, '1\n3\n');
    await markShown(page);
    assert.equal((await indicator(page)).text, textIn('en', 'timedWait'), 'the second series\' numbers coming');
    await page.close();

    const last = await openProgram(context, url, 'spanfind');
    await last.waitForFunction(() => window.consoleRecord.text().length > 0);
    await markShown(last);
    await last.waitForFunction(() => window.consoleRecord.state === 'ended', null, { timeout: 20000 });
    assert.equal((await indicator(last)).text, '', 'gone once the closing wait is over');
    // Run again: its closing wait is marked again.
    await last.click('button.again');
    await markShown(last);
    assert.equal((await indicator(last)).text, textIn('en', 'timedWait'), 'spanfind run again, its closing wait');
  });
