// A picture of the page in headless Chromium, for the README and for a look
// at what users see.
//   node web/tools/screenshot.mjs OUT.png [ADDRESS [ANSWERS]] [--phone] [--size WxH] [--language bg|en]
//     [--site SITE] [--full-page] [--whole-screen]
// (SITE: build/web/site unless named, e.g. the release's build/release/site
// with its downloads.html)
// ADDRESS is what follows the site's root ("" for the list, "#lottoplay" for a
// program); ANSWERS, with \n between lines, are given at the program's first
// prompt (pasted into the terminal, or on a phone typed into the answer
// field), and the picture is taken when it next waits for the user. --phone
// is a touch screen, 390x844 unless --size says otherwise; --language is the browser's preferred language;
// --whole-screen puts the terminal on the whole screen (the Full screen button) first.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { launchContext } from './chromium.mjs';
import { serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { values: options, positionals } = parseArgs({
  options: {
    phone: { type: 'boolean', default: false },
    size: { type: 'string' },
    language: { type: 'string', default: 'en' },
    site: { type: 'string' },
    'full-page': { type: 'boolean', default: false },
    'whole-screen': { type: 'boolean', default: false },
  },
  allowPositionals: true,
});
const [out, address = '', answers = ''] = positionals;
// A phone is 390x844 unless --size says otherwise (844x390 turned sideways,
// 390x422 with the keyboard up); anything else is 1280x800 unless said.
const [width, height] = (options.size ?? (options.phone ? '390x844' : '1280x800')).split('x').map(Number);
const device = options.phone
  ? { viewport: { width, height }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }
  : { viewport: { width, height } };
const { server, url } = await serve(options.site ?? path.join(here, '..', '..', 'build', 'web', 'site'), 0);
const { context, close } = await launchContext({ ...device, locale: options.language });
try {
  const page = await context.newPage();
  await page.goto(url + address);
  if (await page.evaluate(() => document.documentElement.dataset.page === 'program')) {
    // A program's page is taken at its wait; any other page (the list, an
    // unknown program's address, downloads.html) as it loads.
    const waiting = (seen) => page.waitForFunction((seen) => {
      const r = window.consoleRecord;
      // A program that ends without asking (spanfind) has waited for no one.
      const rests = r?.state === 'ended' || ((r?.state === 'reading' || r?.state === 'pause') && r.waits > seen);
      return rests && { waits: r.waits };
    }, seen, { timeout: 120000 }).then(async (h) => (await h.jsonValue()).waits);
    const seen = await waiting(0);
    if (answers) {
      const lines = answers.replace(/\\n/g, '\n');
      if (options.phone) {
        for (const line of lines.split('\n').slice(0, -1)) {
          await page.fill('#answer', line);
          await page.press('#answer', 'Enter');
        }
      } else {
        await page.evaluate((text) => {
          const data = new DataTransfer();
          data.setData('text/plain', text);
          document.querySelector('.terminal-box')
            .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
        }, lines);
      }
      await waiting(seen);
    }
    await page.waitForSelector('.sources[data-complete]');
    if (options['whole-screen']) {
      await page.click('button.whole-screen');
      await page.waitForFunction(() => document.fullscreenElement !== null);
    }
    await page.waitForTimeout(300); // the frame that draws the last output
  }
  await page.screenshot({ path: out, fullPage: options['full-page'] });
} finally {
  await close();
  server.close();
}
