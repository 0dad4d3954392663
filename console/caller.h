// Where in a program's own code a console service was called from: the file
// (as the build names it, relative to the repository, e.g.
// "setalgebra/setalgebra.cpp") and the line. Every service that waits (for a
// line, a key, a timer) takes one as its last argument, filled in by default
// at the call, so the programs call them as they always did. Only the web
// page uses it: it marks the line that waits in the sources beside the
// terminal.
#pragma once

namespace console {

struct Caller {
    // The defaults are taken where the call is written, not here: a
    // defaulted argument's built-ins stand for the place of the call.
    explicit Caller(const char* file = __builtin_FILE(), int line = __builtin_LINE())
        : file(file), line(line) {}

    const char* file;
    int line;
};

}  // namespace console
