// The console services every program relies on: commands for the command
// interpreter, the output code page, the locale, timed waits, the clock and the
// random generator.
//
// The names are those of the runtime services they stand for, so a program reads
// as it would on a Windows console. Which backend answers them is chosen when the
// program is linked: the Windows console (windows.cpp), a POSIX terminal
// (posix.cpp), the terminal of a web page (page.cpp, with the page's calls of
// web.cpp for a module built with Emscripten, or of wasi.cpp for a program
// compiled in the page itself, with WASI), or a scripted
// stand-in that tests use (scripted.cpp: it writes a marker instead of waiting
// or changing the terminal, and keeps a fixed clock).
#pragma once

#include <ctime>

#include "caller.h"

namespace console {

// Runs one command line as the command interpreter would: "pause", "cls",
// "mode 200", "title " + text, "color " + two hexadecimal digits. Output written
// so far is flushed first, so it stands before whatever the command does.
// `where`: see caller.h (a "pause" waits for a key).
void system(const char* command, Caller where = Caller());

// Selects the output code page. The program's texts are UTF-8 in the source;
// with 1251 on Windows they are written as Windows-1251 bytes.
void SetConsoleOutputCP(unsigned codePage);

// Selects the runtime library's locale; the result is ignored by every caller.
void setlocale(int category, const char* name);

// Waits the given number of milliseconds, after flushing standard output.
void Sleep(unsigned milliseconds, Caller where = Caller());
void _sleep(unsigned milliseconds, Caller where = Caller());

// Where the reader (input.h) is about to read standard input from: a read
// that finds nothing typed yet waits there.
void readingFrom(Caller where);

// The calendar time, as std::time: also stored through `timer` when not null.
std::time_t time(std::time_t* timer);

// The project's own pseudo-random generator, the same on every system: values
// 0 to 32767, seeded by srand; a run that never seeds behaves as after srand(1).
int rand();
void srand(unsigned seed);

}  // namespace console
