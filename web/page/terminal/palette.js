// The Windows console's sixteen colours (its current default scheme), in the
// console's own order: the digit of "color XY" picks one of them.
export const consolePalette = [
  '#0c0c0c', '#0037da', '#13a10e', '#3a96dd', '#c50f1f', '#881798', '#c19c00', '#cccccc',
  '#767676', '#3b78ff', '#16c60c', '#61d6d6', '#e74856', '#b4009e', '#f9f1a5', '#f2f2f2',
];

// The contrast the text keeps with its background (WCAG AA for normal text).
export const minimumContrast = 4.5;

const channels = (hex) => [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
const hexOf = (rgb) => `#${rgb.map((c) => Math.round(c).toString(16).padStart(2, '0')).join('')}`;

function luminance(rgb) {
  const [r, g, b] = rgb.map((c) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

export function contrast(a, b) {
  const [light, dark] = [luminance(channels(a)), luminance(channels(b))].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

// "color XY" as the page draws it: the program's colours stay its own, but
// text too faint on its background (lottoplay's green on white) is drawn
// darker or lighter, in small steps toward black or white, whichever reaches
// the contrast first, until it can be read.
export function readableColours(background, foreground) {
  const back = consolePalette[background];
  const front = consolePalette[foreground];
  if (contrast(front, back) >= minimumContrast) return { background: back, foreground: front };
  const towards = (target) => {
    const from = channels(front);
    for (let step = 1; step <= 20; step++) {
      const mixed = hexOf(from.map((c, i) => c + ((target[i] - c) * step) / 20));
      if (contrast(mixed, back) >= minimumContrast) return { step, colour: mixed };
    }
    return { step: Infinity, colour: hexOf(target) };
  };
  const darker = towards([0, 0, 0]);
  const lighter = towards([255, 255, 255]);
  return { background: back, foreground: (darker.step <= lighter.step ? darker : lighter).colour };
}
