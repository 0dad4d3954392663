// The way into the workbench, under the sources' heading once they have
// come: Edit opens the program's files in an editor (its code is fetched
// then, and not before). The one-file page has no compiler with it, and says
// where editing is. WORKBENCH is the site build's: whether its compiler
// folder is there.
import { element } from '../common/dom.js';
import { say } from '../common/language.js';
import { oneTap } from '../common/taps.js';
import { reopenKey } from './compiler/places.js';

// `runs`: the program page's { run, runBuild(launcher) }. Returns what closes
// it all.
export function offerEditing(program, section, runs) {
  const heading = section.querySelector('h2');
  if (!WORKBENCH) {
    heading.after(element('p', { class: 'edit-elsewhere' }, say('editOnTheSite')));
    return () => {};
  }
  const edit = element('button', { type: 'button', class: 'edit-button' }, say('edit'));
  const offer = element('p', { class: 'controls edit-offer' }, edit);
  heading.after(offer);
  let workbench = null;
  let closed = false;
  const open = () => {
    if (workbench) return;
    workbench = import('./workbench.js').then(
      (module) => (closed ? null : module.openWorkbench(program, section, runs, { closed: () => (workbench = null) })),
      () => {
        workbench = null;
      },
    );
  };
  edit.addEventListener('click', oneTap(open));
  // Back from the reload that isolates the page: the workbench as it was.
  if (sessionStorage.getItem(reopenKey) === location.hash) {
    sessionStorage.removeItem(reopenKey);
    open();
  }
  return () => {
    closed = true;
    workbench?.then((opened) => opened?.close());
  };
}
