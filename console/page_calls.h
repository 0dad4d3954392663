// The calls between a program and the web page that runs it: every one, once,
// with what it means. The page gives them however it runs the program (a
// module built with Emscripten, web.cpp; a program compiled in the page's
// workbench, wasi.cpp), and page.cpp's console is built on them alone.
//
// Each entry is PAGE_CALL(returns, name, parameters, arguments, waits):
// `waits` says whether the program waits in the call until the page answers
// (a typed line, a key, the end of a timed wait). The page's side keeps the
// same table (web/page/run/console-calls.js), in the same order, with each
// parameter's kind; a Node case holds the two, and every side of the page
// that answers the calls, to each other.
//
// No include guard: whoever includes this defines PAGE_CALL first, and the
// table undefines it after itself.

// The program wrote `size` bytes.
PAGE_CALL(void, write, (const char* bytes, int size), (bytes, size), false)

// Up to `capacity` bytes of the next typed line (a line ends with its line
// break); -1 at the end of input. What does not fit stays for the next call.
PAGE_CALL(int, readLine, (char* buffer, int capacity), (buffer, capacity), true)

// Returns with the first key pressed from now on; keys typed before belong
// to the prompts.
PAGE_CALL(void, waitForKey, (), (), true)

// A timed wait, kept by the page: a program that is stopped meanwhile is
// never woken.
PAGE_CALL(void, sleep, (unsigned milliseconds), (milliseconds), true)

// Where the program waits, in its own code (caller.h): the page marks that
// line in the sources it shows, until the next wait or the end.
PAGE_CALL(void, waitingAt, (const char* file, int line), (file, line), false)

// The calendar time in seconds: the page's clock, which a link to a draw
// sets, and which then moves only with the program's own timed waits.
PAGE_CALL(double, now, (), (), false)

// The commands' effects, with their values parsed as for every other
// backend (commands.cpp): a refused or unknown command never reaches the
// page. Colours are console palette indices 0 to 15, never equal; columns
// from 20 to 500.
PAGE_CALL(void, clear, (), (), false)
PAGE_CALL(void, title, (const char* text), (text), false)
PAGE_CALL(void, colour, (int background, int foreground), (background, foreground), false)
PAGE_CALL(void, columns, (int count), (count), false)

#undef PAGE_CALL
