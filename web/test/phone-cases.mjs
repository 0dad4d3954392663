// The phone: answers typed in the page's answer field as Android keyboards
// deliver them, and a pause and the end of input from its buttons.
import assert from 'node:assert/strict';
import {
  assertShowsDialogue, dialogueOf, given, holdInstances, openProgram, phone, screenLines, siteFileAddress, terminalRows, terminalState,
  transcript, withBrowser,
} from './page-helpers.mjs';
import { assertSameText, nextWait, recorded, shown, shownOfEach, transcriptsOf } from './transcripts.mjs';
import { textIn } from '../page/common/texts.js';

export const cases = {};

// One character as Android keyboards send it: a key-down that names no key
// (key code 229), then its text as an input of its own.
async function keyCode229(cdp, char, textAfter = 0) {
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', windowsVirtualKeyCode: 229, key: 'Unidentified' });
  if (textAfter) await new Promise((resolve) => setTimeout(resolve, textAfter));
  await cdp.send('Input.insertText', { text: char });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', windowsVirtualKeyCode: 229, key: 'Unidentified' });
}

// The ways Android keyboards hand an answer to a text field, each ending with
// the keyboard's Enter.
const phoneTyping = {
  'key code 229': async (page, cdp, answer) => {
    for (const char of answer) await keyCode229(cdp, char);
    await page.keyboard.press('Enter');
  },
  'text with a line break': async (page, cdp, answer) => {
    await page.keyboard.insertText(answer + '\n');
  },
  // Letters typed one by one, the last with Enter as text: the line is what
  // the field held and what came before the break.
  'letters, then a line break with the last': async (page, cdp, answer) => {
    const letters = [...answer];
    const last = letters.pop();
    for (const char of letters) await keyCode229(cdp, char);
    await page.keyboard.insertText(last + '\n');
  },
  // Copied from a Windows document: the line ends in CR LF, one line break.
  'pasted with Windows line endings': async (page, cdp, answer) => {
    await page.evaluate((text) => navigator.clipboard.writeText(text), answer + '\r\n');
    await page.keyboard.press('Control+V');
  },
  // The Enter button beside the field sends the answer, and nothing else:
  // the form around the field must not be sent, which would load the page
  // anew and lose the program; and the keyboard stays with the field for
  // the next answer (a focus that moves to the button closes it).
  'the Enter button': async (page, cdp, answer) => {
    await page.keyboard.insertText(answer);
    await page.evaluate(() => { window.beforeTheEnterButton = true; });
    await page.click('button.enter');
    assert.equal(await page.evaluate(() => window.beforeTheEnterButton), true, 'the Enter button loaded the page anew');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'answer', 'the Enter button took the focus from the field');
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
  key: (page, cdp) => keyCode229(cdp, 'x'),
  // A busy phone: the key's text comes long after the key itself, and is
  // still the pause's, not the next answer's.
  'key, its text late': (page, cdp) => keyCode229(cdp, 'x', 500),
};

// Holds a transcript on the phone: each word of its input is one answer,
// typed when the program asks; returns what the program wrote. The terminal
// must show the dialogue as a terminal would: each answer once, after its
// prompt, and nothing more.
async function holdOnPhone(page, cdp, input, type, endPause) {
  const answers = input.split(/\s+/).filter((word) => word !== '');
  const given = []; // [what the program had written, the answer then typed]
  let seen = 0;
  for (;;) {
    const now = await nextWait(page, seen);
    seen = now.waits;
    if (now.state === 'ended') break;
    if (now.state === 'pause') {
      await endPause(page, cdp);
    } else {
      assert.ok(answers.length > 0, 'the program asks for more than the transcript gives');
      given.push([(await recorded(page)).length, answers[0]]);
      await type(page, cdp, answers.shift());
    }
  }
  assert.equal(await page.inputValue('#answer'), '', 'the answer field keeps nothing');
  const written = await recorded(page);
  await assertShowsDialogue(page, written, given);
  return written;
}

// Answers typed on a phone reach the program exactly, however the keyboard
// delivers them: every answer of a transcript, many times over, Latin and
// Cyrillic; and the terminal shows the dialogue with the answers in it.
cases['phone-answers'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'wordpairs');
    const cdp = await context.newCDPSession(page);
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    assert.ok(await page.isVisible('#answer'), 'a phone gets an answer field');
    const runs = [
      ['key code 229', 'twenty-words-fill-a-set', 'button'],
      ['text with a line break', 'twenty-words-fill-a-set', 'key'],
      ['composition', 'twenty-words-fill-a-set', 'button'],
      ['letters, then a line break with the last', 'cyrillic-word-of-twenty-five-letters', 'key'],
      ['pasted with Windows line endings', 'cyrillic-word-of-twenty-five-letters', 'button'],
      ['the Enter button', 'cyrillic-word-of-twenty-five-letters', 'key'],
      ['text with a line break', 'twenty-words-fill-a-set', 'key, its text late'],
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
    // Enter in the field once the program has ended runs it again (an Enter
    // of its own, not one right after the key that ended the last pause,
    // which would be that key's repeat).
    await page.waitForTimeout(500);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.consoleRecord.state === 'reading');
  }, phone);

// The end-of-input button is Ctrl-D: on an empty field the end of input. Its
// words stand on it, in the page's language; during a pause it is marked as
// having nothing to do, and a tap on it there ends nothing: lottoplay, whose
// pause leads to its menu, still asks there after Continue.
cases['phone-end-of-input'] = () =>
  withBrowser(async (context, url) => {
    const t = transcript('anyof', 'end-at-count-prompt');
    const page = await openProgram(context, url, 'anyof');
    const button = (key) => page.getByRole('button', { name: textIn('bg', key), exact: true });
    let now = await nextWait(page, 0);
    assert.equal(await page.locator('button.end-of-input').innerText(), textIn('bg', 'endOfInput'), 'the button\'s words');
    await button('endOfInput').click();
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'pause');
    await button('continue').click();
    now = await nextWait(page, now.waits);
    assert.equal(now.state, 'ended');
    assertSameText(await recorded(page), shown(t.output), 'anyof ended from the phone');
    await page.close();

    const lotto = await openProgram(context, url, 'lottoplay');
    now = await nextWait(lotto, 0);
    await lotto.focus('#answer');
    await lotto.keyboard.insertText('1\n1\n');
    now = await nextWait(lotto, now.waits);
    assert.equal(now.state, 'pause');
    const end = lotto.locator('button.end-of-input');
    assert.equal(await end.getAttribute('aria-disabled'), 'true', 'the end of input offered during a pause');
    const before = await recorded(lotto);
    // Tapped as a thumb taps it, whatever it is marked.
    await end.click({ force: true });
    await lotto.waitForTimeout(500);
    assert.deepEqual(await lotto.evaluate(() => [window.consoleRecord.state, window.consoleRecord.waits]), ['pause', now.waits],
      'a tap on the end of input during a pause');
    await lotto.locator('button.continue').click();
    now = await nextWait(lotto, now.waits);
    assert.equal(now.state, 'reading', 'lottoplay\'s menu after the pause');
    assert.ok((await recorded(lotto)).startsWith(before), 'the run went on');
    assert.equal(await end.getAttribute('aria-disabled'), 'false', 'the end of input at the menu');
  }, { ...phone, locale: 'bg' });

// The on-screen keyboard as a phone's browser brings it up: over the page.
// The window (the layout viewport: window.innerHeight and the page's layout)
// stays as it was, and only the part of it that is seen, the visual
// viewport, is cut to its upper half and says so by a resize event of its
// own. Chromium offers no way to do that from outside the page, so the
// page's visualViewport is given that height here (a window turned later
// keeps the keyboard on half of it).
const keyboardUp = (page) => page.evaluate(() => {
  const viewport = window.visualViewport;
  const { get } = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(viewport), 'height');
  Object.defineProperty(viewport, 'height', { configurable: true, get: () => get.call(viewport) / 2 });
  viewport.dispatchEvent(new Event('resize'));
});

// --- taps

// A thumb's taps at the middle of `selector`: `times` of them, each sent 100
// ms after the one before (a double tap as quick as a thumb's), once the
// browser has taken that one; a second tap lands on whatever stands there
// by then. The page times a touch when it reaches it (under the
// tests' clock, which keeps the programs' draws, an event's timeStamp is the
// moment it is first read, not the time the touch carries), so on a busy
// machine it may see the taps further apart than they were sent. Returns
// how far apart the page saw the touches come down (0 for one tap) and
// whether the page was left (a repeat that followed a link), once the page
// has seen every touch and every click. `seen`: where the page's `touched`
// (see phone-double-tap) puts the touches and clicks it saw. `then`: where
// the taps after the first land instead, the middle of that control as it
// stands once the first has been taken (a thumb whose second tap found
// another control under it).
async function tap(page, selector, times, seen, { then = selector } = {}) {
  // Once the page has settled: it scrolls to the prompt after each wait,
  // and to the field when the keyboard comes up, a frame or two later.
  const target = page.locator(selector);
  for (let last = null, now = ''; now !== last; ) {
    last = now;
    await page.waitForTimeout(100);
    now = JSON.stringify(await target.boundingBox());
  }
  await target.scrollIntoViewIfNeeded();
  const middle = async (at) => {
    const box = await page.locator(at).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  const first = await middle(selector);
  // The touches and clicks are sent out of the page as they come: a page the
  // second tap left keeps none.
  seen.length = 0;
  await page.evaluate(() => {
    window.stillHere = true;
    for (const type of ['touchstart', 'click']) {
      addEventListener(type, (event) => window.touched(type, event.timeStamp), { capture: true });
    }
  });
  const cdp = await page.context().newCDPSession(page);
  const start = Date.now();
  for (let i = 0; i < times; i++) {
    const { x, y } = i === 0 || then === selector ? first : await middle(then);
    await new Promise((resolve) => setTimeout(resolve, start + i * 100 - Date.now()));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  await cdp.detach().catch(() => {});
  const touches = () => seen.filter(([type]) => type === 'touchstart').map(([, at]) => at);
  const clicks = () => seen.filter(([type]) => type === 'click').length;
  for (let waited = 0; touches().length < times || clicks() < times; waited += 50) {
    const saw = `${touches().length} touches and ${clicks()} clicks`;
    assert.ok(waited < 5000, `the page saw ${saw} of ${times} taps on ${selector}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const left = !(await page.evaluate(() => window.stillHere).catch(() => false));
  return { apart: touches().at(-1) - touches()[0], left };
}

const state = (page) => page.evaluate(() => window.consoleRecord.state);

// lottoplay brought to each phase of a run, on a page opened afresh.
const phases = {
  loading: async (page) => {
    await page.evaluate(() => { window.holdInstances = true; });
    await page.click('button.stop');
    await page.waitForFunction(() => window.consoleRecord.state === 'stopped');
    await page.click('button.again');
    await page.waitForFunction(() => window.consoleRecord.state === 'loading');
  },
  reading: async () => {},
  pause: async (page) => {
    await page.keyboard.insertText('1\n');
    await page.waitForFunction(() => window.consoleRecord.waits > 1);
    await page.keyboard.insertText('1\n');
    await page.waitForFunction(() => window.consoleRecord.state === 'pause');
  },
  ended: async (page) => {
    await page.keyboard.insertText('4\n');
    await page.waitForFunction(() => window.consoleRecord.state === 'pause');
    await page.click('button.continue');
    await page.waitForFunction(() => window.consoleRecord.state === 'ended');
  },
  stopped: async (page) => {
    await page.click('button.stop');
    await page.waitForFunction(() => window.consoleRecord.state === 'stopped');
  },
};

// The controls: what stands in the answer field when each is tapped (but in
// a pause), and the phases where a tap has something to do; elsewhere the
// control is marked as having nothing to do, and a tap leaves all as it was.
const everywhere = Object.keys(phases);
const controls = {
  Enter: ['button.enter', '1', everywhere],
  Continue: ['button.continue', '', ['pause']],
  'End of input': ['button.end-of-input', '', ['loading', 'reading']],
  Stop: ['button.stop', '', ['loading', 'reading', 'pause']],
  'Run again': ['button.again', '', ['ended', 'stopped']],
  'A+': ['button.size >> nth=1', '', everywhere],
  'A\u2212': ['button.size >> nth=0', '', everywhere],
  'Full screen': ['button.whole-screen', '', everywhere],
};
const inTheField = new Set(['Enter', 'Continue', 'End of input']);

// Where a page stands: the run's state, the waits so far, what the program
// wrote, the text size, the whole screen, the field and the focus.
const standing = (page) => page.evaluate(() => ({
  state: window.consoleRecord.state,
  waits: window.consoleRecord.waits,
  text: window.consoleRecord.text(),
  fontSize: parseFloat(getComputedStyle(document.querySelector('[data-terminal-screen]')).fontSize),
  wholeScreen: document.fullscreenElement !== null,
  field: document.querySelector('#answer').value,
  focus: document.activeElement?.id || document.activeElement?.className,
}));

// Where a page stands once a tap has done what it does, against where it
// stood `before`: the waits since and the text size's change.
async function after(page, before) {
  await page.evaluate(() => window.letInstances());
  await page.waitForTimeout(600);
  await page.waitForFunction(() => !['loading', 'running'].includes(window.consoleRecord.state), null, { timeout: 10000 });
  await page.waitForTimeout(300);
  const now = await standing(page);
  return { ...now, waits: now.waits - before.waits, fontSize: now.fontSize - before.fontSize };
}

// A tab to tap in: every page it opens starts at the same text size,
// whatever A+ did on the one before, and tells `seen` the touches and clicks
// it sees (see tap()).
async function tappingTab(context) {
  await context.addInitScript(() => {
    if (location.protocol.startsWith('http')) localStorage.removeItem('fontSize');
  });
  const page = await context.newPage();
  const seen = [];
  await page.exposeFunction('touched', (type, at) => seen.push([type, at]));
  return { page, seen };
}

// PROGRAM opened in the tab as a new document, once it first waits. The tab
// goes to a blank page and then to the program's: a new document starts as
// a page opened afresh does (a reload would bring back the scroll of the one
// before), and the tab saves each page a renderer's start.
async function openAfresh(page, url, program) {
  await page.goto('about:blank');
  await page.goto(`${url}#${program}`);
  await page.waitForFunction((n) => window.consoleRecord?.program === n, program);
  return nextWait(page, 0);
}

// `times` taps on `selector` (see tap()) on a page `prepare()` makes ready,
// made ready and tapped anew while the page sees the taps too far apart to be
// a double tap (two taps of their own, the second of which may have done
// anything). Returns what prepare() returned for the taps that counted.
async function tapWhenReady(page, prepare, selector, times, seen, what, options = {}) {
  for (let tries = 0; ; tries++) {
    assert.ok(tries < 8, 'no two taps within 350 ms on this machine');
    const ready = await prepare();
    const { apart, left } = await tap(page, selector, times, seen, options);
    if (apart >= 350) continue;
    assert.ok(!left, `the page was left by ${what}`);
    return ready;
  }
}

// A double tap does what one tap does, on every control at every phase of a
// run: each is tapped once on one page and twice on another brought to the
// same point, and both must end up alike, and unlike a page left untapped
// where the control has something to do. The keyboard is up, as while one
// answers: the terminal then has the rows that fit above it, a larger or
// smaller text changes how many rather than how high they stand, and a
// second tap on A+ or A\u2212 lands on the same button again.
// A tap in the answer field's row leaves the focus in the field, the
// keyboard open.
for (const phase of Object.keys(phases)) {
  cases[`phone-double-tap:${phase}`] = () =>
    withBrowser(async (context, url) => {
      await context.addInitScript(holdInstances);
      const { page, seen } = await tappingTab(context);
      // lottoplay brought to the phase on a page of its own, `typed` in the
      // field; returns where it stood.
      const bring = async (typed) => {
        await openAfresh(page, url, 'lottoplay');
        await page.focus('#answer');
        await keyboardUp(page);
        await phases[phase](page);
        assert.equal(await state(page), phase, `lottoplay brought to ${phase}`);
        // A key typed in the field would end a pause by itself.
        if (phase !== 'pause') await page.fill('#answer', typed);
        return standing(page);
      };
      // Where a page left alone ends up, by what its field holds: a run
      // still loading goes on to its first prompt (seen on a page of its
      // own; what stands in the field is not sent), any other stays where it
      // stood before the tap.
      const untapped = new Map();
      let loaded = null;
      for (const [name, [selector, typed, acts]] of Object.entries(controls)) {
        const field = phase === 'pause' ? '' : typed;
        if (phase === 'loading' && !untapped.has(field)) {
          loaded ??= await after(page, await bring(''));
          untapped.set(field, { ...loaded, field });
        }
        const outcomes = [];
        for (const times of [1, 2]) {
          const what = `${times} tap(s) on ${name} at ${phase}`;
          const before = await tapWhenReady(page, () => bring(field), selector, times, seen, what);
          if (!untapped.has(field)) untapped.set(field, { ...before, waits: 0, fontSize: 0 });
          outcomes.push(await after(page, before));
        }
        const [once, twice] = outcomes;
        const alone = untapped.get(field);
        if (acts.includes(phase)) {
          assert.notDeepEqual(once, alone, `${name} tapped once at ${phase} did nothing`);
        } else {
          assert.deepEqual(once, alone, `${name} at ${phase}, with nothing to do, did something`);
        }
        assert.deepEqual(twice, once, `${name} tapped twice at ${phase} does what one tap does`);
        if (inTheField.has(name)) assert.equal(once.focus, 'answer', `${name} at ${phase} leaves the focus in the field`);
      }
    }, phone);
}

// A thumb's second tap that finds another control under it: the first tap
// (A+ or A\u2212) moved the buttons under the terminal, or the thumb slid.
// It repeats the first tap and is dropped wherever it lands: on Save or
// Copy the dialogue, or Copy the link to the draw (anyof draws, so its page
// has all three), nothing is saved or copied (a copy, done or refused, says
// so beside its button), and the first tap's text size stands. The
// clipboard is left alone: the cases running beside this one in the same
// browser share it.
cases['phone-repeat-lands-elsewhere'] = () =>
  withBrowser(async (context, url) => {
    const { page, seen } = await tappingTab(context);
    const downloads = [];
    page.on('download', (download) => downloads.push(download.suggestedFilename()));
    const first = { 'A\u2212': 'button.size >> nth=0', 'A+': 'button.size >> nth=1' };
    const second = { Save: 'button.save-run', Copy: 'button.copy-run', 'Copy the link': 'button.copy-draw' };
    const pairs = Object.entries(first).flatMap((tapped) => Object.entries(second).map((landed) => [tapped, landed]));
    for (const [[name, selector], [landed, then]] of pairs) {
      const what = `${name}, then ${landed}`;
      const before = await tapWhenReady(page, async () => {
        const { waits } = await openAfresh(page, url, 'anyof');
        await page.waitForSelector('.draw-link .copy-draw', { state: 'visible' });
        // Taps of a try before, too far apart to be a double tap, were two
        // taps, and the second could save.
        downloads.length = 0;
        return { waits, fontSize: (await standing(page)).fontSize };
      }, selector, 2, seen, what, { then });
      await page.waitForTimeout(300);
      const now = await page.evaluate(() => ({
        state: window.consoleRecord.state,
        waits: window.consoleRecord.waits,
        said: [...document.querySelectorAll('.keep-status')].map((s) => s.textContent).join(''),
      }));
      assert.deepEqual(now, { state: 'reading', waits: before.waits, said: '' }, `${what}: the second tap acted`);
      assert.deepEqual(downloads, [], `${what}: saved`);
      assert.notEqual((await standing(page)).fontSize, before.fontSize, `${what}: the first tap's text size`);
    }
  }, phone);

// --- words kept whole on a narrow screen

// The program's timed waits made short, for dialogues that wait long
// (lottoplay's hundred numbers wait half a second each).
function quickWaits() {
  const set = window.setTimeout;
  window.setTimeout = (callback, delay, ...rest) => set(callback, Math.min(delay ?? 0, 5), ...rest);
}

const letterOrDigit = /[\p{L}\p{N}]/u;

// Where a word or a number is split between two rows of one line: a row that
// ends in a letter or digit, continued by a row that starts with one, unless
// the word is wider than the whole row.
function splitWords({ rows, columns }) {
  const splits = [];
  for (let y = 1; y < rows.length; y++) {
    if (!rows[y].wrapped) continue;
    const before = rows[y - 1].text;
    const after = rows[y].text;
    if (!letterOrDigit.test(before.at(-1)) || !letterOrDigit.test(after[0])) continue;
    const word = before.match(/\S*$/)[0] + after.match(/^\S*/)[0];
    if (word.length <= columns) splits.push(`${JSON.stringify(before)} / ${JSON.stringify(after)}`);
  }
  return splits;
}

const opening = '[({';
const closing = '])}';

// Each line of the screen, its rows joined, and where each row after its
// first starts in it.
function rowBreaks({ rows }) {
  const lines = [];
  for (const { text, wrapped } of rows) {
    if (wrapped && lines.length > 0) {
      const line = lines.at(-1);
      line.breaks.push(line.text.length);
      line.text += text;
    } else {
      lines.push({ text, breaks: [] });
    }
  }
  return lines;
}

// Where a part in brackets is split between two rows, or parted from the word
// before it: "Число [  " over "3]= 772667", or "Число" over "[  3]= 772667",
// an index torn from its label. The word and the brackets may part only
// when together they are wider than the whole row.
function splitBrackets(screen) {
  const splits = [];
  for (const { text, breaks } of rowBreaks(screen)) {
    for (const at of breaks) {
      // The outermost bracket still open where the row ends, else one that
      // opens the next row.
      let from = -1;
      let depth = 0;
      for (let i = 0; i < at; i++) {
        if (opening.includes(text[i]) && depth++ === 0) from = i;
        else if (closing.includes(text[i]) && depth > 0) depth -= 1;
      }
      if (depth === 0) {
        from = at + text.slice(at).search(/\S|$/);
        if (!opening.includes(text[from]) || text.slice(0, at).trim() === '') continue;
      }
      let to = from;
      for (depth = 0; to < text.length - 1; to++) {
        if (opening.includes(text[to])) depth += 1;
        else if (closing.includes(text[to]) && --depth === 0) break;
      }
      const start = from - text.slice(0, from).match(/\S*\s*$/)[0].length;
      if (to - start < screen.columns) {
        splits.push(`${JSON.stringify(text.slice(start, at))} / ${JSON.stringify(text.slice(at, to + 1))}`);
      }
    }
  }
  return splits;
}

// The words on the screen kept whole, and brackets with the word before them.
function assertKeptWhole(screen, what) {
  assert.deepEqual(splitWords(screen), [], `${what}: words split between rows`);
  assert.deepEqual(splitBrackets(screen), [], `${what}: brackets split between rows`);
}

// A label with its index in brackets, as lottoplay's "Число [  3]= 772667".
const indexed = /\p{L} \[ *\d+\]/u;

// Phones narrower and wider than the one the dialogues are held on (46
// columns at 390 px), each ending its rows elsewhere in lottoplay's lines of
// four numbers, "Число [  1]= 357997 Число [  2]= 594125 ...": at 412 px (49
// columns) the first row ends right after "Число [  ", at 320 px (37) the
// second.
const otherWidths = [320, 360, 412];

// The screen as it stands, drawn anew at each of the other phones' widths,
// keeps its words and brackets whole; the phone's own width comes back.
async function atOtherWidths(page, what) {
  for (const width of [...otherWidths, phone.viewport.width]) {
    const { columns } = await terminalRows(page);
    await page.setViewportSize({ width, height: phone.viewport.height });
    // The terminal takes its new width first and has what it shows written
    // again at words a moment later: the screen once it has other columns
    // and stays as it is.
    let screen = null;
    for (let last = null, waited = 0; ; waited += 50) {
      screen = await terminalRows(page);
      const now = JSON.stringify(screen);
      if (screen.columns !== columns && now === last) break;
      assert.ok(waited < 5000, `${what}: the terminal did not settle at ${width} px (${screen.columns} columns)`);
      last = now;
      await page.waitForTimeout(50);
    }
    if (width !== phone.viewport.width) assertKeptWhole(screen, `${what} at ${width} px`);
  }
}

// The lines the terminal shows, its wrapped rows joined, spaces aside (the
// rows of a line wrapped early are filled with them).
function shownLinesOf(screen) {
  const lines = rowBreaks(screen).map(({ text }) => text);
  while (lines.length > 0 && lines.at(-1).trim() === '') lines.pop();
  return lines.map(spacesAside);
}
const spacesAside = (line) => line.replace(/\s+/g, ' ').trim();

// Every transcript of every program, held on a phone: the answers typed in the
// answer field line by line, a pause ended by a key there, the end of input
// by its button. Whenever the program waits, no word and no number on the
// terminal is split between two rows (a word wider than the whole row
// aside), nor a part in brackets or the word before it, and the lines the
// terminal shows are the dialogue's own, the last of them: the program's
// lines with each answer after its prompt. A screen that shows a label with
// its index (lottoplay's numbers) is held so at the other phones' widths
// too, in every transcript that shows one.
export function wordCases(programs) {
  const cases = {};
  for (const program of programs) {
    cases[`phone-words:${program}`] = () =>
    withBrowser(async (context, url) => {
      await context.addInitScript(quickWaits);
      let page = null;
      let cdp = null;
      const transcripts = transcriptsOf(given.transcripts, program);
      const expected = shownOfEach(transcripts.map((t) => t.output));
      for (const [n, t] of transcripts.entries()) {
        if (page) {
          await page.click('button.again');
          await page.waitForFunction(() => window.consoleRecord.state !== 'ended');
        } else {
          page = await openProgram(context, url, program);
          cdp = await context.newCDPSession(page);
        }
        const what = `${program}/${t.name}`;
        await page.focus('#answer');
        const lines = t.input.split('\n');
        let partial = lines.pop(); // a last line without its line break
        const answers = []; // [how much the program had written, the answer as the terminal shows it]
        let seen = 0;
        let labelled = false; // a screen with a label and its index was held at the other widths
        for (;;) {
          const now = await nextWait(page, seen);
          seen = now.waits;
          const screen = await terminalRows(page);
          assertKeptWhole(screen, what);
          if (rowBreaks(screen).some(({ text }) => indexed.test(text))) {
            await atOtherWidths(page, what);
            labelled = true;
          }
          if (now.state === 'ended') break;
          const written = await recorded(page);
          const expected = dialogueOf(written, answers).split('\n').map(spacesAside);
          const onScreen = shownLinesOf(screen);
          assert.deepEqual(onScreen, expected.slice(-onScreen.length), `${what}: the terminal's lines are the dialogue's`);
          if (now.state === 'pause') {
            await keyCode229(cdp, 'x');
          } else if (lines.length > 0) {
            const line = lines.shift();
            answers.push([written.length, line + '\n']);
            // An empty line right after another Enter would be taken for a
            // double tap: a person's next Enter comes later.
            if (line === '') await page.waitForTimeout(450);
            await page.fill('#answer', line);
            await page.press('#answer', 'Enter');
          } else {
            answers.push([written.length, partial]);
            await page.waitForTimeout(450); // as a person's next tap
            await page.fill('#answer', partial);
            await page.click('button.end-of-input');
            partial = '';
          }
        }
        assertSameText(await recorded(page), expected[n], what);
        assert.equal(labelled, indexed.test(expected[n]), `${what}: a label with its index on the screen at a wait`);
      }
    }, phone);
}
  return cases;
}

// --- the prompt and the field in sight

// Where the line the program waits on (the terminal's cursor row) and the
// answer field stand, in the part of the page that is seen, once the
// terminal has drawn what it was given and the page has moved.
const sight = async (page) => ({
  ...(await page.evaluate(() => new Promise((resolve) => setTimeout(() => requestAnimationFrame(() => {
    const cursor = document.querySelector('[data-terminal-screen] .cursor').getBoundingClientRect();
    const field = document.querySelector('#answer').getBoundingClientRect();
    const seen = window.visualViewport?.height ?? window.innerHeight;
    resolve({
      prompt: [Math.round(cursor.top), Math.round(cursor.bottom)],
      field: [Math.round(field.top), Math.round(field.bottom)],
      seen: Math.round(seen),
    });
  }), 100)))),
  rows: (await terminalState(page)).rows,
});

async function assertInSight(page, what) {
  const at = await sight(page);
  const within = ([top, bottom]) => top >= 0 && bottom <= at.seen;
  assert.ok(within(at.prompt) && within(at.field), `${what}: the prompt or the field is out of sight: ${JSON.stringify(at)}`);
  return at;
}

// What a user does on a phone, each followed by the program's next wait.
const actions = {
  'an answer': async (page, seen) => {
    await page.fill('#answer', '1');
    await page.press('#answer', 'Enter');
    return nextWait(page, seen);
  },
  'a pause ended': async (page, seen) => {
    await page.fill('#answer', '1');
    await page.press('#answer', 'Enter');
    const pause = await nextWait(page, seen);
    assert.equal(pause.state, 'pause');
    await page.click('button.continue');
    return nextWait(page, pause.waits);
  },
  'Run again': async (page, seen) => {
    await page.fill('#answer', '4');
    await page.press('#answer', 'Enter');
    const pause = await nextWait(page, seen);
    await page.click('button.continue');
    const ended = await nextWait(page, pause.waits);
    assert.equal(ended.state, 'ended');
    await page.click('button.again');
    return nextWait(page, ended.waits);
  },
};

// A phone turned, and with its keyboard up: the terminal takes the rows that
// leave the answer field in sight, and after each kind of action (Try again
// after a failed download, an answer, a pause ended, Run again) the prompt
// and the field are both in sight. lottoplay clears its screen before each
// menu, so its prompts stand high as well as low. The keyboard comes over
// the page as phones bring it (`keyboard`), or, as some browsers do, makes
// the whole window shorter (half the height).
const screens = {
  portrait: { width: 390, height: 844 },
  landscape: { width: 844, height: 390 },
  'portrait with the keyboard': { width: 390, height: 422 },
  'landscape with the keyboard': { width: 844, height: 195 },
  'portrait with the keyboard over the page': { width: 390, height: 844, keyboard: true },
  'landscape with the keyboard over the page': { width: 844, height: 390, keyboard: true },
};
for (const [name, { keyboard = false, ...size }] of Object.entries(screens)) {
  cases[`phone-in-sight:${name}`] = () =>
    withBrowser(async (context, url) => {
      // The program's first download fails; the phone is turned (or its
      // keyboard comes up) before Try again.
      const fail = (route) => route.abort('internetdisconnected');
      await context.route(siteFileAddress('programs/lottoplay.wasm'), fail);
      const page = await openProgram(context, url, 'lottoplay');
      await page.waitForSelector('button.try-again');
      const rowsBefore = (await terminalState(page)).rows;
      await page.setViewportSize(size);
      if (keyboard) {
        await keyboardUp(page);
        assert.equal(await page.evaluate(() => window.innerHeight), size.height, `${name}: the window kept its height`);
      }
      await context.unroute(siteFileAddress('programs/lottoplay.wasm'), fail);
      await page.click('button.try-again');
      let now = await nextWait(page, 0);
      const turned = await assertInSight(page, `${name}, after Try again`);
      if (size.height !== phone.viewport.height || keyboard) {
        assert.ok(turned.rows < rowsBefore, `${name}: the rows of ${phone.viewport.height} px kept (${turned.rows})`);
      }
      for (const [what, act] of Object.entries(actions)) {
        now = await act(page, now.waits);
        assert.equal(now.state, 'reading', `${what}: lottoplay waits at its menu or count`);
        await assertInSight(page, `${name}, after ${what}`);
      }
    }, phone, /^Failed to load resource: net::ERR_INTERNET_DISCONNECTED$/);
}
