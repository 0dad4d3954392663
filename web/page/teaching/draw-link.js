// The link to this draw: once the program has read the clock (to seed its
// generator), the address that opens it with its clock at that second, as
// text to read out or put on a slide, and a button that copies it. A
// program that never reads the clock is never offered one.
import { element } from '../common/dom.js';
import { say, text } from '../common/language.js';
import { drawAddress } from '../common/address.js';
import { copyText } from '../common/copy.js';
import { oneTap } from '../common/taps.js';

export function drawLink(name) {
  // Until a draw is offered (and for a program that never draws, always)
  // the link leads to the program's own page: an anchor that led nowhere
  // would be a link no search engine can follow.
  const link = element('a', { class: 'draw-address', href: `#${name}` });
  const copy = element('button', { type: 'button', class: 'copy-draw' }, say('copyDrawLink'));
  const status = element('span', { class: 'keep-status', role: 'status' });
  const box = element('p', { class: 'draw-link', hidden: true },
    element('span', { class: 'draw-label' }, say('drawLink')), ' ', link, ' ', copy, ' ', status);
  let offered = false;

  // Guarded as every control is: a thumb's repeat that lands here copies
  // nothing.
  copy.addEventListener('click', oneTap(async () => {
    status.textContent = text((await copyText(link.href)) ? 'copied' : 'notCopied');
  }));

  return {
    element: box,
    // The run's first reading of the clock; later ones are the same draw's.
    offer(second) {
      if (offered) return;
      offered = true;
      const address = drawAddress(name, second);
      link.href = address;
      link.textContent = address;
      status.textContent = '';
      box.hidden = false;
    },
    // A new run: its draw is offered once it reads the clock.
    hide() {
      offered = false;
      box.hidden = true;
    },
  };
}
