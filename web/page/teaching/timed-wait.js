// While a program waits on its own clock (a timed wait: lottoplay's numbers
// coming one by one, spanfind's closing ten seconds) nothing on the screen
// moves, and the page looks stuck. This says that it runs: shown when a timed
// wait begins, gone once the program waits for the user or ends. A series of
// short waits keeps it up rather than make it flicker, and a screen reader
// hears it once (a status region, its text set when it appears).
import { element } from '../common/dom.js';
import { say } from '../common/language.js';

export function timedWaitIndicator() {
  const node = element('p', { class: 'timed-wait', role: 'status' });
  let shown = false;
  return {
    element: node,
    waiting() {
      if (shown) return;
      shown = true;
      node.replaceChildren(element('span', { class: 'timed-wait-mark', 'aria-hidden': 'true' }), say('timedWait'));
    },
    done() {
      if (!shown) return;
      shown = false;
      node.replaceChildren();
    },
  };
}
