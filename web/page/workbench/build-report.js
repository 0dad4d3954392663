// What a build said, where the student looks: a sentence in the page's
// language (it compiled; it has errors, marked in the code, and the previous
// build still runs; a name that is used but never defined), and under it
// each of the compiler's errors and warnings: its place, a button that takes
// the editor there; a plain sentence of what it means (explain.js); and the
// compiler's own words, folded, for the student who wants them. A screen
// reader hears the sentence and the first message's place and meaning, not
// the whole list: a long build would otherwise talk for a minute.
import { element } from '../common/dom.js';
import { both, say } from '../common/language.js';
import { severity } from './compiler/toolchain.js';
import { entriesOf, explain } from './explain.js';

// The list's own look, added with the first report (the workbench's style
// is style.js's; this is what only the report needs). The place reads as a
// link, which it does the work of, and keeps a button's large target.
const look = `
.build-entries { margin: 0.3rem 0; padding-left: 1.5rem; }
.build-entries > li { margin: 0.4rem 0; }
.build-place { background: none; border: none; padding: 0 0.2rem; font: inherit; font-family: monospace;
  color: #0b57d0; text-decoration: underline; cursor: pointer; }
.build-place:focus-visible { outline: 3px solid #0b57d0; outline-offset: 2px; }
.build-kind { font-weight: bold; }
.build-entries summary { cursor: pointer; color: #59636e; min-height: 44px; display: list-item; }
`;

function addLook() {
  if (document.querySelector('style[data-part="build-report"]')) return;
  document.head.append(element('style', { 'data-part': 'build-report', text: look }));
}

// Each entry's own lines of the compiler's log (its message, its notes, the
// code they quote and the carets under it), cut where the next entry's
// message starts; where the log cannot be read so, the message alone.
function wordsOf(log, entries) {
  const lines = log.split(/\r?\n/).filter((l) => !/^In file included from |^\d+ (errors?|warnings?)( and \d+ \w+)? generated\.$/.test(l));
  let from = 0;
  const starts = entries.map(({ diagnostic }) => {
    const at = lines.findIndex((line, n) => n >= from && line.endsWith(`: ${diagnostic.message}`));
    if (at >= 0) from = at + 1;
    return at;
  });
  return entries.map(({ diagnostic: d }, n) => {
    const start = starts[n];
    if (start < 0) return [d.file, d.line, d.column].filter(Boolean).join(':') + `: ${d.severity}: ${d.message}`;
    const end = starts.slice(n + 1).find((at) => at > start) ?? lines.length;
    return lines.slice(start, end).join('\n').trimEnd();
  });
}

// The place of a message, as a button that takes the editor there; a
// link's message has a file at most.
function placeOf({ file, line, column }, goTo) {
  if (!file) return null;
  if (!line) return element('span', { class: 'build-file', text: file });
  const button = element('button', { type: 'button', class: 'build-place' }, say('messageAt', file, line));
  button.addEventListener('click', () => goTo(file, line, column));
  return button;
}

const kindOf = ({ severity: given }) =>
  element('span', { class: 'build-kind' }, say(given === severity.warning ? 'messageWarning' : 'messageError'));

function entryItem({ diagnostic, notes }, words, goTo) {
  const told = explain(diagnostic, notes);
  const place = placeOf(diagnostic, goTo);
  const sentence = element('span', { class: 'build-explained', 'data-explained': told.id }, both(told));
  const own = element('details', {},
    element('summary', {}, say('compilerWords')),
    element('pre', { class: 'build-log', tabindex: '0', text: words }));
  return element('li', {}, kindOf(diagnostic), ' ', ...(place ? [place, ' '] : []), sentence, own);
}

// The first message as a screen reader is told it: as the list shows it,
// without the compiler's words and with its place as words, not a button.
function announcement(entry) {
  if (!entry) return [];
  const { diagnostic: d, notes } = entry;
  const place = d.file && d.line ? say('messageAt', d.file, d.line) : d.file ?? '';
  return [' ', kindOf(d), ' ', place, ' ', both(explain(d, notes))];
}

// `goTo(file, line, column)` takes the editor to a message's place.
export function buildReport({ goTo = () => false } = {}) {
  addLook();
  const sentence = element('p', { class: 'build-said' });
  const first = element('span', { class: 'visually-hidden' });
  const announced = element('div', { role: 'alert' }, sentence, first);
  const list = element('ol', { class: 'build-entries', hidden: true });
  const box = element('div', { class: 'build-report' }, announced, list);
  const show = (words, entries = [], log = '') => {
    sentence.replaceChildren(...words);
    const said = wordsOf(log, entries);
    list.replaceChildren(...entries.map((entry, n) => entryItem(entry, said[n], goTo)));
    list.hidden = entries.length === 0;
    first.replaceChildren(...announcement(entries[0]));
    box.dataset.state = '';
  };
  return {
    element: box,
    compiling() {
      show([say('compiling')]);
      box.dataset.state = 'compiling';
    },
    // `result`: { wasm, diagnostics, log } from the compiler.
    show({ wasm, diagnostics, log }) {
      const missing = [...new Set(diagnostics.filter((d) => d.missing).map((d) => d.missing))];
      const entries = entriesOf(diagnostics);
      const warned = entries.some(({ diagnostic }) => diagnostic.severity === severity.warning);
      if (wasm) show([say(warned ? 'builtWithWarnings' : 'built')], entries, log);
      else if (missing.length > 0) show([say('linkFailed', missing.join(', '))], entries, log);
      else show([say('compileFailed')], entries, log);
      box.dataset.state = wasm ? 'built' : 'failed';
    },
    clear() {
      show([]);
    },
  };
}
