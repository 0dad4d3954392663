// One run of a program in the terminal: the line discipline a terminal gives a
// program (echo, Backspace, Enter, Ctrl-D), the queue of typed lines its reads
// take from, the key a pause waits for, and the commands' effects.
import { parseColour, terminalTheme } from './palette.js';

const encoder = new TextEncoder();

export const defaultColumns = 80;
export const defaultRows = 30;

// What the program wrote, and where it stands, for whoever watches the page
// (the browser tests read it). `waits` counts every time the program starts
// waiting for the user, so a watcher can tell a new wait from an old one.
export const record = {
  program: null,
  state: 'idle',
  waits: 0,
  chunks: [],
  status: null,
  // performance.now() when the module was asked for, when main started, when
  // the program first waited for the user, and when it ended.
  loadedAt: null,
  startedAt: null,
  firstWaitAt: null,
  endedAt: null,
  text() {
    const all = new Uint8Array(this.chunks.reduce((n, c) => n + c.length, 0));
    let at = 0;
    for (const chunk of this.chunks) {
      all.set(chunk, at);
      at += chunk.length;
    }
    return new TextDecoder().decode(all);
  },
};

export class Session {
  constructor(terminal, name, { onTitle, onEnd, onColour }) {
    this.name = name; // the program's, for what it says about itself
    this.terminal = terminal;
    this.onTitle = onTitle;
    this.onEnd = onEnd;
    this.onColour = onColour;
    this.line = [];          // the line being typed, as characters
    this.lines = [];         // typed lines not read yet: byte arrays, or null for the end
    this.reader = null;      // a read waiting for a line
    this.keyWaiter = null;   // a pause waiting for a key
    this.ended = false;
    this.dataListener = terminal.onData((data) => this.typed(data));
  }

  dispose() {
    this.dataListener.dispose();
    this.ended = true;
  }

  setState(state) {
    if (state === 'ended') record.endedAt = performance.now();
    if ((state === 'reading' || state === 'pause') && record.firstWaitAt === null)
      record.firstWaitAt = performance.now();
    record.state = state;
    if (state === 'reading' || state === 'pause') record.waits += 1;
  }

  // --- what the program calls (through Module.webConsole)

  write(bytes) {
    if (this.ended) return;
    record.chunks.push(bytes);
    this.terminal.write(bytes);
  }

  readLine(capacity) {
    return new Promise((resolve) => {
      this.reader = { resolve, capacity };
      this.setState('reading');
      this.deliver();
    });
  }

  waitForKey() {
    return new Promise((resolve) => {
      this.keyWaiter = resolve;
      this.setState('pause');
    });
  }

  command(name, argument) {
    if (this.ended) return;
    if (name === 'cls') {
      this.terminal.write('\x1b[H\x1b[2J\x1b[3J');
    } else if (name === 'title') {
      this.onTitle(argument);
    } else if (name === 'color') {
      const colour = parseColour(argument);
      if (!colour) return;
      this.terminal.options.theme = terminalTheme(colour.background, colour.foreground);
      this.onColour(colour);
    } else if (name === 'mode') {
      const columns = parseInt(argument, 10);
      if (columns >= 20 && columns <= 500) this.terminal.resize(columns, this.terminal.rows);
    }
  }

  finished(status, error) {
    if (this.ended) return;
    this.ended = true;
    record.status = status;
    this.setState('ended');
    this.onEnd(status, error);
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
    this.setState('running');
    resolve(bytes);
  }

  submit(text) {
    this.lines.push(encoder.encode(text));
    this.line = [];
    this.deliver();
  }

  typed(data) {
    if (this.ended) return;
    // A pause takes the first key pressed while it waits, whatever it is;
    // keys typed before it stay for the prompts.
    if (this.keyWaiter) {
      const resume = this.keyWaiter;
      this.keyWaiter = null;
      this.setState('running');
      resume();
      return;
    }
    // Arrow keys, function keys and the like come as escape sequences: a
    // line editor that only appends has no use for them.
    if (data.startsWith('\x1b')) return;
    let previous = '';
    for (const char of data) {
      if (char === '\r' || (char === '\n' && previous !== '\r')) {
        this.terminal.write('\r\n');
        this.submit(this.line.join('') + '\n');
      } else if (char === '\x7f' || char === '\b') {
        if (this.line.length > 0) {
          this.line.pop();
          this.terminal.write('\b \b');
        }
      } else if (char === '\x04') {
        // Ctrl-D: on an empty line the end of input; otherwise the line so
        // far is handed over without a line break, as a terminal does.
        if (this.line.length === 0) {
          this.lines.push(null);
          this.deliver();
        } else {
          this.submit(this.line.join(''));
        }
      } else if (char >= ' ' || char === '\t') {
        this.line.push(char);
        this.terminal.write(char);
      }
      previous = char;
    }
  }
}
