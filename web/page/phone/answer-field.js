// The answer field of a touch screen. A phone's keyboard types into the
// browser's own text field far more reliably than into a terminal widget: the
// field holds exactly what the keyboard composed, whatever events it used.
// When the user presses Enter (the keyboard's, in whichever form it comes, or
// the button), what the field holds is the line handed to the program. A pause
// is ended by any key in the field or by the Continue button.
//
// The buttons keep their places whatever the program does: Continue and End
// of input stand side by side, each marked disabled while it has nothing to
// do, so a second tap where Continue stood never ends the input. A second
// tap, or a second Enter on an empty field, within a moment of the first
// does nothing (taps.js). No tap on them takes the focus from the field,
// which would close the phone's keyboard.
import { element } from '../common/dom.js';
import { say } from '../common/language.js';
import { keepFocusOnTaps, oneTap, repeatInterval, setUsable, usable, when } from '../common/taps.js';

const lineBreak = /\r\n|\r|\n/;
// Keys that type nothing by themselves, and Tab, which leaves the field.
const notAKey = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'Tab']);

// A line break inside text inserted into `input` (a keyboard that types
// Enter as text, a pasted answer of several lines): each finished line is
// handed to `line(text)`, and what follows the last break stays in the field.
function insertLines(input, data, line) {
  const parts = data.split(lineBreak);
  const start = input.selectionStart ?? input.value.length;
  const stop = input.selectionEnd ?? input.value.length;
  const before = input.value.slice(0, start);
  const after = input.value.slice(stop);
  const last = parts.pop();
  parts.forEach((part, i) => {
    input.value = '';
    line((i === 0 ? before : '') + part);
  });
  input.value = last + after;
  input.setSelectionRange(last.length, last.length);
}

// `actions`: line(text) for Enter, end(text) for the end of input, key() for
// a key that may end a pause (true when it did).
export function answerField(actions) {
  const input = element('input', {
    id: 'answer', type: 'text', autocomplete: 'off', autocapitalize: 'off', autocorrect: 'off',
    spellcheck: 'false', enterkeyhint: 'send',
  });
  const label = element('label', { for: 'answer' }, say('answer'));
  const enter = element('button', { type: 'submit', class: 'enter' }, say('enter'));
  const resume = element('button', { type: 'button', class: 'continue', 'aria-disabled': 'true' }, say('continue'));
  const end = element('button', { type: 'button', class: 'end-of-input' }, say('endOfInput'));
  const form = element('form', { class: 'answer', autocomplete: 'off' },
    label, element('span', { class: 'answer-row' }, input, enter), element('span', { class: 'answer-buttons' }, resume, end));

  // An empty line right after another line or the end of a pause is the
  // same Enter once more, not an answer.
  let lastEnter = -Infinity;
  const submit = (event) => {
    const text = input.value;
    const now = when(event);
    if (text === '' && now - lastEnter < repeatInterval) return;
    lastEnter = now;
    input.value = '';
    actions.line(text);
  };

  // The key that ended a pause is the pause's; a keyboard that sends its text
  // after a key code 229 sends it in an event of its own, before the key is
  // let go (however long a busy phone takes between the two). A key that
  // never comes up is given five seconds.
  let swallowUntil = 0;
  const endPause = (event) => {
    if (!actions.key()) return false;
    swallowUntil = event.type === 'keydown' ? event.timeStamp + 5000 : 0;
    lastEnter = when(event);
    return true;
  };
  input.addEventListener('keyup', () => {
    swallowUntil = 0;
  });

  input.addEventListener('keydown', (event) => {
    if (event.isComposing || notAKey.has(event.key)) return;
    if (endPause(event)) {
      event.preventDefault();
      return;
    }
    if (event.key === 'Enter') {
      event.preventDefault();
      submit(event);
    }
  });

  input.addEventListener('beforeinput', (event) => {
    if (event.isComposing || event.inputType === 'insertCompositionText') return;
    if (event.timeStamp < swallowUntil || endPause(event)) {
      swallowUntil = 0;
      event.preventDefault();
      return;
    }
    if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      event.preventDefault();
      submit(event);
      return;
    }
    const data = event.data ?? event.dataTransfer?.getData('text/plain') ?? null;
    if (data === null || !lineBreak.test(data)) return;
    event.preventDefault();
    insertLines(input, data, actions.line);
  });

  // The Enter button: the focus goes back to the field, as after the other
  // buttons, so a phone keeps its keyboard open for the next answer; the
  // form is never sent, which would load the page anew.
  const enterTap = oneTap((event) => {
    if (actions.key()) lastEnter = when(event);
    else submit(event);
  }, { fresh: () => input.value !== '' });
  enter.addEventListener('click', (event) => {
    event.preventDefault();
    enterTap(event);
    input.focus();
  });
  form.addEventListener('submit', (event) => event.preventDefault());
  keepFocusOnTaps(form);
  resume.addEventListener('click', oneTap((event) => {
    if (usable(resume) && actions.key()) lastEnter = when(event);
    input.focus();
  }));
  end.addEventListener('click', oneTap(() => {
    if (!usable(end)) {
      input.focus();
      return;
    }
    const text = input.value;
    input.value = '';
    actions.end(text);
    input.focus();
  }));

  return {
    form,
    input,
    // While a pause waits, Continue is the button to tap, and the end of
    // input, which would go to a later prompt, waits until then.
    pausing(waits) {
      setUsable(resume, waits);
      setUsable(end, !waits);
    },
  };
}
