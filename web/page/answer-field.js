// The answer field of a touch screen. A phone's keyboard types into the
// browser's own text field far more reliably than into a terminal widget: the
// field holds exactly what the keyboard composed, whatever events it used.
// When the user presses Enter (the keyboard's, in whichever form it comes, or
// the button), what the field holds is the line handed to the program. A pause
// is ended by any key in the field or by the Continue button.
import { element } from './dom.js';
import { say } from './language.js';

const lineBreak = /\r\n|\r|\n/;
// Keys that type nothing by themselves, and Tab, which leaves the field.
const notAKey = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'Tab']);

// `actions`: line(text) for Enter, end(text) for the end of input, key() for
// a key that may end a pause (true when it did).
export function answerField(actions) {
  const input = element('input', {
    id: 'answer', type: 'text', autocomplete: 'off', autocapitalize: 'off', autocorrect: 'off',
    spellcheck: 'false', enterkeyhint: 'send',
  });
  const label = element('label', { for: 'answer' }, say('answer'));
  const enter = element('button', { type: 'submit', class: 'enter' }, say('enter'));
  const resume = element('button', { type: 'button', class: 'continue', hidden: true }, say('continue'));
  const end = element('button', { type: 'button', class: 'end-of-input' }, say('endOfInput'));
  const form = element('form', { class: 'answer', autocomplete: 'off' },
    label, element('span', { class: 'answer-row' }, input, enter), element('span', { class: 'answer-buttons' }, resume, end));

  const submit = () => {
    const text = input.value;
    input.value = '';
    actions.line(text);
  };

  // The key that ended a pause is the pause's; a keyboard that sends its text
  // after a key code 229 sends it in an event of its own, right after.
  let swallowUntil = 0;
  const endPause = (event) => {
    if (!actions.key()) return false;
    swallowUntil = event.timeStamp + 200;
    return true;
  };

  input.addEventListener('keydown', (event) => {
    if (event.isComposing || notAKey.has(event.key)) return;
    if (endPause(event)) {
      event.preventDefault();
      return;
    }
    if (event.key === 'Enter') {
      event.preventDefault();
      submit();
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
      submit();
      return;
    }
    // A line break inside inserted text (a keyboard that types Enter as text,
    // a pasted answer of several lines): each finished line is handed over,
    // and what follows the last break stays in the field.
    const data = event.data ?? event.dataTransfer?.getData('text/plain') ?? null;
    if (data === null || !lineBreak.test(data)) return;
    event.preventDefault();
    const parts = data.split(lineBreak);
    const start = input.selectionStart ?? input.value.length;
    const stop = input.selectionEnd ?? input.value.length;
    const before = input.value.slice(0, start);
    const after = input.value.slice(stop);
    const last = parts.pop();
    parts.forEach((part, i) => {
      input.value = '';
      actions.line((i === 0 ? before : '') + part);
    });
    input.value = last + after;
    input.setSelectionRange(last.length, last.length);
  });

  // The Enter button: the focus goes back to the field, as after the other
  // buttons, so a phone keeps its keyboard open for the next answer.
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (!actions.key()) submit();
    input.focus();
  });
  resume.addEventListener('click', () => {
    actions.key();
    input.focus();
  });
  end.addEventListener('click', () => {
    const text = input.value;
    input.value = '';
    actions.end(text);
    input.focus();
  });

  return {
    form,
    input,
    // The Continue button is shown while a pause waits.
    pausing(waits) {
      resume.hidden = !waits;
    },
  };
}
