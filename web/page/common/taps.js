// A double tap is one tap. A finger that taps twice, or a screen that sees
// one tap as two, must not act twice: the second tap would answer the next
// prompt with an empty line, end the pause after the one it ended, or undo
// what the first did (the whole screen, entered and left). A finger that
// comes down on the page within `repeatInterval` milliseconds of its last
// touch on a control repeats that tap, and is dropped wherever it lands,
// since what the first tap did may have moved another control under it (a
// larger text pushes the buttons under the terminal down, a smaller one pulls
// the back link up). A mouse's clicks, quick as they may come, are each meant.
//
// A tap is timed when the finger came down: a busy page may handle its
// click long after, and two taps 150 ms apart then reach their handlers a
// second apart. Each touch's time is kept by its pointer, which its click
// names.
export const repeatInterval = 400;
const touches = new Map(); // pointerId -> { at, repeat }
let lastOnControl = -Infinity;
let watching = false;

function watchTouches() {
  if (watching) return;
  watching = true;
  document.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch') return;
    const at = event.timeStamp;
    touches.set(event.pointerId, { at, repeat: at - lastOnControl < repeatInterval });
    if (touches.size > 32) touches.delete(touches.keys().next().value);
    if (event.target.closest?.('button, a')) lastOnControl = at;
  }, { capture: true, passive: true });
}

// When the event's finger came down (any other event: when it happened).
export function when(event) {
  const touch = event?.pointerType === 'touch' ? touches.get(event.pointerId) : undefined;
  return touch?.at ?? event?.timeStamp ?? performance.now();
}

const isRepeat = (event) => event?.pointerType === 'touch' && touches.get(event.pointerId)?.repeat === true;

// `action(event)` guarded, for a control's click. `fresh()`: the tap cannot
// be a repeat (the Enter button's field holds new text), so no guard.
export function oneTap(action, { fresh = () => false } = {}) {
  watchTouches();
  return (event) => {
    if (isRepeat(event) && !fresh()) return;
    action(event);
  };
}

// Links: a finger's repeat on one does not leave the page. One listener for
// the whole page, however many consoles it opens.
let linksGuarded = false;
export function guardLinks() {
  watchTouches();
  if (linksGuarded) return;
  linksGuarded = true;
  document.addEventListener('click', (event) => {
    if (event.target.closest?.('a') && isRepeat(event)) event.preventDefault();
  }, true);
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
// puts it where it belongs (a link still leads where it leads). Fields take
// taps as ever; a tap on the terminal leads to the answer field.
export function keepFocusOnTaps(container) {
  container.addEventListener('mousedown', (event) => {
    if (!event.target.closest('input, textarea')) event.preventDefault();
  });
}
