// The console services on Windows: the real command interpreter, console code
// page and waits.
#include <windows.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

#include "commands.h"
#include "console.h"
#include "cp1251.h"
#include "streams.h"

namespace console {

namespace {
bool writingCp1251 = false;
}

// Only a command the other backends act on reaches the interpreter, so a
// program does the same everywhere: "mode 1000" or an unknown line does
// nothing here either, as "color 77" does nothing in the interpreter itself.
// Only the web page shows where a program waits (caller.h).
void system(const char* line, Caller) {
    ensureOutput();
    Command command = parseCommand(line);
    if (command.kind == Command::Kind::refused || command.kind == Command::Kind::unknown) return;
    // The interpreter reads its command line in the system's code page; with
    // 1251 selected, a title in Cyrillic must reach it in 1251 too.
    std::string given = writingCp1251 ? cp1251FromUtf8(line) : std::string(line);
    std::system(given.c_str());
}

// The texts are UTF-8 in the source; with 1251 selected, everything written to
// standard output from now on is translated on its way to the console.
void SetConsoleOutputCP(unsigned codePage) {
    ::SetConsoleOutputCP(codePage);
    if (codePage != 1251 || writingCp1251) return;
    // Never destroyed: std::cout is flushed through it at the very end of the run.
    static Cp1251Buf* translator = new Cp1251Buf(std::cout.rdbuf());
    std::cout.flush();
    std::cout.rdbuf(translator);
    writingCp1251 = true;
}

void setlocale(int category, const char* name) { std::setlocale(category, name); }

void Sleep(unsigned milliseconds, Caller) {
    ensureOutput();
    ::Sleep(milliseconds);
}

void _sleep(unsigned milliseconds, Caller) { Sleep(milliseconds); }

void readingFrom(Caller) {}

std::time_t time(std::time_t* timer) { return std::time(timer); }

}  // namespace console
