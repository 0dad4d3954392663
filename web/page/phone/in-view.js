// The prompt and the answer field in sight. On a phone the keyboard takes
// half the screen, and after an answer, a pause ended or a new run the line
// the program waits on may stand above what is seen while the field stands
// below it. After each such moment the page is scrolled, as little as it
// takes, to show both the terminal's cursor row and the field (or, without
// one, the controls).

// The part of the page that is seen: with a phone's keyboard up, the visual
// viewport above it.
function seen() {
  const viewport = window.visualViewport;
  return viewport ? { top: viewport.offsetTop, height: viewport.height } : { top: 0, height: window.innerHeight };
}

// `screen`: the terminal (terminal/screen.js); `below()`: the element that
// must be seen under it.
export function keepInView(screen, below) {
  const show = () => {
    const cursor = screen.cursorBox();
    const target = below();
    if (!cursor || !target || !target.isConnected) return;
    const targetBox = target.getBoundingClientRect();
    const top = Math.min(cursor.top, targetBox.top) - 4;
    const bottom = Math.max(cursor.bottom, targetBox.bottom) + 4;
    const { top: seenTop, height } = seen();
    let by = 0;
    if (bottom > seenTop + height) by = bottom - (seenTop + height);
    if (top - by < seenTop) by = top - seenTop;
    if (Math.abs(by) >= 1) window.scrollBy(0, by);
  };
  // Once the terminal has drawn what it was given and brought it into sight
  // in its box: the frame that shows it.
  return () => screen.whenShown(show);
}
