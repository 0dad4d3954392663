// The launcher (launcher.js) of a program compiled in the page (its wasm's
// bytes): it runs in a worker of its own (program-worker.js), and its console
// calls cross to the run's session through the shared memory (channel.js).
// The session is the same line discipline, pause, timed waits and commands
// as for a built program. Releasing the run's handle ends the worker at once,
// whatever the program is doing.
import { siteFile } from '../../common/files.js';
import { text } from '../../common/language.js';
import { Failure } from '../events.js';
import { answered, callNamed } from '../console-calls.js';
import { answer, createShared, maxOutput } from './channel.js';
import { Op } from './messages.js';

// A console call from the worker, answered when the session has its answer
// if the program waits for it; a session that has ended never answers, and
// its worker is ended instead.
function callSession(session, shared, { name, args }) {
  const call = callNamed[name];
  if (!call) throw new Error(`a compiled program made a call the page does not know: ${name}`);
  const result = session[name](...args);
  if (answered(call)) Promise.resolve(result).then((value) => answer(shared, value));
}

export function compiledLauncher(wasm) {
  return (session, sink) => {
    let worker;
    try {
      worker = new Worker(siteFile('program-worker.js'), { type: 'module' });
    } catch (error) {
      sink.failed(Failure.start, String(error?.message ?? error));
      return { release() {} };
    }
    const shared = createShared();
    let started = false;
    const handle = {
      release() {
        worker.terminate();
      },
    };
    const end = (status, error) => {
      worker.terminate();
      if (started) sink.ended(status, error);
      else sink.failed(Failure.start, error);
    };
    worker.onmessage = ({ data }) => {
      if (session.ended) return;
      if (data.op === Op.write) session.write(data.bytes);
      else if (data.op === Op.call) callSession(session, shared, data);
      else if (data.op === Op.started) {
        started = true;
        sink.started();
      } else if (data.op === Op.exit) end(data.status, null);
      else if (data.op === Op.tooMuch) end(1, text('tooMuchOutput', maxOutput / (1 << 20)));
      else if (data.op === Op.trap) end(1, data.message);
    };
    // The worker's script could not be fetched or run (before it started),
    // or the worker died.
    worker.onerror = (event) => {
      event.preventDefault();
      end(1, event.message || (started ? text('workerStopped') : null));
    };
    sink.asked();
    worker.postMessage({ op: Op.start, wasm, shared, name: session.name });
    return handle;
  };
}
