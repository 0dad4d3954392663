// What the running program wrote, and where it stands, for whoever watches the
// page: the browser tests read it as window.consoleRecord. The run controller
// (run.js) is its one writer, from the moment the page's terminal stands: a
// run started before it (early-run.js) is written in when the terminal takes
// it over, and until then only its `preview` stands here. It is bounded: the newest output is kept, up to
// `limit` bytes (a megabyte), so a long session costs no more.
// `waits` counts every time the program starts waiting for the user, so a
// watcher can tell a new wait from an old one.

const record = {
  program: null,
  state: 'idle', // loading, running, reading, pause, ended, stopped, failed
  waits: 0,
  chunks: [],
  bytes: 0,
  limit: 1 << 20, // the bytes of output kept, the newest
  status: null,
  // performance.now() when the module was asked for, when main started, when
  // the program first waited for the user, and when it ended.
  loadedAt: null,
  startedAt: null,
  firstWaitAt: null,
  endedAt: null,
  terminal: null,
  // Before the terminal stands, the run's plain preview: { element, text(),
  // firstWaitAt } (early-run.js); null once the terminal has taken over.
  preview: null,
  // The running instance, held weakly: the record never keeps a program alive.
  instance: null,
  text() {
    const all = new Uint8Array(this.bytes);
    let at = 0;
    for (const chunk of this.chunks) {
      all.set(chunk, at);
      at += chunk.length;
    }
    return new TextDecoder().decode(all);
  },
};

window.consoleRecord = record;

// A run started before the terminal stood is written in when the terminal
// takes it over, each thing it did with the moment it happened.
let then = null;
const now = () => then ?? performance.now();
export function writtenAsAt(time, write) {
  then = time;
  try {
    write();
  } finally {
    then = null;
  }
}

export function beginRun(program) {
  Object.assign(record, {
    program,
    state: 'loading',
    chunks: [],
    bytes: 0,
    status: null,
    loadedAt: null,
    startedAt: null,
    firstWaitAt: null,
    endedAt: null,
    instance: null,
  });
}

export function wrote(bytes) {
  record.chunks.push(bytes);
  record.bytes += bytes.length;
  while (record.bytes > record.limit && record.chunks.length > 1) record.bytes -= record.chunks.shift().length;
}

export function setStatus(status) {
  record.status = status;
}

// The terminal the page shows, or null once it is gone.
export function showTerminal(terminal) {
  record.terminal = terminal;
}

// The program's module is asked for an instance.
export function instanceAsked() {
  record.loadedAt = now();
}

// The instance stands and its main is about to start.
export function instanceStarted(instance) {
  record.instance = new WeakRef(instance);
  record.startedAt = now();
}

export function setState(state) {
  if (state === 'ended' || state === 'stopped') record.endedAt = now();
  const waiting = state === 'reading' || state === 'pause';
  if (waiting && record.firstWaitAt === null) record.firstWaitAt = now();
  record.state = state;
  if (waiting) record.waits += 1;
}

export function showPreview(preview) {
  record.preview = preview;
}
