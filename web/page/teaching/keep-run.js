// A run to keep: Save writes the dialogue so far (the transcript's) as a UTF-8
// text file named after the program and the day, Copy puts it on the
// clipboard; and for printing, the same text in the page, which only the
// print style shows (one line per line of the program's, whatever the
// terminal's width).
import { element } from '../common/dom.js';
import { say, text } from '../common/language.js';
import { copyText } from '../common/copy.js';
import { oneTap } from '../common/taps.js';

const day = (date) => [date.getFullYear(), date.getMonth() + 1, date.getDate()]
  .map((n) => String(n).padStart(2, '0')).join('-');

export function keepRun(name, transcript) {
  const save = element('button', { type: 'button', class: 'save-run' }, say('saveRun'));
  const copy = element('button', { type: 'button', class: 'copy-run' }, say('copyRun'));
  const status = element('span', { class: 'keep-status', role: 'status' });
  const printed = element('pre', { class: 'print-dialogue' });

  // A thumb's repeat that lands here (the tap before it moved the buttons)
  // saves and copies nothing.
  save.addEventListener('click', oneTap(() => {
    const file = new Blob([transcript.dialogue()], { type: 'text/plain;charset=utf-8' });
    const link = element('a', { href: URL.createObjectURL(file), download: `${name}-${day(new Date())}.txt` });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }));
  copy.addEventListener('click', oneTap(async () => {
    status.textContent = text((await copyText(transcript.dialogue())) ? 'copied' : 'notCopied');
  }));

  // The printed copy is made as the page is printed, from the dialogue then:
  // following a long output with it would join the whole transcript (up to
  // its limit) again at every frame for a copy only paper shows.
  const fillPrinted = () => {
    printed.textContent = transcript.dialogue();
  };
  const printing = window.matchMedia('print');
  const printingChanged = (event) => {
    if (event.matches) fillPrinted();
  };
  window.addEventListener('beforeprint', fillPrinted);
  printing.addEventListener('change', printingChanged);
  const stop = transcript.subscribe(() => {
    if (status.textContent) status.textContent = '';
  });

  return {
    buttons: [save, copy, status],
    printed,
    dispose() {
      stop();
      window.removeEventListener('beforeprint', fillPrinted);
      printing.removeEventListener('change', printingChanged);
    },
  };
}
