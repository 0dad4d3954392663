// The terminal's size where it stands. On a desktop it keeps the console's 80
// columns (200 after "mode 200", scrolled sideways in its box); on a narrow
// screen its columns are as many as fit the width, so prompts and answers
// wrap as on a narrow terminal and nothing scrolls sideways. The text size is
// the reader's choice, remembered, and never below 12 CSS pixels.
export const fontFamily = '"DejaVu Sans Mono", Consolas, "Liberation Mono", monospace';
const fontSizes = [12, 13, 15, 17, 20, 24, 28, 32, 40];
export const defaultColumns = 80;
// The rows of a tall window: more would only push what stands below the
// terminal out of sight.
const maxRows = 30;
const minRows = 3;

// `listener(matches)` whenever `query` starts or stops matching; returns
// what stops the watch.
function watch(query, listener) {
  const changed = () => listener(query.matches);
  query.addEventListener('change', changed);
  return () => query.removeEventListener('change', changed);
}

const narrowScreen = window.matchMedia('(max-width: 700px)');

export function isNarrow() {
  return narrowScreen.matches;
}

export const onNarrowChange = (listener) => watch(narrowScreen, listener);

// A screen with room for the picture beside the terminal, and the sources
// beside both.
const wideScreen = window.matchMedia('(min-width: 1600px)');

export const isWide = () => wideScreen.matches;

export const onWideChange = (listener) => watch(wideScreen, listener);

export function storedFontSize() {
  let stored = NaN;
  try {
    stored = Number(localStorage.getItem('fontSize'));
  } catch {
    // No storage: the default.
  }
  if (fontSizes.includes(stored)) return stored;
  return isNarrow() ? 13 : 15;
}

export function storeFontSize(size) {
  try {
    localStorage.setItem('fontSize', String(size));
  } catch {
    // No storage: the size lasts for this page.
  }
}

// The next size up (step 1) or down (step -1) from `size`.
export function nextFontSize(size, step) {
  const at = fontSizes.indexOf(size);
  return fontSizes[Math.max(0, Math.min(fontSizes.length - 1, at + step))];
}

// The size of one character cell in the terminal's font, measured once per
// size: a run of characters is measured, as the terminal itself measures.
const cells = new Map();
export function cellSize(fontSize) {
  if (!cells.has(fontSize)) {
    const probe = document.createElement('span');
    probe.textContent = 'W'.repeat(40);
    Object.assign(probe.style, {
      position: 'absolute', visibility: 'hidden', whiteSpace: 'pre', fontFamily, fontSize: `${fontSize}px`,
      lineHeight: 'normal',
    });
    document.body.append(probe);
    const box = probe.getBoundingClientRect();
    probe.remove();
    cells.set(fontSize, { width: box.width / 40, height: Math.ceil(box.height) });
  }
  return cells.get(fontSize);
}

// Columns for a narrow screen's box `width` pixels wide, when the program
// asked for `wanted`, with cells `cellWidth` wide (a wide screen gives the
// program what it asked for).
export function columnsFor(wanted, width, cellWidth) {
  return Math.max(20, Math.min(wanted, Math.floor(width / cellWidth)));
}

// A cell's height at line height "normal" in the terminal's fonts is close to
// 1.17 times the text size (DejaVu Sans Mono 1.16, Consolas 1.17, Liberation
// Mono 1.13): near enough to choose the rows, and known without measuring
// text, which would make the browser lay the page out before the terminal
// stands in it.
const cellHeightPerSize = 1.17;

// The height the page is seen in: with a phone's keyboard up, what stands
// above it (in the page's pixels, so that a pinch that zooms in changes
// nothing).
export function viewportHeight() {
  const viewport = window.visualViewport;
  return viewport ? viewport.height * viewport.scale : window.innerHeight;
}

// What must be seen together with the terminal, in pixels, before anything
// is measured: on a touch screen the answer field under it (its label, the
// field, its buttons); elsewhere the headings above it and the controls
// under it.
export function estimatedAround(touch) {
  return touch ? 170 : 250;
}

// Rows that leave room for `around` pixels beside them in `height` (on a
// phone, the answer field above the keyboard; on a laptop, the headings and
// the controls): never fewer than a prompt and a few lines before it. The
// terminal rounds its cells up to whole device pixels, and so does this: a
// row's fraction of a pixel, thirty times, would push the controls under the
// window's edge.
export function rowsFor(height, fontSize, around) {
  const ratio = window.devicePixelRatio || 1;
  const cell = Math.ceil(fontSize * cellHeightPerSize * ratio) / ratio;
  return Math.max(minRows, Math.min(maxRows, Math.floor((height - around) / cell)));
}

// The largest size at which `columns` x `rows` cells fill a box, for the whole
// screen.
export function fontSizeToFill(columns, rows, width, height) {
  let best = fontSizes[0];
  for (const size of fontSizes) {
    const cell = cellSize(size);
    if (cell.width * columns <= width && cell.height * rows <= height) best = size;
  }
  return best;
}
