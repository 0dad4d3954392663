// Starts a program compiled in the page (its wasm's bytes) with a session as
// its console, in a worker of its own (program-worker.js), in the same form
// as run/loader.js's launchProgram starts a built one: the run (run/run.js)
// takes either. The session is the same line discipline, pause, timed waits
// and commands as for a built program; here its answers cross to the worker
// through the shared memory (channel.js). Ending the run ends the worker at
// once, whatever the program is doing.
import { siteFile } from '../../common/files.js';
import { answer, createShared } from './channel.js';

// The session's calls that wait, each answered once it is over: a stopped
// session never answers, and its worker is ended instead.
const waiting = {
  readLine: (session, shared, capacity) =>
    session.readLine(capacity).then((bytes) => answer(shared, bytes === null ? { end: true } : { bytes })),
  waitForKey: (session, shared) => session.waitForKey().then(() => answer(shared)),
  sleep: (session, shared, milliseconds) => session.sleep(milliseconds).then(() => answer(shared)),
  now: (session, shared) => answer(shared, { number: session.now() }),
};
const told = new Set(['waitingAt', 'clear', 'title', 'colour', 'columns']);

// A launcher for run.js: launch(session, sink), with launchProgram's sink.
// `tooMuch()`: what the run says as its error when the program wrote more
// than a run keeps (channel.js), and was ended for it.
export function compiledLauncher(wasm, { tooMuch }) {
  return (session, sink) => {
    const worker = new Worker(siteFile('program-worker.js'), { type: 'module' });
    const shared = createShared();
    let started = false;
    const handle = {
      release() {
        worker.terminate();
      },
    };
    const end = (status, error) => {
      worker.terminate();
      if (!session.ended) session.finished(status, error);
    };
    worker.onmessage = ({ data }) => {
      if (session.ended) return;
      const { op } = data;
      if (op === 'write') session.write(data.bytes);
      else if (op === 'call') waiting[data.name](session, shared, ...data.args);
      else if (op === 'tell' && told.has(data.name)) session[data.name](...data.args);
      else if (op === 'started') {
        started = true;
        sink.started(handle);
        session.setState('running');
      } else if (op === 'exit') end(data.status);
      else if (op === 'tooMuch') end(1, tooMuch());
      else if (op === 'error') end(1, data.message);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      if (started) end(1, event.message);
      else {
        worker.terminate();
        if (!session.ended) sink.failed();
      }
    };
    sink.asked();
    sink.launched(handle);
    worker.postMessage({ wasm, shared, name: session.name });
  };
}
