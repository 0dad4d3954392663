// The built module of a program (Emscripten), started for a run. Its script
// (the Emscripten loader, a classic script) and its compiled code are fetched
// once, in parallel, and every run starts a fresh instance from them; a
// download that failed is forgotten, so the next try fetches again. The
// page's head starts the download (head.js) while the page's own script
// loads; the page takes it over from there.
import { siteFile } from '../../common/files.js';
import { Failure } from '../events.js';

// Loads the classic script `src`; the promise settles when it has run or has
// failed.
function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = () => {
      script.remove();
      resolve();
    };
    script.onerror = () => {
      script.remove();
      reject(new Error(`could not load ${src}`));
    };
    document.head.append(script);
  });
}

// Fetches and compiles program `name`: a promise of { factory, module }.
function download(name) {
  const module = WebAssembly.compileStreaming(fetch(siteFile(`programs/${name}.wasm`)));
  const factory = loadScript(siteFile(`programs/${name}.js`)).then(() => window.createProgram);
  const both = Promise.all([factory, module]).then(([f, m]) => ({ factory: f, module: m }));
  // Whoever takes it over sees the failure; until then it is not unhandled.
  both.catch(() => {});
  return both;
}

// The head's download, kept under a name of the window's (the head and the
// page are scripts of their own) until the page takes it over, once.
const headStarted = '__programDownload';
export function startInHead(name) {
  window[headStarted] = { name, loaded: download(name) };
}

const loaded = new Map(); // name -> Promise of { factory, module }

function loadProgram(name) {
  if (!loaded.has(name)) {
    const early = window[headStarted]?.name === name ? window[headStarted] : null;
    if (early) window[headStarted] = null;
    const both = early?.loaded ?? download(name);
    loaded.set(name, both);
    both.catch(() => {
      if (loaded.get(name) === both) loaded.delete(name);
    });
  }
  return loaded.get(name);
}

// Runs main of a fresh instance, with the session as Module.webConsole.
function startInstance({ factory, module }, session, sink, handle) {
  factory({
    webConsole: session,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((i) => receive(i, module));
      return {};
    },
    // Reached through exit(): the program's orderly end at the end of input.
    quit(status, thrown) {
      sink.ended(status, null);
      throw thrown;
    },
    print: (text) => session.write(new TextEncoder().encode(text + '\n')),
    printErr: (text) => console.warn(text),
  }).then((instance) => {
    if (handle.released) return;
    handle.instance = instance;
    sink.started();
    const failed = (e) => {
      if (e?.name === 'ExitStatus') return;
      console.error(`${session.name}:`, e);
      sink.ended(1, e);
    };
    try {
      Promise.resolve(instance.ccall('main', 'number', [], [], { async: true })).then((status) => sink.ended(status, null), failed);
    } catch (e) {
      failed(e);
    }
  });
}

// The launcher (launcher.js) of program `name`'s built module. A module that
// came before the page's script starts at once, and its prompt is in the
// page's first frame.
export function builtLauncher(name) {
  return (session, sink) => {
    const handle = {
      released: false,
      instance: null,
      release() {
        handle.released = true;
        handle.instance = null;
      },
    };
    loadProgram(name).then(
      (both) => {
        if (session.ended) return;
        sink.asked();
        startInstance(both, session, sink, handle);
      },
      () => sink.failed(Failure.download),
    );
    return handle;
  };
}
