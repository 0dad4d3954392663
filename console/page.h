// What the page gives a program that runs in it, as the console services of
// page.cpp call it, whichever way the page runs the program: a module built
// with Emscripten, which waits by unwinding to the browser (web.cpp), or a
// program compiled in the page's workbench, which waits by blocking the
// worker it runs in (wasi.cpp). Each call is the page's own, handed on.
#pragma once

namespace console::page {

void write(const char* bytes, int size);

// Up to `capacity` bytes of the next typed line (a line ends with its line
// break); -1 at the end of input. What does not fit stays for the next call.
int readLine(char* buffer, int capacity);

// Returns with the first key pressed from now on; keys typed before belong
// to the prompts.
void waitForKey();

// A timed wait, kept by the page: a program that is stopped meanwhile is
// never woken.
void sleep(unsigned milliseconds);

// Where the program waits, in its own code (caller.h): the page marks that
// line in the sources it shows, until the next wait or the end.
void waitingAt(const char* file, int line);

// The calendar time in seconds: the page's clock, which a link to a draw
// sets (see session.js).
double now();

// The commands' effects, with their values parsed as for every other
// backend: a refused or unknown command never reaches the page. Colours are
// console palette indices 0 to 15, never equal; columns from 20 to 500.
void clear();
void title(const char* text);
void colour(int background, int foreground);
void columns(int count);

}  // namespace console::page
