// Loading a program's module and running it. The program's script and its
// compiled code are fetched once, in parallel, and every run starts a fresh
// instance from them; a download that failed is forgotten, so the next try
// fetches again.
import { siteFile } from './files.js';
import { loadScript, takeEarly } from './script.js';

const loaded = new Map(); // name -> Promise of { factory, module }

export function loadProgram(name) {
  if (!loaded.has(name)) {
    // The head may have started this program's download while the page's
    // script loaded.
    const early = takeEarly('earlyProgram', (started) => started.name === name);
    const module = early?.module ?? WebAssembly.compileStreaming(fetch(siteFile(`programs/${name}.wasm`)));
    const factory = (early ? early.script : loadScript(siteFile(`programs/${name}.js`))).then(() => window.createProgram);
    const both = Promise.all([factory, module]).then(([f, m]) => ({ factory: f, module: m }));
    loaded.set(name, both);
    both.catch(() => {
      if (loaded.get(name) === both) loaded.delete(name);
    });
  }
  return loaded.get(name);
}

// Starts `main` of a fresh instance with the session as its console;
// `started(instance)` is told when the instance stands, before its main
// runs. Returns a handle whose release() lets go of the instance (the
// session's own stop() ends its waits).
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

// Loads program `name` and starts it with `session` as its console, in a task
// of its own (so that what the page does first answers before the program
// does), unless the session has ended meanwhile. `sink` hears of it:
// asked() as the module is asked for an instance, launched(handle) with the
// handle of startProgram, started(instance) as main is about to run, and
// failed() for a download that failed.
export function launchProgram(name, session, sink) {
  loadProgram(name).then(
    (loaded) => setTimeout(() => {
      if (session.ended) return;
      sink.asked();
      sink.launched(startProgram(loaded, session, { started: sink.started }));
    }),
    () => {
      if (!session.ended) sink.failed();
    },
  );
}
