// The note under the terminal when a table the program wrote is wider than
// the terminal's row: its lines wrap, so its columns no longer stand one
// under the other. The note says so, and that turned sideways the phone has
// room for 80 columns. It stays until the next run.
import { element } from '../common/dom.js';
import { say } from '../common/language.js';

export function tableNote() {
  const note = element('p', { class: 'table-note', hidden: true });
  let shownFor = null;
  return {
    element: note,
    // A table did not fit `columns` columns.
    show(columns) {
      if (shownFor === columns) return;
      shownFor = columns;
      note.replaceChildren(say('tableTooWide', columns));
      note.hidden = false;
    },
    hide() {
      shownFor = null;
      note.hidden = true;
    },
  };
}
