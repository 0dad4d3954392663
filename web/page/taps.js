// A double tap is one tap. A finger that taps twice, or a screen that sees
// one tap as two, must not act twice: the second tap would answer the next
// prompt with an empty line, end the pause after the one it ended, or undo
// what the first did (the whole screen, entered and left). A finger's repeat
// within `repeatInterval` milliseconds of the last tap let through is
// dropped, and so is its tap on any other control in that time, since what
// the first tap did may have moved that control under it (a larger text
// pushes the buttons under the terminal down). A mouse's clicks, quick as
// they may come, are each meant.
export const repeatInterval = 400;
let lastTouch = -Infinity;

// `action(event)` guarded, for a control's click. `fresh()`: the tap cannot
// be a repeat (the Enter button's field holds new text), so no guard.
export function oneTap(action, { fresh = () => false, interval = repeatInterval } = {}) {
  let last = -Infinity;
  return (event) => {
    const now = performance.now();
    if (event?.pointerType === 'touch') {
      if ((now - last < interval || now - lastTouch < interval) && !fresh()) return;
      last = now;
      lastTouch = now;
    }
    action(event);
  };
}

// The links among the controls (back to the list, the draw's link, the
// waiting line's): a finger's tap on one right after a control's is the
// same double tap, landing where the first tap moved the link (a smaller
// text pulls the controls up, a run's end puts the draw's link under them),
// and does not leave the page.
export function guardLinks(container, interval = repeatInterval) {
  container.addEventListener('click', (event) => {
    if (!event.target.closest?.('a')) return;
    if (event.pointerType === 'touch' && performance.now() - lastTouch < interval) event.preventDefault();
  });
}

// A button with nothing to do keeps its place and its focus stop, and is
// only marked so: a disabled one would let a tap fall through to the page,
// taking the focus from the answer field and closing a phone's keyboard.
export function setUsable(button, usable) {
  button.setAttribute('aria-disabled', String(!usable));
}

export const usable = (button) => button.getAttribute('aria-disabled') !== 'true';

// A tap in `container`, on a button or beside one, leaves the focus where it
// was (the answer field, whose keyboard stays open); each button's action
// puts it where it belongs (a link still leads where it leads). Fields and
// the terminal take taps as ever.
export function keepFocusOnTaps(container) {
  container.addEventListener('mousedown', (event) => {
    if (!event.target.closest('input, textarea, .xterm')) event.preventDefault();
  });
}
