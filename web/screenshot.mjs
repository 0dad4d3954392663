// A picture of the page in headless Chromium, for the README and for a look
// at what users see.
//   node web/screenshot.mjs OUT.png [ADDRESS [ANSWERS]]
// ADDRESS is what follows the site's root ("" for the list, "#lottoplay" for a
// program); ANSWERS, with \n between lines, are pasted at the program's first
// prompt, and the picture is taken when it next waits for the user.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchContext } from './chromium.mjs';
import { serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [out, address = '', answers = ''] = process.argv.slice(2);
const { server, url } = await serve(path.join(here, '..', 'build', 'web', 'site'), 0);
const { context, close } = await launchContext({ viewport: { width: 1280, height: 800 } });
try {
  const page = await context.newPage();
  await page.goto(url + address);
  if (address) {
    const waiting = (seen) => page.waitForFunction((seen) => {
      const r = window.consoleRecord;
      return (r.state === 'reading' || r.state === 'pause' || r.state === 'ended') && r.waits > seen && r.waits;
    }, seen, { timeout: 120000 }).then((h) => h.jsonValue());
    const seen = await waiting(0);
    if (answers) {
      await page.evaluate((text) => {
        const data = new DataTransfer();
        data.setData('text/plain', text);
        document.querySelector('.xterm-helper-textarea')
          .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
      }, answers.replace(/\\n/g, '\n'));
      await waiting(seen);
    }
    await page.waitForTimeout(300); // the frame that draws the last output
  }
  await page.screenshot({ path: out });
} finally {
  await close();
  server.close();
}
