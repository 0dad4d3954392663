// What a program compiled in the page (console/wasi.cpp, built by
// toolchain.js) is given to run: its console, as the imports of module
// "webconsole", and the few WASI calls that the C and C++ libraries make for
// it. The console itself is the caller's: an object of functions that answer
// at once, blocking when they must wait (in the program's worker, by
// Atomics.wait, while the page edits the line), so that the program runs
// straight through from its start, without unwinding. The same in Node.js,
// where the tests give it a scripted console.
//
// consoleHost: a function for each console call (console-calls.js), taking
// the values the table's kinds give (write(bytes), readLine(capacity) ->
// bytes or null at the end of input, waitingAt(file, line), now() -> seconds,
// ...), and `name`, the program's name (for its own messages, programName,
// which console/streams_wasi.cpp asks for).
import { Kind, consoleCalls, kindsOf } from '../console-calls.js';

// The program ended by exit() (or by returning from main with a status).
class ProgramExit extends Error {
  constructor(status) {
    super(`the program ended with status ${status}`);
    this.status = status;
  }
}

// The WASI error numbers answered here.
const errno = { success: 0, badf: 8, inval: 28, nosys: 52, spipe: 70 };
const realtimeClock = 0;
const characterDevice = 2;
// What the standard descriptors allow: reading and writing, but not seeking,
// so that the C library takes them for a terminal.
const rightsFdRead = 1n << 1n;
const rightsFdWrite = 1n << 6n;

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The WASI calls a program of the C++ library makes: its standard streams
// (fd 0, 1 and 2, only where something goes around the console's own
// streams, as printf does), its exit, its arguments (just its name), no
// environment, the clocks, and random bytes. Nothing else is there: no file
// can be opened.
function wasiImports(host, memory) {
  const view = () => new DataView(memory().buffer);
  const bytes = (address, size) => new Uint8Array(memory().buffer, address, size);
  const standard = (fd) => fd >= 0 && fd <= 2;
  // The buffers of an iovec list, as [address, size] pairs.
  const buffers = (iovs, count) => {
    const v = view();
    return Array.from({ length: count }, (_, i) => [v.getUint32(iovs + 8 * i, true), v.getUint32(iovs + 8 * i + 4, true)]);
  };
  const strings = (list, pointers, buffer) => {
    const v = view();
    let at = buffer;
    list.forEach((s, i) => {
      const encoded = encoder.encode(s + '\0');
      v.setUint32(pointers + 4 * i, at, true);
      bytes(at, encoded.length).set(encoded);
      at += encoded.length;
    });
    return errno.success;
  };
  const sizes = (list, countAt, sizeAt) => {
    const v = view();
    v.setUint32(countAt, list.length, true);
    v.setUint32(sizeAt, list.reduce((n, s) => n + encoder.encode(s + '\0').length, 0), true);
    return errno.success;
  };
  const args = [host.name || 'program'];
  return {
    fd_write(fd, iovs, count, writtenAt) {
      if (fd !== 1 && fd !== 2) return errno.badf;
      let written = 0;
      for (const [address, size] of buffers(iovs, count)) {
        if (size > 0) host.write(bytes(address, size).slice());
        written += size;
      }
      view().setUint32(writtenAt, written, true);
      return errno.success;
    },
    // One typed line (or what fits of it) per call, as a terminal gives it.
    fd_read(fd, iovs, count, readAt) {
      if (fd !== 0) return errno.badf;
      const list = buffers(iovs, count);
      const capacity = list.reduce((n, [, size]) => n + size, 0);
      const line = capacity > 0 ? host.readLine(capacity) : null;
      let read = 0;
      for (const [address, size] of list) {
        if (!line || read === line.length) break;
        const part = line.subarray(read, read + size);
        bytes(address, part.length).set(part);
        read += part.length;
      }
      view().setUint32(readAt, read, true);
      return errno.success;
    },
    proc_exit(status) {
      throw new ProgramExit(status);
    },
    args_sizes_get: (countAt, sizeAt) => sizes(args, countAt, sizeAt),
    args_get: (pointers, buffer) => strings(args, pointers, buffer),
    environ_sizes_get: (countAt, sizeAt) => sizes([], countAt, sizeAt),
    environ_get: () => errno.success,
    // The calendar is the console's (a draw's link may set it); the other
    // clocks measure time as it passes.
    clock_time_get(id, precision, timeAt) {
      const seconds = id === realtimeClock ? host.now() : performance.now() / 1000;
      view().setBigUint64(timeAt, BigInt(Math.round(seconds * 1e6)) * 1000n, true);
      return errno.success;
    },
    clock_res_get(id, resolutionAt) {
      view().setBigUint64(resolutionAt, 1000n, true);
      return errno.success;
    },
    random_get(address, size) {
      // getRandomValues fills at most 65536 bytes at a time, and never
      // shared memory.
      for (let at = 0; at < size; at += 65536) {
        const part = new Uint8Array(Math.min(65536, size - at));
        crypto.getRandomValues(part);
        bytes(address + at, part.length).set(part);
      }
      return errno.success;
    },
    fd_close: (fd) => (standard(fd) ? errno.success : errno.badf),
    fd_seek: (fd) => (standard(fd) ? errno.spipe : errno.badf),
    fd_fdstat_get(fd, statAt) {
      if (!standard(fd)) return errno.badf;
      const v = view();
      v.setUint8(statAt, characterDevice);
      v.setUint16(statAt + 2, 0, true);
      v.setBigUint64(statAt + 8, fd === 0 ? rightsFdRead : rightsFdWrite, true);
      v.setBigUint64(statAt + 16, 0n, true);
      return errno.success;
    },
    // No folder is opened to the program.
    fd_prestat_get: () => errno.badf,
    fd_prestat_dir_name: () => errno.badf,
  };
}

// The console's calls (console-calls.js), as the imports of module
// "webconsole": each call's values taken out of the program's memory as the
// table's kinds say, handed to the console, and its answer put back.
function consoleImports(host, memory) {
  const bytes = (address, size) => new Uint8Array(memory().buffer, address, size);
  // A NUL-terminated UTF-8 string in the program's memory.
  const text = (address) => {
    const all = new Uint8Array(memory().buffer);
    let end = address;
    while (all[end] !== 0) end++;
    return decoder.decode(all.subarray(address, end));
  };
  // Each kind: how many of the import's arguments it takes, and the value
  // the console is given for them.
  const taken = {
    [Kind.bytes]: [2, (address, size) => bytes(address, size).slice()],
    [Kind.buffer]: [2, (address, capacity) => capacity],
    [Kind.text]: [1, text],
    [Kind.number]: [1, (value) => value],
    [Kind.unsigned]: [1, (value) => value >>> 0],
  };
  const imports = {};
  for (const call of consoleCalls) {
    const kinds = kindsOf(call.parameters);
    imports[call.name] = (...raw) => {
      let at = 0;
      let buffer = null;
      const values = kinds.map((kind) => {
        const [count, value] = taken[kind];
        if (kind === Kind.buffer) buffer = raw[at];
        at += count;
        return value(...raw.slice(at - count, at));
      });
      const result = host[call.name](...values);
      if (buffer === null) return call.returns === 'void' ? undefined : result;
      // A line into the program's buffer: its length, or -1 at the end.
      if (result === null) return -1;
      bytes(buffer, result.length).set(result);
      return result.length;
    };
  }
  imports.programName = (address, size) => {
    if (size <= 0) return;
    // Cut on a whole character, with room for the NUL.
    let name = encoder.encode(host.name || 'program');
    if (name.length > size - 1) {
      name = encoder.encode(decoder.decode(name.subarray(0, size - 1)).replace(/\uFFFD$/, ''));
    }
    const target = bytes(address, name.length + 1);
    target.set(name);
    target[name.length] = 0;
  };
  return imports;
}

// The imports of `module`, every one it names: what a program may call
// beyond those given above (a WASI call for files, say) answers that it is
// not there, rather than failing to start. `memory()` gives the instance's
// memory once it exists.
export function programImports(module, consoleHost, memory) {
  const given = {
    webconsole: consoleImports(consoleHost, memory),
    wasi_snapshot_preview1: wasiImports(consoleHost, memory),
  };
  const imports = {};
  for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
    imports[from] ??= {};
    const own = given[from]?.[name];
    if (own) imports[from][name] = own;
    else if (kind === 'function') imports[from][name] = () => errno.nosys;
    else throw new Error(`the program needs ${from}.${name}, a ${kind} the page does not have`);
  }
  return imports;
}

// Runs the program to its end and returns its exit status. A trap, or
// whatever the console's functions throw, ends it there and is thrown on.
export function runProgram(module, consoleHost) {
  let instance = null;
  const memory = () => instance.exports.memory;
  instance = new WebAssembly.Instance(module, programImports(module, consoleHost, memory));
  try {
    instance.exports._start();
    return 0;
  } catch (error) {
    if (error instanceof ProgramExit) return error.status;
    throw error;
  }
}
