import path from 'node:path';
import { launchContext } from './chromium.mjs';
import { serve } from './serve.mjs';
const [out, address, answers, size, lang, wait, full] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);
const phone = width < 500;
const device = phone ? { viewport: { width, height }, deviceScaleFactor: 2, isMobile: true, hasTouch: true } : { viewport: { width, height } };
const { server, url } = await serve('/work/wt-pictures/build/web/site', 0);
const { context, close } = await launchContext({ ...device, locale: lang });
try {
  const page = await context.newPage();
  await page.goto(url + address);
  await page.waitForFunction(() => window.consoleRecord?.firstWaitAt !== null || window.consoleRecord?.state === 'ended', null, { timeout: 60000 }).catch(() => {});
  await page.waitForTimeout(500);
  if (answers) {
    const lines = answers.replace(/\\n/g, '\n');
    if (phone) {
      for (const line of lines.split('\n').slice(0, -1)) { await page.fill('#answer', line); await page.press('#answer', 'Enter'); await page.waitForTimeout(200); }
    } else {
      await page.evaluate((text) => { const d = new DataTransfer(); d.setData('text/plain', text);
        document.querySelector('.xterm-helper-textarea').dispatchEvent(new ClipboardEvent('paste', { clipboardData: d, bubbles: true })); }, lines);
    }
  }
  await page.waitForTimeout(Number(wait || 1500));
  if (full !== 'viewport') await page.locator('details.picture').scrollIntoViewIfNeeded().catch(() => {});
  await page.screenshot({ path: out, fullPage: full === 'full' });
  console.log(await page.evaluate(() => document.querySelector('.picture-said')?.innerText));
} finally { await close(); server.close(); }
