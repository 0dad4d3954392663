// Standard output in a web page goes to the page's terminal, which takes every
// byte: a write never fails there, so there is no reason to keep. The
// program's name is the one the page started it under.
#include <emscripten.h>

#include "streams.h"

// clang-format off
EM_JS(void, webProgramName, (char* buffer, int size), {
    stringToUTF8(Module.webConsole.name || "program", buffer, size);
});
// clang-format on

namespace console {

int outputError() { return 0; }

const char* programName() {
    static char name[64] = "";
    if (name[0] == '\0') webProgramName(name, static_cast<int>(sizeof name));
    return name;
}

}  // namespace console
