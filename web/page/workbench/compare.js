// "Compare with the model solution": once a build made in the page has taken
// an answer, the model's built module runs out of sight with the same clock
// and the same answers, and the two dialogues stand side by side, line by
// line, the lines that differ marked with a sign (not by colour alone) and
// the first difference said in a sentence that screen readers hear too.
//
// What the edited run was given is heard as it happens: each line handed to
// it (the transcript's typed entries), each key a pause took, and the end of
// input where a read got it; the clock's second from its first reading. The
// hidden run gets them in that order, each when it waits for one, and is
// stopped when it waits for more than the edited run was given: a program
// that ended early or asked for fewer lines is shown as far as it went.
import { chosenAddress } from '../common/address.js';
import { element } from '../common/dom.js';
import { say } from '../common/language.js';
import { oneTap } from '../common/taps.js';
import { Entry } from '../run/transcript.js';
import { Phase, RunEvent, createRun, isLive } from '../run/run.js';

const Given = Object.freeze({ line: 'line', key: 'key', end: 'end' });

// What a terminal does not show as text, as the transcript's dialogue leaves
// it out.
const unshown = /[\x00-\x08\x0b-\x1f\x7f]/g;

// Listens to `run` and keeps, for its current run, what it was given, in
// order ({ what: Given..., text } items), the second of its first clock
// reading, and its dialogue with each line where the program read it: a
// line typed ahead stands after the prompt that took it, as in the hidden
// run, which is given each line only when it asks (the transcript has it
// where it was typed).
function listenToRun(run, changed) {
  let given = [];
  let clock = null;
  let unread = []; // lines handed over that no read has taken yet
  let dialogue = '';
  let phase = run.phase();
  const stops = [
    run.transcript.subscribe((kind, text) => {
      if (kind === Entry.clear) {
        given = [];
        clock = null;
        unread = [];
        dialogue = '';
      } else if (kind === Entry.typed) {
        given.push({ what: Given.line, text });
        unread.push(text);
      } else if (kind === Entry.out) {
        dialogue += text.replace(unshown, '');
      }
      changed();
    }),
    run.on(RunEvent.clock, (second) => {
      clock ??= second;
    }),
    // A read that ends with no line left unread took the end of input; a
    // pause that ends in running took a key (a stopped one took none).
    run.on(RunEvent.phase, (next) => {
      if (phase === Phase.reading && next !== Phase.stopped) {
        if (unread.length > 0) dialogue += unread.shift().replace(unshown, '');
        else given.push({ what: Given.end });
      } else if (phase === Phase.pause && next === Phase.running) {
        given.push({ what: Given.key });
      }
      phase = next;
      changed();
    }),
  ];
  return {
    given: () => [...given],
    clock: () => clock,
    dialogue: () => dialogue,
    answered: () => given.some((item) => item.what !== Given.key),
    stop: () => stops.forEach((stop) => stop()),
  };
}

// Runs the model's module of `name` out of sight with clock `draw`, handing
// it `given`; resolves with its dialogue, as far as it went, or null when
// it could not be started.
function runModel(name, draw, given) {
  const hidden = createRun(name, { draw, recorded: false });
  const heard = listenToRun(hidden, () => {});
  const rest = [...given];
  // Each answer once the program's call is over (the phase is told inside it).
  const answer = () => {
    const phase = hidden.phase();
    if (phase === Phase.pause) {
      if (rest[0]?.what === Given.key) rest.shift();
      else if (rest.length === 0) return hidden.stop();
      return hidden.pressKey();
    }
    if (phase !== Phase.reading) return undefined;
    while (rest[0]?.what === Given.key) rest.shift();
    const next = rest.shift();
    if (!next) return hidden.stop();
    if (next.what === Given.end) return hidden.endLine('');
    if (next.text.endsWith('\n')) return hidden.enterLine(next.text.slice(0, -1));
    return hidden.endLine(next.text);
  };
  return new Promise((resolve) => {
    hidden.on(RunEvent.phase, (phase) => {
      if (phase === Phase.reading || phase === Phase.pause) setTimeout(answer, 0);
      if (isLive(phase)) return;
      const dialogue = phase === Phase.failed ? null : heard.dialogue();
      heard.stop();
      hidden.close();
      resolve(dialogue);
    });
    hidden.start();
  });
}

// The lines of a dialogue as a person reads them: a last line without its
// line break is a line too, and nothing after a last line break is none.
const linesOf = (dialogue) => {
  const lines = dialogue.split('\n');
  if (lines.at(-1) === '') lines.pop();
  return lines;
};

// Both dialogues' lines, each with whether it differs from the other's line
// at the same place (a line the other has not got differs).
function compareLines(yours, model) {
  const a = linesOf(yours);
  const b = linesOf(model);
  const differs = Array.from({ length: Math.max(a.length, b.length) }, (_, i) => a[i] !== b[i]);
  return { yours: a, model: b, differs, first: differs.indexOf(true) };
}

// One side: its heading, and its lines, each differing one with a sign
// (and for screen readers, a word) before it.
function side(titleKey, lines, differs) {
  // A list that scrolls is one the keyboard can reach, under its heading's name.
  const heading = element('h3', { id: `compare-${titleKey}` }, say(titleKey));
  const list = element('ol', { class: 'compare-lines', tabindex: 0, 'aria-labelledby': heading.id });
  lines.forEach((line, i) => {
    const item = element('li', differs[i] ? { class: 'differs' } : {});
    if (differs[i]) {
      item.append(element('span', { class: 'compare-sign', 'aria-hidden': 'true', text: '\u2260' }),
        element('span', { class: 'visually-hidden' }, say('compareDiffers')));
    }
    item.append(element('code', { text: line === '' ? ' ' : line }));
    list.append(item);
  });
  return element('section', { class: 'compare-side' }, heading, list);
}

// The sentence that says how the two compare.
function verdict({ yours, model, differs, first }) {
  if (first < 0) return say('compareSame', differs.length);
  const count = differs.filter(Boolean).length;
  return say('compareFirstDiffers', first + 1, yours[first] ?? null, model[first] ?? null, count);
}

// The button for the workbench's bar and the element where the comparison
// stands, for program `name` beside the page's `run`. Returns
// { button, element, close }.
export function compareWithModel(name, run) {
  const button = element('button', { type: 'button', class: 'compare-model', hidden: true }, say('compareWithModel'));
  const status = element('p', { class: 'compare-said', role: 'status' });
  const sides = element('div', { class: 'compare-sides' });
  const box = element('div', { class: 'compare', hidden: true }, status, sides);
  const heard = listenToRun(run, () => {
    button.hidden = !(run.facts.build === 'edited' && heard.answered());
  });
  let comparing = false;
  button.addEventListener('click', oneTap(async () => {
    if (comparing || button.hidden) return;
    comparing = true;
    const yours = heard.dialogue();
    const draw = heard.clock() ?? chosenAddress().draw;
    box.hidden = false;
    sides.replaceChildren();
    status.replaceChildren(say('compareRunning'));
    const model = await runModel(name, draw, heard.given());
    comparing = false;
    if (model === null) return status.replaceChildren(say('compareFailed'));
    const compared = compareLines(yours, model);
    sides.replaceChildren(side('compareYours', compared.yours, compared.differs),
      side('compareModel', compared.model, compared.differs));
    return status.replaceChildren(verdict(compared));
  }));
  return { button, element: box, close: heard.stop };
}
