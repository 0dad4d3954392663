// The picture beside the terminal, program by program: a dialogue held in the
// page draws it, and its words for screen readers hold the numbers the
// terminal shows (worked out here from what the program wrote); the language
// switch says them again in the other language; axe-core finds nothing with
// the picture drawn; Run again clears it. On a phone it fits the screen.
import assert from 'node:assert/strict';
import { axeViolations, phone, transcript, withBrowser } from './page-helpers.mjs';
import { hold, nextWait, plain, recorded } from './transcripts.mjs';
import { wordsIn } from '../page/pictures/words.js';

export const cases = {};

const numbers = (line) => (line.match(/-?\d+/g) ?? []).map(Number);
const listed = (values) => values.join(', ');
const last = (text, pattern) => [...text.matchAll(pattern)].at(-1);

// What each program's picture must say, from the output as the terminal
// shows it: texts that the words beside the picture hold.
function setResults(text) {
  const pass = text.slice(text.lastIndexOf('mnovestwo A:'));
  return [...pass.matchAll(/elementite sa:\n([^\n]*)\n/g)]
    .map((m) => listed(numbers(m[1].split('Obsho')[0]).sort((a, b) => a - b)));
}

const table = {
  anyof: { transcript: 'two-passes', says: setResults },
  bothof: { transcript: 'two-passes', says: setResults },
  onlyof: { transcript: 'two-passes', says: setResults },
  lackof: { transcript: 'counts-10-25-and-below-1', says: setResults },
  headcount: {
    transcript: 'whole-word-answers',
    says: (text) => [`D = ${last(text, /D=(-?\d+)\n/g)[1]}`],
  },
  // Its last counts (U=5, A=30) no two sets can have: said in words, in
  // sight, with no circles.
  'headcount:impossible': {
    program: 'headcount',
    transcript: 'unchecked-counts-over-several-passes',
    says: (text) => [`D = ${last(text, /D=(-?\d+)\n/g)[1]}`, 'A = 30'],
    drawn: false,
  },
  primemarks: {
    transcript: 'queries',
    says: (text, lang) => [wordsIn(lang).queriesSaid(
      [...text.matchAll(/(\d+) is (not )?a prime number/g)].map((m) => ({ value: Number(m[1]), prime: !m[2] })))],
  },
  spanfind: {
    transcript: 'whole-run',
    says: (text) => [
      ` ${last(text, /diametyr na mnovestwoto: (\d+)/g)[1]}.`,
      ...[...text.matchAll(/n= (\d+) min= (-?\d+) max= (-?\d+)/g)].map((m) => `n = ${m[1]} `),
      ...[...text.matchAll(/n= \d+ min= (-?\d+) max= (-?\d+)/g)].map((m) => ` ${m[1]}, `),
    ],
  },
  uniquedraw: {
    transcript: 'bounds-in-order',
    says: (text) => [listed(numbers(text.split(/interwala \[[^\]]*\]:\n/)[1].split('\n\n')[0]).sort((a, b) => a - b))],
  },
  wordpairs: {
    transcript: 'statement-example',
    says: (text) => text.split('formira slednite nowi mnovestwa: \n').at(-1).split('\n\n')[0].split('\n'),
  },
  lottoplay: {
    transcript: 'generate-five',
    says: (text) => [listed(numbers(text.split('лотарийни числа са: \n').at(-1).split('\n\n')[0]))],
  },
};

const said = (page) => page.evaluate(() => {
  const box = document.querySelector('details.picture');
  return box.hidden ? null : box.querySelector('.picture-said')?.textContent ?? '';
});

for (const [key, { transcript: name, says, program = key, drawn = true }] of Object.entries(table)) {
  cases[`picture:${key}`] = () =>
    withBrowser(async (context, url) => {
      const page = await context.newPage();
      await page.goto(`${url}#${program}`);
      await page.waitForFunction((n) => window.consoleRecord?.program === n, program);
      const text = await hold(page, transcript(program, name).input);
      await page.waitForSelector('.sources[data-complete]');
      for (const lang of ['en', 'bg']) {
        if (lang === 'bg') await page.click('#language');
        const expected = says(text, lang);
        await page.waitForFunction(({ expected }) => {
          const words = document.querySelector('details.picture:not([hidden]) .picture-said')?.textContent ?? '';
          return expected.every((e) => words.includes(e));
        }, { expected }, { timeout: 5000 }).catch(() => {});
        const words = await said(page);
        assert.ok(words, `${program}: no picture drawn (${lang})`);
        for (const e of expected) assert.ok(words.includes(e), `${program} (${lang}): "${e}" not in the picture's words: ${words}`);
        if (lang === 'bg') assert.match(words, /[а-я]/, `${program}: the words in Bulgarian`);
        const shown = await page.evaluate(() => ({
          drawing: document.querySelector('details.picture .picture-drawing')?.getAttribute('aria-hidden') ?? null,
          hiddenWords: document.querySelector('details.picture .picture-said').classList.contains('visually-hidden'),
        }));
        if (drawn) assert.equal(shown.drawing, 'true', `${program}: a drawing, left to the words for screen readers`);
        else assert.deepEqual(shown, { drawing: null, hiddenWords: false }, `${program}: words in sight instead of a drawing`);
      }
      assert.deepEqual(await axeViolations(page), [], `axe on ${program} with its picture`);

      // Run again: the picture goes with the run it was drawn from.
      const seen = await page.evaluate(() => window.consoleRecord.waits);
      // Asked in the click's own task, before the new run can write anything.
      const cleared = await page.evaluate(() => {
        document.querySelector('button.again').click();
        const box = document.querySelector('details.picture');
        return box.hidden && box.querySelector('.picture-body').childElementCount === 0;
      });
      assert.ok(cleared, `${program}: Run again clears the picture`);
      await nextWait(page, seen);
      const again = plain(await recorded(page));
      // Whatever the new run has shown by its first wait is all it draws.
      if (again.length < text.length) {
        const words = await said(page);
        for (const e of says(text, 'bg').filter((e) => !again.includes(e) && /\d{2}/.test(e))) {
          assert.ok(!words?.includes(e), `${program}: "${e}" of the run before still drawn`);
        }
      }
    });
}

// On a phone: the set programs, the primes and the recursion drawn, in
// Bulgarian, and nothing wider than the screen; axe-core finds nothing.
cases['picture:phone'] = () =>
  withBrowser(async (context, url) => {
    const page = await context.newPage();
    for (const [program, answers] of [['anyof', '12\n'], ['lackof', '10\n'], ['primemarks', '5\n961\n'], ['spanfind', '']]) {
      await page.goto(`${url}#${program}`);
      await page.waitForFunction((n) => window.consoleRecord?.program === n, program);
      if (answers) {
        await nextWait(page, 0);
        // The page gives the field the focus a frame after the first wait;
        // text typed before then would reach no field.
        await page.focus('#answer');
        await page.keyboard.insertText(answers);
      }
      await page.waitForFunction(() => document.querySelector('details.picture:not([hidden]) .picture-drawing'), null, { timeout: 30000 });
      // Against the phone's own width: a mobile browser widens its window
      // to what the page needs, so the window's width proves nothing.
      const fit = await page.evaluate(() => ({
        page: document.documentElement.scrollWidth,
        picture: document.querySelector('.picture-drawing').getBoundingClientRect().right,
      }));
      const screen = phone.viewport.width;
      assert.ok(fit.page <= screen && fit.picture <= screen, `${program}: wider than the phone's ${screen} px: ${JSON.stringify(fit)}`);
      assert.deepEqual(await axeViolations(page), [], `axe on ${program} with its picture, phone`);
    }
  }, { ...phone, locale: 'bg' });
