// The one way the browser tests, the screenshot script and the benchmark
// start Chromium: Debian's own build, headless, with the flags that keep it
// from reaching for a network it cannot have here (without them it opens
// connections to Google's hosts at every start, and they are refused).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

// The whole browser, as people have it: what the benchmark measures.
export const fullBrowserPath = process.env.CHROMIUM ?? '/usr/bin/chromium';
// Its headless shell (Debian's chromium-headless-shell, the same engine
// without the browser's windows), where it is installed: the full browser
// builds a window for every page, its toolbar and the pages behind its
// address bar (some 400 scripts), and that cost a page about a second of
// processor time, more than most pages of the tests cost themselves.
const headlessShell = '/usr/bin/chromium-headless-shell';
export const executablePath =
  process.env.CHROMIUM ?? (fs.existsSync(headlessShell) ? headlessShell : fullBrowserPath);

export const flags = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// A browser whose contexts share nothing: each newContext() starts with an
// empty cache.
export function launchBrowser(options = {}) {
  return chromium.launch({ executablePath, args: flags, ...options });
}

// A context of its own profile folder, as a person's browser is (service
// workers and storage kept for the context's life); close() also removes
// the folder. Where a shared browser is running (see browser-server.mjs and
// SHARED_BROWSER_FILE), a fresh context of that browser instead, which
// shares nothing with the others either, and saves starting a browser.
export async function launchContext(options = {}) {
  const shared = sharedEndpoint();
  if (shared) {
    const browser = await chromium.connect(shared);
    const context = await browser.newContext(options);
    return {
      context,
      async close() {
        await context.close();
        await browser.close();
      },
    };
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'setexercises-chromium-'));
  const context = await chromium.launchPersistentContext(profile, { executablePath, args: flags, ...options });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The address of the shared browser: the file named by SHARED_BROWSER_FILE
// holds it while that browser runs.
export const sharedBrowserVariable = 'SHARED_BROWSER_FILE';
function sharedEndpoint() {
  const file = process.env[sharedBrowserVariable];
  if (!file) return null;
  try {
    return fs.readFileSync(file, 'utf8').trim() || null;
  } catch {
    return null;
  }
}
