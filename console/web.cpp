// The page's calls (page.h) for a module built with Emscripten: each is
// Module.webConsole's, given to the program when the page starts it. A wait
// does not block the page: the program is built with Asyncify, so waiting
// unwinds the stack to the browser's event loop and resumes it later.
#include <emscripten.h>

#include "page.h"

// The page's side: Module.webConsole, given to the program when it is started.
// clang-format off
EM_JS(void, webWrite, (const char* bytes, int size), {
    Module.webConsole.write(HEAPU8.slice(bytes, bytes + size));
});

// Up to `capacity` bytes of the next typed line (a line ends with its line
// break); -1 at the end of input. What does not fit stays for the next call.
EM_ASYNC_JS(int, webReadLine, (char* buffer, int capacity), {
    const bytes = await Module.webConsole.readLine(capacity);
    if (bytes === null) return -1;
    HEAPU8.set(bytes, buffer);
    return bytes.length;
});

// Resolves with the first key pressed from now on; keys typed before belong
// to the prompts.
EM_ASYNC_JS(void, webWaitForKey, (), {
    await Module.webConsole.waitForKey();
});

// A timed wait, kept by the page: a program that is stopped meanwhile is
// never woken, and its timer is cleared.
EM_ASYNC_JS(void, webSleep, (unsigned milliseconds), {
    await Module.webConsole.sleep(milliseconds);
});

// Where the program waits, in its own code (caller.h): the page marks that
// line in the sources it shows, until the next wait or the end.
EM_JS(void, webWaitingAt, (const char* file, int line), {
    Module.webConsole.waitingAt(UTF8ToString(file), line);
});

// The calendar time in seconds: the page's clock, which a link to a draw
// sets (see session.js).
EM_JS(double, webNow, (), {
    return Module.webConsole.now();
});

// The commands' effects, with their values parsed here as for every other
// backend: a refused or unknown command never reaches the page.
EM_JS(void, webClear, (), {
    Module.webConsole.clear();
});

EM_JS(void, webTitle, (const char* text), {
    Module.webConsole.title(UTF8ToString(text));
});

// Console palette indices 0 to 15, never equal.
EM_JS(void, webColour, (int background, int foreground), {
    Module.webConsole.colour(background, foreground);
});

// From 20 to 500.
EM_JS(void, webColumns, (int count), {
    Module.webConsole.columns(count);
});
// clang-format on

namespace console::page {

void write(const char* bytes, int size) { webWrite(bytes, size); }
int readLine(char* buffer, int capacity) { return webReadLine(buffer, capacity); }
void waitForKey() { webWaitForKey(); }
void sleep(unsigned milliseconds) { webSleep(milliseconds); }
void waitingAt(const char* file, int line) { webWaitingAt(file, line); }
double now() { return webNow(); }
void clear() { webClear(); }
void title(const char* text) { webTitle(text); }
void colour(int background, int foreground) { webColour(background, foreground); }
void columns(int count) { webColumns(count); }

}  // namespace console::page
