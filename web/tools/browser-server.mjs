// One browser for many test processes. Starting Chromium takes a case about
// two seconds of processor time, more than many cases take themselves; the
// browser cases (each a process of its own, run by CTest) connect to this
// one instead, each in a fresh context of its own.
//   node web/tools/browser-server.mjs start FILE   starts it, writes its address to FILE
//   node web/tools/browser-server.mjs stop FILE    stops it, removes FILE
// The browser is kept by a process of its own, which `start` leaves running.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { fileURLToPath } from 'node:url';

const [command, file] = process.argv.slice(2);
if (!['start', 'stop', 'serve'].includes(command) || !file) {
  console.error('usage: browser-server.mjs start|stop FILE');
  process.exit(2);
}
const pidFile = `${file}.pid`;

function stopRunning() {
  try {
    process.kill(Number(fs.readFileSync(pidFile, 'utf8')), 'SIGTERM');
  } catch {
    // Not running (any more).
  }
  fs.rmSync(file, { force: true });
  fs.rmSync(pidFile, { force: true });
}

if (command === 'stop') {
  stopRunning();
} else if (command === 'start') {
  // One left from a run that was cut short goes first.
  stopRunning();
  const keeper = spawn(process.execPath, [fileURLToPath(import.meta.url), 'serve', file], {
    detached: true,
    stdio: 'ignore',
  });
  keeper.unref();
  fs.writeFileSync(pidFile, String(keeper.pid));
  const started = Date.now();
  while (!fs.existsSync(file)) {
    if (Date.now() - started > 60000) {
      stopRunning();
      console.error('the shared browser did not start within a minute');
      process.exit(1);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  console.log(`shared browser at ${fs.readFileSync(file, 'utf8')}`);
} else {
  const { chromium } = await import('playwright-core');
  const { executablePath, flags } = await import('./chromium.mjs');
  const server = await chromium.launchServer({ executablePath, args: flags });
  const close = async () => {
    await server.close();
    process.exit(0);
  };
  process.on('SIGTERM', close);
  process.on('SIGINT', close);
  // Written whole at once: a reader never sees half of it.
  fs.writeFileSync(`${file}.new`, server.wsEndpoint());
  fs.renameSync(`${file}.new`, file);
}
