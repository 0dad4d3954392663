// How the site reaches its users, tested in headless Chromium (and, for the
// server, over plain HTTP): compressed files, the service worker that keeps
// the site for use without a network, and a new version taking its place.
//   node test/delivery.mjs --site SITE --root REPOSITORY --programs FOLDER --file ONE_FILE.html
//     --shown TRANSCRIPT_SHOWN_JS CASE
//   node test/delivery.mjs --root REPOSITORY --list     (every case's name, a line each)
// The site's cases read the built site and the programs' modules (FOLDER),
// the one-file page's case ONE_FILE.html; CMake makes a CTest case of each
// name listed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { pathToFileURL } from 'node:url';
import crypto from 'node:crypto';
import {
  axeViolations, buildScript, desktop, given, phone, programNames, runFromCommandLine, withContext, withServer,
} from './page-helpers.mjs';
import { compileAndRun, compilerReady, openWorkbench } from './edit-cases.mjs';
import { hold, holdTranscript } from './transcripts.mjs';
import { readFileMap } from '../site/facts.mjs';

function request(url, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    http
      .request(url, { headers, method }, (response) => {
        const chunks = [];
        response.on('data', (c) => chunks.push(c));
        response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
      })
      .on('error', reject)
      .end();
  });
}

const siteFiles = (folder) => readFileMap(fs.readFileSync(path.join(folder, 'index.html'), 'utf8')).map;
const versionOf = (folder) => /const version = "(\w+)"/.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1];

// A served copy of a site, which the case may swap for another while it runs,
// and a browser of its own profile (service workers kept), the page's clock
// at the scripted second; any error in a page's console fails the case.
// `network.received` holds the path of every request the server answered.
// `options`: how the server serves (tools/serve.mjs).
async function withServedCopy(test, options) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'setexercises-delivery-'));
  const live = path.join(scratch, 'live');
  fs.cpSync(given.site, live, { recursive: true });
  try {
    await withServer(live, ({ server, url }) =>
      withContext(desktop, (context) => test({ context, url, scratch, network: network(context, server, live) })), options);
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// The network as a case of withServedCopy turns it off, and the site it
// publishes in place of the served one.
function network(context, server, live) {
  const received = [];
  server.on('request', (request) => received.push(new URL(request.url, 'http://localhost').pathname));
  return {
    received,
    async off() {
      // Both: Chromium's offline mode may not reach the service worker's own
      // fetches, and a closed server answers no one.
      await context.setOffline(true);
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
    publish(folder) {
      fs.rmSync(live, { recursive: true });
      fs.cpSync(folder, live, { recursive: true });
    },
  };
}

// Empties the browser's own HTTP cache, which keeps the files served as
// immutable and would answer a worker's fetch in the server's place.
async function forgetHttpCache(context) {
  const cdp = await context.newCDPSession(context.pages()[0] ?? (await context.newPage()));
  await cdp.send('Network.clearBrowserCache');
  await cdp.detach();
}

// Opens the list and waits until the service worker controls the page with
// the whole site kept.
async function visit(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector('table.programs');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return page;
}

const listed = (page) => page.$$eval('table.programs tbody tr', (rows) => rows.map((row) => row.cells[1].innerText));
const programsOf = (folder) => JSON.parse(fs.readFileSync(path.join(folder, 'programs.json'), 'utf8'));
const descriptions = (folder) => programsOf(folder).map((program) => program.does.en);

// The list's descriptions, as a new page opened at URL shows them.
async function listedAt(context, url) {
  const page = await context.newPage();
  try {
    await page.goto(url);
    return await listed(page);
  } finally {
    await page.close();
  }
}

// Every program holds a dialogue of its transcripts in a page of the context,
// opened at `addressOf(program)`; two at a time, as the two cores are shared
// with the other tests.
async function holdEveryProgram(context, addressOf, where) {
  const waiting = programNames();
  const worker = async () => {
    for (let program; (program = waiting.shift()); ) {
      await holdTranscript(context, addressOf(program), given.transcripts, program);
      console.log(`ok ${program} ${where}`);
    }
  };
  await Promise.all([worker(), worker()]);
}

async function until(condition, what, timeout = 20000) {
  for (const end = Date.now() + timeout; !(await condition()); ) {
    if (Date.now() > end) assert.fail(`waited in vain for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

// Sizes chosen to show how each language writes them (decimal units: the
// files of the release are megabytes of 1,000,000 bytes, not of 1,048,576).
const sizeExamples = [
  ['windows-x64.zip', '2.5\u00a0MB', '2,5\u00a0МБ', 2_500_000],
  ['amd64.deb', '1.0\u00a0MB', '1,0\u00a0МБ', 1_048_576],
  ['linux-x86_64.tar.gz', '812\u00a0kB', '812\u00a0кБ', 812_345],
];

// A size as the downloads page must write it in `lang`.
function writtenSize(lang, bytes) {
  const [amount, unit, digits] = bytes >= 1e6 ? [bytes / 1e6, 'MB', 1] : bytes >= 1e3 ? [bytes / 1e3, 'kB', 0] : [bytes, 'bytes', 0];
  const words = { MB: 'МБ', kB: 'кБ', bytes: 'байта' };
  const number = amount.toFixed(digits);
  return lang === 'bg' ? `${number.replace('.', ',')}\u00a0${words[unit]}` : `${number}\u00a0${unit}`;
}

// The files of a release and its version: those of the release last built in
// this tree (build/release/packages), or else, made up in `scratch`, those the
// README's table says the release writes, of the sizes above (the one-file
// page the web build's own).
function releaseFiles(root, scratch, oneFile) {
  const version = /project\(setexercises VERSION ([\d.]+)/.exec(fs.readFileSync(path.join(root, 'CMakeLists.txt'), 'utf8'))[1];
  const built = path.join(root, 'build', 'release', 'packages');
  if (fs.existsSync(path.join(built, 'SHA256SUMS'))) {
    return { version, files: fs.readdirSync(built).map((f) => path.join(built, f)), madeUp: false };
  }
  const readme = fs.readFileSync(path.join(root, 'README.md'), 'utf8');
  const table = readme.slice(readme.indexOf('writes into `build/release/packages/`'));
  const names = [...table.matchAll(/^\| `([^`]+)` \|/gm)].map((m) => m[1]).slice(0, 6);
  assert.ok(names.length >= 5, 'the README names the release\'s files');
  const folder = path.join(scratch, 'packages');
  fs.mkdirSync(folder);
  const files = names.map((name) => {
    const file = path.join(folder, name);
    const example = sizeExamples.find(([end]) => name.endsWith(end));
    if (name.endsWith('-web.html')) fs.copyFileSync(oneFile, file);
    else fs.writeFileSync(file, crypto.randomBytes(example?.[3] ?? 999));
    return file;
  });
  return { version, files, madeUp: true };
}

// How the host and the service worker serve the site, and what the site's
// build keeps between builds.
function servingCases() {
  const site = given.site;
  const root = given.root;
  const cases = {};

  // What the build compressed is sent compressed to a browser that accepts
  // it, and the same bytes arrive; a file with its hash in its name may be
  // kept for good, a page must be asked for again.
  cases.compression = () => withServer(site, async ({ url }) => {
    const names = siteFiles(site);
    const wasm = names['programs/anyof.wasm'];
    for (const [file, accept, encoding, caching] of [
      ['index.html', 'gzip, deflate', 'gzip', 'no-cache'],
      // The worker is no page, yet it too must be asked for again.
      ['sw.js', 'br', 'br', 'no-cache'],
      [wasm, 'gzip, deflate, br', 'br', 'immutable'],
      [wasm, 'gzip;q=1, br;q=0', 'gzip', 'immutable'],
      // Any encoding but the one refused.
      [wasm, 'br;q=0, *', 'gzip', 'immutable'],
      [names['app.js'], 'identity', undefined, 'immutable'],
      [names['app.js'], '', undefined, 'immutable'],
    ]) {
      const response = await request(url + file, { 'accept-encoding': accept });
      const what = `${file} for Accept-Encoding "${accept}"`;
      assert.equal(response.status, 200, what);
      assert.equal(response.headers['content-encoding'], encoding, what);
      assert.equal(response.headers.vary, 'Accept-Encoding', what);
      assert.match(response.headers['cache-control'], new RegExp(caching), what);
      const original = fs.readFileSync(path.join(site, file));
      const decoded = { gzip: zlib.gunzipSync, br: zlib.brotliDecompressSync }[encoding]?.(response.body) ?? response.body;
      assert.ok(decoded.equals(original), `${what}: not the file's bytes`);
      if (encoding) assert.ok(response.body.length < original.length * 0.9, `${what}: hardly compressed`);
    }
    // Addresses that name nothing of the site: a file it does not have, a
    // malformed escape, and a way out into the folder beside the site whose
    // name starts as the site's does (the build's store of compressed
    // copies). The server answers each, in turn, and goes on serving.
    const beside = `${site}-compressed`;
    const outside = `..%2F${path.basename(beside)}%2F${fs.readdirSync(beside)[0]}`;
    for (const [address, status, what] of [
      ['no-such-file.js', 404, 'a file the site does not have'],
      ['%', 400, 'a malformed address'],
      [outside, 404, 'a file outside the site'],
      ['index.html', 200, 'the site after those'],
    ]) {
      assert.equal((await request(url + address, { 'accept-encoding': 'gzip' })).status, status, what);
    }
  });

  // The service worker answers with a response of its own (the isolation
  // headers added) around a body the browser has decoded already: it keeps
  // none of the host's encoding or length, which would have the browser
  // decode the body again or cut it. Both ways it answers a file: kept (from
  // its cache), and the workbench's description (from the network first),
  // each as the host sent it compressed.
  cases['worker-answers'] = () =>
    withServedCopy(async ({ context, url }) => {
      const page = await visit(context, url);
      const names = siteFiles(site);
      for (const [file, how] of [
        [names['app.js'], 'kept'], ['compiler/workbench.json', 'from the network'],
      ]) {
        assert.ok(fs.existsSync(path.join(site, `${file}.br`)), `${file}: the host has no compressed copy to send`);
        const answer = await page.evaluate(async (address) => {
          const response = await fetch(address);
          const headers = Object.fromEntries(response.headers);
          return { headers, text: await response.text() };
        }, url + file).catch((error) => ({ error: error.message }));
        const what = `${file} (${how}) through the service worker`;
        assert.equal(answer.error, undefined, `${what}: ${answer.error}`);
        assert.equal(answer.headers['content-encoding'], undefined, `${what}: the host's encoding kept`);
        assert.equal(answer.headers['content-length'], undefined, `${what}: the host's length kept`);
        assert.equal(answer.headers['cross-origin-embedder-policy'], 'require-corp', `${what}: not isolated`);
        assert.equal(answer.text, fs.readFileSync(path.join(site, file), 'utf8'), `${what}: not the file`);
      }
    }, { isolate: false });

  // The kit's objects are kept between builds under a key of all they are
  // compiled from: a change to any header they may include (every console
  // header, the precompiled standard headers) or to its own file is a new
  // key, and so a new compile; a change elsewhere is none.
  cases['kit-key'] = async () => {
    const { kitInputs, objectKey } = await import('../site/workbench.mjs');
    const { pchFile } = await import('../page/workbench/compiler/toolchain.js');
    const { forCompiling, sources } = kitInputs(root);
    const files = { ...forCompiling, [pchFile]: Buffer.from('the standard headers, precompiled') };
    const keys = (changed) => sources.map((source) => objectKey(changed, source));
    const before = keys(files);
    const changedTo = (file) => ({ ...files, [file]: Buffer.concat([files[file], Buffer.from('\n// changed\n')]) });
    const headers = fs.readdirSync(path.join(root, 'console')).filter((f) => f.endsWith('.h')).map((f) => `console/${f}`);
    assert.ok(headers.length > 3, `the console's headers: ${headers}`);
    for (const header of [...headers, pchFile]) {
      assert.ok(Object.hasOwn(files, header), `${header} is not among what the kit is compiled from`);
      const after = keys(changedTo(header));
      const same = sources.filter((source, i) => after[i] === before[i]);
      assert.deepEqual(same, [], `${header} changed, these objects kept their keys`);
    }
    for (const source of sources.slice(0, 3)) {
      const after = keys(changedTo(source));
      const moved = sources.filter((other, i) => after[i] !== before[i]);
      assert.deepEqual(moved, [source], `${source} changed: the keys that changed`);
    }
    assert.deepEqual(keys({ ...files }), before, 'the same files, other keys');
  };
  return cases;
}

// The site kept for use without a network, the workbench's compiler too.
function keepingCases() {
  const site = given.site;
  const root = given.root;
  const cases = {};

  // After one visit, the worker answers every file named by its content from
  // what it kept, without asking the network: a second visit asks the server
  // only for the page (and the browser, for the worker's script). A server
  // that answers without the site gets the kept list shown. Then, with
  // no network at all: the list, and every program run through one dialogue
  // of its transcripts, every other one opened by ?program=NAME, the same
  // kept page.
  cases.offline = () =>
    withServedCopy(async ({ context, url, scratch, network }) => {
      await (await visit(context, url)).close();
      await forgetHttpCache(context);
      network.received.length = 0;
      await listedAt(context, url);
      const kept = network.received.filter((file) => !['/', '/sw.js'].includes(file));
      assert.deepEqual(kept, [], 'a visit with the worker in control asked the network for kept files');
      // A server that answers but has lost the site is no better than none.
      const lost = path.join(scratch, 'lost');
      fs.mkdirSync(lost);
      network.publish(lost);
      assert.deepEqual(await listedAt(context, url), descriptions(root), 'the list from a server without it');
      await network.off();
      assert.deepEqual(await listedAt(context, url), descriptions(root), 'the list without a network');
      const byQuery = new Set(programNames().filter((_, i) => i % 2));
      await holdEveryProgram(context, (program) => (byQuery.has(program) ? `${url}?program=${program}` : `${url}#${program}`), 'offline');
    });

  // The workbench from a host that sends no isolation headers: the first
  // load cannot run a compiled program and offers to load the page again,
  // which the service worker, holding it by then, answers isolated, with the
  // workbench open again. After that first use, with no network at all, the
  // page edits, compiles and runs: the compiler and its kit are kept.
  cases['workbench-offline'] = () =>
    withServedCopy(async ({ context, url, network }) => {
      const page = await context.newPage();
      await page.goto(`${url}#primemarks`);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      assert.equal(await page.evaluate(() => crossOriginIsolated), false, 'the host isolated the page itself');
      await page.click('.edit-button');
      await page.click('.compiler-actions button:has-text("Load the page again")');
      await page.waitForSelector('.workbench .cm-content');
      assert.equal(await page.evaluate(() => crossOriginIsolated), true, 'the page is not isolated after loading again');
      await compilerReady(page);
      assert.equal(await compileAndRun(page), 'built');

      await network.off();
      const offline = await context.newPage();
      await offline.goto(`${url}#primemarks`);
      await offline.waitForFunction(() => window.consoleRecord?.state === 'reading');
      await openWorkbench(offline);
      await offline.click('.workbench .editor-file:not([hidden]) .cm-content');
      await offline.keyboard.press('Control+a');
      const source = await offline.evaluate(() => document.querySelector('.sources pre[data-file="primemarks/primemarks.cpp"]').textContent);
      await offline.keyboard.insertText(source.replace('" is a prime number\\n"', '" is a prime, offline\\n"'));
      assert.equal(await compileAndRun(offline), 'built', 'built without a network');
      assert.match(await hold(offline, '7\n'), /7 is a prime, offline/);
    }, { isolate: false });
  return cases;
}

// A new version of the site replacing the old.
function versionCases(options) {
  const site = given.site;
  const root = given.root;
  const cases = {};

  // A new version (a changed description) is shown by the next visit with a
  // network, with nothing of the old version's files; once the old page is
  // closed, the new worker keeps only the new version, also offline.
  cases.update = () =>
    withServedCopy(async ({ context, url, scratch, network }) => {
      const old = await visit(context, url);
      assert.deepEqual(await listed(old), descriptions(root));

      // The second build: the same tree, one description changed.
      const tree = path.join(scratch, 'tree');
      fs.mkdirSync(tree);
      for (const entry of fs.readdirSync(root)) {
        if (entry !== 'programs.json' && entry !== 'build') fs.symlinkSync(path.join(root, entry), path.join(tree, entry));
      }
      const programs = programsOf(root);
      programs[0].does.en += ', second edition';
      fs.writeFileSync(path.join(tree, 'programs.json'), JSON.stringify(programs));
      const second = path.join(scratch, 'second');
      // The compressed copies of the unchanged files are known already.
      if (fs.existsSync(`${site}-compressed`)) fs.cpSync(`${site}-compressed`, `${second}-compressed`, { recursive: true });
      execFileSync(process.execPath, [buildScript, '--root', tree, '--programs', options.programs, '--out', second]);
      assert.notEqual(versionOf(second), versionOf(site));
      network.publish(second);

      // What the page asks for, as the browser sees it (the page's own
      // timing entries are empty under the fixed clock).
      const page = await context.newPage();
      const fetched = [];
      page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
      await page.goto(url);
      await page.waitForSelector('table.programs');
      assert.deepEqual(await listed(page), descriptions(tree), 'the next visit shows the new version');
      assert.ok(fetched.length > 1, 'the new page\'s requests seen');
      for (const file of fetched.filter((f) => f !== '/sw.js')) {
        assert.ok(fs.existsSync(path.join(second, file)), `the new page loaded ${file}, which is not the new version's`);
      }
      // The visit found the new worker, which keeps the new version beside
      // the old one while a page of the old one is open.
      const kept = (page) => page.evaluate(() => caches.keys());
      const wanted = `setexercises-${versionOf(second)}`;
      await until(async () => (await kept(page)).includes(wanted), 'the new version kept');
      // Once the new worker is installed (and has had a second in which one
      // that skipped waiting would have taken over), the old page still has
      // its whole version: its cache, and a file of it that the new version
      // has not, which the page fetches through its worker (the browser's
      // own cache emptied, so as not to answer in the worker's place).
      const installed = () => page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return !registration.installing && (registration.waiting !== null || registration.active.state === 'activated');
      });
      await until(installed, 'the new worker installed');
      await new Promise((resolve) => setTimeout(resolve, 1000));
      await until(installed, 'the new worker installed');
      assert.ok((await kept(old)).includes(`setexercises-${versionOf(site)}`), 'the old version\'s cache, with its page open');
      const own = Object.values(siteFiles(site)).find((f) => !fs.existsSync(path.join(second, f)));
      assert.ok(own, 'the old version has a file the new one has not');
      await forgetHttpCache(context);
      const size = await old.evaluate(async (file) => {
        const response = await fetch(file);
        return response.ok ? (await response.arrayBuffer()).byteLength : `status ${response.status}`;
      }, own);
      assert.equal(size, fs.statSync(path.join(site, own)).size, `the old page fetching ${own}`);
      // The old page says a new version is ready, with a button that loads
      // it; the page that is of the new version says nothing.
      const notice = old.locator('.new-version');
      await notice.waitFor({ timeout: 20000 });
      assert.equal(await notice.getAttribute('role'), 'status');
      assert.equal(await page.locator('.new-version').count(), 0, 'a notice on the page of the new version');
      await notice.locator('button').click();
      await old.waitForFunction((wanted) => [...document.querySelectorAll('table.programs tbody tr')]
        .some((row) => row.cells[1].innerText === wanted), descriptions(tree)[0]);
      assert.deepEqual(await listed(old), descriptions(tree), 'the button loads the new version');
      assert.equal(await old.locator('.new-version').count(), 0, 'and says no more');
      await old.close();
      await page.close();

      // With no page of the old version open, the new worker takes over and
      // the old version's cache is gone. (A visit that comes before the old
      // worker has let go is still its page, and holds it: each look is a
      // visit of its own.)
      await until(async () => {
        const check = await context.newPage();
        await check.goto(url);
        const names = await kept(check);
        await check.close();
        return names.join() === wanted;
      }, 'the old version deleted');
      await network.off();
      assert.deepEqual(await listedAt(context, url), descriptions(tree), 'offline, the kept version is the new one');
      await holdTranscript(context, `${url}#anyof`, given.transcripts, 'anyof');
    });
  return cases;
}

// The release's downloads page.
function releaseCases(options) {
  const site = given.site;
  const root = given.root;
  const cases = {};

  // The released site's downloads page, made as the release makes it (see
  // packaging/sums.cmake) on a copy of the site: on a phone nothing runs off
  // the screen, every file of the release is offered (with its size in the
  // page's language, in decimal units, and its sum where the page can know
  // them), every page names an icon the host has, and axe-core finds nothing,
  // on a phone and a desktop, in both languages.
  cases.downloads = async () => {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'setexercises-downloads-'));
    try {
      const released = path.join(scratch, 'site');
      fs.cpSync(site, released, { recursive: true });
      const { version, files, madeUp } = releaseFiles(root, scratch, options.file);
      const later = files.filter((f) => /-web\.tar\.gz$|^SHA256SUMS$/.test(path.basename(f)));
      execFileSync(process.execPath, [path.join(root, 'web', 'site', 'downloads.mjs'), '--site', released, '--version', version,
        ...files.filter((f) => !later.includes(f)).flatMap((f) => ['--package', f]),
        ...later.flatMap((f) => ['--later', path.basename(f)])]);
      return await withServer(released, async ({ url }) => {
        for (const [device, size] of [['phone', phone], ['desktop', desktop]]) {
          await withContext(size, async (context) => {
            for (const lang of ['bg', 'en']) {
              const page = await context.newPage();
              await page.addInitScript((chosen) => localStorage.setItem('language', chosen), lang);
              await page.goto(url + 'downloads.html');
              const what = `${device}, ${lang}`;
              const widest = await page.evaluate(() => Math.max(document.documentElement.scrollWidth,
                ...[...document.querySelectorAll('body *')].map((e) => e.getBoundingClientRect().right)));
              assert.ok(widest <= size.viewport.width, `${what}: the page reaches ${widest} px on a ${size.viewport.width} px screen`);
              const offered = await page.$$eval('.package', (entries, chosen) => entries.map((entry) => ({
                file: entry.querySelector('h2 a').getAttribute('href'),
                size: entry.querySelector(`.size .${chosen}`)?.textContent ?? null,
                sum: entry.querySelector('.sum')?.textContent ?? null,
              })), lang);
              assert.deepEqual(offered.map((o) => o.file).sort(), files.map((f) => path.basename(f)).sort(), `${what}: every file of the release`);
              for (const { file, size: said, sum } of offered) {
                const full = files.find((f) => path.basename(f) === file);
                if (later.includes(full)) {
                  assert.deepEqual([said, sum], [null, null], `${file} is made after the page`);
                  continue;
                }
                const data = fs.readFileSync(full);
                assert.equal(sum, crypto.createHash('sha256').update(data).digest('hex'), `${file}'s sum`);
                assert.equal(said, writtenSize(lang, data.length), `${file}'s size, ${what}`);
              }
              assert.deepEqual(await axeViolations(page), [], `axe on the downloads page, ${what}`);
              await page.close();
            }
          });
        }
        // The sizes as each language writes them, on the made-up files of
        // the sizes above (a release built here has sizes of its own, which
        // the pages' own check above holds).
        const html = fs.readFileSync(path.join(released, 'downloads.html'), 'utf8');
        for (const [end, en, bg] of madeUp ? sizeExamples : []) {
          const file = path.basename(files.find((f) => f.endsWith(end)) ?? end);
          const at = html.indexOf(`href="${file}"`);
          assert.ok(at >= 0, `the downloads page offers no file ending in ${end}`);
          const entry = html.slice(at).split('</section>')[0];
          assert.match(entry, new RegExp(`<span class="en" lang="en">${en}</span>`), `${file} in English`);
          assert.match(entry, new RegExp(`<span class="bg" lang="bg">${bg}</span>`), `${file} in Bulgarian`);
        }
        // Every page names its icon, and the host has it.
        for (const page of ['index.html', 'downloads.html']) {
          const html = fs.readFileSync(path.join(released, page), 'utf8');
          const icon = /<link rel="icon" href="([^"]+)"/.exec(html)?.[1];
          assert.ok(icon, `${page} names an icon`);
          const response = await request(url + icon);
          assert.equal(response.status, 200, `${page}'s icon ${icon}`);
          assert.match(response.headers['content-type'], /^image\//);
        }
      });
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
  };
  return cases;
}

// The site built again, finished, and put in one file.
function rebuildCases(options) {
  const site = given.site;
  const root = given.root;
  const cases = {};

  // A page the host changed while its files stayed the same (so the worker,
  // and its version, too): a visit with a network shows it and the worker
  // keeps it, so that a visit without one shows it too.
  cases.refresh = () =>
    withServedCopy(async ({ context, url, scratch, network }) => {
      await (await visit(context, url)).close();
      const changed = path.join(scratch, 'changed');
      fs.cpSync(site, changed, { recursive: true });
      const index = path.join(changed, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</main>', '<p id="host-note">Hosted by the school</p>\n</main>'));
      for (const copy of ['index.html.gz', 'index.html.br']) fs.rmSync(path.join(changed, copy), { force: true });
      assert.equal(versionOf(changed), versionOf(site));
      network.publish(changed);
      const note = async (page) => (await page.locator('#host-note').count()) === 1;
      const online = await context.newPage();
      await online.goto(url);
      assert.ok(await note(online), 'the changed page, from the network');
      await until(() => online.evaluate(async () => (await (await caches.match('index.html'))?.text())?.includes('host-note')),
        'the changed page kept');
      await online.close();
      await network.off();
      const offline = await context.newPage();
      await offline.goto(url);
      await offline.waitForSelector('table.programs');
      assert.ok(await note(offline), 'the changed page, kept, without a network');
      assert.deepEqual(await listed(offline), descriptions(root));
      await offline.close();
    });

  // finish.mjs on a small site of its own, no browser needed: a reference in
  // a style sheet follows the file it names to its hashed name, and the
  // worker's version follows the content of every file, whose name may stay
  // (a page's always does), so that a change anywhere reaches the users.
  cases.finishing = async () => {
    const { finish } = await import('../site/finish.mjs');
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'setexercises-finishing-'));
    try {
      const small = path.join(scratch, 'site');
      fs.mkdirSync(small);
      for (const [file, text] of [
        ['index.html', '<!doctype html><html><head><meta charset="utf-8"><link rel="stylesheet" href="style.css"></head><body><script src="app.js"></script></body></html>\n'],
        ['style.css', 'body { background: url("dot.png"); }\n'],
        ['app.js', 'document.body.append("ready");\n'],
        ['dot.png', 'not quite a picture'],
      ]) fs.writeFileSync(path.join(small, file), text);
      const version = finish(small);
      const names = siteFiles(small);
      assert.match(fs.readFileSync(path.join(small, names['style.css']), 'utf8'), new RegExp(`url\\("${names['dot.png']}"\\)`));
      assert.equal(finish(small), version, 'finished again, nothing changed');
      for (const file of ['index.html', names['style.css']]) {
        const before = finish(small);
        fs.appendFileSync(path.join(small, file), '\n');
        assert.notEqual(finish(small), before, `${file} changed, its name kept`);
      }
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
  };

  // The one-file page opened from the disk with no network: every program
  // holds a dialogue of its transcripts, and the way back to the list stays
  // in the file.
  cases['one-file'] = () => {
    const file = path.resolve(options.file);
    const address = pathToFileURL(file).href;
    return withContext({ ...desktop, offline: true }, async (context) => {
      const reached = [];
      await context.route(/^(?!file:|data:)/, (route) => {
        reached.push(route.request().url());
        return route.abort();
      });
      await holdEveryProgram(context, (program) => `${address}#${program}`, `from ${path.basename(file)}`);
      const page = await context.newPage();
      await page.goto(`${address}#anyof`);
      await page.waitForFunction(() => window.consoleRecord?.program === 'anyof');
      await page.click('text=All programs');
      await page.waitForSelector('table.programs');
      assert.equal(page.url(), address, 'the list is the file itself');
      assert.deepEqual(await listed(page), descriptions(root));
      assert.deepEqual(reached, [], 'the page reached for the network');
    });
  };
  return cases;
}

await runFromCommandLine(
  { programs: { type: 'string' }, file: { type: 'string' } },
  (_programs, options) => [
    servingCases(), keepingCases(), versionCases(options), releaseCases(options), rebuildCases(options),
  ],
);
