// One run of a program: the console the program is given
// (Module.webConsole). The line discipline a terminal gives a program (echo,
// Backspace, Enter, Ctrl-D), the queue of typed lines its reads take from,
// the key a pause waits for, its timed waits, and its commands, handed to
// their effects. What the program writes, what is echoed and the lines handed
// over go to the run's transcript. A session that is stopped is over at once:
// its waits never end, its timers are cleared, and nothing it is asked to
// write or do is shown.
const encoder = new TextEncoder();

export class Session {
  // `transcript`: the run's (transcript.js). `effects`: clear(),
  // title(text), colour(background, foreground), columns(count). `on`
  // receives the session's events: phase (running, reading, pause, ended,
  // stopped), wait (a read, a pause or a timed wait begins), sleep (a timed
  // wait begins), waitingAt (where in its code, just before it waits), clock
  // (the second it read the clock at), end. `draw`: the second the program's
  // clock starts at, or null for the real clock.
  constructor(transcript, name, effects, { on, draw = null }) {
    this.name = name; // the program's, for what it says about itself
    this.transcript = transcript;
    this.effects = effects;
    this.on = on;
    this.status = null;      // the program's exit status, once it has ended
    this.line = [];          // the line being typed, as characters
    this.lines = [];         // typed lines not read yet: byte arrays, or null for the end
    this.reader = null;      // a read waiting for a line
    this.keyWaiter = null;   // a pause waiting for a key
    this.timers = new Set(); // the timed waits under way
    this.ended = false;
    this.draw = draw;
    this.slept = 0;          // the milliseconds of timed waits ended, for a draw's clock
  }

  setState(phase) {
    this.on.phase?.(phase);
  }

  // The end from outside (Stop, leaving the page): whatever the program waits
  // for never comes, so its stack stays unwound and the instance can go.
  stop() {
    if (this.ended) return;
    this.dispose();
    this.setState('stopped');
    this.on.end?.('stopped');
  }

  dispose() {
    this.ended = true;
    for (const timer of this.timers) clearTimeout(timer);
    this.timers.clear();
    this.reader = null;
    this.keyWaiter = null;
  }

  // --- what the program calls (through Module.webConsole)

  write(bytes) {
    if (!this.ended) this.transcript.wrote(bytes);
  }

  readLine(capacity) {
    return new Promise((resolve) => {
      if (this.ended) return;
      this.reader = { resolve, capacity };
      this.setState('reading');
      this.on.wait?.();
      this.deliver();
    });
  }

  waitForKey() {
    return new Promise((resolve) => {
      if (this.ended) return;
      this.keyWaiter = resolve;
      this.setState('pause');
      this.on.wait?.();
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
      this.on.wait?.();
      this.on.sleep?.(milliseconds);
    });
  }

  waitingAt(file, line) {
    if (!this.ended) this.on.waitingAt?.(file, line);
  }

  // The calendar time in seconds. A draw's clock starts at its second and is
  // moved only by the program's own timed waits, never by the time a person
  // takes to answer: whoever types the same answers, however fast, reads the
  // same seconds (lottoplay seeds again at every series, after its waits).
  now() {
    const second = this.draw === null ? Math.floor(Date.now() / 1000) : this.draw + Math.floor(this.slept / 1000);
    if (!this.ended) this.on.clock?.(second);
    return second;
  }

  clear() {
    if (!this.ended) this.effects.clear();
  }

  title(text) {
    if (!this.ended) this.effects.title(text);
  }

  colour(background, foreground) {
    if (!this.ended) this.effects.colour(background, foreground);
  }

  columns(count) {
    if (!this.ended) this.effects.columns(count);
  }

  finished(status, error) {
    if (this.ended) return;
    this.dispose();
    this.status = status;
    // The end's facts first: whoever hears of the phase reads them.
    this.on.end?.('ended', status, error);
    this.setState('ended');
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
    this.setState('running');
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
