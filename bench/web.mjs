// What the web edition costs: how soon a program's link shows its first
// prompt (on this machine and with the processor slowed 4x), against a
// minimal page that only starts the program, served alike; what the first
// prompt waits for, as received; how soon a key typed at the first prompt is
// on screen; how the program's own start compares with the native
// program's; and Lighthouse's scores, mobile and desktop, for the list and
// every program's page. Not a test: numbers for the README.
//   node bench/web.mjs [LOADS] [--site SITE] [--no-lighthouse] [--program NAME...]
//   node bench/web.mjs [LOADS] --phone [--site SITE] [--program NAME...]
// --phone measures only a cheap phone on a slow mobile network (Lighthouse's
// mobile profile, applied by Chromium itself: the processor slowed 4x,
// 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip): link to first prompt,
// the median of LOADS (5 by default), and where one load's time went; and
// a key typed at the first prompt, the processor slowed 4x.
// (after cmake --workflow --preset web and cmake --build --preset default;
// Lighthouse is installed into bench/node_modules on first use)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync, spawn } from 'node:child_process';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';
import { fullBrowserPath, flags, launchBrowser } from '../web/tools/chromium.mjs';
import { serve } from '../web/tools/serve.mjs';
import { readFileMap } from '../web/site/facts.mjs';

const bench = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(bench, '..');
const { values: options, positionals } = parseArgs({
  options: {
    site: { type: 'string' }, 'no-lighthouse': { type: 'boolean' }, phone: { type: 'boolean' },
    program: { type: 'string', multiple: true },
  },
  allowPositionals: true,
});
const site = path.resolve(options.site ?? path.join(root, 'build', 'web', 'site'));
const native = path.join(root, 'build', 'default', 'bin');
const loads = Number(positionals[0] ?? (options.phone ? 5 : 10));
const slowedLoads = Math.max(3, Math.round(loads / 2));

// The site may have renamed its files (hashed names): index.html says how.
const renamed = readFileMap(fs.readFileSync(path.join(site, 'index.html'), 'utf8'))?.map ?? {};
// spanfind asks nothing: it writes its results and waits 10 s before it ends.
const programs = options.program ?? JSON.parse(fs.readFileSync(path.join(root, 'programs.json'), 'utf8'))
  .map((p) => p.name).filter((name) => name !== 'spanfind').sort();

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const kb = (bytes) => (bytes / 1024).toFixed(1);
const load = () => os.loadavg().map((l) => l.toFixed(2)).join(' ');

// The minimal page: the program's module and script, fetched as the site's
// page fetches them, started with a console that writes into a <pre>; the
// time to beat with the page's terminal around it.
const minimalPage = () => `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>minimal</title>
</head><body><pre id="out"></pre>
<script>
const files = ${JSON.stringify(renamed)};
const file = (path) => files[path] || path;
const name = location.hash.slice(1);
const module = WebAssembly.compileStreaming(fetch(file('programs/' + name + '.wasm')));
const out = document.getElementById('out');
const decoder = new TextDecoder();
window.minimal = { firstWaitAt: null, written: '', text() { return this.written; } };
const waiting = () => { if (minimal.firstWaitAt === null) minimal.firstWaitAt = performance.now(); return new Promise(() => {}); };
const load = (src) => new Promise((resolve) => {
  const script = document.createElement('script');
  script.src = src;
  script.onload = resolve;
  document.head.append(script);
});
Promise.all([load(file('programs/' + name + '.js')), module]).then(async ([, compiled]) => {
  const webConsole = {
    write(bytes) {
      minimal.written += decoder.decode(bytes, { stream: true });
      out.textContent = minimal.written;
    },
    readLine: waiting, waitForKey: waiting, waitingAt() {}, now: () => Math.floor(Date.now() / 1000),
    sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)), clear() {}, title() {}, colour() {}, columns() {},
  };
  const instance = await createProgram({ webConsole,
    instantiateWasm(imports, receive) { WebAssembly.instantiate(compiled, imports).then((i) => receive(i, compiled)); return {}; } });
  instance.ccall('main', 'number', [], [], { async: true });
});
</script></body></html>
`;

// The native program from its start to its first prompt: the moment its
// output holds the text the page showed before the program first waited.
function nativeToPrompt(program, prompt) {
  return new Promise((resolve, reject) => {
    const started = process.hrtime.bigint();
    const child = spawn(path.join(native, program), [], { stdio: ['pipe', 'pipe', 'ignore'] });
    let output = '';
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (chunk) => {
      output += chunk;
      if (output.length >= prompt.length) {
        const took = Number(process.hrtime.bigint() - started) / 1e6;
        child.kill();
        if (output.startsWith(prompt)) resolve(took);
        else reject(new Error(`${program} wrote something else natively`));
      }
    });
    child.on('error', reject);
  });
}

// How long a key typed at the prompt takes to be on screen: from the key's
// event to the frame that shows its echo on the terminal's last line. Set
// up before the key is pressed; window.keyEchoed settles with the time.
function awaitKeyEcho(key) {
  window.keyEchoed = new Promise((resolve) => {
    const screen = document.querySelector('[data-terminal-screen]');
    const before = screen.lastElementChild.textContent;
    document.addEventListener('keydown', (event) => {
      const pressed = event.timeStamp;
      const frame = (now) => {
        if (screen.lastElementChild.textContent === before + key) resolve(now - pressed);
        else requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    }, { capture: true, once: true });
  });
}

// One load of ADDRESS in a fresh context (nothing cached), the processor
// slowed RATE times: until the prompt is drawn, and what had been received
// (compressed, headers included) by then; with `echo`, then a key typed.
async function oneLoad(browser, address, rate, network = null, { echo = false } = {}) {
  const context = await browser.newContext();
  const page = await context.newPage();
  if (rate > 1 || network) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    if (network) {
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, ...network });
    }
  }
  await page.goto(address, { waitUntil: 'commit' });
  const result = await page.waitForFunction(promptDrawn, null, { polling: 'raf', timeout: 60000 }).then((h) => h.jsonValue());
  if (echo) {
    await page.evaluate(awaitKeyEcho, '7');
    await page.keyboard.press('7');
    result.echo = await page.evaluate(() => window.keyEchoed);
  }
  await context.close();
  return result;
}

// In the page, or a minimal page (whose record has the same shape): the
// prompt is on screen once the terminal's last line holds the last line the
// program wrote (the page draws it a moment after the write), after the frame
// that draws it; in the minimal page, once its <pre> holds anything.
function promptDrawn() {
  const r = window.consoleRecord ?? window.minimal;
  if (r?.firstWaitAt == null) return false;
  const screen = document.querySelector('[data-terminal-screen]');
  if (screen) {
    const squeeze = (text) => text.replace(/\s+/g, '');
    if (!squeeze(screen.lastElementChild?.textContent ?? '').endsWith(squeeze(r.text().split('\n').pop()))) return false;
  } else if (!document.getElementById('out')?.textContent) {
    return false;
  }
  const received = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
    .reduce((n, e) => n + e.transferSize, 0);
  // Where the time went: each request, from its start to its end, and the
  // program's own moments.
  const timeline = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
    .map((e) => ({ name: e.name.replace(location.origin, ''), start: e.startTime, end: e.responseEnd, bytes: e.transferSize }));
  const moments = { asked: r.loadedAt, started: r.startedAt, waited: r.firstWaitAt };
  return { shown: performance.now(), load: r.firstWaitAt - r.loadedAt, main: r.firstWaitAt - r.startedAt, text: r.text(), received, timeline, moments };
}

// A cheap phone on a slow mobile network (Lighthouse's mobile profile).
const slowPhone = { rate: 4, network: { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 } };

async function phoneTimes() {
  const { server, url } = await serve(site, 0);
  const browser = await launchBrowser({ executablePath: fullBrowserPath });
  try {
    console.log(`\nA cheap phone: the processor slowed 4x, 1.6 Mbit/s, 150 ms round trip; median of ${loads} loads.\n`);
    console.log('| program | link to first prompt on screen (ms) | fastest, slowest (ms) | received (KB) |');
    console.log('|---|--:|--:|--:|');
    let example = null;
    for (const program of programs) {
      const times = [];
      for (let i = 0; i < loads; i++) times.push(await oneLoad(browser, `${url}#${program}`, slowPhone.rate, slowPhone.network));
      const shown = times.map((t) => t.shown);
      console.log(`| ${program} | ${median(shown).toFixed(0)} | ${Math.min(...shown).toFixed(0)}, ${Math.max(...shown).toFixed(0)} | ${kb(median(times.map((t) => t.received)))} |`);
      example ??= { program, load: times.find((t) => t.shown === median(shown)) ?? times[0] };
    }
    const { program, load: one } = example;
    console.log(`\nOne load of ${program}: each request from its start to its end (ms after the navigation), as received.\n`);
    for (const e of one.timeline.sort((a, b) => a.start - b.start)) {
      console.log(`${e.start.toFixed(0).padStart(6)} ${e.end.toFixed(0).padStart(6)} ${kb(e.bytes).padStart(7)} KB  ${e.name}`);
    }
    const m = one.moments;
    console.log(`module asked ${m.asked?.toFixed(0)}, main started ${m.started?.toFixed(0)}, first wait ${m.waited?.toFixed(0)}, prompt drawn ${one.shown.toFixed(0)}`);
    // A key at the first prompt, on a desktop's page with the processor
    // slowed as a cheap phone's (a phone's own answer field is the browser's).
    const echoes = [];
    for (let i = 0; i < loads; i++) echoes.push((await oneLoad(browser, `${url}#${program}`, slowPhone.rate, null, { echo: true })).echo);
    console.log(`\nA key typed at ${program}'s first prompt, the processor slowed 4x: on screen after ${median(echoes).toFixed(0)} ms (median of ${loads}; ${Math.min(...echoes).toFixed(0)}-${Math.max(...echoes).toFixed(0)}).`);
  } finally {
    await browser.close();
    server.close();
  }
}

async function promptTimes() {
  const { server, url } = await serve(site, 0);
  const minimalFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'setexercises-minimal-'));
  fs.writeFileSync(path.join(minimalFolder, 'minimal.html'), minimalPage());
  fs.symlinkSync(path.join(site, 'programs'), path.join(minimalFolder, 'programs'));
  const minimal = await serve(minimalFolder, 0);
  const browser = await launchBrowser({ executablePath: fullBrowserPath });
  const rows = [];
  try {
    for (const program of programs) {
      const runs = { toPrompt: [], inPage: [], mainInPage: [], received: [], slowed: [], minimal: [], minimalSlowed: [] };
      let prompt = '';
      // In turns, so that a change in the machine's load falls on all alike.
      for (let i = 0; i < loads; i++) {
        const times = await oneLoad(browser, `${url}#${program}`, 1);
        runs.toPrompt.push(times.shown);
        runs.inPage.push(times.load);
        runs.mainInPage.push(times.main);
        runs.received.push(times.received);
        prompt = times.text;
        runs.minimal.push((await oneLoad(browser, `${minimal.url}minimal.html#${program}`, 1)).shown);
        if (i < slowedLoads) {
          runs.slowed.push((await oneLoad(browser, `${url}#${program}`, 4)).shown);
          runs.minimalSlowed.push((await oneLoad(browser, `${minimal.url}minimal.html#${program}`, 4)).shown);
        }
      }
      const nativeTimes = [];
      if (fs.existsSync(path.join(native, program))) {
        for (let i = 0; i < loads; i++) nativeTimes.push(await nativeToPrompt(program, prompt));
      }
      console.error(`${program}: done (load average ${load()})`);
      rows.push({ program, native: nativeTimes.length ? median(nativeTimes) : NaN,
        ...Object.fromEntries(Object.entries(runs).map(([k, v]) => [k, median(v)])) });
    }
  } finally {
    await browser.close();
    server.close();
    minimal.server.close();
    fs.rmSync(minimalFolder, { recursive: true, force: true });
  }
  return rows;
}

// Lighthouse, from bench/node_modules (installed from bench/package-lock.json
// when missing), on its own Chromium with a debugging port.
async function lighthouseScores() {
  if (!fs.existsSync(path.join(bench, 'node_modules', 'lighthouse'))) {
    console.error('Installing Lighthouse into bench/node_modules (npm ci)...');
    execFileSync('npm', ['ci', '--no-audit', '--no-fund', '--loglevel=error'], { cwd: bench, stdio: 'inherit' });
  }
  const { default: lighthouse } = await import('lighthouse');
  const { default: desktop } = await import('lighthouse/core/config/desktop-config.js');
  const chromeLauncher = await import('chrome-launcher');
  const { server, url } = await serve(site, 0);
  const chrome = await chromeLauncher.launch({ chromePath: fullBrowserPath, chromeFlags: flags });
  const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
  const rows = [];
  try {
    for (const page of ['', ...programs.map((p) => `#${p}`)]) {
      const row = { page: page || 'the list' };
      for (const [form, config] of [['mobile', undefined], ['desktop', desktop]]) {
        const { lhr } = await lighthouse(url + page, { port: chrome.port, logLevel: 'error', onlyCategories: categories }, config);
        row[form] = {
          scores: categories.map((c) => Math.round(lhr.categories[c].score * 100)).join(' / '),
          tbt: lhr.audits['total-blocking-time'].numericValue,
          lcp: lhr.audits['largest-contentful-paint'].numericValue,
          failed: categories.flatMap((c) => lhr.categories[c].auditRefs)
            .filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 0.9)
            .map((ref) => ref.id),
        };
      }
      console.error(`Lighthouse ${row.page}: done (load average ${load()})`);
      rows.push(row);
    }
  } finally {
    await chrome.kill();
    server.close();
  }
  return rows;
}

console.log(`Site: ${site}. Load average at the start: ${load()}.`);
if (options.phone) {
  await phoneTimes();
  console.log(`\nLoad average at the end: ${load()}.`);
  process.exit(0);
}
const rows = await promptTimes();
console.log(`\nMedians of ${loads} loads (${slowedLoads} with the processor slowed 4x), each in a fresh browser context; load average ${load()}.\n`);
console.log('| program | link to first prompt on screen (ms) | minimal page (ms) | ratio | slowed 4x (ms) | minimal page slowed 4x (ms) | in the page: instance and main to prompt (ms) | main alone (ms) | native, start to prompt (ms) | received before the prompt (KB) |');
console.log('|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|');
for (const r of rows) {
  console.log(`| ${r.program} | ${r.toPrompt.toFixed(0)} | ${r.minimal.toFixed(0)} | ${(r.toPrompt / r.minimal).toFixed(2)} | ${r.slowed.toFixed(0)} | ${r.minimalSlowed.toFixed(0)} | ${r.inPage.toFixed(1)} | ${r.mainInPage.toFixed(1)} | ${r.native.toFixed(1)} | ${kb(r.received)} |`);
}

if (!options['no-lighthouse']) {
  const scores = await lighthouseScores();
  console.log(`\nLighthouse 12.2.3, performance / accessibility / best practices / SEO, total blocking time and largest contentful paint; load average ${load()}.\n`);
  console.log('| page | mobile | TBT (ms) | LCP (s) | desktop | TBT (ms) | LCP (s) |');
  console.log('|---|---|--:|--:|---|--:|--:|');
  for (const r of scores) {
    console.log(`| ${r.page} | ${r.mobile.scores} | ${r.mobile.tbt.toFixed(0)} | ${(r.mobile.lcp / 1000).toFixed(1)} | ${r.desktop.scores} | ${r.desktop.tbt.toFixed(0)} | ${(r.desktop.lcp / 1000).toFixed(1)} |`);
  }
  const failing = [...new Set(scores.flatMap((r) => [...r.mobile.failed, ...r.desktop.failed]))];
  if (failing.length) console.log(`\nAudits below 90 on some page: ${failing.join(', ')}.`);
}
