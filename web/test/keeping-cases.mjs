// What a run leaves behind: the link to its draw, which gives everyone the
// same numbers; the dialogue saved and copied as text; the page printed.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  desktop, given, openProgram, programNames, quickTranscripts, screenLines, withBrowser, withContext, withServer,
} from './page-helpers.mjs';
import { hold, nextWait, paste, recorded, scriptedClock } from './transcripts.mjs';

export const cases = {};

// The programs that draw from the clock: the set programs that seed from it
// (onlyof shares their module but never seeds), uniquedraw, and lottoplay at
// every series.
const drawing = new Set(['anyof', 'bothof', 'lackof', 'uniquedraw', 'lottoplay']);

// What each drawing program is given: two passes, two draws, or (lottoplay)
// two series, the second after the first one's timed waits.
const drawInput = (program) =>
  ({ uniquedraw: '10\n1000\n', lottoplay: '1\n2\n1\n1\n4\n' })[program] ?? '5\ny\n7\nn\n';

const offered = (page) => page.evaluate(() => {
  const box = document.querySelector('.draw-link');
  return box && !box.hidden ? box.querySelector('.draw-address').textContent : null;
});

// Run again, once the run before has ended: the new run has begun when it
// first waits for an answer (every drawing program asks before it draws).
async function runAgain(page) {
  const waits = await page.evaluate(() => window.consoleRecord.waits);
  await page.click('button.again');
  await page.waitForFunction((before) => window.consoleRecord.waits > before, waits);
}

// Opens ADDRESS in a page of CONTEXT and holds INPUT there: what the program
// wrote, and the link to the draw it offered. `rerun`: a step (such as moving
// the clock) before the same is held once more after Run again, on the same
// page; that run's output and link are `rerun`'s.
async function runAt(context, url, program, address, input, { rerun = null } = {}) {
  const page = await openProgram(context, url, program, address);
  const output = await hold(page, input);
  const link = await offered(page);
  let second = null;
  if (rerun) {
    await rerun();
    await runAgain(page);
    second = { output: await hold(page, input), link: await offered(page) };
  }
  await page.close();
  return { output, link, rerun: second };
}

// The numbers of each of lottoplay's series, as it wrote them.
function seriesOf(output) {
  const series = [];
  for (const [, at, number] of output.matchAll(/\[\s*(\d+)\]=\s*(-?\d+)/g)) {
    if (at === '1') series.push([]);
    series[series.length - 1].push(number);
  }
  return series;
}

// Two browsers whose clocks stand hours apart open the same draw, by either
// form of the address, and type the same answers: the same output to the
// byte, lottoplay's later series included. The link a run offers opens its
// draw; a run without a draw in its address offers the second it drew at,
// which opens the same numbers elsewhere. Run again on a page opened with a
// draw draws it again; on one opened without, it draws anew and offers its
// own second, not the run's before. A case for each program.
for (const program of drawing) {
  cases[`draw-link:${program}`] = () =>
    withServer(given.site, async ({ url }) => {
      const draw = 1765000000;
      const later = new Date(scriptedClock.getTime() + 3600 * 1000);
      let first = null;
      let own = null;
      await withContext(desktop, async (context) => {
        first = await runAt(context, url, program, `#${program}&draw=${draw}`, drawInput(program));
        assert.equal(first.link, `${url}#${program}&draw=${draw}`, `${program} offers the link to its draw`);
        if (program === 'lottoplay') {
          // The draw's clock moved by the first series' waits before the
          // second seeded: other numbers, the same for every visitor.
          const [one, two] = seriesOf(first.output);
          assert.ok(two?.length > 0, 'lottoplay wrote its second series');
          assert.notDeepEqual(two, one.slice(0, two.length), `lottoplay drew its second series as its first: ${two}`);
        }
        // Run again an hour on, on a page whose address has no draw.
        own = await runAt(context, url, program, `#${program}`, drawInput(program),
          { rerun: () => context.clock.setFixedTime(later) });
        assert.equal(own.link, `${url}#${program}&draw=${scriptedClock.getTime() / 1000}`, `${program}: the link to its own draw`);
        assert.equal(own.rerun.link, `${url}#${program}&draw=${later.getTime() / 1000}`,
          `${program}: the link Run again offers, to the draw of its own clock`);
      });
      await withContext(desktop, async (context) => {
        // Hours later, and running: a draw's clock that followed the time
        // taken to answer would differ here.
        await context.clock.setSystemTime(new Date(scriptedClock.getTime() + 5 * 3600 * 1000));
        const again = await runAt(context, url, program, `?program=${program}&draw=${draw}`, drawInput(program),
          { rerun: () => {} });
        assert.equal(again.output, first.output, `${program}: the same draw in another browser`);
        assert.deepEqual(again.rerun, { output: first.output, link: first.link },
          `${program}: Run again draws the address's draw again`);
        // Without a draw, this browser's clock draws other numbers.
        const other = await runAt(context, url, program, `#${program}`, drawInput(program));
        assert.notEqual(other.output, own.output, `${program}: two clocks hours apart drew the same numbers`);
        // Lottoplay seeds anew for its second series, which the draw's clock
        // reaches through the first series' waits alone; a run on the real
        // clock gives only its first series again.
        if (program === 'lottoplay') return;
        const reopened = await runAt(context, url, program, own.link.slice(url.length), drawInput(program));
        assert.equal(reopened.output, own.output, `${program}: the link a run offered opens its numbers`);
      });
    });
}

// A program that never reads the clock offers no link to a draw; the one
// offered is copied by its button as shown.
cases['draw-link:none'] = () =>
  withBrowser(async (context, url) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const page = await openProgram(context, url, 'anyof');
    await nextWait(page, 0);
    await page.click('button.copy-draw');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), await offered(page));
    for (const program of programNames().filter((p) => !drawing.has(p))) {
      await page.goto(`${url}#${program}`);
      await page.waitForFunction((n) => window.consoleRecord?.program === n, program);
      await hold(page, quickTranscripts(program)[0].input);
      assert.equal(await offered(page), null, `${program} never draws, yet offers a link to its draw`);
    }
  });

// A download's text, read as it streams from the browser (which may be
// another process's, with no file of its own here).
async function downloadedText(download) {
  const chunks = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk);
  return Buffer.concat(chunks).toString('utf8');
}

const withoutEmptyEnd = (lines) => {
  const kept = [...lines];
  while (kept.length > 0 && kept[kept.length - 1] === '') kept.pop();
  return kept;
};

// Dialogues to keep: the answers typed at each wait ('key' a pause's key,
// 'stop' the Stop button; 'again' Run again by Enter, once the run is over).
// Cyrillic typed, Cyrillic written, a run stopped; and one run after
// another, of which only the last is kept.
const keptRuns = [
  { program: 'wordpairs', answers: ['2', 'ябълка', 'круша', '1', 'мед', 'n', 'key'] },
  { program: 'headcount', answers: ['10', '4', 'stop', 'again', '12', 'stop'] },
  { program: 'lottoplay', answers: ['1', '2', 'key', 'stop'] },
];

// The dialogue saved and copied is what was shown and typed, as UTF-8, one
// line per line, in a file named after the program and the day, the run's
// alone after Run again; the terminal shows the same lines (wordpairs,
// which never clears it).
cases['saved-dialogue'] = () =>
  withBrowser(async (context, url) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    for (const { program, answers } of keptRuns) {
      const page = await openProgram(context, url, program);
      let expected = '';
      let taken = 0;
      const takeOutput = async () => {
        const output = await recorded(page);
        expected += output.slice(taken);
        taken = output.length;
      };
      let seen = 0;
      for (const answer of answers) {
        if (answer === 'again') {
          await page.waitForFunction(() => ['ended', 'stopped'].includes(window.consoleRecord.state));
          await page.keyboard.press('Enter');
          expected = '';
          taken = 0;
          continue;
        }
        seen = (await nextWait(page, seen)).waits;
        await takeOutput();
        if (answer === 'key') {
          await page.keyboard.press('Space');
        } else if (answer === 'stop') {
          await page.click('button.stop');
        } else {
          await page.keyboard.type(answer);
          await page.keyboard.press('Enter');
          expected += answer + '\n';
        }
      }
      await page.waitForFunction(() => ['ended', 'stopped'].includes(window.consoleRecord.state));
      await takeOutput();

      const [download] = await Promise.all([page.waitForEvent('download'), page.click('button.save-run')]);
      const day = [scriptedClock.getFullYear(), scriptedClock.getMonth() + 1, scriptedClock.getDate()]
        .map((n) => String(n).padStart(2, '0')).join('-');
      assert.equal(download.suggestedFilename(), `${program}-${day}.txt`);
      const saved = await downloadedText(download);
      assert.equal(saved, expected, `${program}: the saved dialogue`);
      await page.click('button.copy-run');
      await page.waitForFunction(() => document.querySelector('.keep .keep-status').textContent !== '');
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), expected, `${program}: the copied dialogue`);
      if (program === 'wordpairs') {
        const shownLines = await screenLines(page);
        const end = shownLines.findIndex((l) => l.includes('has ended'));
        assert.deepEqual(withoutEmptyEnd(saved.split('\n')), withoutEmptyEnd(shownLines.slice(0, end)),
          'the saved dialogue is what the terminal shows');
      }
      await page.close();
    }
  });

// A printed page: the program's sources whole, wrapped rather than cut,
// black on white; the dialogue so far; nothing to press or type in.
cases['printed-page'] = () =>
  withBrowser(async (context, url) => {
    const page = await openProgram(context, url, 'lottoplay');
    await nextWait(page, 0);
    const beforeAnswers = await recorded(page);
    await paste(page, '1\n12\n');
    await nextWait(page, 1, 60000);
    await page.waitForSelector('.sources[data-complete]');
    const output = await recorded(page);
    await page.emulateMedia({ media: 'print' });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    const printed = await page.evaluate(() => {
      const visible = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
      const cut = [...document.querySelectorAll('.sources pre, .print-dialogue')].filter((e) => e.scrollWidth > e.clientWidth + 1);
      const keyword = document.querySelector('.sources .hljs-keyword');
      return {
        controls: [...document.querySelectorAll('button, input, textarea, select, [role="button"]')].filter(visible)
          .map((e) => e.outerHTML.slice(0, 80)),
        sources: [...document.querySelectorAll('.sources pre')].filter(visible).map((e) => e.textContent),
        dialogue: visible(document.querySelector('.print-dialogue')) ? document.querySelector('.print-dialogue').textContent : null,
        cut: cut.map((e) => e.className),
        pageWider: document.documentElement.scrollWidth > window.innerWidth,
        ink: [getComputedStyle(keyword).color, getComputedStyle(keyword.closest('pre')).backgroundColor],
      };
    });
    const files = ['lottoplay/lottoplay.cpp', 'lottoplay/operations.cpp', 'lottoplay/operations.h'];
    assert.deepEqual(printed.sources, files.map((f) => fs.readFileSync(path.join(given.root, f), 'utf8')), 'the sources printed whole');
    assert.deepEqual(printed.controls, [], 'controls on paper');
    // Both answers were pasted at the menu, so both stand after its prompt.
    assert.equal(printed.dialogue, beforeAnswers + '1\n12\n' + output.slice(beforeAnswers.length), 'the dialogue printed');
    assert.deepEqual({ cut: printed.cut, pageWider: printed.pageWider }, { cut: [], pageWider: false }, 'lines cut at the edge');
    assert.deepEqual(printed.ink, ['rgb(0, 0, 0)', 'rgb(255, 255, 255)'], 'black on white');
  });
