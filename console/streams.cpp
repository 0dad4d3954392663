#include "streams.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace console {

namespace {

// Once a failure has been reported, the way out (which flushes the output
// again) must not report it a second time.
bool failing = false;

void report(const char* what, int error) {
    failing = true;
    // Nothing more can reach standard output; what is still buffered there
    // is dropped rather than tried again on the way out.
    std::cout.setstate(std::ios::badbit);
    std::cerr << programName() << ": " << what;
    if (error != 0) std::cerr << ": " << std::strerror(error);
    std::cerr << std::endl;
}

// The last lines may be written only when the program ends, after its final
// wait: their failure still makes the run a failure.
void checkAtExit() {
    if (failing) return;
    std::cout.flush();
    if (std::cout) return;
    report("cannot write the output", outputError());
    std::_Exit(1);
}

const bool checkedAtExit = std::atexit(checkAtExit) == 0;

}  // namespace

void fail(const char* what, int error) {
    report(what, error);
    std::exit(1);
}

void ensureOutput() {
    if (failing) return;
    std::cout.flush();
    if (!std::cout) fail("cannot write the output", outputError());
}

void ensureInput() {
    // The stream says only that nothing came; the C stream below it knows
    // whether that was the end or an error, and errno still holds its reason.
    int error = errno;
    if (std::ferror(stdin)) fail("cannot read the input", error);
}

}  // namespace console
