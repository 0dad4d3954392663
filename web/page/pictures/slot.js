// The place of the picture beside the terminal, and what it is drawn from:
// the program's output as the terminal shows it (decoded as the terminal
// decodes it) and the lines typed, since the run began. The drawing's own
// code is fetched only once the program has first waited, so the first
// prompt never waits for it; what came before is drawn when it arrives.
import { element } from '../dom.js';
import { onLanguageChange, say } from '../language.js';

// The output kept, the newest: a long session costs no more.
const limit = 1 << 20;

export function pictureSlot(program) {
  const body = element('div', { class: 'picture-body' });
  const box = element('details', { class: 'picture', open: true, hidden: true }, element('summary', {}, say('picture')), body);
  const run = { text: '', typed: '', whole: false };
  let decoder = new TextDecoder();
  let draw = null;
  let queued = false;
  let loading = null;

  const redraw = () => {
    queued = false;
    if (draw) box.hidden = !draw(body, program, run);
  };
  const later = () => {
    if (draw && !queued) {
      queued = true;
      requestAnimationFrame(redraw);
    }
  };
  const stopLanguageWatch = onLanguageChange(later);

  return {
    element: box,
    // A new run: nothing drawn.
    clear() {
      Object.assign(run, { text: '', typed: '', whole: false });
      decoder = new TextDecoder();
      body.replaceChildren();
      box.hidden = true;
    },
    wrote(bytes) {
      run.text += decoder.decode(bytes, { stream: true });
      if (run.text.length > limit) run.text = run.text.slice(-limit);
      run.whole = false;
      later();
    },
    typed(bytes) {
      run.typed += new TextDecoder().decode(bytes);
      later();
    },
    // The program waits or has ended: its last line stands as it is.
    rest() {
      run.whole = true;
      later();
    },
    load() {
      // Whether the code came is kept on the box, for the tests of the
      // site's delivery (offline, the one-file page).
      loading ??= import('./picture.js').then(({ drawPicture }) => {
        draw = drawPicture;
        box.dataset.code = 'loaded';
        later();
      }, () => {
        // Without its code the picture stays hidden; the dialogue goes on.
        box.dataset.code = 'failed';
      });
    },
    close() {
      stopLanguageWatch();
      draw = null;
    },
  };
}
