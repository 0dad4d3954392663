// Standard output of a program compiled in the web page goes to the page's
// terminal, which takes every byte: a write never fails there, so there is no
// reason to keep. The program's name is the one the page started it under.
#include "streams.h"

extern "C" {

// Writes the name, ending with a NUL, in at most `size` bytes.
__attribute__((import_module("webconsole"), import_name("programName"))) void
webconsole_programName(char* buffer, int size);
}

namespace console {

int outputError() { return 0; }

const char* programName() {
    static char name[64] = "";
    if (name[0] == '\0') webconsole_programName(name, static_cast<int>(sizeof name));
    return name;
}

}  // namespace console
