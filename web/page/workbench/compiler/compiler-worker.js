// The compiler, in a worker of its own: Clang and LLD built for WebAssembly
// (@yowasp/clang, from the site's compiler folder), which compiles a
// student's files and links them with the kit (the console layer and the
// programs' files compiled when the site was built, with the same compiler
// and flags: toolchain.js). Compiling takes seconds of a processor; here the
// page goes on answering meanwhile.
//
// The compiler's files are large (its wasm alone is 75 MB), so the site
// holds them gzip-compressed, whatever its host does, and they are unpacked
// here as they arrive. They are kept in the workbench's cache (places.js),
// so that a student who has them once can edit offline; compiler.js, in the
// page, can remove them.
import { readKit } from './kit.js';
import { buildProgram } from './toolchain.js';
import { compilerBytes, op, reason, reasonOf } from './compiler-messages.js';
import { cacheName } from './places.js';

const plainFetch = globalThis.fetch.bind(globalThis);
let progress = { done: 0, total: 0 };
const keeping = []; // the copies the cache is still writing
const tell = (message, transfer) => postMessage(message, transfer);

// An error that says why loading failed (compiler-messages.js's reason).
const failure = (why, message) => Object.assign(new Error(message), { reason: why });

// A file of the compiler folder from the network: no answer, and an answer
// without the file, are told apart (the second is the host's to mend).
async function downloaded(url) {
  const name = new URL(url).pathname.split('/').at(-1);
  let response;
  try {
    response = await plainFetch(url, { cache: 'no-cache' });
  } catch (error) {
    throw failure(reason.network, `${name}: ${error.message}`);
  }
  if (!response.ok) throw failure(reason.missing, `${name}: ${response.status}`);
  return response;
}

// A file of the compiler folder, from the cache or else the network (then
// kept), counted as it comes.
async function keptFile(url) {
  const cache = await caches.open(cacheName);
  const kept = await cache.match(url);
  if (kept) return kept;
  const response = await downloaded(url);
  keeping.push(cache.put(url, response.clone()));
  const counted = response.body.pipeThrough(new TransformStream({
    transform(chunk, controller) {
      progress.done += chunk.length;
      tell({ op: op.progress, ...progress });
      controller.enqueue(chunk);
    },
  }));
  // The caller reads the body; the cache has its own copy, and holds it
  // once it is whole.
  return new Response(counted, { headers: response.headers });
}

// What the compiler's own module fetches (its wasm and its headers and
// libraries, next to it) comes from the compressed copies.
function compilerFetch(compressed) {
  return async (input, init) => {
    const url = new URL(input instanceof Request ? input.url : input, location.href);
    const copy = compressed.get(url.href);
    if (!copy) return plainFetch(input, init);
    const response = await keptFile(copy);
    const body = response.body.pipeThrough(new DecompressionStream('gzip'));
    const type = url.pathname.endsWith('.wasm') ? 'application/wasm' : 'application/octet-stream';
    return new Response(body, { headers: { 'content-type': type } });
  };
}

// Removes from the cache whatever this version of the site no longer names
// (an older compiler, an older kit).
async function forgetOthers(wanted) {
  const cache = await caches.open(cacheName);
  for (const request of await cache.keys()) {
    if (!wanted.has(request.url)) await cache.delete(request);
  }
}

let tools = null; // { runClang, kit }

// `folder`: the compiler folder's address; `manifest`: its workbench.json.
async function load({ folder, manifest, manifestUrl }) {
  const base = new URL(folder, location.href);
  const compressed = new Map();
  const wanted = new Set([manifestUrl]);
  for (const file of manifest.compiler.files) {
    const copy = new URL(file.name, base).href;
    wanted.add(copy);
    if (file.name.endsWith('.gz')) compressed.set(new URL(file.name.slice(0, -3), base).href, copy);
  }
  const kitUrl = new URL(manifest.kit, base).href;
  wanted.add(kitUrl);
  progress = { done: 0, total: compilerBytes(manifest) };
  // What is kept already counts as come.
  const cache = await caches.open(cacheName);
  for (const url of wanted) {
    if (url !== manifestUrl && await cache.match(url)) progress.done += sizeOf(manifest, base, url);
  }
  tell({ op: op.progress, ...progress });
  globalThis.fetch = compilerFetch(compressed);
  // The compiler's module is imported through the network, or without one
  // from the cache (the service worker answers from it): kept first.
  const moduleUrl = new URL(manifest.compiler.module, base).href;
  await (await keptFile(moduleUrl)).arrayBuffer();
  const [clang, kitBytes] = await Promise.all([
    import(moduleUrl),
    keptFile(kitUrl).then((r) => new Response(r.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer()),
  ]);
  // Fetches and compiles the compiler itself, once for every later run.
  await clang.runLLVM(null, {}, { fetchProgress: () => {} });
  await Promise.all(keeping.splice(0));
  await forgetOthers(wanted);
  const kit = readKit(new Uint8Array(kitBytes));
  // The precompiled header stands with the compiler (it changes only with
  // it), among the kit's files once here.
  kit[manifest.pch.as] = new Uint8Array(await (await fetch(new URL(manifest.pch.name, base))).arrayBuffer());
  tools = { runClang: clang.runClang, kit };
}

function sizeOf(manifest, base, url) {
  if (url === new URL(manifest.kit, base).href) return manifest.kitBytes;
  return manifest.compiler.files.find((f) => new URL(f.name, base).href === url)?.bytes ?? 0;
}

// Why loading failed, as the page tells it: what the error says of itself
// (a file that did not come), or else what kind of error it is (too little
// memory for the compiler: a WebAssembly memory or module that could not be
// made; no room to keep it).
function reasonFor(error) {
  if (error?.reason) return error.reason;
  if (error?.name === 'QuotaExceededError') return reason.room;
  return reasonOf(`${error?.name ?? ''}: ${error?.message ?? error}`);
}

// Builds `program` ({ files: [{ path, text }], changed: [paths] }): the
// changed files are compiled, and the program's own file (its first) always,
// so that what runs was compiled here from what the editor shows; the rest
// comes from the kit.
function build({ files, changed }) {
  const sources = files.map((f) => f.path);
  const edited = Object.fromEntries(files.filter((f) => f.path === sources[0] || changed.includes(f.path))
    .map((f) => [f.path, f.text]));
  return buildProgram(tools.runClang, tools.kit, sources, edited);
}

// One build at a time: the compiler's runs share its files.
let queue = Promise.resolve();
const inTurn = (task) => {
  queue = queue.then(task, task);
  return queue;
};

self.onmessage = async ({ data }) => {
  if (data.op === op.load) {
    try {
      await load(data);
      tell({ op: op.ready });
    } catch (error) {
      tell({ op: op.failed, reason: reasonFor(error), message: String(error?.message ?? error) });
    }
  } else if (data.op === op.warm) {
    // A build whose result nobody waits for: the browser compiles the
    // compiler's code as it first runs it, and a first build takes three
    // times as long as the next. Done while the student edits, it makes the
    // first Compile and run as quick as the later ones.
    inTurn(() => build(data.program).catch(() => {}).then(() => tell({ op: op.warmed })));
  } else if (data.op === op.build) {
    inTurn(async () => {
      try {
        const result = await build(data.program);
        // A copy of its own, handed over whole: the compiler's may be a view
        // into a larger buffer.
        const wasm = result.wasm?.slice() ?? null;
        tell({ op: op.built, id: data.id, ...result, wasm }, wasm ? [wasm.buffer] : []);
      } catch (error) {
        tell({ op: op.built, id: data.id, wasm: null, diagnostics: [], log: String(error?.stack ?? error) });
      }
    });
  }
};
