// One run of a program: the console the program is given, answering its
// calls (console-calls.js). The line discipline a terminal gives a program
// (echo, Backspace, Enter, Ctrl-D), the queue of typed lines its reads take
// from, the key a pause waits for, its timed waits, and its commands, told to
// the run. What the program writes, what is echoed and the lines handed over
// go to the run's transcript. A session that has ended is over at once: its
// waits never end, its timers are cleared, and nothing it is asked to write or
// do is shown. What the program waits for is the session's; the phase that
// follows from it is the run's (run.js).
import { Effect, RunEvent } from './events.js';

const encoder = new TextEncoder();

export class Session {
  // `name`: the program's, for what it says about itself. `transcript`: the
  // run's (transcript.js). `tell(event, ...values)`: the run's events
  // (events.js) for the commands' effects, the waiting place, the clock and
  // timed waits. `changed()`: what the program waits for changed (`waiting`).
  // `draw`: the second the program's clock starts at, or null for the real
  // clock.
  constructor({ name, transcript, tell, changed, draw = null }) {
    this.name = name;
    this.transcript = transcript;
    this.tell = tell;
    this.changed = changed;
    this.waiting = null;     // what the program waits for: 'line', 'key', or null
    this.line = [];          // the line being typed, as characters
    this.lines = [];         // typed lines not read yet: byte arrays, or null for the end
    this.reader = null;      // a read waiting for a line
    this.keyWaiter = null;   // a pause waiting for a key
    this.timers = new Set(); // the timed waits under way
    this.ended = false;
    this.draw = draw;
    this.slept = 0;          // the milliseconds of timed waits ended, for a draw's clock
  }

  waitFor(what) {
    this.waiting = what;
    this.changed();
  }

  // The end, by itself or from outside (Stop, leaving the page): whatever the
  // program waits for never comes, so its stack stays unwound and the
  // program can go; nothing it asks for any more is shown.
  end() {
    this.ended = true;
    for (const timer of this.timers) clearTimeout(timer);
    this.timers.clear();
    this.reader = null;
    this.keyWaiter = null;
    this.waiting = null;
  }

  // --- the program's calls (console-calls.js), as Module.webConsole

  write(bytes) {
    if (!this.ended) this.transcript.wrote(bytes);
  }

  readLine(capacity) {
    return new Promise((resolve) => {
      if (this.ended) return;
      this.reader = { resolve, capacity };
      this.waitFor('line');
      this.deliver();
    });
  }

  waitForKey() {
    return new Promise((resolve) => {
      if (this.ended) return;
      this.keyWaiter = resolve;
      this.waitFor('key');
    });
  }

  sleep(milliseconds) {
    return new Promise((resolve) => {
      if (this.ended) return;
      const timer = setTimeout(() => {
        this.timers.delete(timer);
        this.slept += milliseconds;
        resolve();
      }, milliseconds);
      this.timers.add(timer);
      this.tell(RunEvent.sleep);
    });
  }

  waitingAt(file, line) {
    if (!this.ended) this.tell(RunEvent.waitingAt, { file, line });
  }

  // The calendar time in seconds. A draw's clock starts at its second and is
  // moved only by the program's own timed waits, never by the time a person
  // takes to answer: whoever types the same answers, however fast, reads the
  // same seconds (lottoplay seeds again at every series, after its waits).
  // The run is told the draw's second (a program seeds from its first
  // reading), or the real one.
  now() {
    const second = this.draw === null ? Math.floor(Date.now() / 1000) : this.draw + Math.floor(this.slept / 1000);
    if (!this.ended) this.tell(RunEvent.clock, this.draw ?? second);
    return second;
  }

  clear() {
    if (!this.ended) this.tell(RunEvent.effect, Effect.clear);
  }

  title(text) {
    if (!this.ended) this.tell(RunEvent.effect, Effect.title, text);
  }

  colour(background, foreground) {
    if (!this.ended) this.tell(RunEvent.effect, Effect.colour, background, foreground);
  }

  columns(count) {
    if (!this.ended) this.tell(RunEvent.effect, Effect.columns, count);
  }

  // --- what the user types

  deliver() {
    if (!this.reader || this.lines.length === 0) return;
    const { resolve, capacity } = this.reader;
    let bytes = this.lines.shift();
    if (bytes !== null && bytes.length > capacity) {
      this.lines.unshift(bytes.slice(capacity));
      bytes = bytes.slice(0, capacity);
    }
    this.reader = null;
    this.waitFor(null);
    resolve(bytes);
  }

  // A typed line handed over: to the program's reads, and to the transcript.
  submit(text) {
    const bytes = encoder.encode(text);
    this.transcript.typed(text, bytes.length);
    this.lines.push(bytes);
    this.line = [];
    this.deliver();
  }

  endOfInput() {
    this.lines.push(null);
    this.deliver();
  }

  // A pause takes the first key pressed while it waits, whatever it is;
  // keys typed before it stay for the prompts. True when a pause took it.
  pressKey() {
    if (this.ended || !this.keyWaiter) return false;
    const resume = this.keyWaiter;
    this.keyWaiter = null;
    this.waitFor(null);
    resume();
    return true;
  }

  // A whole line from the answer field of a phone: shown after the prompt as
  // typed keys are, and handed over with its line break.
  enterLine(text) {
    if (this.ended) return;
    this.transcript.echoed(text + '\r\n');
    this.submit(text + '\n');
  }

  // The end-of-input button: as Ctrl-D, the end on an empty line, else the
  // text without a line break.
  endLine(text) {
    if (this.ended) return;
    if (text === '') {
      this.endOfInput();
    } else {
      this.transcript.echoed(text);
      this.submit(text);
    }
  }

  typed(data) {
    if (this.ended) return;
    if (this.pressKey()) return;
    // Arrow keys, function keys and the like come as escape sequences: a
    // line editor that only appends has no use for them.
    if (data.startsWith('\x1b')) return;
    let previous = '';
    for (const char of data) {
      if (char === '\r' || (char === '\n' && previous !== '\r')) {
        this.transcript.echoed('\r\n');
        this.submit(this.line.join('') + '\n');
      } else if (char === '\x7f' || char === '\b') {
        if (this.line.length > 0) {
          this.line.pop();
          this.transcript.echoed('\b \b');
        }
      } else if (char === '\x04') {
        // Ctrl-D: on an empty line the end of input; otherwise the line so
        // far is handed over without a line break, as a terminal does.
        if (this.line.length === 0) {
          this.endOfInput();
        } else {
          this.submit(this.line.join(''));
        }
      } else if (char >= ' ' || char === '\t') {
        this.line.push(char);
        this.transcript.echoed(char);
      }
      previous = char;
    }
  }
}
