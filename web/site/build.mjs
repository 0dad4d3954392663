// Builds the static site: the page (its HTML written here, with the list of
// programs in it, so it is drawn before any script runs, and the head's
// script), its script and style (bundled by esbuild; the picture's code in a
// chunk of its own, fetched after a program's first prompt), the programs'
// modules, and their C++ sources, highlighted here once rather than in every
// browser.
//   node build.mjs --root REPOSITORY --programs FOLDER_OF_JS_AND_WASM --out SITE [--single-script]
// --single-script bundles the whole page into one classic script (for a page
// that must hold everything in itself).
import { build, transform } from 'esbuild';
import hljs from 'highlight.js/lib/core';
import cpp from 'highlight.js/lib/languages/cpp';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { workbenchFolder } from './facts.mjs';
import { finish, siteIcon } from './finish.mjs';
import { escape, fill } from './html.mjs';
import { inBoth, languageChoiceScript, languageSwitch, textsOf } from './languages.mjs';

hljs.registerLanguage('cpp', cpp);

const here = path.dirname(fileURLToPath(import.meta.url));
const { values: options } = parseArgs({
  options: {
    root: { type: 'string' },
    programs: { type: 'string' },
    out: { type: 'string' },
    'single-script': { type: 'boolean', default: false },
    workbench: { type: 'string' },
  },
});
const root = path.resolve(options.root ?? path.join(here, '..', '..'));
const out = path.resolve(options.out);
const split = !options['single-script'];
// The workbench's compiler folder (workbench.mjs made it), for a served
// site only: the one-file page cannot hold it, and says where editing is.
const workbench = split && options.workbench ? path.resolve(options.workbench) : null;

// programs.json says what each program is: its name, the language it talks,
// its sources (its own file first) and what it does, in English and Bulgarian.
const talks = { latin: 'talksLatin', english: 'talksEnglish', cyrillic: 'talksCyrillic' };
const programs = JSON.parse(fs.readFileSync(path.join(root, 'programs.json'), 'utf8')).map((p) => {
  if (!talks[p.talks]) throw new Error(`programs.json: ${p.name} talks "${p.talks}", not one of ${Object.keys(talks)}`);
  return { name: p.name, description: p.does, talks: talks[p.talks], sources: p.sources };
});

// Both languages of a text; the style sheet shows the one of <html lang>.
const both = ({ en, bg }) => inBoth({ en: escape(en), bg: escape(bg) });
const bothOf = (key) => both(textsOf(key));

function listTable() {
  const rows = programs.map((p) =>
    `<tr><td><a class="program-link" href="#${p.name}">${p.name}</a></td><td>${both(p.description)}</td><td>${bothOf(p.talks)}</td></tr>`);
  return [
    '<table class="programs">',
    `<thead><tr><th scope="col">${bothOf('columnProgram')}</th><th scope="col">${bothOf('columnExercise')}</th>` +
      `<th scope="col">${bothOf('columnTalks')}</th></tr></thead>`,
    '<tbody>', ...rows, '</tbody>', '</table>',
  ].join('\n');
}

// Highlighted code cut into its lines, each a span of its own with its number
// (data-line, which the style sheet shows beside it, out of the text that is
// copied) and an id (PREFIX-NUMBER) that the mark of a waiting line and a link
// to it find. A span that highlighting opened on one line and closed on a
// later one (a comment of several lines) is closed at the end of each line
// and opened again at the start of the next, so each line stands whole.
function numberedLines(html, prefix) {
  const open = [];
  const lines = [];
  let line = '';
  for (const piece of html.split(/(<span[^>]*>|<\/span>|\n)/)) {
    if (piece === '\n') {
      lines.push(line + '</span>'.repeat(open.length) + '\n');
      line = open.join('');
    } else {
      if (piece.startsWith('<span')) open.push(piece);
      else if (piece === '</span>') open.pop();
      line += piece;
    }
  }
  if (line !== '') lines.push(line);
  return lines.map((code, i) => `<span class="line" id="${prefix}-${i + 1}" data-line="${i + 1}">${code}</span>`).join('');
}

// One program's sources as the page shows them: a heading per file and its
// code, highlighted, with its lines numbered, in a box that scrolls and so
// can be focused. data-file names the file as the console's marks do.
function sourcesFragment(program) {
  return program.sources.map((source, i) => {
    const id = `source-${i}`;
    const code = hljs.highlight(fs.readFileSync(path.join(root, source), 'utf8'), { language: 'cpp' }).value;
    return `<h3 id="${id}">${escape(source)}</h3>\n` +
      `<pre tabindex="0" role="region" aria-labelledby="${id}" data-file="${escape(source)}">` +
      `<code class="hljs language-cpp">${numberedLines(code, id)}</code></pre>\n`;
  }).join('');
}

function linkTree(from, to) {
  fs.mkdirSync(to, { recursive: true });
  for (const entry of fs.readdirSync(from, { withFileTypes: true })) {
    const [source, target] = [path.join(from, entry.name), path.join(to, entry.name)];
    if (entry.isDirectory()) linkTree(source, target);
    else {
      try {
        fs.linkSync(source, target);
      } catch {
        fs.copyFileSync(source, target);
      }
    }
  }
}

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(path.join(out, 'programs'), { recursive: true });
fs.mkdirSync(path.join(out, 'sources'), { recursive: true });
const target = ['chrome100', 'firefox100', 'safari15'];
for (const program of programs) {
  const from = (ext) => path.join(options.programs, `${program.name}.${ext}`);
  const to = (ext) => path.join(out, 'programs', `${program.name}.${ext}`);
  fs.copyFileSync(from('wasm'), to('wasm'));
  // Emscripten leaves its loader's local names long: shortened, a third less
  // to fetch before the first prompt. Its one global, createProgram, stays.
  const loader = await transform(fs.readFileSync(from('js'), 'utf8'), { minify: true, target });
  fs.writeFileSync(to('js'), loader.code);
  fs.writeFileSync(path.join(out, 'sources', `${program.name}.html`), sourcesFragment(program));
}

// The head's script, which starts a named program's download before the
// page's style and script have come: bundled from the page's own modules,
// and written into the page.
const headScript = await build({
  absWorkingDir: path.join(here, '..'),
  entryPoints: [path.join(here, '..', 'page', 'shell', 'head.js')],
  bundle: true,
  minify: true,
  format: 'iife',
  target,
  write: false,
  define: { PROGRAM_NAMES: JSON.stringify(programs.map((p) => p.name)) },
  logLevel: 'warning',
});

// The names esbuild gives the chunks carry a hash that takes in the sources'
// paths as seen from its working folder: the web folder, wherever the build
// runs, so that two builds of one commit give the same names.
const web = path.join(here, '..');
const bundled = await build({
  absWorkingDir: web,
  entryPoints: {
    app: path.join(web, 'page', 'shell', 'main.js'),
    // The workbench's workers, each a script of its own that the page starts.
    ...(workbench && {
      'compiler-worker': path.join(web, 'page', 'workbench', 'compiler', 'compiler-worker.js'),
      'program-worker': path.join(web, 'page', 'run', 'launch', 'program-worker.js'),
    }),
  },
  bundle: true,
  minify: true,
  format: split ? 'esm' : 'iife',
  splitting: split,
  chunkNames: '[name]-[hash]',
  charset: 'utf8',
  target,
  outdir: out,
  metafile: true,
  define: {
    PROGRAMS: JSON.stringify(JSON.stringify(programs.map(({ name, description, sources }) => ({ name, description, sources })))),
    WORKBENCH: JSON.stringify(Boolean(workbench)),
  },
  logLevel: 'warning',
});

// The chunks the page's script imports at once (what it shares with the
// picture's code): named in the head, so that they come with the script
// rather than a round trip after it.
function sharedChunks() {
  if (!split) return [];
  const outputs = bundled.metafile.outputs;
  const app = Object.keys(outputs).find((file) => outputs[file].entryPoint?.endsWith('page/shell/main.js'));
  return outputs[app].imports.filter((i) => i.kind === 'import-statement')
    .map((i) => path.relative(out, path.resolve(web, i.path)).split(path.sep).join('/'));
}

// The page's style, in the page: one request fewer before the first paint
// and the page's script, which waits for it. A few kilobytes compressed.
const style = fs.readFileSync(path.join(out, 'app.css'), 'utf8').trim();
fs.rmSync(path.join(out, 'app.css'));

const siteTitles = textsOf('siteTitle');
const page = fill(fs.readFileSync(path.join(here, 'index.html'), 'utf8'), {
  title: escape(siteTitles.en),
  icon: siteIcon,
  description: escape(textsOf('siteDescription').en),
  languageChoice: languageChoiceScript(siteTitles),
  headScript: headScript.outputFiles[0].text.trim().replace(/<\/script/gi, '<\\/script'),
  style: style.replace(/<\/style/gi, '<\\/style'),
  pageScript: split ? 'type="module"' : 'defer',
  modulePreloads: sharedChunks().map((file) => `<link rel="modulepreload" href="${file}">`).join('\n'),
  languageSwitch: languageSwitch(),
  heading: bothOf('siteTitle'),
  intro: bothOf('intro'),
  programList: listTable(),
  loading: bothOf('loading'),
  noScript: bothOf('noScript'),
}, 'index.html');
fs.writeFileSync(path.join(out, 'index.html'), page);
// The compiler folder, linked rather than copied: a hundred megabytes that
// change only with the compiler's version or the kit.
if (workbench) linkTree(workbench, path.join(out, workbenchFolder));
// Hashed names, the service worker, the manifest, and where the folder is
// served (not the one-file page's), compressed copies.
finish(out, { served: split });
