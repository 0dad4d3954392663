// The workbench's compiler as a student meets it: offered only to a device
// with the memory and the room for it; each reason a load fails said for
// what it is, with Try again; the kept compiler loaded from the page's cache
// with nothing downloaded again; and Compile and run unusable from its
// removal until it is back, when a build works again.
import assert from 'node:assert/strict';
import { desktop, given, openProgram, withBrowser, withContext, withServer } from './page-helpers.mjs';
import { compileAndRun, compilerReady, openWorkbench } from './edit-cases.mjs';

export const cases = {};

const said = (page) => page.locator('.compiler-said').innerText();
const actions = (page) => page.$$eval('.compiler-actions button', (buttons) => buttons.map((b) => b.innerText));

// Opens primemarks' workbench in a new page of `context`, after `before(page)`
// (routes, init scripts), and waits until the compiler's panel has said
// something besides its first check.
async function openEditor(context, url, before = async () => {}) {
  const page = await context.newPage();
  await before(page);
  await page.goto(`${url}#primemarks`);
  await page.waitForFunction(() => window.consoleRecord?.program === 'primemarks');
  await page.click('.edit-button');
  await page.waitForSelector('.workbench .cm-content');
  return page;
}

// What the panel says once it has said `expected` (or, failing that, what it
// said last, for the assertion to show).
async function saidOnce(page, expected) {
  await page.waitForFunction((source) => new RegExp(source).test(document.querySelector('.compiler-said')?.innerText ?? ''),
    expected.source, { timeout: 30000 }).catch(() => {});
  return said(page);
}

// A device short of memory, or a browser short of room for 34 MB, is told
// so instead of being offered the download; a device with both is offered
// it. Each as the browser reports it, before the page's scripts run.
cases['compiler-not-offered'] = () =>
  withBrowser(async (context, url) => {
    const table = [
      { device: 'a device of 1 GB', memory: 1, quota: 1e10, expected: /does not have the memory the compiler needs \(2 GB\)/, buttons: [] },
      { device: 'a browser with 10 MB of room', memory: 8, quota: 1e7, expected: /no room left to keep the compiler/, buttons: ['Try again'] },
      { device: 'a device with both', memory: 4, quota: 1e10, expected: /downloads the compiler once: \d+ MB/, buttons: [/^Download the compiler/] },
    ];
    for (const { device, memory, quota, expected, buttons } of table) {
      const page = await openEditor(context, url, (p) => p.addInitScript(({ memory, quota }) => {
        Object.defineProperty(Navigator.prototype, 'deviceMemory', { get: () => memory, configurable: true });
        StorageManager.prototype.estimate = async () => ({ quota, usage: 0 });
      }, { memory, quota }));
      assert.match(await saidOnce(page, expected), expected, device);
      const shown = await actions(page);
      assert.equal(shown.length, buttons.length, `${device}: the buttons ${JSON.stringify(shown)}`);
      buttons.forEach((b, i) => assert.match(shown[i], b instanceof RegExp ? b : new RegExp(`^${b}$`), device));
      await page.close();
    }
  });

// A module that stands in for the compiler's, to fail as a compiler can.
const fakeCompiler = (body) => (route) => route.fulfill({ contentType: 'text/javascript', body });

// Each way the compiler fails to load, as the student is told it: no
// network for the worker's script, a host without it or without a file of
// the compiler, a memory the browser could not give (thrown where the worker
// catches it, or where nothing does, once the compiler was ready), and
// anything else, thrown where nothing catches it, named.
// Every one offers Try again, which tries anew. Without a service worker,
// so that the routes see every request.
cases['compiler-failures'] = async () => {
  const table = [
    {
      what: 'the worker\u2019s script, with no network', route: '**/compiler-worker.*.js',
      answer: (route) => route.abort('internetdisconnected'), expected: /could not be downloaded\. Check the connection/,
    },
    {
      what: 'the worker\u2019s script, lost by the host', route: '**/compiler-worker.*.js',
      answer: (route) => route.fulfill({ status: 404, body: 'gone' }), expected: /did not send a file of the compiler \(compiler-worker\.\w+\.js: 404\)/,
    },
    {
      what: 'the compiler\u2019s module, lost by the host', route: '**/clang-*/bundle.js',
      answer: (route) => route.fulfill({ status: 404, body: 'gone' }), expected: /did not send a file of the compiler \(bundle\.js: 404\)/,
    },
    {
      what: 'a memory not given', route: '**/clang-*/bundle.js',
      answer: fakeCompiler('throw new RangeError("WebAssembly.Memory(): could not allocate memory");'),
      expected: /ran out of memory in this tab/,
    },
    {
      what: 'an error nothing caught', route: '**/clang-*/bundle.js',
      answer: fakeCompiler('export function runLLVM() { setTimeout(() => { throw new Error("the compiler broke"); }); return new Promise(() => {}); }'),
      expected: /could not be started in this browser: .*the compiler broke/,
    },
    {
      what: 'a memory not given to its first build, once loaded', route: '**/clang-*/bundle.js',
      answer: fakeCompiler(`export async function runLLVM() {}
        export function runClang() {
          setTimeout(() => { throw new RangeError('Out of memory: Cannot allocate Wasm memory for new instance'); });
          return new Promise(() => {});
        }`),
      expected: /ran out of memory in this tab/,
    },
  ];
  // The browser reports the failed requests, and the uncaught error, in its
  // console: they are what the cases make.
  const made = /Failed to load resource|net::ERR_|the compiler broke|Out of memory|status of 404/;
  for (const { what, route, answer, expected } of table) {
    await withServer(given.site, ({ url }) => withContext({ ...desktop, serviceWorkers: 'block' }, async (context) => {
      let tries = 0;
      await context.route(route, (r) => {
        tries += 1;
        return answer(r);
      });
      const page = await openEditor(context, url);
      await page.click('.compiler-actions button:has-text("Download the compiler")');
      assert.match(await saidOnce(page, expected), expected, what);
      assert.deepEqual(await actions(page), ['Try again'], what);
      assert.equal(await page.getAttribute('.compile-run', 'aria-disabled'), 'true', `${what}: Compile and run usable`);
      // Tried again, it asks anew, and fails as before.
      const before = tries;
      await page.click('.compiler-actions button:has-text("Try again")');
      await page.waitForSelector('.compiler-actions button:has-text("Try again")');
      assert.ok(tries > before, `${what}: Try again asked for nothing`);
      assert.match(await said(page), expected, `${what}, tried again`);
    }, made));
  }
};

// The compiler kept by one page is what the next page loads: the second
// asks the network for none of its files (only for the folder's
// description, which changes with the site, and the compiler's module,
// which a worker imports by its address). Then Remove the compiler: Compile
// and run cannot be pressed (pressed, it starts nothing) until the compiler
// is downloaded again, and then it builds and runs.
cases['edit-compiler-kept'] = () =>
  withServer(given.site, ({ server, url }) => withContext(desktop, async (context) => {
    const asked = [];
    server.on('request', (request) => {
      const { pathname } = new URL(request.url, 'http://localhost');
      if (pathname.startsWith('/compiler/')) asked.push(pathname.replace(/^\/compiler\//, ''));
    });
    const first = await openProgram(context, url, 'primemarks');
    await openWorkbench(first);
    assert.ok(asked.some((file) => file.endsWith('.wasm.gz')), `the first page downloaded no compiler: ${asked}`);
    await first.close();

    asked.length = 0;
    const page = await openProgram(context, url, 'primemarks');
    await page.click('.edit-button');
    await compilerReady(page);
    const again = asked.filter((file) => !/^workbench\.json$|\/bundle\.js$/.test(file));
    assert.deepEqual(again, [], 'the second page downloaded the kept compiler again');

    await page.click('.compiler-actions button:has-text("Remove the compiler")');
    await page.waitForSelector('.compiler-actions button:has-text("Download the compiler")');
    assert.equal(await page.getAttribute('.compile-run', 'aria-disabled'), 'true', 'Compile and run usable with no compiler');
    // As a student's click: the page itself refuses it, not Playwright.
    await page.$eval('.compile-run', (button) => button.click());
    assert.notEqual(await page.getAttribute('.build-report', 'data-state'), 'compiling', 'pressed with no compiler, it began a build');
    await compilerReady(page);
    assert.equal(await compileAndRun(page), 'built', 'the compiler downloaded again builds');
  }));
