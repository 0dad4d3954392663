// The dialogue for screen readers, as it happens: each finished line of the
// transcript (what the program wrote, the lines typed), and a prompt when the
// program waits on it, goes to a log, which a screen reader announces
// politely and which can be read back. The terminal's own text is there to be
// read too; the log is what is said as it comes. It keeps the newest lines.
import { element } from '../common/dom.js';
import { Entry } from '../run/transcript.js';
import { say } from '../common/language.js';
import { logLength } from './kept.js';

export function outputLog() {
  const heading = element('h3', { id: 'output-log-heading', class: 'visually-hidden' }, say('outputLog'));
  const log = element('div', { role: 'log', 'aria-labelledby': heading.id, class: 'visually-hidden output-log' });
  let pending = '';

  const add = (line) => {
    log.append(element('p', { text: line === '' ? '\u00a0' : line }));
    while (log.childElementCount > logLength) log.firstElementChild.remove();
  };

  return {
    nodes: [heading, log],
    // The transcript's entries as they come.
    show(kind, text) {
      if (kind === Entry.clear) {
        pending = '';
        log.replaceChildren();
        return;
      }
      if (kind !== Entry.out && kind !== Entry.typed) return;
      const lines = (pending + text).split('\n');
      pending = lines.pop();
      for (const line of lines) add(line.replace(/\r$/, ''));
    },
    // The program waits: what stands on the unfinished line is its prompt.
    flush() {
      if (pending.trim() !== '') add(pending);
      pending = '';
    },
    // A line of the page's own (the end of a run).
    say(line) {
      this.flush();
      add(line.trim());
    },
  };
}
