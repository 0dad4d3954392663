// A stand-in for the console services, for tests. Instead of acting, every
// service writes a visible marker into the output, where the real one would
// have had its effect, and the clock never moves. So a run is an exact,
// repeatable transcript that never waits for a key or for time to pass.
#include <iostream>
#include <string>

#include "console.h"
#include "markers.h"
#include "streams.h"

namespace console {

namespace {

// Any fixed moment serves; this one is 2001-09-09 01:46:40 UTC.
const std::time_t fixedClock = 1000000000;

void marker(const char* what, const std::string& detail = "") {
    std::cout << markers::open << what;
    if (!detail.empty()) std::cout << ' ' << detail;
    std::cout << markers::close;
}

}  // namespace

// Only the web page shows where a program waits (caller.h).
void system(const char* command, Caller) {
    marker(command);
    ensureOutput();
}

void SetConsoleOutputCP(unsigned codePage) { marker(markers::codePage, std::to_string(codePage)); }

void setlocale(int, const char* name) { marker(markers::locale, name ? name : ""); }

void Sleep(unsigned milliseconds, Caller) {
    marker(markers::wait, std::to_string(milliseconds));
    ensureOutput();
}

void _sleep(unsigned milliseconds, Caller) { Sleep(milliseconds); }

void readingFrom(Caller) {}

std::time_t time(std::time_t* timer) {
    if (timer) *timer = fixedClock;
    return fixedClock;
}

}  // namespace console
