// The page: the list of the programs (written into the HTML when the site is
// built), and for the chosen one (named in the address, #name or
// ?program=name) its terminal beside its sources. The terminal and what runs
// a program come in a bundle of their own, loaded only for a program.
import '@xterm/xterm/css/xterm.css';
import 'highlight.js/styles/a11y-light.css';
import './style.css';
import { element } from './dom.js';
import { both, say, text, language, setLanguage, onLanguageChange } from './language.js';
import { showSources } from './sources.js';
// The record the tests read stands from the start, on the list too.
import './record.js';
import { listAddress, siteFile } from './files.js';
import { loadScript } from './script.js';
import './offline.js';
import { unknownProgramNotice } from './unknown-program.js';
import './marks.css';
import './print.css';
import { chosenAddress } from './address.js';
import { startEarly } from './early-run.js';

// Filled in when the site is built: [{ name, description: { en, bg } }], as
// the text of its JSON (a list put in as a value would be bundled as a module
// of its own, which the bundler then shares out as a file of its own).
// eslint-disable-next-line no-undef
const programs = JSON.parse(PROGRAMS);
// The terminal's library (xterm.js) as the site has it: a script of its own,
// fetched and run beside everything else on a program's page, or, where the
// page must be one script, inside the terminal's bundle (no name).
// eslint-disable-next-line no-undef
const terminalScript = TERMINAL_SCRIPT;

const root = document.documentElement;
const list = document.getElementById('list');
const view = document.getElementById('program');

let current = null; // { program, console (once loaded) }

// Runs the terminal's library (which the head of a program's page may have
// fetched already).
function terminalLibrary() {
  if (!terminalScript) return Promise.resolve();
  return loadScript(siteFile(terminalScript));
}

function closeProgram() {
  if (!current) return;
  current.closed = true;
  current.early?.close();
  current.console?.close();
  current = null;
  view.replaceChildren();
}

// A name that is no program's: the list, with a word on what went wrong.
function showList(unknown) {
  root.dataset.page = 'list';
  view.hidden = true;
  list.hidden = false;
  list.querySelector('.unknown-program')?.remove();
  if (unknown) list.prepend(unknownProgramNotice(unknown, programs.map((p) => p.name)));
  document.title = text('siteTitle');
}

function showProgram(program) {
  root.dataset.page = 'program';
  list.hidden = true;
  view.hidden = false;
  const place = element('div', { class: 'console-place' });
  const sources = element('section', { class: 'sources', 'aria-labelledby': 'sources-heading' },
    element('h2', { id: 'sources-heading' }, say('sources')));
  view.replaceChildren(
    element('nav', {}, element('a', { href: listAddress(), class: 'all-programs' }, say('allPrograms'))),
    element('h1', {}, element('code', { text: program.name }), ' \u2014 ',
      both(program.description)),
    element('div', { class: 'program-body' }, place),
  );
  document.title = program.name;
  const opened = { program, console: null, closed: false, draw: chosenAddress().draw };
  current = opened;
  // The sources are placed once the terminal stands above (or beside) them,
  // so nothing moves under the reader's eyes, and fetched once the program
  // has first waited and the frame that shows its prompt is drawn: on a slow
  // network or processor they must not delay the first prompt.
  const placeSources = () => place.after(sources);
  const fetchSources = () => requestAnimationFrame(() => setTimeout(() => {
    if (!opened.closed) showSources(program, sources);
  }));
  // Where the terminal's library comes on its own, the program does not wait
  // for it: it starts at once, shown in a preview the terminal then takes over.
  const early = terminalScript ? startEarly(program.name, place) : null;
  opened.early = early;
  if (early) root.dataset.loaded = '';
  // The terminal's library takes a slow phone's processor for a while: it
  // runs once the program's first prompt is drawn. A module slow to come (a
  // network in trouble) holds back the page's controls no longer than
  // `patience`: Stop, and a failed download's Try again.
  let patience = null;
  const impatient = new Promise((resolve) => {
    if (early) patience = setTimeout(resolve, 2500);
  });
  const terminalWanted = () => {
    clearTimeout(patience);
    return terminalLibrary();
  };
  (early ? Promise.race([early.shown, impatient]) : Promise.resolve()).then(terminalWanted).then(() => import('./console-page.js')).then(
    ({ openConsole }) => {
      if (opened.closed) return;
      root.dataset.loaded = '';
      opened.early = null;
      opened.console = openConsole(program, place, { settled: fetchSources, early });
      placeSources();
    },
    () => {
      // The terminal's own code did not arrive: only a fresh page fetches
      // it again.
      if (opened.closed) return;
      root.dataset.loaded = '';
      early?.close();
      const retry = element('button', { type: 'button' }, say('tryAgain'));
      retry.addEventListener('click', () => location.reload());
      place.replaceChildren(element('div', { class: 'fault', role: 'alert' },
        element('p', {}, say('downloadFailed', program.name)), retry));
      placeSources();
      fetchSources();
    },
  );
}

function route() {
  const { name, draw } = chosenAddress();
  const program = programs.find((p) => p.name === name) || null;
  // Another draw of the same program is a run of its own.
  if (current && program === current.program && draw === current.draw) return;
  closeProgram();
  if (program) showProgram(program);
  else showList(name);
}

const switcher = document.getElementById('language');
switcher.addEventListener('click', () => setLanguage(language() === 'bg' ? 'en' : 'bg'));
onLanguageChange(() => {
  if (!current) document.title = text('siteTitle');
});

window.addEventListener('hashchange', route);
route();
