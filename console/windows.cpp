// The console services on Windows: the real command interpreter, console code
// page and waits.
#include <windows.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

#include "console.h"
#include "cp1251.h"
#include "streams.h"

namespace console {

namespace {
bool writingCp1251 = false;
}

void system(const char* command) {
    ensureOutput();
    // The interpreter reads its command line in the system's code page; with
    // 1251 selected, a title in Cyrillic must reach it in 1251 too.
    std::string line = writingCp1251 ? cp1251FromUtf8(command) : std::string(command);
    std::system(line.c_str());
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

void Sleep(unsigned milliseconds) {
    ensureOutput();
    ::Sleep(milliseconds);
}

void _sleep(unsigned milliseconds) { Sleep(milliseconds); }

std::time_t time(std::time_t* timer) { return std::time(timer); }

}  // namespace console
