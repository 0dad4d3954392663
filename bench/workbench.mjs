// What the workbench costs: the compiler's bytes over the network (as
// compressed on the wire), the time from pressing Edit to the editor ready
// and to the compiler loaded and ready (first from the network, then from
// the browser's cache of it), the time from Compile and run to the changed
// program's first prompt for a one-file change, and the memory the browser
// takes for it (its processes' PSS, over what it held at the first prompt). With the processor slowed 4x too: Chromium's own
// throttling slows the page's thread, so the throttled figures are also
// taken with the browser confined by the kernel (a cgroup's CPU quota of
// half a processor: this machine's two processors at a quarter of their
// speed), which slows every thread, the compiler's worker among them. Not a test: numbers for the README.
//   node bench/workbench.mjs [RUNS] [--site SITE] [--program NAME]
// (after cmake --workflow --preset web; the cgroup needs root and cgroup v1's
// cpu controller at /sys/fs/cgroup/cpu, and is left out where they are not)
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';
import { fullBrowserPath, launchBrowser } from '../web/tools/chromium.mjs';
import { serve } from '../web/tools/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { values: options, positionals } = parseArgs({
  options: { site: { type: 'string' }, program: { type: 'string', default: 'anyof' } },
  allowPositionals: true,
});
const site = path.resolve(options.site ?? path.join(root, 'build', 'web', 'site'));
const runs = Number(positionals[0] ?? 3);
const program = options.program;
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const seconds = (ms) => (ms / 1000).toFixed(2);

// A cgroup that holds the browser to half a processor: two processors at a
// quarter of their speed.
const cgroup = '/sys/fs/cgroup/cpu/workbench-bench';
function confine(pid) {
  try {
    fs.mkdirSync(cgroup, { recursive: true });
    fs.writeFileSync(path.join(cgroup, 'cpu.cfs_period_us'), '100000');
    fs.writeFileSync(path.join(cgroup, 'cpu.cfs_quota_us'), '50000');
    for (const task of processTree(pid)) fs.writeFileSync(path.join(cgroup, 'cgroup.procs'), `${task}\n`);
    return true;
  } catch {
    return false;
  }
}
function processTree(pid) {
  const children = (p) => {
    try {
      return fs.readFileSync(`/proc/${p}/task/${p}/children`, 'utf8').trim().split(/\s+/).filter(Boolean);
    } catch {
      return [];
    }
  };
  const all = [String(pid)];
  for (let i = 0; i < all.length; i++) all.push(...children(all[i]));
  return all;
}
function release() {
  try {
    for (const task of fs.readFileSync(path.join(cgroup, 'cgroup.procs'), 'utf8').trim().split('\n').filter(Boolean)) {
      fs.writeFileSync('/sys/fs/cgroup/cpu/cgroup.procs', `${task}\n`);
    }
    fs.rmdirSync(cgroup);
  } catch {
    // Nothing confined.
  }
}

// The memory of every Chromium process of the machine (the bench's browser
// is the only one), as their proportional share (PSS), in bytes: what the
// page and its workers (the compiler's among them) hold, the browser's own
// processes included.
function browserMemory() {
  let total = 0;
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      if (!/^chrom/.test(fs.readFileSync(`/proc/${pid}/comm`, 'utf8'))) continue;
      const pss = /^Pss:\s+(\d+) kB/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
      if (pss) total += Number(pss[1]) * 1024;
    } catch {
      // A process that ended meanwhile.
    }
  }
  return total;
}
function chromiumPids() {
  return fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p)).filter((pid) => {
    try {
      return /^chrom/.test(fs.readFileSync(`/proc/${pid}/comm`, 'utf8'));
    } catch {
      return false;
    }
  });
}

// What the server sent of the compiler folder since the last reset: the
// bytes on the wire (the compressed copy where one is sent).
let wire = 0;
function countWire(server) {
  server.on('request', (request, response) => {
    if (!request.url.includes('/compiler/')) return;
    // The server sends each file whole, in one end().
    const end = response.end;
    response.end = function counted(data, ...rest) {
      if (data) wire += data.length;
      return end.call(this, data, ...rest);
    };
  });
}

// One visit: Edit pressed, the compiler loaded, a one-file change compiled
// and run. `context` may hold the compiler already (then it comes from its
// cache). Returns the figures.
async function visit(context, url, { throttle = 1 } = {}) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(`${url}#${program}`);
  await page.waitForFunction(() => ['reading', 'pause'].includes(window.consoleRecord?.state));
  await page.waitForSelector('.edit-button');
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  const before = browserMemory();
  wire = 0;
  const pressed = Date.now();
  await page.click('.edit-button');
  await page.waitForSelector('.workbench .cm-content');
  const editor = Date.now() - pressed;
  const offer = page.locator('.compiler-actions button', { hasText: /Download the compiler/ });
  const ready = page.waitForSelector('.compile-run[aria-disabled="false"]', { timeout: 600000 });
  const downloaded = await Promise.race([offer.waitFor({ timeout: 600000 }).then(() => true), ready.then(() => false)]);
  if (downloaded) await offer.click();
  await ready;
  const compiler = Date.now() - pressed;
  const compilerWire = wire;
  const loaded = browserMemory() - before;

  // A one-file change: a comment at the top of the program's own file.
  const content = page.locator('.workbench .editor-file:not([hidden]) .cm-content');
  await content.click();
  await page.keyboard.press('Control+Home');
  await page.keyboard.type('// changed\n');
  const waits = await page.evaluate(() => window.consoleRecord.waits);
  const run = Date.now();
  await page.click('.compile-run');
  await page.waitForFunction((seen) => window.consoleRecord.build === 'edited' && window.consoleRecord.waits > seen,
    waits, { timeout: 600000, polling: 20 });
  const prompt = Date.now() - run;
  const afterBuild = browserMemory() - before;
  await page.close();
  return { downloaded, editor, compiler, compilerWire, memory: loaded, afterBuild, prompt };
}

async function series(label, { throttle = 1, confined = false } = {}) {
  const { server, url } = await serve(site, 0);
  countWire(server);
  const results = [];
  for (let i = 0; i < runs; i++) {
    const browser = await launchBrowser({ executablePath: fullBrowserPath });
    const held = confined && chromiumPids().every((pid) => confine(pid));
    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    const first = await visit(context, url, { throttle });
    const again = await visit(context, url, { throttle });
    results.push({ first, again, held });
    await browser.close();
    if (confined) release();
  }
  server.close();
  const pick = (which, key) => median(results.map((r) => r[which][key]));
  console.log(`| ${label} | ${seconds(pick('first', 'editor'))} | ${seconds(pick('first', 'compiler'))} | ` +
    `${seconds(pick('again', 'compiler'))} | ${seconds(pick('first', 'prompt'))} | ${seconds(pick('again', 'prompt'))} | ` +
    `${(pick('first', 'compilerWire') / 1e6).toFixed(1)} | ${(pick('first', 'memory') / 1e6).toFixed(0)} | ` +
    `${(pick('first', 'afterBuild') / 1e6).toFixed(0)} |${confined && !results.every((r) => r.held) ? ' (not confined)' : ''}`);
}

const manifest = JSON.parse(fs.readFileSync(path.join(site, 'compiler', 'workbench.json'), 'utf8'));
const listed = manifest.compiler.files.reduce((n, f) => n + f.bytes, 0) + manifest.kitBytes;
console.log(`${program}, the median of ${runs} browsers, each with a first visit (the compiler downloaded) and a second ` +
  `(the compiler from its cache); the compiler folder lists ${(listed / 1e6).toFixed(1)} MB compressed.`);
console.log('');
console.log('| profile | Edit to editor (s) | Edit to compiler, first (s) | Edit to compiler, kept (s) | ' +
  'Run to prompt, first (s) | Run to prompt, later visit (s) | compiler on the wire (MB) | memory, compiler loaded (MB) | ' +
  'memory after a build (MB) |');
console.log('|---|--:|--:|--:|--:|--:|--:|--:|--:|');
await series('desktop');
await series('page thread slowed 4x (CDP)', { throttle: 4 });
await series('the whole browser at half a processor (cgroup)', { confined: true });
