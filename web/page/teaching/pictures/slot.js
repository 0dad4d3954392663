// The place of the picture beside the terminal, and what it is drawn from:
// the run's transcript (the output and the lines typed, since the run
// began). The drawing's own code is fetched only once the program has first
// waited, so the first prompt never waits for it; what came before is drawn
// when it arrives. `edited()` says whether the program run is one the
// student has changed, whose output the picture may not be able to show.
import { element } from '../../common/dom.js';
import { onLanguageChange, say } from '../../common/language.js';
import { Entry } from '../../run/transcript.js';

export function pictureSlot(program, transcript, { edited = () => false } = {}) {
  const body = element('div', { class: 'picture-body' });
  const box = element('details', { class: 'picture', open: true, hidden: true }, element('summary', {}, say('picture')), body);
  // The program waits or has ended: its last line stands as it is.
  let whole = false;
  let draw = null;
  let queued = false;
  let loading = null;

  const redraw = () => {
    queued = false;
    if (draw) {
      box.hidden = !draw(body, program, { text: transcript.output(), typed: transcript.typedText(), whole, edited: edited() });
    }
  };
  const later = () => {
    if (draw && !queued) {
      queued = true;
      requestAnimationFrame(redraw);
    }
  };
  const stopLanguageWatch = onLanguageChange(later);
  // Drawn when the program rests (it waits, sleeps or has ended), when the
  // code arrives and when the language changes; never at every frame of a
  // long output, which would read the whole transcript (up to its limit) again
  // and again for a picture that stands still only once the program does.
  const stopFollowing = transcript.subscribe((kind) => {
    if (kind === Entry.clear) {
      body.replaceChildren();
      box.hidden = true;
    }
    if (kind === Entry.out) whole = false;
  });

  return {
    element: box,
    rest() {
      whole = true;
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
      stopFollowing();
      draw = null;
    },
  };
}
