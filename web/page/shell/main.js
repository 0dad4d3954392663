// The page: the list of the programs (written into the HTML when the site is
// built), and for the chosen one (named in the address, read once here) its
// terminal beside its sources.
import 'highlight.js/styles/a11y-light.css';
import './style.css';
import '../teaching/marks.css';
import './print.css';
import { element } from '../common/dom.js';
import { both, say, text, language, setLanguage, onLanguageChange } from '../common/language.js';
import { chosenAddress } from '../common/address.js';
import { listAddress } from '../common/files.js';
// The record the tests read stands from the start, on the list too.
import '../run/record.js';
import '../delivery/offline.js';
import { unknownProgramNotice } from './unknown-program.js';
import { openProgramPage } from './program-page.js';

// Filled in when the site is built: [{ name, description: { en, bg } }], as
// the text of its JSON (a list put in as a value would be bundled as a module
// of its own).
// eslint-disable-next-line no-undef
const programs = JSON.parse(PROGRAMS);

const root = document.documentElement;
const list = document.getElementById('list');
const view = document.getElementById('program');

let current = null; // { program, draw, page }

function closeProgram() {
  if (!current) return;
  current.page.close();
  current = null;
  view.replaceChildren();
}

// A name that is no program's: the list, with a word on what went wrong,
// and on the code a shared link brought for it (opened nowhere).
function showList(unknown, code) {
  root.dataset.page = 'list';
  view.hidden = true;
  list.hidden = false;
  list.querySelector('.unknown-program')?.remove();
  if (unknown) {
    const notice = unknownProgramNotice(unknown, programs.map((p) => p.name));
    if (code) notice.append(' ', element('span', { class: 'shared-link-problem' }, say('sharedLink_noProgram')));
    list.prepend(notice);
  }
  document.title = text('siteTitle');
}

function showProgram(program, draw) {
  root.dataset.page = 'program';
  root.dataset.loaded = '';
  list.hidden = true;
  view.hidden = false;
  const place = element('div', { class: 'console-place' });
  const sources = element('section', { class: 'sources', 'aria-labelledby': 'sources-heading' },
    element('h2', { id: 'sources-heading' }, say('sources')));
  view.replaceChildren(
    element('nav', {}, element('a', { href: listAddress(), class: 'all-programs' }, say('allPrograms'))),
    element('h1', {}, element('code', { text: program.name }), ' \u2014 ', both(program.description)),
    element('div', { class: 'program-body' }, place, sources),
  );
  document.title = program.name;
  current = { program, draw, page: openProgramPage(program, place, { draw, sources }) };
}

function route() {
  const { name, draw, code } = chosenAddress();
  const program = programs.find((p) => p.name === name) || null;
  // Another draw of the same program is a run of its own, and so is a
  // shared link's code (the workbench opens it as the page opens).
  if (current && program === current.program && draw === current.draw && !code) return;
  closeProgram();
  if (program) showProgram(program, draw);
  else showList(name, code);
}

const switcher = document.getElementById('language');
switcher.addEventListener('click', () => setLanguage(language() === 'bg' ? 'en' : 'bg'));
onLanguageChange(() => {
  if (!current) document.title = text('siteTitle');
});

window.addEventListener('hashchange', route);
route();
