// The phone: answers typed in the page's answer field as Android keyboards
// deliver them, and a pause and the end of input from its buttons.
import assert from 'node:assert/strict';
import { openProgram, phone, screenLines, terminalLines, transcript, withBrowser } from './page-helpers.mjs';
import { assertSameText, nextWait, plain, recorded, shown } from './transcripts.mjs';

export const cases = {};

// One character as Android keyboards send it: a key-down that names no key
// (key code 229), then its text as an input of its own.
async function keyCode229(cdp, char) {
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', windowsVirtualKeyCode: 229, key: 'Unidentified' });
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
  let dialogue = '';
  let at = 0;
  for (const [upTo, answer] of given) {
    dialogue += written.slice(at, upTo) + answer + '\n';
    at = upTo;
  }
  const expected = plain(dialogue + written.slice(at)).split('\n').map((line) => line.trimEnd());
  const screen = await terminalLines(page);
  assertSameText(screen.slice(0, expected.length).join('\n'), expected.join('\n'), 'the terminal shows the dialogue');
  return plain(written);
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
