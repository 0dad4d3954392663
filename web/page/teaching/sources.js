// A program's sources, highlighted when the site was built: one fragment of
// HTML per program, fetched when its page opens, with the mark of the line
// where the program's run waits (source-mark.js).
import { element } from '../common/dom.js';
import { say } from '../common/language.js';
import { siteFile } from '../common/files.js';
import { followWaitingPlace } from '../run/run.js';

export async function showSources(program, section, run) {
  try {
    const response = await fetch(siteFile(`sources/${program.name}.html`));
    if (!response.ok) throw new Error(`${response.status}`);
    const html = await response.text();
    // A file at a time, each in a task of its own: a slow phone's keys are
    // answered between them.
    for (const file of html.split(/(?=<h3 )/)) {
      const files = document.createElement('div');
      files.innerHTML = file;
      section.append(...files.childNodes);
      await new Promise((resolve) => setTimeout(resolve));
    }
    section.dataset.complete = '';
  } catch {
    const retry = element('button', { type: 'button' }, say('tryAgain'));
    const fault = element('div', { class: 'fault', role: 'alert' }, element('p', {}, say('sourcesFailed')), retry);
    retry.addEventListener('click', () => {
      fault.remove();
      showSources(program, section, run);
    });
    section.append(fault);
    return;
  }
  // What marks the waiting line comes with the sources, after the prompt;
  // should it not arrive, the sources stand unmarked.
  import('./source-mark.js').then(
    ({ markWaits }) => markWaits(section, { onWaitingPlace: (listener) => followWaitingPlace(run, listener), say }),
    () => {},
  );
}
