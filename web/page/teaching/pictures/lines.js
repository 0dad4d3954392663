// What the readers share: the output cut into the lines a program has
// finished, and the numbers of a printed list. A reader takes only what is
// whole, so a run stopped in the middle of a line never yields half a number.

// The finished lines of `text` (a line break ends each); `whole` says the
// program waits or has ended, so its last, unfinished line is whole too (a
// prompt, or a result written without a line break before a pause).
export function finishedLines(text, whole = false) {
  const lines = text.split('\n').map((line) => line.replace(/\r$/, ''));
  const last = lines.pop();
  if (whole && last !== '') lines.push(last);
  return lines;
}

// The whole numbers in `line`, in order: "12; 16; 13; " or "  2   3   5".
export function numbersIn(line) {
  return (line.match(/-?\d+/g) ?? []).map(Number);
}

// Ascending, without repeats.
export const sortedSet = (values) => [...new Set(values)].sort((a, b) => a - b);
