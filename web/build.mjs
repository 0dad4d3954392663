// Builds the static site: the page's script and style (bundled by esbuild),
// the programs' modules, and their C++ sources to read beside the terminal.
//   node build.mjs --root REPOSITORY --programs FOLDER_OF_JS_AND_WASM --out SITE
import { build } from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { finish } from './finish.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { values: options } = parseArgs({
  options: { root: { type: 'string' }, programs: { type: 'string' }, out: { type: 'string' } },
});
const root = path.resolve(options.root ?? path.join(here, '..'));
const out = path.resolve(options.out);

// packaging/programs.txt lists the programs and says what each does, for
// ./run and the packages; the page shows the same list.
const listed = fs
  .readFileSync(path.join(root, 'packaging', 'programs.txt'), 'utf8')
  .split('\n')
  .filter((line) => line.trim() !== '')
  .map((line) => line.split('\t'));
const names = listed.map(([name]) => name);
const descriptions = Object.fromEntries(listed);
const languages = { primemarks: 'English', lottoplay: 'Bulgarian, in Cyrillic' };

// A program is its own folder's sources, or, for the four set programs, its
// file in setalgebra/ and the module they share.
function sourcesOf(name) {
  const folder = path.join(root, name);
  if (fs.existsSync(folder)) {
    const files = fs.readdirSync(folder).filter((f) => /\.(cpp|h)$/.test(f));
    files.sort((a, b) => (a === `${name}.cpp` ? -1 : b === `${name}.cpp` ? 1 : a.localeCompare(b)));
    return files.map((f) => `${name}/${f}`);
  }
  return [`setalgebra/${name}.cpp`, 'setalgebra/setalgebra.h', 'setalgebra/setalgebra.cpp'];
}

const programs = names.map((name) => {
  if (!descriptions[name]) throw new Error(`./run has no description of ${name}`);
  return {
    name,
    description: descriptions[name],
    language: languages[name] ?? 'Bulgarian, in Latin letters',
    sources: sourcesOf(name),
  };
});

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(path.join(out, 'programs'), { recursive: true });
for (const program of programs) {
  for (const ext of ['js', 'wasm']) {
    fs.copyFileSync(
      path.join(options.programs, `${program.name}.${ext}`),
      path.join(out, 'programs', `${program.name}.${ext}`),
    );
  }
  for (const source of program.sources) {
    fs.mkdirSync(path.join(out, 'sources', path.dirname(source)), { recursive: true });
    fs.copyFileSync(path.join(root, source), path.join(out, 'sources', source));
  }
}
const page = fs.readFileSync(path.join(here, 'index.html'), 'utf8');
fs.writeFileSync(
  path.join(out, 'index.html'),
  page.replace('PROGRAM_NAMES', JSON.stringify(programs.map((p) => p.name))),
);

await build({
  entryPoints: { app: path.join(here, 'src', 'main.js') },
  bundle: true,
  minify: true,
  format: 'iife',
  target: ['chrome100', 'firefox100', 'safari15'],
  outdir: out,
  define: { PROGRAMS: JSON.stringify(programs) },
  logLevel: 'warning',
});

// Hashed names, the service worker, the manifest, compressed copies.
finish(out);
