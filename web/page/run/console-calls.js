// The calls between a program and the page that runs it, as the program's
// console makes them (console/page_calls.h says what each means; this is the
// same table, in the same order, written as the C++ declares each call). The
// page answers them with a run's session (session.js), whichever way the
// program runs: a built module calls the session's methods through Emscripten
// (console/web.cpp); a program compiled in the page calls its imports
// (launch/host.js), which its worker hands across to the session
// (launch/program-worker.js, launch/compiled.js). Those sides are made from
// this table, and a Node case (web/test/run-cases.mjs) holds the C++ table,
// the Emscripten side and the session to it.
//
// `waits`: the program waits in the call until the page answers.
export const consoleCalls = Object.freeze([
  { returns: 'void', name: 'write', parameters: 'const char* bytes, int size', waits: false },
  { returns: 'int', name: 'readLine', parameters: 'char* buffer, int capacity', waits: true },
  { returns: 'void', name: 'waitForKey', parameters: '', waits: true },
  { returns: 'void', name: 'sleep', parameters: 'unsigned milliseconds', waits: true },
  { returns: 'void', name: 'waitingAt', parameters: 'const char* file, int line', waits: false },
  { returns: 'double', name: 'now', parameters: '', waits: false },
  { returns: 'void', name: 'clear', parameters: '', waits: false },
  { returns: 'void', name: 'title', parameters: 'const char* text', waits: false },
  { returns: 'void', name: 'colour', parameters: 'int background, int foreground', waits: false },
  { returns: 'void', name: 'columns', parameters: 'int count', waits: false },
].map(Object.freeze));

// How each C++ parameter crosses to the page's side, which sees one value
// for each: a pointer to bytes and their size are the bytes (a Uint8Array);
// a buffer to fill and its capacity are the capacity (the call's answer is
// the bytes that go into it, or null for the end of input); any other
// `const char*` is a NUL-terminated UTF-8 text (a string); numbers are
// numbers (an `unsigned` one read as such: WebAssembly hands it over as a
// signed 32-bit integer).
export const Kind = Object.freeze({
  bytes: 'bytes', buffer: 'buffer', text: 'text', number: 'number', unsigned: 'unsigned',
});

export function kindsOf(parameters) {
  const list = parameters === '' ? [] : parameters.split(',').map((p) => p.trim());
  const kinds = [];
  for (let i = 0; i < list.length; i++) {
    if (/^const char\* \w+$/.test(list[i]) && list[i + 1] === 'int size') {
      kinds.push(Kind.bytes);
      i++;
    } else if (/^char\* \w+$/.test(list[i]) && list[i + 1] === 'int capacity') {
      kinds.push(Kind.buffer);
      i++;
    } else if (/^const char\* \w+$/.test(list[i])) {
      kinds.push(Kind.text);
    } else if (/^unsigned \w+$/.test(list[i])) {
      kinds.push(Kind.unsigned);
    } else if (/^(int|double) \w+$/.test(list[i])) {
      kinds.push(Kind.number);
    } else {
      throw new Error(`a console call's parameter the page cannot take: ${list[i]}`);
    }
  }
  return kinds;
}

// The program waits for the page's answer: a call that waits, or one whose
// answer is a value.
export const answered = (call) => call.waits || call.returns !== 'void';

export const callNamed = Object.freeze(Object.fromEntries(consoleCalls.map((call) => [call.name, call])));
