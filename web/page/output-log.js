// The dialogue for screen readers: the terminal draws its rows out of their
// reach, so each finished line (and a prompt, when the program waits on it)
// goes to a log, which a screen reader announces politely and which can be
// read back. It keeps the newest lines only.
import { element } from './dom.js';
import { say } from './language.js';

const keep = 200;
const controlSequence = /\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07/g;

export function outputLog() {
  const heading = element('h3', { id: 'output-log-heading', class: 'visually-hidden' }, say('outputLog'));
  const log = element('div', { role: 'log', 'aria-labelledby': heading.id, class: 'visually-hidden output-log' });
  const decoder = new TextDecoder();
  let pending = '';

  const add = (line) => {
    log.append(element('p', { text: line === '' ? '\u00a0' : line }));
    while (log.childElementCount > keep) log.firstElementChild.remove();
  };

  return {
    nodes: [heading, log],
    write(bytes) {
      const text = pending + decoder.decode(bytes, { stream: true }).replace(controlSequence, '');
      const lines = text.split('\n');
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
    clear() {
      pending = '';
      log.replaceChildren();
    },
  };
}
