// The Windows console's sixteen colours (its current default scheme), in the
// console's own order: the digit of "color XY" picks one of them.
export const consolePalette = [
  '#0c0c0c', '#0037da', '#13a10e', '#3a96dd', '#c50f1f', '#881798', '#c19c00', '#cccccc',
  '#767676', '#3b78ff', '#16c60c', '#61d6d6', '#e74856', '#b4009e', '#f9f1a5', '#f2f2f2',
];

// The same colours in ANSI order, where red and blue trade places, for
// whatever a program writes with its own colour sequences.
const ansiOrder = [0, 4, 2, 6, 1, 5, 3, 7];
const ansiNames = ['black', 'red', 'green', 'yellow', 'blue', 'magenta', 'cyan', 'white'];

export function terminalTheme(background = 0, foreground = 7) {
  const theme = {
    background: consolePalette[background],
    foreground: consolePalette[foreground],
    cursor: consolePalette[foreground],
    cursorAccent: consolePalette[background],
  };
  ansiNames.forEach((name, i) => {
    const capital = name[0].toUpperCase() + name.slice(1);
    theme[name] = consolePalette[ansiOrder[i]];
    theme['bright' + capital] = consolePalette[ansiOrder[i] + 8];
  });
  return theme;
}
