// Standard output on Windows stays the runtime library's own stream; the
// reason of a failed write is what the runtime last left in errno.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "streams.h"

namespace console {

int outputError() { return errno; }

// The program's file name without its folder and its ".exe".
const char* programName() {
    static char name[260] = "";
    if (name[0] == '\0') {
        const char* path = _pgmptr ? _pgmptr : "program";
        const char* base = path;
        for (const char* p = path; *p; ++p)
            if (*p == '\\' || *p == '/') base = p + 1;
        std::strncpy(name, base, sizeof name - 1);
        char* dot = std::strrchr(name, '.');
        if (dot && (std::strcmp(dot, ".exe") == 0 || std::strcmp(dot, ".EXE") == 0)) *dot = '\0';
    }
    return name;
}

}  // namespace console
