// The site in a real browser: headless Chromium, driven by playwright-core,
// against the built site served on 127.0.0.1.
//   node test/browser.mjs --site SITE --root REPOSITORY --shown TRANSCRIPT_SHOWN_JS CASE
// CASE is "transcripts:PROGRAM" or one of the named cases at the end.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { launchContext } from '../tools/chromium.mjs';
import { serve } from '../tools/serve.mjs';
import {
  assertSameText, hold, nextWait, paste, plain, quickestTranscript, recorded, runCase, scriptedClock, shown,
  transcript as readTranscript, transcriptsOf, useMarkerProgram, waitedIn,
} from './transcripts.mjs';

const { values: options, positionals } = parseArgs({
  options: { site: { type: 'string' }, root: { type: 'string' }, shown: { type: 'string' } },
  allowPositionals: true,
});
const root = path.resolve(options.root);
const transcripts = path.join(root, 'tests', 'transcripts');

useMarkerProgram(options.shown);

// --- transcripts

// What "pause" writes before it waits, as the page shows it.
const pauseText = shown('[[pause]]').replace(/\n$/, '');

const transcript = (program, name) => readTranscript(transcripts, program, name);

// Every transcript of the program that waits 2 s or less in all; a program
// whose every transcript waits longer is held to its shortest one.
function quickTranscripts(program) {
  const all = transcriptsOf(transcripts, program);
  const quick = all.filter((t) => waitedIn(t.output) <= 2000);
  if (quick.length > 0) return quick;
  return [quickestTranscript(transcripts, program)];
}

// --- the browser

async function withBrowser(test, device = { viewport: { width: 1280, height: 900 } }, expectedErrors = null) {
  const { server, url } = await serve(options.site, 0);
  const { context, close } = await launchContext(device);
  const errors = [];
  context.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  context.on('weberror', (error) => errors.push(String(error.error())));
  try {
    await context.clock.setFixedTime(scriptedClock);
    await test(context, url);
    assert.deepEqual(errors.filter((e) => !expectedErrors?.test(e)), [], 'the browser console reported errors');
  } finally {
    await close();
    server.close();
  }
}

async function openProgram(context, url, name, address = `#${name}`) {
  const page = await context.newPage();
  await page.goto(url + address);
  await page.waitForFunction((n) => window.consoleRecord?.program === n, name);
  return page;
}

// The terminal's lines once it has drawn everything written to it so far: it
// parses what it is given a frame later, so a line written just now (the
// notice at a program's end, an echoed answer) is on its screen only then.
async function screenLines(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const terminal = window.consoleRecord.terminal;
    terminal.write('', () => {
      const buffer = terminal.buffer.active;
      const lines = [];
      for (let y = 0; y < buffer.length; y++) lines.push(buffer.getLine(y).translateToString(true));
      resolve(lines);
    });
  }));
}

// --- the cases

const cases = {};

// Each transcript, typed into the page with the clock at the scripted second:
// the program must write exactly what the transcript shows, and its timed
// waits must really take their time. The first run opens the program's link,
// the others start afresh through the page's "Run again".
for (const program of fs.readdirSync(transcripts)) {
  cases[`transcripts:${program}`] = () =>
    withBrowser(async (context, url) => {
      let page = null;
      for (const t of quickTranscripts(program)) {
        if (page) await page.click('text=Run again');
        else page = await openProgram(context, url, program);
        await page.waitForFunction(() => window.consoleRecord.state !== 'ended');
        const actual = await hold(page, t.input);
        const took = await page.evaluate(() => window.consoleRecord.endedAt - window.consoleRecord.startedAt);
        assertSameText(actual, shown(t.output), `${program}/${t.name}`);
        assert.ok(took >= waitedIn(t.output), `${program}/${t.name} ended after ${took} ms, before its waits`);
        console.log(`ok ${program}/${t.name} (${Math.round(took)} ms)`);
      }
    });
}

// A pause is released only by a key pressed after its text appeared; keys
// typed while the program was still busy belong to the next prompt.
cases['pause-waits-for-a-new-key'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'lottoplay');
    let now = await nextWait(page, 0);
    await paste(page, '1\n2\n'); // generate two numbers: two timed waits before the pause
    await page.keyboard.type('ab');
    assert.ok(!(await recorded(page)).includes(pauseText), 'the pause came before the keys were typed');
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'pause');
    await page.waitForTimeout(600);
    const state = await page.evaluate(() => window.consoleRecord.state);
    assert.equal(state, 'pause', 'keys typed before the pause released it');
    assert.ok((await recorded(page)).endsWith(pauseText));
    await page.keyboard.press('x');
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'reading');
    const text = await recorded(page);
    assert.ok(text.includes(pauseText + '\n'), 'the pause ends its line after the key');
    // The keys typed early are still on the line being edited, for the menu.
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await paste(page, '4\n');
    await hold(page, '');
  });

// Backspace erases from the line being typed, arrow keys change nothing, and
// one paste of several lines answers several prompts.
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
    await page.keyboard.type(first.trimEnd() + 'zz');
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
// orderly end, after which the terminal offers to run it again.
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
    assertSameText(plain(await recorded(page)), shown(t.output), 'anyof ended at its first prompt');
    assert.equal(await page.evaluate(() => window.consoleRecord.status), 0);
    const screen = (await screenLines(page)).join('\n');
    assert.match(screen, /anyof has ended\. Press Enter to run it again/);
    // Enter runs it again, from the start.
    await page.keyboard.press('Enter');
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'reading');
    const again = await recorded(page);
    assert.ok(again.length > 0 && shown(t.output).startsWith(again), 'the second run starts afresh');
    await page.keyboard.press('Control+d');
    await hold(page, '');
    // Esc goes back to the list.
    await page.keyboard.press('Escape');
    await page.waitForSelector('table.programs');
  });

// The Windows console's sixteen colours, as "color XY" names them.
const windowsPalette = [
  '#0c0c0c', '#0037da', '#13a10e', '#3a96dd', '#c50f1f', '#881798', '#c19c00', '#cccccc',
  '#767676', '#3b78ff', '#16c60c', '#61d6d6', '#e74856', '#b4009e', '#f9f1a5', '#f2f2f2',
];

// The colours a character on the screen is shown in, read from the terminal's
// buffer: its own colour if it has one, else the terminal's.
async function colourOf(page, text) {
  return page.evaluate((text) => {
    const term = window.consoleRecord.terminal;
    const buffer = term.buffer.active;
    for (let y = buffer.length - 1; y >= 0; y--) {
      const line = buffer.getLine(y);
      const x = line.translateToString(true).indexOf(text);
      if (x < 0) continue;
      const cell = line.getCell(x);
      const theme = term.options.theme;
      const names = ['black', 'red', 'green', 'yellow', 'blue', 'magenta', 'cyan', 'white'];
      const resolve = (isDefault, isRGB, colour, fallback) => {
        if (isDefault) return fallback;
        if (isRGB) return '#' + colour.toString(16).padStart(6, '0');
        return colour < 8 ? theme[names[colour]] : theme['bright' + names[colour - 8][0].toUpperCase() + names[colour - 8].slice(1)];
      };
      return {
        foreground: resolve(cell.isFgDefault(), cell.isFgRGB(), cell.getFgColor(), theme.foreground),
        background: resolve(cell.isBgDefault(), cell.isBgRGB(), cell.getBgColor(), theme.background),
      };
    }
    return null;
  }, text);
}

// lottoplay's title, colours and width, as its transcript has them before the
// first pause and after it.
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
    const colour = last(before, 'color');
    const numberLine = shown(before).split('\n').find((line) => line.startsWith('Число'));
    assert.deepEqual(await colourOf(page, numberLine.slice(0, 5)), {
      background: windowsPalette[parseInt(colour[0], 16)],
      foreground: windowsPalette[parseInt(colour[1], 16)],
    });
    // 200 columns: wider than the window, so the page scrolls sideways.
    assert.equal(await page.evaluate(() => window.consoleRecord.terminal.cols), Number(last(before, 'mode')));
    assert.ok(
      await page.evaluate(() => {
        const scroller = document.querySelector('.terminal-scroll');
        return scroller.scrollWidth > scroller.clientWidth;
      }),
      'the wide terminal scrolls sideways',
    );

    await page.keyboard.press('Space');
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'reading');
    const reset = after.match(/\[\[color (\w\w)\]\]/)[1];
    const menuLine = shown(after).split('\n').find((line) => line.includes('1.'));
    assert.deepEqual(await colourOf(page, menuLine.trim()), {
      background: windowsPalette[parseInt(reset[0], 16)],
      foreground: windowsPalette[parseInt(reset[1], 16)],
    });
    await paste(page, '4\n');
    await hold(page, '');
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
    await page.waitForFunction(() => {
      const buffer = window.consoleRecord.terminal.buffer.active;
      return buffer.getLine(buffer.cursorY + buffer.viewportY).translateToString(true).endsWith('echo');
    }, null, { timeout: 2000 });
    await page.click('text=The sources');
    const state = await page.evaluate(() => window.consoleRecord.state);
    assert.equal(state, 'running', 'the program still waits');
    assert.ok(Date.now() - waitStarted < waitedIn(t.output));
  });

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
    for (const program of fs.readdirSync(transcripts)) {
      await page.goto(url);
      await page.click(`a[href="#${program}"]`);
      await page.waitForFunction((n) => window.consoleRecord?.program === n && window.consoleRecord.text() !== '', program);
      const text = plain(await recorded(page));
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
        assert.equal(code, fs.readFileSync(path.join(root, file), 'utf8'), `${file} as it is`);
      }
    }
    await page.click('text=All programs');
    await page.waitForSelector('table.programs');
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

// --- the page as students and teachers meet it

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const programNames = fs.readdirSync(transcripts).sort();

// The ways Android keyboards hand an answer to a text field, each ending with
// the keyboard's Enter. Every character of "key code 229" comes as a key-down
// that names no key, then its text as an input of its own.
const phoneTyping = {
  'key code 229': async (page, cdp, answer) => {
    for (const char of answer) {
      await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', windowsVirtualKeyCode: 229, key: 'Unidentified' });
      await cdp.send('Input.insertText', { text: char });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', windowsVirtualKeyCode: 229, key: 'Unidentified' });
    }
    await page.keyboard.press('Enter');
  },
  'text with a line break': async (page, cdp, answer) => {
    await page.keyboard.insertText(answer + '\n');
  },
  // The word grows letter by letter while composed, is committed, and Enter
  // follows at once.
  composition: async (page, cdp, answer) => {
    const letters = [...answer];
    for (let n = 1; n <= letters.length; n++) {
      const text = letters.slice(0, n).join('');
      await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    }
    await cdp.send('Input.insertText', { text: answer });
    await page.keyboard.press('Enter');
  },
};

// A pause ended from the phone: by the Continue button, or by a key typed in
// the answer field (key code 229, then its text).
const phonePauseEnders = {
  button: (page) => page.click('button.continue'),
  key: async (page, cdp) => {
    await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', windowsVirtualKeyCode: 229, key: 'Unidentified' });
    await cdp.send('Input.insertText', { text: 'x' });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', windowsVirtualKeyCode: 229, key: 'Unidentified' });
  },
};

// Holds a transcript on the phone: each word of its input is one answer,
// typed when the program asks; returns what the program wrote.
async function holdOnPhone(page, cdp, input, type, endPause) {
  const answers = input.split(/\s+/).filter((word) => word !== '');
  let seen = 0;
  for (;;) {
    const now = await nextWait(page, seen);
    seen = now.waits;
    if (now.state === 'ended') break;
    if (now.state === 'pause') {
      await endPause(page, cdp);
    } else {
      assert.ok(answers.length > 0, 'the program asks for more than the transcript gives');
      await type(page, cdp, answers.shift());
    }
  }
  assert.equal(await page.inputValue('#answer'), '', 'the answer field keeps nothing');
  return plain(await recorded(page));
}

// Answers typed on a phone reach the program exactly, however the keyboard
// delivers them: every answer of a transcript, many times over, Latin and
// Cyrillic; and the terminal shows the dialogue with the answers in it.
cases['phone-answers'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'wordpairs');
    const cdp = await context.newCDPSession(page);
    assert.ok(await page.isVisible('#answer'), 'a phone gets an answer field');
    const runs = [
      ['key code 229', 'twenty-words-fill-a-set', 'button'],
      ['text with a line break', 'twenty-words-fill-a-set', 'key'],
      ['composition', 'twenty-words-fill-a-set', 'button'],
      ...Array(8).fill(['composition', 'cyrillic-word-of-twenty-five-letters', 'key']),
    ];
    for (const [i, [way, name, ender]] of runs.entries()) {
      if (i > 0) {
        await page.click('button.again');
        await page.waitForFunction(() => window.consoleRecord.state !== 'ended');
      }
      await page.focus('#answer');
      const t = transcript('wordpairs', name);
      const actual = await holdOnPhone(page, cdp, t.input, phoneTyping[way], phonePauseEnders[ender]);
      assertSameText(actual, shown(t.output), `wordpairs/${name} typed on a phone by ${way}`);
    }
    const screen = (await screenLines(page)).join('\n');
    assert.match(screen, /абвгдежзийклмнопрстуфхцчш/, 'the terminal shows the answers');
    // Enter in the field once the program has ended runs it again.
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.consoleRecord.state === 'reading');
  }, phone);

// The end-of-input button is Ctrl-D: on an empty field the end of input.
cases['phone-end-of-input'] = () =>
  withBrowser(async (context, url) => {
    const t = transcript('anyof', 'end-at-count-prompt');
    const page = await openProgram(context, url, 'anyof');
    let now = await nextWait(page, 0);
    await page.click('button.end-of-input');
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'pause');
    await page.click('button.continue');
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'ended');
    assertSameText(plain(await recorded(page)), shown(t.output), 'anyof ended from the phone');
  }, phone);

// axe-core's checks of the WCAG 2.1 AA rules, on the page as it stands.
async function axeViolations(page) {
  const axe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
  await page.addScriptTag({ content: fs.readFileSync(axe, 'utf8') });
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'] });
    return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join(', ')})`);
  });
}

// Every page, on a desktop and on a phone: nothing for axe-core to find, and
// on the phone nothing wider than the screen, even after "mode 200".
for (const [device, size] of [['desktop', { viewport: { width: 1280, height: 900 } }], ['phone', phone]]) {
  cases[`every-page:${device}`] = () =>
    withBrowser(async (context, url) => {
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForSelector('table.programs');
      assert.deepEqual(await axeViolations(page), [], `axe on the list, ${device}`);
      for (const name of programNames) {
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
        assert.deepEqual(await axeViolations(page), [], `axe on ${name}, ${device}`);
        if (device !== 'phone') continue;
        const fit = await page.evaluate(() => {
          const terminal = window.consoleRecord.terminal;
          const screen = terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
          return {
            page: document.documentElement.scrollWidth,
            window: window.innerWidth,
            terminalRight: screen.right,
            scroller: document.querySelector('.terminal-scroll').scrollWidth - document.querySelector('.terminal-scroll').clientWidth,
            fontSize: terminal.options.fontSize,
            cols: terminal.cols,
          };
        });
        assert.ok(fit.page <= fit.window, `${name}: the page is ${fit.page} px wide on a ${fit.window} px screen`);
        assert.ok(fit.terminalRight <= fit.window && fit.scroller === 0, `${name}: the terminal runs off the screen: ${JSON.stringify(fit)}`);
        assert.ok(fit.fontSize >= 12, `${name}: text of ${fit.fontSize} px`);
      }
    }, size);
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

    // A program's page: its description, controls and the terminal's own
    // lines in the page's language; the program's output stays its own.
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
    assert.ok((await recorded(page)).includes(pauseText), 'the pause keeps its text');
    await page.click('#language');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.ok(await page.isVisible('text=The sources'));
  });

// Tab and Shift+Tab leave the terminal as they leave any field, while the
// program waits and after it ended; the terminal shows where the focus is;
// a screen reader's log holds what the program wrote.
cases['keyboard-and-screen-reader'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'anyof');
    const now = await nextWait(page, 0);
    const focused = () => page.evaluate(() => {
      const e = document.activeElement;
      return e.classList.contains('xterm-helper-textarea') ? 'terminal' : e.innerText.trim() || e.tagName;
    });
    const outline = () => page.evaluate(() => getComputedStyle(document.querySelector('.terminal-box')).outlineStyle);
    assert.equal(await focused(), 'terminal');
    assert.notEqual(await outline(), 'none', 'the focused terminal has an outline');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'Stop');
    assert.equal(await outline(), 'none');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'terminal');
    await page.keyboard.press('Shift+Tab');
    assert.notEqual(await focused(), 'terminal', 'Shift+Tab leaves the terminal');
    assert.equal(await page.evaluate(() => window.consoleRecord.state), 'reading');

    const prompt = (await recorded(page)).split('\n').pop().trim();
    const log = () => page.$$eval('[role="log"] p', (lines) => lines.map((p) => p.textContent));
    assert.equal((await log()).at(-1).trim(), prompt, 'the log ends with the prompt the program waits on');
    await page.click('.terminal-box');
    await page.keyboard.type('25');
    await page.keyboard.press('Enter');
    await nextWait(page, now.waits);
    const lines = await log();
    assert.ok(lines.includes('25'), 'the answer is in the log');
    assert.ok(lines.length <= 200);

    await page.keyboard.press('Control+d');
    await page.waitForFunction(() => window.consoleRecord.state === 'pause');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.consoleRecord.state === 'ended');
    await page.click('.terminal-box');
    await page.keyboard.press('Tab');
    assert.notEqual(await focused(), 'terminal', 'Tab leaves the terminal after the end');
    assert.match((await log()).at(-1), /anyof has ended/);
  });

// Timers still pending with a delay of at least `min` ms, counted by a
// wrapper installed before the page's scripts.
function countTimers() {
  const pending = new Map();
  const set = window.setTimeout;
  const clear = window.clearTimeout;
  window.setTimeout = (callback, delay, ...rest) => {
    const id = set((...a) => {
      pending.delete(id);
      if (typeof callback === 'function') callback(...a);
    }, delay, ...rest);
    pending.set(id, delay ?? 0);
    return id;
  };
  window.clearTimeout = (id) => {
    pending.delete(id);
    clear(id);
  };
  window.pendingTimers = (min) => [...pending.values()].filter((delay) => delay >= min).length;
  // The page's own timers (the offline keeping's, set at its load) are not
  // the program's: a test forgets them before it starts one.
  window.forgetTimers = () => pending.clear();
}

// The address of one of the site's files, PATH as the sources name it: the
// finished site adds the content's hash to the name (anyof.wasm is served as
// anyof.1223caa785b1.wasm).
function siteFileAddress(file) {
  const dot = file.lastIndexOf('.');
  const escaped = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return new RegExp(`/${escaped(file.slice(0, dot))}(\\.[0-9a-f]{12})?${escaped(file.slice(dot))}$`);
}

// A download that fails says so, in the page's language, and is tried again
// for real: by its button, and by choosing the program again.
cases['failed-download'] = () =>
  withBrowser(async (context, url) => {
    const fail = (route) => route.abort('internetdisconnected');
    await context.route(siteFileAddress('programs/anyof.wasm'), fail);
    const page = await context.newPage();
    await page.goto(url + '#anyof');
    await page.waitForSelector('.fault[role="alert"] >> text=anyof could not be downloaded');
    assert.equal(await page.evaluate(() => window.consoleRecord.state), 'failed');
    await page.click('button.try-again');
    await page.waitForSelector('.fault[role="alert"] >> text=anyof could not be downloaded');
    await context.unroute(siteFileAddress('programs/anyof.wasm'), fail);
    await page.click('button.try-again');
    await nextWait(page, 0);
    assert.ok(!(await page.isVisible('.fault[role="alert"]')));

    await context.route(siteFileAddress('programs/bothof.js'), fail);
    // The list is a page of its own: its script must run before its button does.
    const listReady = () => page.waitForSelector('html[data-page="list"]', { state: 'attached' });
    await page.click('text=All programs');
    await listReady();
    await page.click('#language');
    await page.click('a[href="#bothof"]');
    await page.waitForSelector('.fault >> text=Програмата bothof не можа да се изтегли');
    await context.unroute(siteFileAddress('programs/bothof.js'), fail);
    await page.click('text=Всички програми');
    await listReady();
    await page.click('a[href="#bothof"]');
    await page.waitForFunction(() => window.consoleRecord?.program === 'bothof' && window.consoleRecord.state === 'reading');

    // The terminal's own library, which only a fresh page fetches again.
    await context.route(siteFileAddress('xterm.js'), fail);
    const fresh = await context.newPage();
    await fresh.goto(url + '#wordpairs');
    await fresh.waitForSelector('.fault[role="alert"] >> text=Програмата wordpairs не можа да се изтегли');
    await context.unroute(siteFileAddress('xterm.js'), fail);
    await fresh.click('.fault button');
    await fresh.waitForFunction(() => window.consoleRecord?.program === 'wordpairs' && window.consoleRecord.state === 'reading');
  }, undefined, /^Failed to load resource: net::ERR_INTERNET_DISCONNECTED$/);

// Stop ends a program wherever it stands (in a timed wait, at a prompt, in a
// pause), and Run again starts it afresh at once; a program left by the
// browser's Back stops at once: it writes nothing more, keeps no timer, and
// its instance is let go. An address that is not one shows the list.
cases['stop-and-leave'] = () =>
  withBrowser(async (context, url) => {
    await context.addInitScript(countTimers);
    const page = await context.newPage();
    for (const address of ['#%', '#anyof%', '#%E0%A4%A']) {
      await page.goto(url + address);
      await page.waitForSelector('table.programs');
    }
    await page.evaluate(() => window.forgetTimers());
    await page.click('a[href="#lottoplay"]');
    const menu = await nextWait(page, 0);
    const afterStop = async (what) => {
      await page.click('button.stop');
      assert.equal(await page.evaluate(() => window.consoleRecord.state), 'stopped', what);
      assert.equal(await page.evaluate(() => window.pendingTimers(400)), 0, `${what}: a timer is left`);
      const text = await recorded(page);
      await page.waitForTimeout(700);
      assert.equal(await recorded(page), text, `${what}: nothing written after Stop`);
      assert.match((await screenLines(page)).join('\n'), /lottoplay was stopped/);
      assert.ok(await page.isEnabled('button.again'));
      const waits = await page.evaluate(() => window.consoleRecord.waits);
      await page.click('button.again');
      const now = await nextWait(page, waits);
      assert.equal(now.state, 'reading', `${what}: Run again starts afresh`);
      return now;
    };
    // At the menu's prompt.
    let now = await afterStop('at a prompt');
    // During the half-second waits between numbers.
    await paste(page, '1\n20\n');
    await page.waitForFunction(() => window.consoleRecord.text().includes('[  2]'));
    now = await afterStop('during a wait');
    // In the pause after the numbers.
    await paste(page, '1\n1\n');
    await page.waitForFunction(() => window.consoleRecord.state === 'pause');
    await afterStop('in a pause');

    // Back in the middle of a hundred numbers.
    await paste(page, '1\n100\n');
    await page.waitForFunction(() => window.consoleRecord.text().includes('[  2]'));
    await page.goBack();
    await page.waitForSelector('table.programs');
    assert.equal(await page.evaluate(() => window.pendingTimers(400)), 0, 'the program left keeps a timer');
    const text = await recorded(page);
    await page.waitForTimeout(1200);
    assert.equal(await recorded(page), text, 'the program left wrote on');
    const cdp = await context.newCDPSession(page);
    await cdp.send('HeapProfiler.collectGarbage');
    assert.equal(await page.evaluate(() => window.consoleRecord.instance?.deref() === undefined), true,
      'the program left is still held');
  });

// A projector: the sources beside the terminal, the text larger (and so on
// the next visit), and the terminal on the whole screen and back.
cases['projector'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'anyof');
    await nextWait(page, 0);
    await page.waitForSelector('.sources[data-complete]');
    const terminalBox = await page.locator('.terminal-box').boundingBox();
    const sourcesBox = await page.locator('.sources').boundingBox();
    assert.ok(sourcesBox.x >= terminalBox.x + terminalBox.width, 'the sources stand beside the terminal');
    assert.ok(sourcesBox.y < terminalBox.y + terminalBox.height);

    const size = () => page.evaluate(() => window.consoleRecord.terminal.options.fontSize);
    const before = await size();
    await page.click('button.size >> text=A+');
    await page.click('button.size >> text=A+');
    const larger = await size();
    assert.ok(larger > before);
    assert.equal(await page.evaluate(() => window.consoleRecord.terminal.cols), 80, 'a desktop keeps 80 columns');
    await page.reload();
    await page.waitForFunction(() => window.consoleRecord?.terminal);
    assert.equal(await size(), larger, 'the size is remembered');

    await page.click('button.whole-screen');
    await page.waitForFunction(() => document.fullscreenElement?.classList.contains('console'));
    assert.ok((await size()) >= larger, 'the whole screen takes larger text');
    const bottom = await page.evaluate(() => document.querySelector('.terminal-box').getBoundingClientRect().bottom);
    assert.ok(bottom <= 1080, `the terminal ends at ${bottom} px, below the screen`);
    await page.click('button.whole-screen >> text=Leave full screen');
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.equal(await size(), larger);
  }, { viewport: { width: 1920, height: 1080 } });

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
    assert.equal(await page.innerText('#list h1'), 'Sets and arrays: ten console exercises');
    assert.equal(await page.locator('table.programs tbody tr').count(), programNames.length);
    assert.ok(!(await page.isVisible('#loading')));
    await page.goto(url + '?program=anyof', { waitUntil: 'commit' });
    await page.waitForSelector('#loading');
    // Read once the style sheet, which shows one language of the two, is in.
    await page.waitForFunction(() => document.querySelector('#loading').innerText === 'Loading the program\u2026');
    assert.ok(!(await page.isVisible('#list')));
  });

// What the page keeps of a long session for the tests is bounded: the newest
// output, up to its limit (a megabyte; a few kilobytes here, for speed).
cases['record-bounded'] = () =>
  withBrowser(async (context, url) => {
    const words = Array.from({ length: 20 }, (_, i) => 'w'.repeat(23) + String(i).padStart(2, '0'));
    const pass = `20\n${words.join(' ')}\n20\n${words.join(' ')}\n`;
    const page = await openProgram(context, url, 'wordpairs');
    const now = await nextWait(page, 0);
    assert.equal(await page.evaluate(() => window.consoleRecord.limit), 1 << 20);
    await page.evaluate(() => { window.consoleRecord.limit = 8000; });
    await paste(page, [pass, pass].join('y\n') + 'n\n');
    await page.waitForFunction((seen) => window.consoleRecord.state === 'pause' && window.consoleRecord.waits > seen, now.waits);
    const kept = await page.evaluate(() => {
      const text = window.consoleRecord.text();
      return { bytes: window.consoleRecord.bytes, length: new TextEncoder().encode(text).length, end: text.slice(-200) };
    });
    assert.ok(kept.bytes <= 8000 && kept.bytes > 7000, `the record keeps ${kept.bytes} bytes`);
    assert.equal(kept.length, kept.bytes);
    assert.ok(kept.end.endsWith(`{${words[19]},${words[19]}}\n\n She wywevdate li drugi danii <y/n>: ${pauseText}`), kept.end);
  });

await runCase(cases, positionals[0]);
