// Loading a program's module and running it. The program's script (its
// Emscripten loader, a classic script) and its compiled code are fetched once,
// in parallel, and every run starts a fresh instance from them; a download
// that failed is forgotten, so the next try fetches again. The page's head
// starts the download (head.js) while the page's own script loads; the page
// takes it over from there.
import { siteFile } from '../../common/files.js';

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
export function download(name) {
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

export function loadProgram(name) {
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

export function startProgram({ factory, module }, session, { started }) {
  let instance = null;
  let stopped = false;
  const end = (status, error) => {
    if (error) console.error(`${session.name}:`, error);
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
    if (stopped) return;
    instance = m;
    started(m);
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
  return {
    release() {
      stopped = true;
      instance = null;
    },
  };
}

// Loads program `name` and starts it with `session` as its console as soon
// as it is here (a module that came before the page's script starts at
// once, and its prompt is in the page's first frame), unless the session
// has ended meanwhile. `sink` hears of it: asked() as the module is asked
// for an instance, launched(handle) with the handle of startProgram,
// started(instance) as main is about to run, and failed() for a download
// that failed.
export function launchProgram(name, session, sink) {
  loadProgram(name).then(
    (loaded) => {
      if (session.ended) return;
      sink.asked();
      sink.launched(startProgram(loaded, session, { started: sink.started }));
    },
    () => {
      if (!session.ended) sink.failed();
    },
  );
}
