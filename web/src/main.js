// The page: a list of the programs, and for the chosen one (named in the
// address, #name or ?program=name) a terminal running it beside its sources.
import { Terminal } from '@xterm/xterm';
import hljs from 'highlight.js/lib/core';
import cpp from 'highlight.js/lib/languages/cpp';
import '@xterm/xterm/css/xterm.css';
import 'highlight.js/styles/github.css';
import './style.css';
import { consolePalette, terminalTheme } from './palette.js';
import { Session, record, defaultColumns, defaultRows } from './session.js';
import { siteFile } from './files.js';
import './offline.js';

hljs.registerLanguage('cpp', cpp);

// Filled in when the site is built: [{ name, description, language, sources }].
// eslint-disable-next-line no-undef
const programs = PROGRAMS;
const siteTitle = 'Sets and arrays: ten console exercises';

window.consoleRecord = record;

const app = document.getElementById('app');

function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (key === 'text') node.textContent = value;
    else node.setAttribute(key, value);
  }
  node.append(...children);
  return node;
}

function chosenProgram() {
  const fromHash = decodeURIComponent(location.hash.slice(1));
  const fromQuery = new URLSearchParams(location.search).get('program');
  const name = fromHash || fromQuery;
  return programs.find((p) => p.name === name) || null;
}

// --- the list

function showList() {
  document.title = siteTitle;
  app.replaceChildren(
    element('h1', { text: siteTitle }),
    element('p', {
      text:
        'Ten small console programs, each the model solution of a classroom exercise. ' +
        'Choose one to hold its dialogue in a terminal, as at a console, and read its C++ sources.',
    }),
    element(
      'table',
      { class: 'programs' },
      element(
        'thead',
        {},
        element('tr', {}, element('th', { text: 'program' }), element('th', { text: 'the exercise' }),
          element('th', { text: 'talks in' })),
      ),
      element(
        'tbody',
        {},
        ...programs.map((p) =>
          element(
            'tr',
            {},
            element('td', {}, element('a', { href: '#' + p.name, text: p.name })),
            element('td', { text: p.description }),
            element('td', { text: p.language }),
          ),
        ),
      ),
    ),
  );
}

// --- a program

const loaded = new Map(); // name -> Promise of { factory, module }

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = element('script', { src });
    script.onload = resolve;
    script.onerror = () => reject(new Error('could not load ' + src));
    document.head.append(script);
  });
}

// The program's script and its compiled code are fetched once, in parallel;
// every run then starts a fresh instance from them.
function loadProgram(name) {
  if (!loaded.has(name)) {
    const early = window.earlyProgram?.name === name ? window.earlyProgram : null;
    const module = early?.module ?? WebAssembly.compileStreaming(fetch(siteFile(`programs/${name}.wasm`)));
    const script = early?.script ?? loadScript(siteFile(`programs/${name}.js`));
    const factory = script.then(() => window.createProgram);
    loaded.set(name, Promise.all([factory, module]).then(([f, m]) => ({ factory: f, module: m })));
  }
  return loaded.get(name);
}

async function showSources(program, container) {
  for (const path of program.sources) {
    const code = element('code', { class: 'hljs language-cpp' });
    container.append(element('h3', { text: path }), element('pre', {}, code));
    const response = await fetch(siteFile('sources/' + path));
    const text = await response.text();
    code.innerHTML = hljs.highlight(text, { language: 'cpp' }).value;
  }
  container.dataset.complete = '';
}

let current = null; // { terminal, session }

// The list is this page without a program named: its own path, not "./",
// which opened from a file (the one-file page) is the folder around it.
const listAddress = () => location.pathname;

function closeProgram() {
  if (!current) return;
  current.session.dispose();
  current.terminal.dispose();
  current = null;
}

function showProgram(program) {
  const heading = element('h2', { class: 'console-title', text: program.name });
  const host = element('div', { class: 'terminal' });
  const again = element('button', { type: 'button', disabled: '' }, 'Run again');
  const back = element('a', { href: listAddress(), class: 'back' }, 'Back to the list');
  const sources = element('section', { class: 'sources' }, element('h2', { text: 'The sources' }));
  app.replaceChildren(
    element('nav', {}, element('a', { href: listAddress() }, '\u2190 All programs')),
    element('h1', {}, element('code', { text: program.name }), ' \u2014 ' + program.description),
    heading,
    element('div', { class: 'terminal-scroll' }, host),
    element('p', { class: 'controls' }, again, ' ', back,
      element('span', { class: 'hint', text: ' Ctrl-D on an empty line ends the input.' })),
    sources,
  );
  document.title = program.name;

  const terminal = new Terminal({
    cols: defaultColumns,
    rows: defaultRows,
    theme: terminalTheme(),
    fontFamily: '"DejaVu Sans Mono", Consolas, "Liberation Mono", monospace',
    fontSize: 15,
    scrollback: 5000,
    convertEol: true,
  });
  terminal.open(host);
  terminal.focus();
  current = { terminal, session: null };
  record.terminal = terminal;

  const run = async () => {
    if (current.session) current.session.dispose();
    terminal.reset();
    terminal.options.theme = terminalTheme();
    host.style.background = '';
    terminal.resize(defaultColumns, defaultRows);
    heading.textContent = program.name;
    document.title = program.name;
    again.disabled = true;
    record.program = program.name;
    record.chunks = [];
    record.status = null;
    record.state = 'loading';
    record.startedAt = record.firstWaitAt = record.endedAt = null;

    const session = new Session(terminal, program.name, {
      onTitle: (text) => {
        heading.textContent = text;
        document.title = text;
      },
      onColour: ({ background }) => {
        host.style.background = consolePalette[background];
      },
      onEnd: (status, error) => {
        terminal.write('\x1b[0m\r\n');
        if (error) terminal.write(`\r\n\x1b[7m ${program.name} stopped with an error: ${error} \x1b[0m`);
        terminal.write(`\r\n\x1b[7m ${program.name} has ended. Press Enter to run it again, ` +
          'or Esc to go back to the list. \x1b[0m');
        again.disabled = false;
        const keys = terminal.onData((data) => {
          if (data === '\r') again.click();
          else if (data === '\x1b') location.href = listAddress();
          else return;
          keys.dispose();
        });
        session.endKeys = keys;
      },
    });
    current.session = session;
    const { factory, module } = await loadProgram(program.name);
    if (current?.session !== session) return;
    let instance = null;
    record.loadedAt = performance.now();
    const end = (status, error) => {
      if (error) console.error(`${program.name}:`, error);
      session.finished(status, error);
    };
    factory({
      webConsole: session,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(module, imports).then((i) => receive(i, module));
        return {};
      },
      // Reached through exit(): the program's orderly end at the end of input.
      quit(status, thrown) {
        end(status);
        throw thrown;
      },
      print: (text) => session.write(new TextEncoder().encode(text + '\n')),
      printErr: (text) => console.warn(text),
    }).then((m) => {
      instance = m;
      record.startedAt = performance.now();
      session.setState('running');
      let result;
      try {
        result = instance.ccall('main', 'number', [], [], { async: true });
      } catch (e) {
        if (e?.name !== 'ExitStatus') end(1, e);
        return;
      }
      Promise.resolve(result).then(
        (status) => end(status),
        (e) => {
          if (e?.name !== 'ExitStatus') end(1, e);
        },
      );
    });
  };
  again.addEventListener('click', () => {
    current?.session?.endKeys?.dispose();
    run();
    terminal.focus();
  });
  run();
  showSources(program, sources);
}

function route() {
  closeProgram();
  const program = chosenProgram();
  if (program) showProgram(program);
  else showList();
}

window.addEventListener('hashchange', route);
route();
