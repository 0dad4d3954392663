// The dialogue of a program in the page, as on a terminal: its transcripts
// typed in, a pause, line editing, the end of input, lottoplay's colours and
// title, and the page's life while a program waits.
import assert from 'node:assert/strict';
import {
  axeViolations, openProgram, pauseText, quickTranscripts, screenLines, terminalState, transcript, withBrowser,
} from './page-helpers.mjs';
import { assertSameText, hold, nextWait, paste, recorded, shown, shownOfEach, waitedIn } from './transcripts.mjs';

// Each transcript, typed into the page with the clock at the scripted second:
// the program must write exactly what the transcript shows, and its timed
// waits must really take their time. The first run opens the program's link,
// the others start afresh through the page's "Run again".
export function transcriptCases(programs) {
  const cases = {};
  for (const program of programs) {
    cases[`transcripts:${program}`] = () =>
      withBrowser(async (context, url) => {
        let page = null;
        const transcripts = quickTranscripts(program);
        const expected = shownOfEach(transcripts.map((t) => t.output));
        for (const [n, t] of transcripts.entries()) {
          if (page) await page.click('text=Run again');
          else page = await openProgram(context, url, program);
          await page.waitForFunction(() => window.consoleRecord.state !== 'ended');
          const actual = await hold(page, t.input);
          const took = await page.evaluate(() => window.consoleRecord.endedAt - window.consoleRecord.startedAt);
          assertSameText(actual, expected[n], `${program}/${t.name}`);
          assert.ok(took >= waitedIn(t.output), `${program}/${t.name} ended after ${took} ms, before its waits`);
          console.log(`ok ${program}/${t.name} (${Math.round(took)} ms)`);
        }
      });
  }
  return cases;
}

export const cases = {};

// A pause is released only by a key pressed after its text appeared; keys
// typed while the program was still busy belong to the next prompt.
cases['pause-waits-for-a-new-key'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'lottoplay');
    let now = await nextWait(page, 0);
    await paste(page, '1\n2\n'); // generate two numbers: two timed waits before the pause
    await page.keyboard.type('ab');
    assert.ok(!(await recorded(page)).includes(pauseText()), 'the pause came before the keys were typed');
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'pause');
    await page.waitForTimeout(600);
    const state = await page.evaluate(() => window.consoleRecord.state);
    assert.equal(state, 'pause', 'keys typed before the pause released it');
    assert.ok((await recorded(page)).endsWith(pauseText()));
    await page.keyboard.press('x');
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'reading');
    const text = await recorded(page);
    assert.ok(text.includes(pauseText() + '\n'), 'the pause ends its line after the key');
    // The keys typed early are still on the line being edited, for the menu.
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await paste(page, '4\n');
    await hold(page, '');
  });

// Backspace erases from the line being typed, a whole character each (a
// Cyrillic letter, one outside the Basic Multilingual Plane), arrow keys
// change nothing, and one paste of several lines answers several prompts.
cases['line-editing'] = () =>
  withBrowser(async (context, url) => {
    const t = transcript('wordpairs', 'statement-example');
    const [first, ...rest] = t.input.split(/(?<=\n)/);
    const page = await openProgram(context, url, 'wordpairs');
    await nextWait(page, 0);
    const prompt = (await recorded(page)).split('\n').pop();
    await page.keyboard.type('17');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await page.keyboard.type(first.trimEnd() + 'ж\u{1d538}');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Enter');
    const screen = await screenLines(page);
    assert.ok(
      screen.map((line) => line.trimEnd()).includes(prompt + first.trimEnd()),
      'the screen shows the corrected answer after its prompt',
    );
    await paste(page, rest.join(''));
    const actual = await hold(page, '');
    assertSameText(actual, shown(t.output), 'wordpairs/statement-example typed with corrections');
  });

// Ctrl-D on an empty line at a prompt is the end of input: the program's
// orderly end, after which the terminal offers to run it again. On a line
// with text it hands that text over without a line break, so the rest of the
// line is read with it, as from a terminal.
cases['end-of-input'] = () =>
  withBrowser(async (context, url) => {
    const t = transcript('anyof', 'end-at-count-prompt');
    const page = await openProgram(context, url, 'anyof');
    let now = await nextWait(page, 0);
    await page.keyboard.type('1');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Control+d');
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'pause');
    await page.keyboard.press('Enter');
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'ended');
    assertSameText(await recorded(page), shown(t.output), 'anyof ended at its first prompt');
    assert.equal(await page.evaluate(() => window.consoleRecord.status), 0);
    const screen = (await screenLines(page)).join('\n');
    assert.match(screen, /anyof has ended\. Press Enter to run it again/);
    // Enter runs it again, from the start.
    await page.keyboard.press('Enter');
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'reading');
    const again = await recorded(page);
    assert.ok(again.length > 0 && shown(t.output).startsWith(again), 'the second run starts afresh');
    const passes = transcript('anyof', 'two-passes');
    const [count, ...rest] = passes.input.split(/(?<=\n)/);
    await page.keyboard.type(count.slice(0, 1));
    await page.keyboard.press('Control+d');
    await page.keyboard.type(count.slice(1));
    await paste(page, rest.join(''));
    assertSameText(await hold(page, ''), shown(passes.output), 'anyof/two-passes with Ctrl-D inside its first answer');
    // Esc goes back to the list.
    await page.keyboard.press('Escape');
    await page.waitForSelector('table.programs');
  });

// The Windows console's sixteen colours, as "color XY" names them.
const windowsPalette = [
  '#0c0c0c', '#0037da', '#13a10e', '#3a96dd', '#c50f1f', '#881798', '#c19c00', '#cccccc',
  '#767676', '#3b78ff', '#16c60c', '#61d6d6', '#e74856', '#b4009e', '#f9f1a5', '#f2f2f2',
];

// The colours the line of the screen that holds `text` is shown in, as the
// browser draws them (#rrggbb).
async function colourOf(page, text) {
  return page.evaluate((text) => {
    const hex = (css) => '#' + css.match(/\d+/g).slice(0, 3).map((n) => Number(n).toString(16).padStart(2, '0')).join('');
    const screen = document.querySelector('[data-terminal-screen]');
    const line = [...screen.children].reverse().find((l) => l.textContent.includes(text));
    if (!line) return null;
    return { foreground: hex(getComputedStyle(line).color), background: hex(getComputedStyle(screen.parentElement).backgroundColor) };
  }, text);
}

// The program's colours, as the terminal shows them: the background exactly,
// the text in its own colour, or, where that could not be read on it,
// another that can (axe-core's contrast rule holds it).
async function assertColours(page, text, colour) {
  const [background, foreground] = [...colour].map((digit) => windowsPalette[parseInt(digit, 16)]);
  const seen = await colourOf(page, text);
  assert.equal(seen.background, background, `the background of "${text}"`);
  const contrast = (await axeViolations(page)).filter((v) => v.startsWith('color-contrast'));
  assert.deepEqual(contrast, [], `"${text}" can be read`);
  return { foreground, seen: seen.foreground };
}

// lottoplay's title, colours and width, as its transcript has them before the
// first pause and after it; and Run again's terminal, as first made.
cases['lottoplay-colours-and-title'] = () =>
  withBrowser(async (context, url) => {
    const t = transcript('lottoplay', 'generate-one');
    const [before, after] = t.output.split('[[pause]]');
    const last = (text, marker) => [...text.matchAll(new RegExp(`\\[\\[${marker} (.*?)\\]\\]`, 'gs'))].pop()[1];
    const title = last(before, 'title');
    const page = await openProgram(context, url, 'lottoplay');
    let now = await nextWait(page, 0);
    // The answers up to the first pause: the choice to generate, and a count.
    await paste(page, t.input.split('\n').slice(0, 2).join('\n') + '\n');
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'pause');

    assert.equal(await page.title(), title.trim());
    assert.equal(await page.textContent('.console-title'), title);
    const numberLine = shown(before).split('\n').find((line) => line.startsWith('Число'));
    // Green on white is too faint to read: drawn darker.
    const green = await assertColours(page, numberLine.slice(0, 5), last(before, 'color'));
    assert.notEqual(green.seen, green.foreground, 'the faint green is drawn darker');
    // 200 columns: wider than the window, so the page scrolls sideways.
    assert.equal((await terminalState(page)).columns, Number(last(before, 'mode')));
    assert.ok(
      await page.evaluate(() => {
        const box = document.querySelector('.terminal-box');
        return box.scrollWidth > box.clientWidth;
      }),
      'the wide terminal scrolls sideways',
    );

    await page.keyboard.press('Space');
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'reading');
    const reset = after.match(/\[\[color (\w\w)\]\]/)[1];
    const menuLine = shown(after).split('\n').find((line) => line.includes('1.'));
    const menu = await assertColours(page, menuLine.trim(), reset);
    assert.equal(menu.seen, menu.foreground, 'a readable colour is the program\u2019s own');
    await paste(page, '4\n');
    await hold(page, '');

    // Run again starts from the terminal as it was first made: 80 columns
    // until the program asks for its own. Every width the screen is given
    // is noted, the old one at each change of its style, and the last.
    await page.evaluate(() => {
      const screen = document.querySelector('[data-terminal-screen]');
      const columnsIn = (style) => style?.match(/--columns:\s*(\d+)/)?.[1] ?? null;
      const given = [];
      const watch = new MutationObserver((changes) => given.push(...changes.map((c) => columnsIn(c.oldValue))));
      watch.observe(screen, { attributeFilter: ['style'], attributeOldValue: true });
      window.columnsGiven = () => {
        given.push(...watch.takeRecords().map((c) => columnsIn(c.oldValue)), columnsIn(screen.getAttribute('style')));
        return given.filter((columns, i) => columns !== given[i - 1]);
      };
    });
    const ended = await page.evaluate(() => window.consoleRecord.waits);
    await page.click('button.again');
    await nextWait(page, ended);
    const mode = last(before, 'mode');
    assert.deepEqual(await page.evaluate(() => window.columnsGiven()), [mode, '80', mode], 'the columns of the run again');
  });

// A timed wait leaves the page alive: it reacts to a timer at once and echoes
// what is typed while the program still waits.
cases['responsive-during-a-wait'] = () =>
  withBrowser(async (context, url) => {
    const t = transcript('spanfind', 'whole-run');
    const beforeWait = shown(t.output.split(/\[\[wait \d+\]\]/)[0]);
    const page = await openProgram(context, url, 'spanfind');
    await page.waitForFunction((text) => window.consoleRecord.text() === text, beforeWait);
    const waitStarted = Date.now();
    const latency = await page.evaluate(
      () => new Promise((resolve) => { const t0 = performance.now(); setTimeout(() => resolve(performance.now() - t0), 0); }),
    );
    assert.ok(latency < 200, `a timer fired ${latency} ms late during the wait`);
    await page.keyboard.type('echo');
    await page.waitForFunction(
      () => document.querySelector('[data-terminal-screen]').lastElementChild.textContent.endsWith('echo'),
      null, { timeout: 2000 },
    );
    await page.click('text=The sources');
    const state = await page.evaluate(() => window.consoleRecord.state);
    assert.equal(state, 'running', 'the program still waits');
    assert.ok(Date.now() - waitStarted < waitedIn(t.output));
  });

// headcount's statement example with its first answer typed by `typeFirst`
// and the rest pasted: the program must read the same answers and write what
// its transcript shows. Hands back the first prompt, the answer and the
// screen's lines right after the answer's Enter.
async function typedFirstAnswer(context, url, typeFirst) {
  const t = transcript('headcount', 'statement-example');
  const [first, ...rest] = t.input.split(/(?<=\n)/);
  const answer = first.trimEnd();
  const page = await openProgram(context, url, 'headcount');
  await nextWait(page, 0);
  const prompt = (await recorded(page)).split('\n').pop();
  await typeFirst(page, answer);
  await page.keyboard.press('Enter');
  const screen = (await screenLines(page)).map((line) => line.trimEnd());
  await paste(page, rest.join(''));
  assertSameText(await hold(page, ''), shown(t.output), 'headcount/statement-example');
  return { prompt, answer, screen };
}

// Backspace on an empty line erases nothing: the prompt stays whole on the
// screen, and the answer typed after it is what the program reads.
cases['backspace-on-an-empty-line'] = () =>
  withBrowser(async (context, url) => {
    const { prompt, answer, screen } = await typedFirstAnswer(context, url, async (page, answer) => {
      for (let i = 0; i < 3; i++) await page.keyboard.press('Backspace');
      await page.keyboard.type('12');
      for (let i = 0; i < 5; i++) await page.keyboard.press('Backspace');
      await page.keyboard.type(answer);
    });
    assert.ok(screen.includes(prompt + answer), `the prompt and its answer stand whole:\n${screen.join('\n')}`);
  });

// A typed line one byte longer than the program's read buffer (1024 bytes)
// reaches the program in two reads, as from a terminal: the number at its end
// is read, and the program goes on to its next prompt.
cases['a-line-longer-than-the-read-buffer'] = () =>
  withBrowser((context, url) =>
    typedFirstAnswer(context, url, (page, answer) => page.keyboard.type(answer.padStart(1024, '0'))),
  );
