// The transcripts as the page shows them, and a dialogue held in the page as
// a user holds it: shared by the browser tests of the page and those of the
// site's delivery (offline, the one-file page).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

// The second the scripted console's clock stands at, so that seeded programs
// draw the numbers their transcripts show.
export const scriptedClock = new Date(1000000000 * 1000);

// The build's transcript_shown (a program for this machine, or in a web build
// where it has no compiler, a Node.js program): the one reading of the
// markers, which fails on a marker it does not know. Named by the runner
// before the first transcript is read.
let markerProgram = null;
export function useMarkerProgram(file) {
  markerProgram = file ? path.resolve(file) : null;
}

// What a transcript's output shows in the page, as in a terminal.
export function shown(transcriptOut) {
  if (!markerProgram) throw new Error('no marker program named (--shown)');
  const [command, args] = markerProgram.endsWith('.js') ? [process.execPath, [markerProgram]] : [markerProgram, []];
  return execFileSync(command, args, { input: transcriptOut, encoding: 'utf8' });
}

// What the page shows of each output, from one run of the marker reader for
// them all: starting it costs far more than reading (where it is a Node.js
// program, a third of a second of a processor each time), and it replaces
// every marker on its own, carrying nothing from one to the next (but a code
// page, which the page's reading leaves alone), so outputs joined by a sign
// of their own come back joined by it.
const endSign = '\u0002';
export function shownOfEach(outputs) {
  for (const output of outputs) assert.ok(!output.includes(endSign), 'an output holds the sign of its end');
  const parts = shown(outputs.join(endSign)).split(endSign);
  assert.equal(parts.length, outputs.length, 'the outputs read apart');
  return parts;
}

export function waitedIn(transcriptOut) {
  return [...transcriptOut.matchAll(/\[\[wait (\d+)\]\]/g)].reduce((n, m) => n + Number(m[1]), 0);
}

// One transcript: what is typed in (NAME.in) and what the program writes
// (NAME.out), from TRANSCRIPTS/PROGRAM.
export function transcript(transcripts, program, name) {
  const folder = path.join(transcripts, program);
  return {
    name,
    input: fs.readFileSync(path.join(folder, name + '.in'), 'utf8'),
    output: fs.readFileSync(path.join(folder, name + '.out'), 'utf8'),
  };
}

// Every transcript of PROGRAM, by name.
export function transcriptsOf(transcripts, program) {
  return fs
    .readdirSync(path.join(transcripts, program))
    .filter((f) => f.endsWith('.in'))
    .sort()
    .map((f) => transcript(transcripts, program, f.slice(0, -3)));
}

// The transcript of PROGRAM that waits least (the first by name among equals).
export function quickestTranscript(transcripts, program) {
  return transcriptsOf(transcripts, program)
    .reduce((best, t) => (waitedIn(t.output) < waitedIn(best.output) ? t : best));
}

export function assertSameText(actual, expected, what) {
  if (actual === expected) return;
  let at = 0;
  while (at < actual.length && actual[at] === expected[at]) at++;
  const around = (s) => JSON.stringify(s.slice(Math.max(0, at - 80), at + 80));
  assert.fail(`${what}: differs at character ${at}\n  page:       ${around(actual)}\n  transcript: ${around(expected)}`);
}

export const recorded = (page) => page.evaluate(() => window.consoleRecord.text());

// Waits until the program waits for the user anew (for a line or, in a pause,
// for a key) or has ended.
export async function nextWait(page, seen, timeout = 30000) {
  const handle = await page.waitForFunction(
    (seen) => {
      const r = window.consoleRecord;
      if (!r) return false;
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
export async function paste(page, text) {
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const target = document.querySelector('.terminal-box');
    target.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// Holds a dialogue: when the program first asks, the whole input is pasted;
// when it asks again with everything read, Ctrl-D ends the input; each pause
// gets a key of its own. Returns what the program wrote.
export async function hold(page, input, { typed = false } = {}) {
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
  return await recorded(page);
}

// Opens ADDRESS in a new page of the context and holds the program's
// quickest transcript there; the program must write what the transcript shows.
export async function holdTranscript(context, address, transcripts, program) {
  const t = quickestTranscript(transcripts, program);
  const page = await context.newPage();
  try {
    await page.goto(address);
    await page.waitForFunction((n) => window.consoleRecord?.program === n, program);
    assertSameText(await hold(page, t.input), shown(t.output), `${program}/${t.name}`);
    // The picture's code, fetched after the first prompt, came too.
    const code = await page.waitForFunction(() => document.querySelector('details.picture')?.dataset.code)
      .then((found) => found.jsonValue());
    assert.equal(code, 'loaded', `${program}: the picture's code`);
  } finally {
    await page.close();
  }
}
