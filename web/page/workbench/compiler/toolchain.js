// How a program is built for the workbench, in one place for the site's
// build (site/workbench.mjs, which compiles the kit in Node.js) and for the
// page's compiler worker: the same compiler (@yowasp/clang, Clang and LLD
// built for WebAssembly) with the same flags, so that a student's file links
// with the files compiled beforehand. The compiler's functions are given by
// the caller, which loads the compiler from wherever it keeps it.
//
// Files are given by their paths in the repository ({ 'setalgebra/anyof.cpp':
// text or bytes }), and the compiler works at the root of them: a program's
// calls name its file as the native build does ("setalgebra/anyof.cpp",
// console/caller.h), so the page marks the line that waits in its sources.

// The standard headers the programs and the console layer use, compiled
// once into a precompiled header that every compile reads: parsing them
// (<iostream> above all) is most of a small file's compile, 2 to 3 seconds
// of a processor, against under one with it.
const standardHeaders = [
  'bitset', 'cctype', 'cerrno', 'climits', 'clocale', 'cmath', 'cstdio', 'cstdlib', 'cstring', 'ctime',
  'iomanip', 'iostream', 'iterator', 'limits', 'streambuf', 'string',
];
export const pchHeader = 'kit/standard.h';
export const pchFile = 'kit/standard.pch';
export const pchSource = standardHeaders.map((h) => `#include <${h}>\n`).join('');

// C++17 as the native builds; the C++ library for WASI is built without
// exceptions. Warnings as the project's own, but not as errors: a student's
// warning must not stop the run. -O2 compiles as fast as -O0 here (the
// parsing is most of it). The precompiled header must be made with exactly
// these flags; it keeps no time stamp, so that the same headers always give
// the same bytes.
const commonFlags = [
  '--target=wasm32-wasip1', '-std=c++17', '-fno-exceptions', '-O2', '-Wall', '-Wextra', '-Wpedantic', '-Iconsole',
];
export const pchFlags = [...commonFlags, '-Xclang', '-fno-pch-timestamp'];
export const compileFlags = [...commonFlags, '-include-pch', pchFile];
// A stack of 1 MB, as on Windows: a student's large local array must not
// run over the program's data, which a WebAssembly stack would do silently.
const linkFlags = ['--target=wasm32-wasip1', '-fno-exceptions', '-Wl,-z,stack-size=1048576'];

// Where a source's object stands among the kit's files.
export const objectOf = (source) => `obj/${source.replace(/\.[^./]+$/, '')}.o`;
const sourceOfObject = (object, sources) => sources.find((s) => objectOf(s) === object) ?? object;
const consoleObject = (name) => name.startsWith('obj/console/');
const isCompiled = (source) => /\.(cpp|cc|cxx)$/.test(source);

// { 'a/b.cpp': data } as the compiler's tree of folders.
function treeOf(files) {
  const tree = {};
  for (const [name, data] of Object.entries(files)) {
    const parts = name.split('/');
    let folder = tree;
    for (const part of parts.slice(0, -1)) folder = folder[part] ??= {};
    folder[parts.at(-1)] = data;
  }
  return tree;
}

function fileIn(tree, name) {
  let at = tree;
  for (const part of name.split('/')) at = at?.[part];
  return at instanceof Uint8Array ? at : typeof at === 'string' ? new TextEncoder().encode(at) : null;
}

// Runs one command of the compiler: { tree (its files after), ok, log }. A
// failed run (a compile error, a link error) is an answer, not an exception:
// the compiler says so by yowasp's Exit, whose code is a number.
async function run(runClang, args, tree) {
  const decoder = new TextDecoder();
  let log = '';
  const stderr = (bytes) => {
    if (bytes) log += decoder.decode(bytes, { stream: true });
  };
  try {
    const after = await runClang(args, tree, { stderr, stdout: stderr, fetchProgress: () => {} });
    return { tree: after, ok: true, log };
  } catch (error) {
    if (typeof error?.code !== 'number') throw error;
    return { tree: error.files ?? {}, ok: false, log };
  }
}

// Makes the precompiled header: { pch: bytes | null, log }.
export async function buildPch(runClang) {
  const args = ['clang++', ...pchFlags, '-x', 'c++-header', pchHeader, '-o', pchFile];
  const result = await run(runClang, args, treeOf({ [pchHeader]: pchSource }));
  return { pch: result.ok ? fileIn(result.tree, pchFile) : null, log: result.log };
}

// Compiles each of `sources` (paths among `files`, which hold the headers
// and the precompiled header too) on its own: { objects: { objectOf(source):
// bytes }, diagnostics, log }. A source that does not compile has no object.
export async function compile(runClang, files, sources) {
  // Without the objects: the compiler's file system does not replace a file
  // that is there already (an edited file's object from the kit) with the
  // one it writes.
  const tree = treeOf(Object.fromEntries(Object.entries(files).filter(([name]) => !name.endsWith('.o'))));
  const objects = {};
  let log = '';
  for (const source of sources) {
    const object = objectOf(source);
    const result = await run(runClang, ['clang++', ...compileFlags, '-c', source, '-o', object], tree);
    log += result.log;
    const bytes = result.ok ? fileIn(result.tree, object) : null;
    if (bytes) objects[object] = bytes;
  }
  return { objects, diagnostics: parseDiagnostics(log), log };
}

// Links `objects` (paths among `files`) with the C and C++ libraries:
// { wasm: bytes | null, diagnostics, log }. `sources`, when given, name the
// files in a link's diagnostics by their sources rather than their objects.
export async function link(runClang, files, objects, sources = []) {
  const output = 'program.wasm';
  const result = await run(runClang, ['clang++', ...linkFlags, ...objects, '-o', output], treeOf(files));
  const wasm = result.ok ? fileIn(result.tree, output) : null;
  const diagnostics = parseDiagnostics(result.log).map((d) =>
    (d.file ? { ...d, file: sourceOfObject(d.file, sources) } : d));
  return { wasm, diagnostics, log: result.log };
}

// Builds a program from the kit (readKit's files) as the student changed it:
// `sources`, its files (programs.json), and `edited`, those given anew ({
// path: text }). An edited source is compiled again, and every source when
// a header was edited; the others are linked as the kit has them, with the
// console layer. { wasm: bytes | null, diagnostics, log }.
export async function buildProgram(runClang, kit, sources, edited) {
  const files = { ...kit, ...edited };
  const headerEdited = Object.keys(edited).some((p) => sources.includes(p) && !isCompiled(p));
  const anew = sources.filter((s) => isCompiled(s) && (headerEdited || Object.hasOwn(edited, s) || !kit[objectOf(s)]));
  const compiled = await compile(runClang, files, anew);
  if (Object.keys(compiled.objects).length < anew.length) return { wasm: null, ...compiled };
  Object.assign(files, compiled.objects);
  const objects = [...Object.keys(kit).filter(consoleObject), ...sources.filter(isCompiled).map(objectOf)];
  const linked = await link(runClang, files, objects, sources);
  return {
    wasm: linked.wasm,
    diagnostics: [...compiled.diagnostics, ...linked.diagnostics],
    log: compiled.log + linked.log,
  };
}

// How grave a diagnostic is, as every diagnostic here says it (the editor
// marks each by it): the compiler's fatal errors are errors.
export const severity = Object.freeze({ error: 'error', warning: 'warning', note: 'note' });
const severities = {
  'fatal error': severity.error, error: severity.error, warning: severity.warning, note: severity.note,
};

// The compiler's and the linker's messages, in order: { file, line, column,
// severity, message } for one about a place in a file; a link's missing
// function or variable also as { missing: its name as the linker gives it
// (demangled: "total(int)") }. The quoted lines and carets under them, and
// "In file included from", are left out.
function parseDiagnostics(text) {
  const found = [];
  for (const line of text.split(/\r?\n/)) {
    let m = /^(.+?):(\d+):(?:(\d+):)? (fatal error|error|warning|note): (.*)$/.exec(line);
    if (m) {
      found.push({
        file: m[1], line: Number(m[2]), column: m[3] ? Number(m[3]) : null, severity: severities[m[4]], message: m[5],
      });
      continue;
    }
    // The linker's own: "wasm-ld: error: OBJECT: undefined symbol: NAME".
    m = /^(?:wasm-ld|clang\+\+|clang|ld|lld): (error|warning|note): (?:(\S+\.o): )?(.*)$/.exec(line);
    if (m) {
      const diagnostic = { file: m[2] ?? null, line: null, column: null, severity: severities[m[1]], message: m[3] };
      const missing = /^undefined symbol: (.+)$/.exec(m[3]);
      if (missing) diagnostic.missing = missing[1];
      found.push(diagnostic);
    }
  }
  return found;
}
