// What the browser tests share: the command line of a runner, the site served
// on 127.0.0.1 to Debian's Chromium (driven by playwright-core), and the ways
// a case opens a program and reads its terminal.
//
// The page's own tools (the server, the browser's start, the site's build)
// are named here and nowhere else in the tests, and loaded only when a case
// runs: listing the cases (--list, at CMake's configure step) must work
// before `npm ci` has put playwright-core into node_modules.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { fileURLToPath } from 'node:url';
import {
  assertSameText, quickestTranscript, scriptedClock, shown, transcript as readTranscript, transcriptsOf,
  useMarkerProgram, waitedIn,
} from './transcripts.mjs';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const buildScript = path.join(web, 'site', 'build.mjs');

export async function serve(folder, port, options) {
  return (await import('../tools/serve.mjs')).serve(folder, port, options);
}

export async function launchContext(options) {
  return (await import('../tools/chromium.mjs')).launchContext(options);
}

// What the runner's command line names: the repository (its transcripts and
// sources), the built site, and whatever else a runner's cases read.
export const given = { root: null, transcripts: null, site: null };

// A runner's command line: --root REPOSITORY, and then either --list (every
// case's name, a line each) or the options its cases read and the name of
// one case to run. `caseSets(programs, options)` gives the runner's groups of
// cases by name; the programs are the ones with transcripts. A name that is
// no case fails, and so does a name two cases share (the one would hide the
// other).
export async function runFromCommandLine(moreOptions, caseSets) {
  const { values: options, positionals } = parseArgs({
    options: {
      root: { type: 'string' }, site: { type: 'string' }, shown: { type: 'string' }, list: { type: 'boolean' },
      ...moreOptions,
    },
    allowPositionals: true,
  });
  if (!options.root) fail('--root REPOSITORY is needed');
  given.root = path.resolve(options.root);
  given.transcripts = path.join(given.root, 'tests', 'transcripts');
  given.site = options.site && path.resolve(options.site);
  const cases = {};
  const groups = {};
  for (const set of caseSets(programNames(), options)) {
    // A set is its cases by name, or { group, cases }: cases that CTest may
    // run together, in one process, under the group's name.
    const { group = null, cases: members } = typeof set.group === 'string' ? set : { cases: set };
    for (const [name, run] of Object.entries(members)) {
      if (Object.hasOwn(cases, name)) fail(`two cases are named ${name}`);
      cases[name] = run;
      groups[name] = group;
    }
  }
  if (options.list) {
    for (const name of Object.keys(cases)) console.log(groups[name] ? `${name}\t${groups[name]}` : name);
    return;
  }
  if (positionals.length === 0) fail('no case to run');
  for (const name of positionals) {
    if (!Object.hasOwn(cases, name)) fail(`no such case: ${name}; known: ${Object.keys(cases).join(', ')}`);
  }
  useMarkerProgram(options.shown);
  // Several cases (a group's) may run in one process, one after another,
  // each in a context of its own as always: a Node.js start with
  // Playwright costs almost a second of a processor. Each is tried even if
  // one before it failed, and each failure is named.
  const failed = [];
  for (const name of positionals) {
    try {
      await cases[name]();
      console.log(`passed: ${name}`);
    } catch (error) {
      console.error(`FAILED: ${name}\n`, error);
      failed.push(name);
    }
  }
  if (failed.length > 0) {
    console.error(`failed: ${failed.join(', ')}`);
    process.exit(1);
  }
}

function fail(message) {
  console.error(message);
  process.exit(2);
}

// The programs that have transcripts, which are the programs of the site.
export const programNames = () => fs.readdirSync(given.transcripts).sort();

// --- transcripts

export const transcript = (program, name) => readTranscript(given.transcripts, program, name);

// Every transcript of the program that waits 2 s or less in all; a program
// whose every transcript waits longer is held to its shortest one.
export function quickTranscripts(program) {
  const all = transcriptsOf(given.transcripts, program);
  const quick = all.filter((t) => waitedIn(t.output) <= 2000);
  if (quick.length > 0) return quick;
  return [quickestTranscript(given.transcripts, program)];
}

// What "pause" writes before it waits, as the page shows it.
let pause = null;
export const pauseText = () => (pause ??= shown('[[pause]]').replace(/\n$/, ''));

// --- the browser

// An init script: the programs' instances, made only when the test lets
// them while window.holdInstances is set, so that a run stays between its
// download and its start (its loading phase) until window.letInstances().
// window.instancesAsked and window.instancesMade count them.
export function holdInstances() {
  const instantiate = WebAssembly.instantiate;
  const held = [];
  window.instancesAsked = 0;
  window.instancesMade = 0;
  WebAssembly.instantiate = (...args) => {
    window.instancesAsked += 1;
    const make = () => instantiate(...args).then((made) => {
      window.instancesMade += 1;
      return made;
    });
    if (!window.holdInstances) return make();
    return new Promise((resolve, reject) => held.push(() => make().then(resolve, reject)));
  };
  window.letInstances = () => {
    window.holdInstances = false;
    held.splice(0).forEach((make) => make());
  };
}

export const desktop = { viewport: { width: 1280, height: 900 } };
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Every error a page of the context writes to its console, and every
// exception it leaves uncaught.
function consoleErrors(context) {
  const errors = [];
  context.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  context.on('weberror', (error) => errors.push(String(error.error())));
  return errors;
}

// Runs `test(context)` in a browser of its own (a context of its own profile,
// with `options` such as its screen), the page's clock at the scripted
// console's second: an error in the browser's console, but the expected
// ones, fails the case.
export async function withContext(options, test, expectedErrors = null) {
  const { context, close } = await launchContext(options);
  const errors = consoleErrors(context);
  try {
    await context.clock.setFixedTime(scriptedClock);
    await test(context);
    assert.deepEqual(errors.filter((e) => !expectedErrors?.test(e)), [], 'the browser console reported errors');
  } finally {
    await close();
  }
}

// Serves FOLDER anew on 127.0.0.1 while `test({ server, url })` runs
// (`options` as tools/serve.mjs takes them).
export async function withServer(folder, test, options) {
  const served = await serve(folder, 0, options);
  try {
    return await test(served);
  } finally {
    served.server.close();
  }
}

// Runs `test(context, url)` against the built site in a browser of its own.
export const withBrowser = (test, device = desktop, expectedErrors = null) =>
  withServer(given.site, ({ url }) => withContext(device, (context) => test(context, url), expectedErrors));

// axe-core's checks of the WCAG 2.1 AA rules, on the page as it stands. Its
// half a megabyte of script is added once to a document. Only violations are
// reported in full: axe-core would otherwise build a selector for every node
// that passes (each span of the highlighted sources), a fifth of its time.
let axeScript = null;
export async function axeViolations(page) {
  if (!(await page.evaluate(() => Boolean(window.axe)))) {
    axeScript ??= fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
    await page.addScriptTag({ content: axeScript });
  }
  return page.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'],
      resultTypes: ['violations'],
    });
    return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join(', ')})`);
  });
}

export async function openProgram(context, url, name, address = `#${name}`) {
  const page = await context.newPage();
  await page.goto(url + address);
  await page.waitForFunction((n) => window.consoleRecord?.program === n, name);
  return page;
}

// The terminal's lines, as it shows them: the text of each of its lines (a
// line the program wrote, however many rows it wraps to), read through its
// screen's data-terminal-screen. The page draws what was written a task later
// (a microtask after the write), so whatever a test waited for is there.
export const screenLines = (page) => page.evaluate(() =>
  [...document.querySelector('[data-terminal-screen]').children].map((line) => line.textContent));

// The terminal as the page sets it: the columns its rows show (those the
// program asked for, or on a narrow screen as many as fit), its text size in
// pixels and its rows (as many of its lines as its box is high).
export const terminalState = (page) => page.evaluate(() => {
  const screen = document.querySelector('[data-terminal-screen]');
  const style = getComputedStyle(screen);
  const box = screen.parentElement;
  return {
    columns: Number(screen.dataset.columns),
    fontSize: parseFloat(style.fontSize),
    rows: Math.round(parseFloat(box.style.height) / parseFloat(style.lineHeight)),
  };
});

// The address of one of the site's files, PATH as the sources name it: the
// finished site adds the content's hash to the name (anyof.wasm is served as
// anyof.1223caa785b1.wasm).
export function siteFileAddress(file) {
  const dot = file.lastIndexOf('.');
  const escaped = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return new RegExp(`/${escaped(file.slice(0, dot))}(\\.[0-9a-f]{12})?${escaped(file.slice(dot))}$`);
}

// The terminal's rows as the browser laid them out: each row's text, and
// whether it continues the row before it (the line wrapped there), found by
// where each character stands; with the columns the rows show.
export const terminalRows = (page) => page.evaluate(() => {
  const screen = document.querySelector('[data-terminal-screen]');
  const range = document.createRange();
  const rows = [];
  for (const line of screen.children) {
    let top = null;
    let first = true;
    const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (let i = 0; i < node.data.length; i++) {
        range.setStart(node, i);
        range.setEnd(node, i + 1);
        const at = range.getClientRects()[0]?.top ?? top;
        if (top === null || at > top + 2) {
          rows.push({ text: '', wrapped: !first });
          first = false;
          top = at;
        }
        rows[rows.length - 1].text += node.data[i];
      }
    }
    if (first) rows.push({ text: '', wrapped: false });
  }
  return { rows, columns: Number(screen.dataset.columns) };
});

// A dialogue as a terminal shows it: what the program wrote (`written`),
// each answer where it was typed. `answers`: [how much the program had
// written when the answer was typed, the answer as typed, its line break
// too].
export function dialogueOf(written, answers) {
  let dialogue = '';
  let at = 0;
  for (const [upTo, answer] of answers) {
    dialogue += written.slice(at, upTo) + answer;
    at = upTo;
  }
  return dialogue + written.slice(at);
}

// The terminal shows the dialogue: what the program wrote (`written`), each
// answer on its line where it was typed. `answers`: [how much the program
// had written when the answer was typed, the answer]. Compared line by line,
// the terminal's lines being the program's, however they wrap.
export async function assertShowsDialogue(page, written, answers) {
  const typed = answers.map(([upTo, answer]) => [upTo, answer + '\n']);
  const lines = dialogueOf(written, typed).split('\n');
  const screen = await screenLines(page);
  assertSameText(screen.slice(0, lines.length).join('\n'), lines.join('\n'), 'the terminal shows the dialogue');
}
