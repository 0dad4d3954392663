// The way into the workbench, under the sources' heading once they have
// come: Edit opens the program's files in an editor (its code is fetched
// then, and not before). The one-file page has no compiler with it, and says
// where editing is. WORKBENCH is the site build's: whether its compiler
// folder is there.
//
// An address that carries shared code (share.js) opens the workbench with
// it at once; a link whose code cannot be had says why above the Edit
// button, and the model runs as on any visit.
import { chosenAddress } from '../common/address.js';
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
  // `link`: the files a shared link brought ({ files }), or null.
  const open = (link = null) => {
    if (workbench) return;
    workbench = import('./workbench.js').then(
      (module) => (closed ? null : module.openWorkbench(program, section, runs, { closed: () => (workbench = null), link })),
      () => {
        workbench = null;
      },
    );
  };
  edit.addEventListener('click', oneTap(() => open()));
  // Back from the reload that isolates the page: the workbench as it was
  // (with a shared link's files, if the address still carries them).
  const reopen = sessionStorage.getItem(reopenKey) === location.hash;
  if (reopen) sessionStorage.removeItem(reopenKey);
  const { code } = chosenAddress();
  if (code !== null) {
    import('./share.js').then(({ unpackFiles, maxUnpacked }) => unpackFiles(code, program.sources).then((link) => {
      if (closed) return;
      if (link.files) return open(link);
      const why = say(`sharedLink_${link.reason}`, maxUnpacked / 1024);
      return offer.before(element('p', { class: 'shared-link-problem', role: 'alert' }, why));
    }), () => {}); // share.js not to be had (offline, never kept): the page as without the link
  } else if (reopen) {
    open();
  }
  return () => {
    closed = true;
    workbench?.then((opened) => opened?.close());
  };
}
