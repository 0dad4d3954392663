// Faults and ends: a download that fails, a program stopped or left in the
// middle of its work, and what the page keeps of a long session.
import assert from 'node:assert/strict';
import {
  desktop, given, holdInstances, openProgram, pauseText, screenLines, siteFileAddress, withBrowser,
} from './page-helpers.mjs';
import { assertSameText, hold, nextWait, paste, quickestTranscript, recorded, shown } from './transcripts.mjs';

export const cases = {};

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

// A download that fails says so, in the page's language, and is tried again
// for real: by its button, and by choosing the program again. The service
// worker is kept out: it would fetch the site's files on its own, past the
// failures this case makes, and answer the page from what it kept.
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
  }, { ...desktop, serviceWorkers: 'block' }, /^Failed to load resource: net::ERR_INTERNET_DISCONNECTED$/);

// Stop ends a program wherever it stands (while it downloads, while its
// instance is made, in a timed wait, at a prompt, in a pause), and Run again
// starts it afresh at once; a program stopped before it started never starts.
// A program that has ended is not stopped again, by Run again or by leaving.
// A program left by the browser's Back stops at once: it writes nothing more,
// keeps no timer, and its instance is let go. An address that is not one
// shows the list.
cases['stop-and-leave'] = () =>
  withBrowser(async (context, url) => {
    await context.addInitScript(countTimers);
    await context.addInitScript(holdInstances);
    const page = await context.newPage();

    // headcount's module is held on its way, and then its instance.
    let download = null;
    const downloaded = new Promise((resolve) => { download = resolve; });
    await context.route(siteFileAddress('programs/headcount.wasm'), (route) => downloaded.then(() => route.continue()));
    await page.goto(url);
    await page.click('a[href="#headcount"]');
    await page.waitForFunction(() => window.consoleRecord?.program === 'headcount' && document.querySelector('button.stop'));
    const stopBeforeTheStart = async (what) => {
      assert.equal(await page.evaluate(() => window.consoleRecord.state), 'loading', what);
      assert.ok(await page.isEnabled('button.stop'), `${what}: Stop is offered`);
      await page.click('button.stop');
      assert.equal(await page.evaluate(() => window.consoleRecord.state), 'stopped', what);
      assert.match((await screenLines(page)).join('\n'), /headcount was stopped/, what);
      assert.ok(await page.isEnabled('button.again'), `${what}: Run again is offered`);
    };
    await stopBeforeTheStart('while it downloads');
    await page.evaluate(() => { window.holdInstances = true; });
    await page.click('button.again');
    download();
    // Both runs wait for the one download, each then asks in a task of its
    // own: a moment for the stopped run's, had it asked.
    await page.waitForFunction(() => window.instancesAsked > 0);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.instancesAsked), 1, 'the run stopped while it downloaded asked for an instance');
    await stopBeforeTheStart('while its instance is made');
    await page.evaluate(() => window.letInstances());
    // The module's promise settles right after its instance is made.
    await page.waitForFunction(() => window.instancesMade === 1);
    await page.waitForTimeout(300);
    assert.deepEqual(
      await page.evaluate(() => ({ state: window.consoleRecord.state, started: window.consoleRecord.startedAt })),
      { state: 'stopped', started: null },
      'the program stopped while its instance was made started',
    );
    assert.ok(!(await page.isEnabled('button.stop')), 'Stop is offered for a program that was stopped');
    // Run again, to the end of its input; then once more, and away.
    await page.click('button.again');
    await hold(page, '');
    const waits = await page.evaluate(() => window.consoleRecord.waits);
    await page.click('button.again');
    await nextWait(page, waits);
    assert.doesNotMatch((await screenLines(page)).join('\n'), /was stopped/, 'Run again after the end stopped the program that had ended');
    await hold(page, '');
    await page.goBack();
    await page.waitForSelector('table.programs');
    assert.equal(await page.evaluate(() => window.consoleRecord.state), 'ended', 'the program that had ended was stopped when left');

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

    // Back in the middle of a hundred numbers: the record held the program
    // (weakly), and once it is left, held it no longer.
    const holding = () => page.evaluate(() => {
      const held = window.consoleRecord.instance;
      if (!(held instanceof WeakRef)) return `not held weakly: ${held}`;
      return held.deref() === undefined ? 'collected' : 'alive';
    });
    await paste(page, '1\n100\n');
    await page.waitForFunction(() => window.consoleRecord.text().includes('[  2]'));
    assert.equal(await holding(), 'alive', 'the record of the running program');
    await page.goBack();
    await page.waitForSelector('table.programs');
    assert.equal(await page.evaluate(() => window.pendingTimers(400)), 0, 'the program left keeps a timer');
    const text = await recorded(page);
    await page.waitForTimeout(1200);
    assert.equal(await recorded(page), text, 'the program left wrote on');
    const cdp = await context.newCDPSession(page);
    await cdp.send('HeapProfiler.collectGarbage');
    assert.equal(await holding(), 'collected', 'the program left');
  });

// A program left in its first moments, by the browser's Back, and by another
// program's link, the next program's own module held on its way (as on a
// slow network). The run stops there and then: no timer of it is left to
// wake it (spanfind, which writes its work at once and then waits 10 s on
// its clock), and nothing of it is shown or written: the next program's run
// is alone, its dialogue exact.
cases['leave-in-the-first-moments'] = () =>
  withBrowser(async (context, url) => {
    await context.addInitScript(countTimers);
    let letModule = null;
    const moduleHeld = new Promise((resolve) => { letModule = resolve; });
    await context.route(siteFileAddress('programs/headcount.wasm'), (route) => moduleHeld.then(() => route.continue()));
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForSelector('table.programs');
    const spanfindInItsWait = async (what) => {
      await page.evaluate(() => window.forgetTimers());
      await page.click('a[href="#spanfind"]');
      await page.waitForFunction(() => document.querySelector('#program')?.innerText.includes('Maksimalna razlika'));
      assert.ok(await page.evaluate(() => window.pendingTimers(5000)) > 0, `${what}: spanfind is not in its wait`);
    };

    await spanfindInItsWait('Back');
    await page.goBack();
    await page.waitForSelector('table.programs');
    assert.equal(await page.evaluate(() => window.pendingTimers(5000)), 0, 'spanfind left by Back keeps its timer');

    await spanfindInItsWait('another program');
    await page.evaluate(() => { location.hash = '#headcount'; });
    const t = quickestTranscript(given.transcripts, 'headcount');
    await page.waitForFunction(() => window.consoleRecord.program === 'headcount');
    assert.equal(await page.evaluate(() => window.pendingTimers(5000)), 0, 'spanfind left for headcount keeps its timer');
    assert.deepEqual(await screenLines(page), [''], 'headcount\'s terminal, before its module came');
    letModule();
    await page.waitForFunction(() => window.consoleRecord.program === 'headcount' && window.consoleRecord.waits > 0);
    assertSameText(await hold(page, t.input), shown(t.output), 'headcount after spanfind was left');
    assert.doesNotMatch((await screenLines(page)).join('\n'), /Obraten hod|spanfind/, 'spanfind shown in headcount\'s terminal');
  });

// What the page keeps of a long session is the run's transcript, which the
// tests' record only reads: its size is the size of the text it gives, and
// nothing the page's visitors do changes the record: its limit, its keys.
cases['record-reads-the-transcript'] = () =>
  withBrowser(async (context, url) => {
    const words = Array.from({ length: 20 }, (_, i) => 'w'.repeat(23) + String(i).padStart(2, '0'));
    const pass = `20\n${words.join(' ')}\n20\n${words.join(' ')}\n`;
    const page = await openProgram(context, url, 'wordpairs');
    const now = await nextWait(page, 0);
    const limit = await page.evaluate(() => window.consoleRecord.limit);
    await page.evaluate(() => {
      try {
        window.consoleRecord.limit = 8000;
      } catch {
        // Read-only, as it should be.
      }
    });
    assert.equal(await page.evaluate(() => window.consoleRecord.limit), limit, 'the record\'s limit was changed');
    // Nor can a key be added, taken away or made anew, in a script's strict
    // mode or not.
    const changes = await page.evaluate(() => {
      const record = window.consoleRecord;
      const tries = {
        add: () => { 'use strict'; record.added = 1; },
        remove: () => { 'use strict'; delete record.state; },
        redefine: () => Object.defineProperty(record, 'state', { value: 'ended' }),
        prototype: () => Object.setPrototypeOf(record, { added: 1 }),
      };
      return Object.entries(tries).flatMap(([name, change]) => {
        try {
          change();
        } catch {
          return [];
        }
        return [name];
      }).concat('added' in record ? ['added'] : [], record.state === 'ended' ? ['state'] : []);
    });
    assert.deepEqual(changes, [], 'the record was changed');
    await paste(page, [pass, pass].join('y\n') + 'n\n');
    await page.waitForFunction((seen) => window.consoleRecord.state === 'pause' && window.consoleRecord.waits > seen, now.waits);
    const kept = await page.evaluate(() => {
      const text = window.consoleRecord.text();
      return { bytes: window.consoleRecord.bytes, length: new TextEncoder().encode(text).length, end: text.slice(-200) };
    });
    assert.equal(kept.length, kept.bytes);
    assert.ok(kept.end.endsWith(`{${words[19]},${words[19]}}\n\n She wywevdate li drugi danii <y/n>: ${pauseText()}`), kept.end);
  });
