// What the page's run is doing, for whoever watches the page: the browser
// tests and the bench read it as window.consoleRecord. A read-only view of
// the newest run (run.js), which stays until another starts: its program,
// its phase (`state`), how many times it has waited for the user (`waits`,
// over every run of the page, so a new wait is told from an old one), its
// exit status and error, why it could not start (`failure`, events.js's
// Failure), whether it runs the built module or a build made in the page
// (`build`: 'built' or 'edited'), its moments (performance.now() when the
// program was asked for, when main started, when it first waited and when it
// ended), the launcher's handle of its program (`instance`, the same kind
// for both kinds of program, held weakly: the record keeps no program
// alive), and its output as the transcript keeps it (`text()`, `bytes`,
// `limit`).
let shown = null;

const fact = (key) => () => shown?.facts[key] ?? null;
const record = Object.freeze(Object.create(null, Object.fromEntries(Object.entries({
  program: () => shown?.name ?? null,
  state: () => shown?.facts.phase ?? 'idle',
  waits: () => shown?.facts.waits ?? 0,
  status: fact('status'),
  error: fact('error'),
  failure: fact('failure'),
  build: fact('build'),
  loadedAt: fact('loadedAt'),
  startedAt: fact('startedAt'),
  firstWaitAt: fact('firstWaitAt'),
  endedAt: fact('endedAt'),
  instance: fact('instance'),
  bytes: () => shown?.transcript.outputBytes() ?? 0,
  limit: () => shown?.transcript.limit ?? null,
  text: () => () => shown?.transcript.output() ?? '',
}).map(([key, get]) => [key, { get, enumerable: true }]))));

window.consoleRecord = record;

export function showRun(run) {
  shown = run;
}
