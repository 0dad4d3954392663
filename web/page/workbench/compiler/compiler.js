// The page's side of the compiler (compiler-worker.js): what the site's
// compiler folder holds (its workbench.json), whether this browser keeps it,
// loading it with the progress made, a build, and removing what is kept.
// One worker for the page: loaded once, it compiles every build after.
import { siteFile } from '../../common/files.js';
import { compilerBytes, op, reason, reasonOf } from './compiler-messages.js';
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
  const total = compilerBytes(manifest);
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
let loading = null; // { ready, listeners, lost, isReady }
let builds = 0;
const pending = new Map(); // build id -> resolve
const warming = []; // resolves, in the order asked

// Ends the worker, and with it every build and warm-up it still owed.
function dropWorker() {
  worker?.terminate();
  worker = null;
  loading = null;
  for (const resolve of pending.values()) resolve(null);
  pending.clear();
  for (const resolve of warming.splice(0)) resolve();
}

// Why a worker that never ran could not start: the browser tells only that
// it failed, so its script is asked for again. Nothing comes (offline), the
// host answers without it (a site that lost a file), or it is there and the
// worker failed for another cause.
async function startFailure(script) {
  const name = script.pathname.split('/').at(-1);
  try {
    const response = await fetch(script, { cache: 'no-store' });
    if (!response.ok) return { reason: reason.missing, message: `${name}: ${response.status}` };
    return { reason: reason.other, message: `${name} did not start` };
  } catch (error) {
    return { reason: reason.network, message: `${name}: ${error.message}` };
  }
}

// Loads the compiler (once for the page): `progress(done, total)` hears of
// the bytes as they come, and `lost(failure)` of a compiler that was ready
// and whose worker ended since (the tab short of memory ends a worker rather
// than itself). Resolves when it is ready; rejects with { reason (one of
// compiler-messages.js's), message }.
export function loadCompiler(manifest, { progress, lost }) {
  if (loading) {
    loading.listeners.add(progress);
    loading.lost.add(lost);
    return loading.ready;
  }
  const script = new URL(siteFile('compiler-worker.js'), location.href);
  const current = { listeners: new Set([progress]), lost: new Set([lost]), isReady: false };
  worker = new Worker(script, { type: 'module' });
  current.ready = new Promise((resolve, reject) => {
    const fail = (failure) => {
      if (loading !== current) return;
      dropWorker();
      if (current.isReady) for (const listener of current.lost) listener(failure);
      else reject(failure);
    };
    worker.onmessage = ({ data }) => {
      if (data.op === op.progress) for (const listener of current.listeners) listener(data.done, data.total);
      else if (data.op === op.ready) {
        current.isReady = true;
        resolve();
      } else if (data.op === op.failed) fail({ reason: data.reason, message: data.message });
      else if (data.op === op.warmed) warming.shift()?.();
      else if (data.op === op.built) {
        pending.get(data.id)?.(data);
        pending.delete(data.id);
      }
    };
    // The worker itself gave out. With a message, something it ran threw
    // and nothing caught it (a memory it could not have, among others);
    // without one, before it was ready, its script never ran.
    worker.onerror = (event) => {
      event.preventDefault();
      if (event.message) fail({ reason: reasonOf(event.message), message: event.message });
      else if (current.isReady) fail({ reason: reason.other, message: 'its worker stopped' });
      else startFailure(script).then(fail);
    };
  });
  loading = current;
  worker.postMessage({ op: op.load, folder: address(folder), manifest, manifestUrl: address(manifestFile) });
  return current.ready;
}

// Builds `program` (as buildProgram takes it) once, for nothing but to have
// the compiler's code compiled by the browser before the first build that
// counts (see the worker).
export function warmUp(program) {
  if (!worker) return Promise.resolve();
  return new Promise((resolve) => {
    warming.push(resolve);
    worker.postMessage({ op: op.warm, program });
  });
}

// Compiles and links `program` ({ name, files: [{ path, text }], changed:
// [paths] }): resolves with { wasm, diagnostics, log } (wasm null when it
// did not build), or null when there is no compiler (removed, before or
// meanwhile).
export function buildProgram(program) {
  if (!worker) return Promise.resolve(null);
  const id = ++builds;
  return new Promise((resolve) => {
    pending.set(id, resolve);
    worker.postMessage({ op: op.build, id, program });
  });
}
