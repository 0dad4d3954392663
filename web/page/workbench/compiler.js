// The page's side of the compiler (compiler-worker.js): what the site's
// compiler folder holds (its workbench.json), whether this browser keeps it,
// loading it with the progress made, a build, and removing what is kept.
// One worker for the page: loaded once, it compiles every build after.
import { siteFile } from '../common/files.js';
import { cacheName, compilerFolder as folder, manifestFile } from './places.js';

const address = (file) => new URL(siteFile(file), location.href).href;

// Whether this page may run a compiled program at all: its worker waits
// for input in memory it shares with the page, which only an isolated page
// may have (see the isolation headers of the site's build).
export const canRun = () => globalThis.crossOriginIsolated === true && typeof SharedArrayBuffer === 'function';

// The folder's description: from the network when there is one (and then
// kept), else as kept. Null when neither has it.
export async function compilerManifest() {
  const url = address(manifestFile);
  const cache = await caches.open(cacheName).catch(() => null);
  try {
    const response = await fetch(url, { cache: 'no-cache' });
    if (response.ok) {
      const manifest = await response.clone().json();
      await cache?.put(url, response).catch(() => {});
      return manifest;
    }
  } catch {
    // No network: what is kept.
  }
  const kept = await cache?.match(url);
  return kept ? kept.json() : null;
}

// The bytes to download, compressed, and whether they are all kept already.
export async function compilerSize(manifest) {
  const total = manifest.compiler.files.reduce((n, f) => n + f.bytes, 0) + manifest.kitBytes;
  const cache = await caches.open(cacheName);
  const names = [...manifest.compiler.files.map((f) => f.name), manifest.kit];
  const kept = await Promise.all(names.map((name) => cache.match(new URL(name, address(folder)).href)));
  return { total, kept: kept.every(Boolean) };
}

// Removes the kept compiler; the next edit downloads it again.
export async function removeCompiler() {
  dropWorker();
  await caches.delete(cacheName);
}

let worker = null;
let loading = null;
let builds = 0;
const pending = new Map(); // build id -> resolve
const warming = []; // resolves, in the order asked

function dropWorker() {
  worker?.terminate();
  worker = null;
  loading = null;
  for (const resolve of pending.values()) resolve(null);
  pending.clear();
  for (const resolve of warming.splice(0)) resolve();
}

// Loads the compiler (once for the page): `progress(done, total)` hears of
// the bytes as they come. Resolves when it is ready; rejects with
// { reason: 'network' | 'memory' | 'room' | 'other', message }.
export function loadCompiler(manifest, progress) {
  if (loading) {
    loading.listeners.add(progress);
    return loading.ready;
  }
  const listeners = new Set([progress]);
  worker = new Worker(siteFile('compiler-worker.js'), { type: 'module' });
  const ready = new Promise((resolve, reject) => {
    worker.onmessage = ({ data }) => {
      if (data.op === 'progress') for (const listener of listeners) listener(data.done, data.total);
      else if (data.op === 'ready') resolve();
      else if (data.op === 'failed') {
        reject({ reason: data.reason, message: data.message });
        dropWorker();
      } else if (data.op === 'warmed') {
        warming.shift()?.();
      } else if (data.op === 'built') {
        pending.get(data.id)?.(data);
        pending.delete(data.id);
      }
    };
    // The worker itself gave out: a tab short of memory ends a worker
    // rather than itself.
    worker.onerror = (event) => {
      event.preventDefault();
      reject({ reason: 'memory', message: event.message });
      dropWorker();
    };
  });
  loading = { ready, listeners };
  worker.postMessage({ op: 'load', folder: address(folder), manifest, manifestUrl: address(manifestFile) });
  return ready;
}

// Builds `program` (as buildProgram takes it) once, for nothing but to have
// the compiler's code compiled by the browser before the first build that
// counts (see the worker).
export function warmUp(program) {
  if (!worker) return Promise.resolve();
  return new Promise((resolve) => {
    warming.push(resolve);
    worker.postMessage({ op: 'warm', program });
  });
}

// Compiles and links `program` ({ name, files: [{ path, text }], changed:
// [paths] }): resolves with { wasm, diagnostics, log } (wasm null when it
// did not build), or null when the compiler was removed meanwhile.
export function buildProgram(program) {
  const id = ++builds;
  return new Promise((resolve) => {
    pending.set(id, resolve);
    worker.postMessage({ op: 'build', id, program });
  });
}
