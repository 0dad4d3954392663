// The terminal's size where it stands: its rows (as many as leave room for
// what must be seen with it), and its text size, the reader's choice,
// remembered, and never below 12 CSS pixels. Its columns are the program's
// (80, or what "mode" asked for); a narrow screen wraps them (screen.js).
// Its font is the page's style's (--terminal-font).
const fontSizes = [12, 13, 15, 17, 20, 24, 28, 32, 40];
export const defaultColumns = 80;
// The rows of a tall window: more would only push what stands below the
// terminal out of sight.
export const maxRows = 30;
export const minRows = 3;

// `listener(matches)` whenever `query` starts or stops matching; returns
// what stops the watch.
function watch(query, listener) {
  const changed = () => listener(query.matches);
  query.addEventListener('change', changed);
  return () => query.removeEventListener('change', changed);
}

const narrowScreen = window.matchMedia('(max-width: 700px)');

function isNarrow() {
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

// The width of one character cell in the terminal's font, measured once per
// size, over a run of characters (in the terminal's own font, as the style
// names it for the terminal and the code alike).
const cells = new Map();
export function cellSize(fontSize) {
  if (!cells.has(fontSize)) {
    const probe = document.createElement('span');
    probe.textContent = 'W'.repeat(40);
    Object.assign(probe.style, {
      position: 'absolute', visibility: 'hidden', whiteSpace: 'pre', fontFamily: 'var(--terminal-font)',
      fontSize: `${fontSize}px`, lineHeight: 'normal',
    });
    document.body.append(probe);
    const box = probe.getBoundingClientRect();
    probe.remove();
    cells.set(fontSize, { width: box.width / 40 });
  }
  return cells.get(fontSize);
}

// The terminal's lines are this many times its text size apart.
export const lineHeight = 1.2;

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
// the controls): never fewer than a prompt and a few lines before it.
export function rowsFor(height, fontSize, around) {
  return Math.max(minRows, Math.min(maxRows, Math.floor((height - around) / (fontSize * lineHeight))));
}

// The largest size at which `columns` x `rows` cells fill a box, for the whole
// screen.
export function fontSizeToFill(columns, rows, width, height) {
  let best = fontSizes[0];
  for (const size of fontSizes) {
    if (cellSize(size).width * columns <= width && size * lineHeight * rows <= height) best = size;
  }
  return best;
}
