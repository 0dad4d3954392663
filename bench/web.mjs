// What the web edition costs: how soon a program's link shows its first
// prompt, what one program downloads, and how its own start compares with the
// native program's. Not a test: numbers for the README.
//   node bench/web.mjs [LOADS]     (after cmake --workflow --preset web and
//                                   cmake --build --preset default)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { launchBrowser } from '../web/chromium.mjs';
import { serve } from '../web/serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = path.join(root, 'build', 'web', 'site');
const native = path.join(root, 'build', 'default', 'bin');
const loads = Number(process.argv[2] ?? 10);
// spanfind asks nothing: it writes its results and waits 10 s before it ends.
const programs = fs.readdirSync(path.join(site, 'programs')).filter((f) => f.endsWith('.wasm'))
  .map((f) => f.slice(0, -5)).filter((p) => p !== 'spanfind').sort();

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const gzipped = (file) => zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
const kb = (bytes) => (bytes / 1024).toFixed(1);

function filesUnder(folder) {
  return fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(folder, entry.name);
    return entry.isDirectory() ? filesUnder(full) : [full];
  });
}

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

const { server, url } = await serve(site, 0);
const browser = await launchBrowser();

const shared = ['index.html', 'app.js', 'app.css'].map((f) => path.join(site, f));
const rows = [];
for (const program of programs) {
  const toPrompt = [];
  const inPage = [];
  const mainInPage = [];
  let prompt = '';
  for (let i = 0; i < loads; i++) {
    // A new context each time: nothing cached from the load before.
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${url}#${program}`, { waitUntil: 'commit' });
    // The prompt is on screen once the terminal's buffer holds the last line
    // the program wrote, after the frame that draws it.
    const times = await page.waitForFunction(() => {
      const r = window.consoleRecord;
      if (!r || r.firstWaitAt === null) return false;
      // Compared without white space: the terminal shows a tab as spaces.
      const squeeze = (text) => text.replace(/\s+/g, '');
      const last = squeeze(r.text().split('\n').pop());
      const buffer = r.terminal.buffer.active;
      const line = buffer.getLine(buffer.cursorY + buffer.viewportY).translateToString(true);
      if (!squeeze(line).endsWith(last)) return false;
      return { shown: performance.now(), load: r.firstWaitAt - r.loadedAt, main: r.firstWaitAt - r.startedAt, text: r.text() };
    }, null, { polling: 'raf', timeout: 20000 }).then((h) => h.jsonValue());
    toPrompt.push(times.shown);
    inPage.push(times.load);
    mainInPage.push(times.main);
    prompt = times.text;
    await context.close();
  }
  const nativeTimes = [];
  if (fs.existsSync(path.join(native, program))) {
    for (let i = 0; i < loads; i++) nativeTimes.push(await nativeToPrompt(program, prompt));
  }
  console.error(`${program}: done`);
  const own = ['js', 'wasm'].map((ext) => path.join(site, 'programs', `${program}.${ext}`));
  rows.push({
    program,
    toPrompt: median(toPrompt),
    inPage: median(inPage),
    mainInPage: median(mainInPage),
    native: nativeTimes.length ? median(nativeTimes) : NaN,
    download: [...own, ...shared].reduce((n, f) => n + gzipped(f), 0),
  });
}
await browser.close();
server.close();

const all = filesUnder(site);
const total = all.reduce((n, f) => n + fs.statSync(f).size, 0);
const totalGzip = all.reduce((n, f) => n + gzipped(f), 0);

console.log(`Medians of ${loads} loads, each in a fresh browser context; load average ${(await import('node:os')).loadavg().map((l) => l.toFixed(2)).join(' ')}.\n`);
console.log('| program | link to first prompt on screen (ms) | in the page: instance and main to prompt (ms) | main alone (ms) | native, start to prompt (ms) | ratio page/native | download, gzip (KB) |');
console.log('|---|--:|--:|--:|--:|--:|--:|');
for (const r of rows) {
  console.log(`| ${r.program} | ${r.toPrompt.toFixed(0)} | ${r.inPage.toFixed(1)} | ${r.mainInPage.toFixed(1)} | ${r.native.toFixed(1)} | ${(r.inPage / r.native).toFixed(2)} | ${kb(r.download)} |`);
}
console.log(`\nThe whole site: ${all.length} files, ${kb(total)} KB, ${kb(totalGzip)} KB gzip-compressed file by file.`);
console.log(`Shared by every program (page, script, style), gzip: ${kb(shared.reduce((n, f) => n + gzipped(f), 0))} KB.`);
