// The page's calls (page.h) for a program compiled in the web page's
// workbench, for WebAssembly with WASI (wasm32-wasip1). The program runs in a
// worker of the page; the worker gives it the page's calls as the imports
// below (module "webconsole", see page/workbench/host.js). A call that waits
// (a line, a key, a timed wait) blocks the worker until the page answers, so
// the program needs no help from its compiler to wait.
#include "page.h"

// The page's side, as the worker gives it. The names stand apart from the
// program's own (a student may well write a function called write or sleep).
#define WEBCONSOLE(name) __attribute__((import_module("webconsole"), import_name(name)))

extern "C" {

WEBCONSOLE("write") void webconsole_write(const char* bytes, int size);

// Up to `capacity` bytes of the next typed line (a line ends with its line
// break); -1 at the end of input. What does not fit stays for the next call.
WEBCONSOLE("readLine") int webconsole_readLine(char* buffer, int capacity);

// Returns with the first key pressed from now on; keys typed before belong
// to the prompts.
WEBCONSOLE("waitForKey") void webconsole_waitForKey();

// A timed wait, kept by the page: a program that is stopped meanwhile is
// never woken.
WEBCONSOLE("sleep") void webconsole_sleep(unsigned milliseconds);

// Where the program waits, in its own code (caller.h): the page marks that
// line in the sources it shows, until the next wait or the end.
WEBCONSOLE("waitingAt") void webconsole_waitingAt(const char* file, int line);

// The calendar time in seconds: the page's clock, which a link to a draw
// sets (see session.js).
WEBCONSOLE("now") double webconsole_now();

// The commands' effects, with their values parsed here as for every other
// backend: a refused or unknown command never reaches the page.
WEBCONSOLE("clear") void webconsole_clear();
WEBCONSOLE("title") void webconsole_title(const char* text);
// Console palette indices 0 to 15, never equal.
WEBCONSOLE("colour") void webconsole_colour(int background, int foreground);
// From 20 to 500.
WEBCONSOLE("columns") void webconsole_columns(int count);
}

#undef WEBCONSOLE

namespace console::page {

void write(const char* bytes, int size) { webconsole_write(bytes, size); }
int readLine(char* buffer, int capacity) { return webconsole_readLine(buffer, capacity); }
void waitForKey() { webconsole_waitForKey(); }
void sleep(unsigned milliseconds) { webconsole_sleep(milliseconds); }
void waitingAt(const char* file, int line) { webconsole_waitingAt(file, line); }
double now() { return webconsole_now(); }
void clear() { webconsole_clear(); }
void title(const char* text) { webconsole_title(text); }
void colour(int background, int foreground) { webconsole_colour(background, foreground); }
void columns(int count) { webconsole_columns(count); }

}  // namespace console::page
