// Makes the workbench's compiler folder (the site's compiler/): the compiler
// that the page runs (@yowasp/clang: its module, bundle.js, as the package
// has it, and its wasm and its headers and libraries gzip-compressed, which
// the page unpacks itself), the kit that a student's file is linked with
// (page/workbench/compiler/kit.js), and workbench.json, which names them all with
// their sizes.
//   node workbench.mjs --root REPOSITORY --out FOLDER [--cache FOLDER]
//
// The compiler's files change only with the package's version, and take a
// minute to compress: they are compressed once and kept in the cache
// (default $XDG_CACHE_HOME/setexercises, or ~/.cache/setexercises), named by
// the version. So are the kit's objects, named by a hash of all that makes
// them, so that a build whose sources did not change compiles nothing.
// Imported rather than run, it only lends its parts (tests read how an
// object's key is made).
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import v8 from 'node:v8';
import zlib from 'node:zlib';
import { writeKit } from '../page/workbench/compiler/kit.js';
import * as toolchain from '../page/workbench/compiler/toolchain.js';

const here = path.dirname(fileURLToPath(import.meta.url));
// The cache's folder, as the command line names it (see the end).
let cache = null;

const sha256 = (...parts) => {
  const hash = crypto.createHash('sha256');
  for (const part of parts) hash.update(typeof part === 'string' ? part : Buffer.from(part)).update('\0');
  return hash.digest('hex');
};

// Writes a file whole or not at all: a build stopped halfway leaves no
// broken file in the cache for the next one to take.
function writeWhole(file, data) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const partial = `${file}.${process.pid}.partial`;
  fs.writeFileSync(partial, data);
  fs.renameSync(partial, file);
}

// The same file at `to`: a link where the two folders share a disk, else a copy.
function place(from, to) {
  fs.rmSync(to, { force: true });
  try {
    fs.linkSync(from, to);
  } catch {
    fs.copyFileSync(from, to);
  }
}

const packageFolder = path.resolve(here, '..', 'node_modules', '@yowasp', 'clang');
export const { version } = JSON.parse(fs.readFileSync(path.join(packageFolder, 'package.json'), 'utf8'));
const compilerName = `clang-${version}`;
const compilerCache = () => path.join(cache, compilerName);

// The headers and libraries for targets other than WebAssembly (other
// processors' intrinsics, GPUs, OpenCL), the sanitizers' and the profiler's,
// libc++'s frozen C++03 headers and its module sources, and the shared
// libraries: nothing a program built with toolchain.js's flags can reach.
const otherTargets = [
  'intrin', 'avx', 'hexagon', 'hvx', 'altivec', 'opencl', 'cuda', 'hip', 'arm_', 'armintr', 'arm64intr', 'riscv',
  'sifive', 'andes', 'lasx', 'lsx', 'msa', 'amx', 'vecintrin', 'velintrin', 'mm3dnow', 'mm_malloc', 'cpuid', 'hlsl',
];
const unreachable = [
  new RegExp(`^include/[^/]*(${otherTargets.join('|')})[^/]*\\.h$`),
  /^include\/(cuda_wrappers|ppc_wrappers|openmp_wrappers|llvm_libc_wrappers|hlsl|sanitizer|profile|xray|fuzzer|orc)(\/|$)/,
  /^include\/c\+\+\/v1\/__cxx03(\/|$)/,
  /^share(\/|$)/,
  /^lib\/.*\.so$/,
  /^lib\/.*profile.*/,
];
const reachable = (name) => name.endsWith('wasm_simd128.h') || !unreachable.some((r) => r.test(name));

// The tar without the entries `keep` refuses: each entry kept as it was,
// its header and its blocks.
function trimmedTar(tar, keep) {
  const kept = [];
  const text = (at, size) => tar.subarray(at, at + size).toString('latin1').replace(/\0.*$/s, '');
  let at = 0;
  while (at + 512 <= tar.length && tar[at] !== 0) {
    const prefix = text(at + 345, 155);
    const name = (prefix ? `${prefix}/` : '') + text(at, 100);
    const size = parseInt(text(at + 124, 12).trim() || '0', 8);
    const type = String.fromCharCode(tar[at + 156]);
    if (!['0', '5', '\0'].includes(type)) throw new Error(`llvm-resources.tar: an entry of type ${type} (${name})`);
    const end = at + 512 + Math.ceil(size / 512) * 512;
    if (keep(name.replace(/\/$/, ''))) kept.push(tar.subarray(at, end));
    at = end;
  }
  kept.push(Buffer.alloc(1024));
  return Buffer.concat(kept);
}

// The compiler in the cache: plain/ as the page unpacks it (the package's
// files, the resources trimmed), which the kit is built with, and the
// compressed copies that the site serves.
const compilerFiles = ['llvm.core.wasm', 'llvm.core2.wasm', 'llvm.core3.wasm', 'llvm.core4.wasm', 'llvm-resources.tar'];
function cachedCompiler() {
  const plain = path.join(compilerCache(), 'plain');
  const done = path.join(compilerCache(), 'complete');
  if (fs.existsSync(done)) return plain;
  const started = performance.now();
  for (const name of ['bundle.js', ...compilerFiles]) {
    const from = path.join(packageFolder, 'gen', name);
    let data = fs.readFileSync(from);
    if (name === 'llvm-resources.tar') {
      const before = data.length;
      data = trimmedTar(data, reachable);
      console.log(`workbench: ${name} trimmed from ${before} to ${data.length} bytes`);
      writeWhole(path.join(plain, name), data);
    } else {
      fs.mkdirSync(plain, { recursive: true });
      place(from, path.join(plain, name));
    }
    if (name !== 'bundle.js') {
      writeWhole(path.join(compilerCache(), `${name}.gz`), zlib.gzipSync(data, { level: 9 }));
    }
  }
  writeWhole(done, '');
  console.log(`workbench: the compiler compressed in ${((performance.now() - started) / 1000).toFixed(1)} s`);
  return plain;
}

const reader = (root) => (file) => fs.readFileSync(path.join(root, file));
const consoleSources = ['input.cpp', 'random.cpp', 'commands.cpp', 'streams.cpp', 'streams_wasi.cpp', 'page.cpp', 'wasi.cpp']
  .map((f) => `console/${f}`);

// What the kit is made of, read from the repository at `root`: `files`, what
// the kit holds of them (the standard headers' source, the console's headers
// that the programs include, the programs' files, as programs.json names
// them), `forCompiling`, those and every other file its objects are compiled
// from (the console's own headers and its sources), and `sources`, the files
// compiled.
export function kitInputs(root) {
  const read = reader(root);
  const programs = JSON.parse(fs.readFileSync(path.join(root, 'programs.json'), 'utf8'));
  const programSources = [...new Set(programs.flatMap((p) => p.sources))];
  const files = { [toolchain.pchHeader]: Buffer.from(toolchain.pchSource) };
  for (const f of [...consoleHeadersOfPrograms(root, programSources), ...programSources]) files[f] = read(f);
  // The console layer's own headers are needed to compile it, not in the kit.
  const forCompiling = { ...files };
  for (const f of fs.readdirSync(path.join(root, 'console')).filter((f) => f.endsWith('.h'))) {
    forCompiling[`console/${f}`] ??= read(`console/${f}`);
  }
  for (const f of consoleSources) forCompiling[f] = read(f);
  return { files, forCompiling, sources: [...consoleSources, ...programSources.filter((s) => s.endsWith('.cpp'))] };
}

// The console's headers that the programs' files include, and those they include.
function consoleHeadersOfPrograms(root, programSources) {
  const read = reader(root);
  const found = new Set();
  const scan = (file) => {
    for (const [, name] of read(file).toString('utf8').matchAll(/^\s*#\s*include\s+"([^"]+)"/gm)) {
      const own = path.posix.join(path.posix.dirname(file), name);
      const header = fs.existsSync(path.join(root, own)) ? own : `console/${name}`;
      if (!fs.existsSync(path.join(root, header))) throw new Error(`${file}: no ${name}`);
      if (header.startsWith('console/') && !found.has(header)) {
        found.add(header);
        scan(header);
      }
    }
  };
  programSources.forEach(scan);
  return [...found].sort();
}

// The key an object of `source` is kept under in the cache, compiled from
// `files` (the precompiled header among them): it depends on the compiler,
// the flags, its file's path (which it holds, caller.h) and content, the
// precompiled header, and every header it might include, by path and content.
export function objectKey(files, source) {
  const headers = Object.keys(files).filter((f) => f.endsWith('.h')).sort();
  return sha256(version, toolchain.compileFlags.join(' '), source, files[source], sha256(files[toolchain.pchFile]),
    sha256(...headers.flatMap((h) => [h, files[h]])));
}

// Compiles what the cache does not hold yet (objectKey).
async function kitObjects(runClang, files, sources) {
  const keys = new Map(sources.map((s) => [s, objectKey(files, s)]));
  const cached = (source) => path.join(cache, 'objects', `${keys.get(source)}.o`);
  const missing = sources.filter((s) => !fs.existsSync(cached(s)));
  if (missing.length > 0) {
    const started = performance.now();
    const { objects, log } = await toolchain.compile(runClang, files, missing);
    // The kit's files are the project's own: a warning fails them, as
    // in every other build of them.
    if (log.trim() || Object.keys(objects).length < missing.length) throw new Error(`the kit does not compile:\n${log}`);
    for (const source of missing) writeWhole(cached(source), objects[toolchain.objectOf(source)]);
    console.log(`workbench: ${missing.length} files compiled in ${((performance.now() - started) / 1000).toFixed(1)} s`);
  }
  return Object.fromEntries(sources.map((s) => [toolchain.objectOf(s), fs.readFileSync(cached(s))]));
}

async function precompiledHeader(runClang) {
  const file = path.join(cache, 'objects', `${sha256(version, toolchain.pchFlags.join(' '), toolchain.pchSource)}.pch`);
  if (!fs.existsSync(file)) {
    const started = performance.now();
    const { pch, log } = await toolchain.buildPch(runClang);
    if (!pch || log.trim()) throw new Error(`the standard headers do not compile:\n${log}`);
    writeWhole(file, pch);
    console.log(`workbench: the precompiled header made in ${((performance.now() - started) / 1000).toFixed(1)} s`);
  }
  return fs.readFileSync(file);
}

async function main(root, out) {
  const plain = cachedCompiler();
  const { files, forCompiling, sources } = kitInputs(root);
  // The compiler is loaded only when something is to be compiled.
  let compiler = null;
  const runClang = (...args) => {
    compiler ??= import(pathToFileURL(path.join(plain, 'bundle.js')).href).then(async (c) => {
      // Its files read once, quietly, for every compile after.
      await c.runLLVM(null, {}, { fetchProgress: () => {} });
      return c;
    });
    return compiler.then((c) => c.runClang(...args));
  };
  forCompiling[toolchain.pchFile] = files[toolchain.pchFile] = await precompiledHeader(runClang);
  const objects = await kitObjects(runClang, forCompiling, sources);

  // The precompiled header is most of what the compiler reads besides its
  // own files (8 MB compressed), and like them it changes only with the
  // compiler and its flags: it stands beside them, named by its content, so
  // that a student who has it keeps it across new versions of the site.
  const pch = files[toolchain.pchFile];
  delete files[toolchain.pchFile];
  const pchName = `standard.${sha256(pch).slice(0, 12)}.pch`;
  const compressedPch = path.join(compilerCache(), `${pchName}.gz`);
  if (!fs.existsSync(compressedPch)) writeWhole(compressedPch, zlib.gzipSync(pch, { level: 9 }));

  // Compressing the kit takes a moment: kept, by its content, as the
  // objects are.
  const plainKit = writeKit({ ...files, ...objects }, { compiler: version });
  const compressedKit = path.join(cache, 'kits', `${sha256(plainKit)}.gz`);
  if (!fs.existsSync(compressedKit)) writeWhole(compressedKit, zlib.gzipSync(plainKit, { level: 9 }));
  const kit = fs.readFileSync(compressedKit);
  const kitName = `kit.${sha256(kit).slice(0, 12)}.bin`;

  // The folder holds this build's files only.
  fs.mkdirSync(out, { recursive: true });
  for (const entry of fs.readdirSync(out)) {
    if (entry !== compilerName && entry !== kitName) fs.rmSync(path.join(out, entry), { recursive: true, force: true });
  }
  fs.rmSync(path.join(out, compilerName), { recursive: true, force: true });
  fs.mkdirSync(path.join(out, compilerName), { recursive: true });
  const listed = [];
  const served = [
    ['bundle.js', path.join(plain, 'bundle.js'), fs.statSync(path.join(plain, 'bundle.js')).size],
    ...compilerFiles.map((name) => [`${name}.gz`, path.join(compilerCache(), `${name}.gz`), fs.statSync(path.join(plain, name)).size]),
    [`${pchName}.gz`, compressedPch, pch.length],
  ];
  for (const [name, from, plainBytes] of served) {
    place(from, path.join(out, compilerName, name));
    listed.push({ name: `${compilerName}/${name}`, bytes: fs.statSync(from).size, plainBytes });
  }
  fs.writeFileSync(path.join(out, kitName), kit);
  const manifest = {
    compiler: { version, module: `${compilerName}/bundle.js`, files: listed },
    // Where the precompiled header goes among the kit's files, unpacked.
    pch: { name: `${compilerName}/${pchName}`, as: toolchain.pchFile },
    kit: kitName,
    kitBytes: kit.length,
  };
  writeWhole(path.join(out, 'workbench.json'), `${JSON.stringify(manifest, null, 2)}\n`);
  const total = listed.reduce((n, f) => n + f.bytes, 0) + kit.length;
  console.log(`workbench: ${out}: ${(total / 1e6).toFixed(1)} MB to download, the kit ${(kit.length / 1e6).toFixed(1)} MB`);
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  const { values: options } = parseArgs({
    options: { root: { type: 'string' }, out: { type: 'string' }, cache: { type: 'string' } },
  });
  if (!options.root || !options.out) {
    console.error('usage: node workbench.mjs --root REPOSITORY --out FOLDER [--cache FOLDER]');
    process.exit(2);
  }
  cache = path.resolve(options.cache ?? path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'setexercises'));
  // The compiler's wasm is 75 MB: V8's optimising compiler would spend more
  // on it than the kit's few compiles take with its baseline compiler alone
  // (the cold build is a third shorter this way on two cores).
  v8.setFlagsFromString('--liftoff-only');
  await main(path.resolve(options.root), path.resolve(options.out));
}
