// The picture beside the terminal, program by program: a dialogue held in the
// page draws it, and its words for screen readers hold the numbers the
// terminal shows (worked out here from what the program wrote); the language
// switch says them again in the other language; axe-core finds nothing with
// the picture drawn; Run again clears it, and the next run's picture is of
// its own answers. Where a drawing's own labels carry numbers (spanfind's
// min and max, headcount's counts in their regions), they are read from the
// drawing too, and so are spanfind's marks of each call's min and max, as its
// legend names them; a Venn picture's letters keep clear of its numbers on a
// phone and on a projector. On a phone it fits the screen.
import assert from 'node:assert/strict';
import { axeViolations, phone, transcript, withBrowser } from './page-helpers.mjs';
import { hold, nextWait, recorded } from './transcripts.mjs';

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

// A Venn picture's words (the letters A and B, the universe's name, the
// legend) keep clear of its numbers: no word's box on the screen meets a
// number's. The pairs that meet, "word" on number; null if no numbers are
// drawn.
const labelsOnNumbers = (page) => page.evaluate(() => {
  const texts = [...document.querySelectorAll('details.picture:not([hidden]) .picture-drawing text')]
    .map((t) => ({ text: t.textContent, box: t.getBoundingClientRect() }));
  const isNumber = (t) => /^\d+$/.test(t.text);
  if (!texts.some(isNumber)) return null;
  const meet = (p, q) => p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
  return texts.filter((t) => !isNumber(t)).flatMap((label) =>
    texts.filter((n) => isNumber(n) && meet(label.box, n.box)).map((n) => `"${label.text}" on ${n.text}`));
});

// A count below the range the prompt asks for, which the set programs take
// as typed: A (and B) get a number or two, the rest of 1..25 stands outside
// the circles, and its numbers crowd the rows where the letters A and B are.
// Drawn on a projector's screen (wide enough for the picture to stand beside
// the terminal); the phone's case draws them too.
const projector = { width: 1920, height: 1080 };
const crowded = {
  answers: '0\nn\n',
  check: async (page, program) => {
    await page.setViewportSize(projector);
    assert.deepEqual(await labelsOnNumbers(page), [], `${program}: labels on the numbers, ${projector.width} px wide`);
  },
};

// headcount's regions as the answers typed make them: A − APB only in A, APB
// in both, B − APB only in B, and outside the D the program printed. The
// names of the regions as the page words them.
const regionNames = {
  en: { onlyA: 'Only in A', both: 'In A and in B', onlyB: 'Only in B' },
  bg: { onlyA: 'Само в A', both: 'В A и в B', onlyB: 'Само в B' },
};
function regionCounts(answers, text) {
  const [U, A, B, APB] = numbers(answers);
  const counts = { onlyA: String(A - APB), both: String(APB), onlyB: String(B - APB) };
  // Each count its own, and none a total: a count in the wrong region, or a
  // total in place of a region's count, is then seen.
  const all = [U, A, B, APB, A - APB, B - APB].map(String);
  assert.equal(new Set(all).size, all.length, `the answers ${answers.trim()} give counts alike`);
  return { ...counts, outside: `D = ${last(text, /D=(-?\d+)\n/g)[1]}` };
}

// The counts drawn, by the region of the circles each stands in: the circles
// told apart by the letter nearest each, a count in a circle if its middle is.
const countsDrawn = (page) => page.evaluate(() => {
  const drawing = document.querySelector('details.picture:not([hidden]) .picture-drawing');
  if (!drawing) return null;
  const circles = [...drawing.querySelectorAll('circle')].filter((c) => !c.closest('defs'))
    .map((c) => ({ x: c.cx.baseVal.value, y: c.cy.baseVal.value, r: c.r.baseVal.value }));
  const texts = [...drawing.querySelectorAll('text')].map((t) => {
    const box = t.getBBox();
    return { text: t.textContent, x: box.x + box.width / 2, y: box.y + box.height / 2 };
  });
  const distance = (p, q) => Math.hypot(p.x - q.x, p.y - q.y);
  const circleOf = (name) => {
    const letter = texts.find((t) => t.text === name);
    return letter && circles.reduce((best, c) => (distance(c, letter) < distance(best, letter) ? c : best));
  };
  const [A, B] = [circleOf('A'), circleOf('B')];
  if (!A || !B) return null;
  const regions = {};
  for (const t of texts.filter((t) => /^(D = )?-?\d+$/.test(t.text))) {
    const [inA, inB] = [A, B].map((c) => distance(c, t) < c.r);
    const region = inA ? (inB ? 'both' : 'onlyA') : inB ? 'onlyB' : 'outside';
    (regions[region] ??= []).push(t.text);
  }
  return regions;
});

// In both languages: the words say each region's count, and the drawing
// stands each count in its region.
const headcountRegions = {
  answers: '120 60 50 13\nn\n',
  check: async (page, program, text, answers) => {
    const counts = regionCounts(answers, text);
    const want = Object.fromEntries(Object.entries(counts).map(([region, count]) => [region, [count]]));
    for (const lang of ['bg', 'en']) {
      if (lang === 'en') await page.click('#language');
      const expected = Object.entries(regionNames[lang]).map(([region, name]) => `${name}: ${counts[region]}.`);
      const words = await saidOnce(page, expected);
      for (const e of expected) {
        assert.ok(words?.includes(e), `${program} (${lang}): "${e}" not in the picture's words: ${words}`);
      }
      assert.deepEqual(await countsDrawn(page), want, `${program} (${lang}): the counts drawn in their regions`);
    }
  },
};

// spanfind's drawing names each call's min and max beside its part of the
// array, as the trace printed them on the way back ("Obraten hod n= 3 min= -9
// max= 37"): read from the drawing's own labels, whatever its words say.
async function callLabels(page, text) {
  const byCall = (a, b) => a.n - b.n;
  const printed = [...text.matchAll(/Obraten hod n= (\d+) min= (-?\d+) max= (-?\d+)/g)]
    .map(([, n, min, max]) => ({ n: Number(n), min: Number(min), max: Number(max) })).sort(byCall);
  const labels = await page.evaluate(() =>
    [...document.querySelectorAll('details.picture:not([hidden]) .picture-drawing text')].map((t) => t.textContent));
  const drawn = labels.flatMap((label) => {
    const [n, min, max] = [/\bn\s*=\s*(\d+)/, /(?:min|мин)\D*?(-?\d+)/i, /(?:max|макс)\D*?(-?\d+)/i]
      .map((pattern) => label.match(pattern)?.[1]);
    return n && min && max ? [{ n: Number(n), min: Number(min), max: Number(max) }] : [];
  }).sort(byCall);
  assert.ok(printed.length > 0, 'spanfind: no return in the trace');
  assert.deepEqual(drawn, printed, 'spanfind: the min and max the drawing labels each call with');
  await callMarks(page, printed);
}

// And it marks them in each call's part of the array, as its legend says:
// the cell of the call's min drawn as the legend's "min", that of its max as
// its "max", and no other cell as either (where min and max are one element,
// that cell as one of them).
async function callMarks(page, printed) {
  const drawing = await page.evaluate(() => {
    const look = (rect) => ['fill', 'stroke', 'stroke-width', 'stroke-dasharray'].map((a) => rect.getAttribute(a)).join(' ');
    const cells = (group) => [...group.querySelectorAll('rect')].map((rect) => ({ look: look(rect), text: rect.nextElementSibling?.textContent }));
    const svg = document.querySelector('details.picture:not([hidden]) .picture-drawing');
    const legend = svg.querySelector('.legend');
    return {
      legend: legend && Object.fromEntries(cells(legend).map((cell) => [cell.text, cell.look])),
      calls: [...svg.querySelectorAll('[data-call]')].map((group) => ({ n: Number(group.dataset.call), cells: cells(group) })),
    };
  });
  assert.ok(drawing.legend?.min && drawing.legend.max && drawing.legend.min !== drawing.legend.max,
    `spanfind: a legend of the two marks: ${JSON.stringify(drawing.legend)}`);
  const markOf = (look) => Object.keys(drawing.legend).find((mark) => drawing.legend[mark] === look) ?? null;
  for (const { n, min, max } of printed) {
    const call = drawing.calls.find((c) => c.n === n);
    assert.ok(call, `spanfind: no call with n=${n} drawn`);
    const marked = call.cells.map((cell) => [Number(cell.text), markOf(cell.look)]).filter(([, mark]) => mark !== null)
      .sort(([a], [b]) => a - b);
    const expected = min === max ? [[min, marked[0]?.[1] ?? 'min']] : [[min, 'min'], [max, 'max']];
    assert.deepEqual(marked, expected, `spanfind: the cells marked in the call with n=${n} (min ${min}, max ${max})`);
  }
}

// `draws`: a check of the drawing itself, in each language. `then`: the
// answers for the run that Run again starts, and what its picture must show.
const table = {
  anyof: { transcript: 'two-passes', says: setResults, then: crowded },
  bothof: { transcript: 'two-passes', says: setResults, then: crowded },
  onlyof: { transcript: 'two-passes', says: setResults, then: crowded },
  lackof: { transcript: 'counts-10-25-and-below-1', says: setResults, then: crowded },
  headcount: {
    transcript: 'whole-word-answers',
    says: (text) => [`D = ${last(text, /D=(-?\d+)\n/g)[1]}`],
    then: headcountRegions,
  },
  // Its last counts (U=5, A=30) no two sets can have: said in words, in
  // sight, with no circles.
  'headcount:impossible': {
    program: 'headcount',
    transcript: 'unchecked-counts-over-several-passes',
    says: (text) => [`D = ${last(text, /D=(-?\d+)\n/g)[1]}`, 'A = 30'],
    drawn: false,
  },
  // Every query answered, in the order asked, as the dialogue answered it.
  primemarks: {
    transcript: 'queries',
    says: (text, lang) => {
      const [asked, prime, notPrime] = lang === 'bg' ? ['Питани', 'е просто', 'не е просто'] : ['Asked', 'is prime', 'is not prime'];
      const answers = [...text.matchAll(/(\d+) is (not )?a prime number/g)].map((m) => `${m[1]} ${m[2] ? notPrime : prime}`);
      return [`${asked}: ${answers.join('; ')}.`];
    },
  },
  spanfind: {
    transcript: 'whole-run',
    says: (text) => [
      ` ${last(text, /diametyr na mnovestwoto: (\d+)/g)[1]}.`,
      ...[...text.matchAll(/n= (\d+) min= (-?\d+) max= (-?\d+)/g)].map((m) => `n = ${m[1]} `),
      ...[...text.matchAll(/n= \d+ min= (-?\d+) max= (-?\d+)/g)].map((m) => ` ${m[1]}, `),
    ],
    draws: callLabels,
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

// The picture's words once they hold all of `expected`, in Bulgarian once
// the page is (or 5 s on, whatever they hold then): the picture is drawn
// again a frame after a change, and numbers alone read the same in both
// languages.
async function saidOnce(page, expected) {
  await page.waitForFunction(({ expected }) => {
    const words = document.querySelector('details.picture:not([hidden]) .picture-said')?.textContent ?? '';
    const inBulgarian = document.documentElement.lang !== 'bg' || /[а-я]/.test(words);
    return inBulgarian && expected.every((e) => words.includes(e));
  }, { expected }, { timeout: 5000 }).catch(() => {});
  return said(page);
}

for (const [key, entry] of Object.entries(table)) {
  const { transcript: name, says, program = key, drawn = true, draws, then } = entry;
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
        const words = await saidOnce(page, expected);
        assert.ok(words, `${program}: no picture drawn (${lang})`);
        for (const e of expected) assert.ok(words.includes(e), `${program} (${lang}): "${e}" not in the picture's words: ${words}`);
        if (lang === 'bg') assert.match(words, /[а-я]/, `${program}: the words in Bulgarian`);
        await draws?.(page, text);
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
      const again = await recorded(page);
      // Whatever the new run has shown by its first wait is all it draws:
      // nothing the run before was drawn with that the new one has not
      // written (words and numbers alike).
      if (again.length < text.length) {
        const words = await said(page);
        for (const e of says(text, 'bg').filter((e) => !again.includes(e.trim()))) {
          assert.ok(!words?.includes(e), `${program}: "${e}" of the run before still drawn`);
        }
      }
      // The new run, with answers of its own: its picture is drawn from them
      // alone.
      if (then) await then.check(page, program, await hold(page, then.answers), then.answers);
    });
}

// On a phone: the set programs (crowded, their letters clear of the
// numbers), the primes and the recursion drawn, in Bulgarian, and nothing
// wider than the screen; axe-core finds nothing.
const venn = ['anyof', 'bothof', 'onlyof', 'lackof'];
cases['picture:phone'] = () =>
  withBrowser(async (context, url) => {
    const page = await context.newPage();
    const runs = [...venn.map((program) => [program, crowded.answers]), ['primemarks', '5\n961\n'], ['spanfind', '']];
    for (const [program, answers] of runs) {
      await page.goto(`${url}#${program}`);
      await page.waitForFunction((n) => window.consoleRecord?.program === n, program);
      if (answers) {
        const { waits } = await nextWait(page, 0);
        // The page gives the field the focus a frame after the first wait;
        // text typed before then would reach no field.
        await page.focus('#answer');
        await page.keyboard.insertText(answers);
        if (venn.includes(program)) await nextWait(page, waits);
      }
      await page.waitForFunction(() => document.querySelector('details.picture:not([hidden]) .picture-drawing'), null, { timeout: 30000 });
      if (venn.includes(program)) {
        assert.deepEqual(await labelsOnNumbers(page), [], `${program}: labels on the numbers, phone`);
      }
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
