// A run's dialogue as text to keep: what the program wrote and the lines
// typed, in the order the terminal showed them, one line per line of the
// program's (never the terminal's rows, which depend on its width), without
// control sequences. Built from the bytes themselves, so the Cyrillic a
// program writes or a student types comes out as it was shown.
const controlSequence = /\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b\][^\x07\x1b]*(\x07|\x1b\\)|\x1b[@-Z\\-_]/g;
// What a terminal does not show as text: the other control characters, and
// the carriage return of a line break.
const notShown = /[\x00-\x08\x0b-\x1f\x7f]/g;

export function dialogueRecord() {
  let parts = [];
  let output = new TextDecoder();
  const typedText = new TextDecoder();
  const listeners = new Set();
  const changed = () => {
    for (const listener of listeners) listener();
  };
  return {
    wrote(bytes) {
      parts.push(output.decode(bytes, { stream: true }));
      changed();
    },
    typed(bytes) {
      parts.push(typedText.decode(bytes));
      changed();
    },
    clear() {
      parts = [];
      output = new TextDecoder();
      changed();
    },
    text() {
      const all = parts.join('');
      parts = [all];
      return all.replace(controlSequence, '').replace(notShown, '');
    },
    onChange(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
