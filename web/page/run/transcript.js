// A run's transcript: what the program wrote and what was typed, in the order
// it happened, kept once for everyone who shows or reads it (the terminal, the
// screen readers' log, the picture, the saved dialogue, the tests' record).
// Three kinds of entry:
//   out   the program's output, decoded here (one decoder, streaming, so a
//         character split between two writes comes out whole)
//   echo  what the line discipline showed of the keys typed: characters,
//         the "\b \b" of a Backspace, a line break
//   in    a line handed to the program, with its line break if it had one
// It is bounded: the newest entries are kept, up to `limit` bytes in all, so
// a program that writes for hours costs no more. Whoever follows it hears
// each entry as it comes, and a new run's clearing (`Entry.clear`).
export const Entry = Object.freeze({ out: 'out', echo: 'echo', typed: 'in', clear: 'clear' });

export const transcriptLimit = 1 << 20;

// Consecutive entries of one kind are joined, up to this size, so that a
// long output is a few hundred entries rather than a million.
const joinUpTo = 16384;

export function createTranscript({ limit = transcriptLimit } = {}) {
  let entries = []; // { kind, text, size }
  let size = 0;
  let outputBytes = 0;
  let decoder = new TextDecoder();
  const listeners = new Set();

  const add = (kind, text, bytes) => {
    if (text === '') return;
    const last = entries[entries.length - 1];
    if (last?.kind === kind && last.size < joinUpTo) {
      last.text += text;
      last.size += bytes;
    } else {
      entries.push({ kind, text, size: bytes });
    }
    size += bytes;
    if (kind === Entry.out) outputBytes += bytes;
    while (size > limit && entries.length > 1) {
      const dropped = entries.shift();
      size -= dropped.size;
      if (dropped.kind === Entry.out) outputBytes -= dropped.size;
    }
    for (const listener of listeners) listener(kind, text);
  };

  const textOf = (kinds) => entries.filter((e) => kinds.includes(e.kind)).map((e) => e.text).join('');

  return {
    limit,
    // The program wrote `bytes` (UTF-8).
    wrote(bytes) {
      add(Entry.out, decoder.decode(bytes, { stream: true }), bytes.length);
    },
    echoed(text) {
      add(Entry.echo, text, text.length);
    },
    // A line handed to the program: its text, and its size as the program
    // reads it (UTF-8).
    typed(text, size) {
      add(Entry.typed, text, size);
    },
    // A new run.
    clear() {
      entries = [];
      size = 0;
      outputBytes = 0;
      decoder = new TextDecoder();
      for (const listener of listeners) listener(Entry.clear, '');
    },
    // The output kept, as text, and its size in bytes.
    output: () => textOf([Entry.out]),
    outputBytes: () => outputBytes,
    // The lines typed, as handed over.
    typedText: () => textOf([Entry.typed]),
    // The dialogue as a person reads it: the output and the lines typed, in
    // order, one line per line the program wrote (the terminal's rows depend
    // on its width), without what a terminal does not show as text.
    dialogue: () => textOf([Entry.out, Entry.typed]).replace(/[\x00-\x08\x0b-\x1f\x7f]/g, ''),
    // What a terminal shows of it (the output and the echo), in order.
    shown: () => entries.filter((e) => e.kind !== Entry.typed),
    // `listener(kind, text)` for every entry from now on, and ('clear', '')
    // at a new run; returns what stops it.
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
