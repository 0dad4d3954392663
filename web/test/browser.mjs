// The site in a real browser: headless Chromium, driven by playwright-core,
// against the built site served on 127.0.0.1.
//   node test/browser.mjs --site SITE --root REPOSITORY CASE
// CASE is "transcripts:PROGRAM" or one of the named cases at the end.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { launchContext } from '../chromium.mjs';
import { serve } from '../serve.mjs';

const { values: options, positionals } = parseArgs({
  options: { site: { type: 'string' }, root: { type: 'string' } },
  allowPositionals: true,
});
const root = path.resolve(options.root);
const transcripts = path.join(root, 'tests', 'transcripts');

// The second the scripted console's clock stands at, so that seeded programs
// draw the numbers their transcripts show.
const scriptedClock = new Date(1000000000 * 1000);
const pauseText = 'Press any key to continue . . . ';

// --- transcripts

// What a transcript's markers show on a terminal: the pause its text (and the
// line break after the key), everything else nothing.
function shown(transcriptOut) {
  return transcriptOut.replace(
    /\[\[(pause|wait \d+|cls|title .*?|color \w+|mode \d+|code page \d+|locale .*?)\]\]/gs,
    (_, marker) => (marker === 'pause' ? pauseText + '\n' : ''),
  );
}

function waitedIn(transcriptOut) {
  return [...transcriptOut.matchAll(/\[\[wait (\d+)\]\]/g)].reduce((n, m) => n + Number(m[1]), 0);
}

function transcript(program, name) {
  const folder = path.join(transcripts, program);
  return {
    name,
    input: fs.readFileSync(path.join(folder, name + '.in'), 'utf8'),
    output: fs.readFileSync(path.join(folder, name + '.out'), 'utf8'),
  };
}

// Every transcript of the program that waits 2 s or less in all; a program
// whose every transcript waits longer is held to its shortest one.
function quickTranscripts(program) {
  const all = fs
    .readdirSync(path.join(transcripts, program))
    .filter((f) => f.endsWith('.in'))
    .map((f) => transcript(program, f.slice(0, -3)));
  const quick = all.filter((t) => waitedIn(t.output) <= 2000);
  if (quick.length > 0) return quick;
  return [all.sort((a, b) => waitedIn(a.output) - waitedIn(b.output))[0]];
}

// Control sequences aside, in case a program writes any.
function plain(text) {
  return text.replace(/\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07/g, '');
}

function assertSameText(actual, expected, what) {
  if (actual === expected) return;
  let at = 0;
  while (at < actual.length && actual[at] === expected[at]) at++;
  const around = (s) => JSON.stringify(s.slice(Math.max(0, at - 80), at + 80));
  assert.fail(`${what}: differs at character ${at}\n  page:       ${around(actual)}\n  transcript: ${around(expected)}`);
}

// --- the browser

async function withBrowser(test) {
  const { server, url } = await serve(options.site, 0);
  const { context, close } = await launchContext({ viewport: { width: 1280, height: 900 } });
  const errors = [];
  context.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  context.on('weberror', (error) => errors.push(String(error.error())));
  try {
    await context.clock.setFixedTime(scriptedClock);
    await test(context, url);
    assert.deepEqual(errors, [], 'the browser console reported errors');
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

const recorded = (page) => page.evaluate(() => window.consoleRecord.text());

// Waits until the program waits for the user anew (for a line or, in a pause,
// for a key) or has ended.
async function nextWait(page, seen, timeout = 30000) {
  const handle = await page.waitForFunction(
    (seen) => {
      const r = window.consoleRecord;
      if (r.state === 'ended' || ((r.state === 'reading' || r.state === 'pause') && r.waits > seen))
        return { state: r.state, waits: r.waits };
      return false;
    },
    seen,
    { timeout, polling: 20 },
  );
  return handle.jsonValue();
}

// Pasted as a user pastes: a paste event on the terminal's input element.
async function paste(page, text) {
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const target = document.querySelector('.xterm-helper-textarea');
    target.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// Holds a transcript's dialogue: when the program first asks, its whole input
// is pasted; when it asks again with everything read, Ctrl-D ends the input;
// each pause gets a key of its own. Returns what the program wrote.
async function hold(page, input, { typed = false } = {}) {
  let seen = 0;
  let given = input === '';
  let ended = false;
  for (;;) {
    const now = await nextWait(page, seen);
    seen = now.waits;
    if (now.state === 'ended') break;
    if (now.state === 'pause') {
      await page.keyboard.press('Space');
    } else if (!given) {
      if (typed) await page.keyboard.type(input);
      else await paste(page, input);
      // A last line without a line break is handed over by Ctrl-D.
      if (!input.endsWith('\n')) await page.keyboard.press('Control+d');
      given = true;
    } else if (!ended) {
      await page.keyboard.press('Control+d');
      ended = true;
    } else {
      assert.fail('the program asks for more after the end of input');
    }
  }
  return plain(await recorded(page));
}

async function screenLines(page) {
  return page.evaluate(() => {
    const buffer = window.consoleRecord.terminal.buffer.active;
    const lines = [];
    for (let y = 0; y < buffer.length; y++) lines.push(buffer.getLine(y).translateToString(true));
    return lines;
  });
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

// Addresses name programs; the list shows what ./run shows; a program's page
// shows its sources as they are.
cases['links-and-list'] = () =>
  withBrowser(async (context, url) => {
    for (const [name, address] of [['wordpairs', '?program=wordpairs'], ['headcount', '#headcount']]) {
      const page = await openProgram(context, url, name, address);
      await nextWait(page, 0);
      const intro = shown(transcript(name, 'statement-example').output);
      const text = await recorded(page);
      assert.ok(text.length > 0 && intro.startsWith(text), `${address} opens ${name} at its first prompt`);
      await page.close();
    }

    const listed = execFileSync(path.join(root, 'run'), { encoding: 'utf8' })
      .split('\n')
      .map((line) => /^ {2}(\S+)\s+(.*?)(\s+\(not built yet\))?$/.exec(line))
      .filter(Boolean)
      .map((m) => [m[1], m[2]]);
    const page = await context.newPage();
    await page.goto(url);
    const rows = await page.$$eval('table.programs tbody tr', (rows) =>
      rows.map((row) => [row.cells[0].innerText, row.cells[1].innerText]),
    );
    assert.deepEqual(rows, listed, 'the list is the one ./run shows');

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

const name = positionals[0];
if (!cases[name]) {
  console.error(`no such case: ${name}; known: ${Object.keys(cases).join(', ')}`);
  process.exit(2);
}
await cases[name]();
console.log(`passed: ${name}`);
