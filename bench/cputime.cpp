// cputime COMMAND [ARGUMENT...]: runs the command, with this tool's standard
// input and output, and writes on standard error the processor time it used,
// user plus system, in microseconds.
//
// A shell's `time` or /usr/bin/time would do, but the first also counts the
// copy of the shell that it forks, and the second rounds to 10 ms: both blur
// a cost of a few milliseconds, which is what the benchmark looks at.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

const long microsecondsPerSecond = 1000000L;

long microseconds(const timeval& time) {
    return static_cast<long>(time.tv_sec) * microsecondsPerSecond + time.tv_usec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: cputime COMMAND [ARGUMENT...]\n");
        return 2;
    }
    pid_t child;
    int failed = ::posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ);
    if (failed != 0) {
        std::fprintf(stderr, "cputime: %s: %s\n", argv[1], std::strerror(failed));
        return 127;
    }
    int status = 0;
    struct rusage usage {};
    while (::wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("cputime");
            return 1;
        }
    }
    std::fprintf(stderr, "%ld\n", microseconds(usage.ru_utime) + microseconds(usage.ru_stime));
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 1;
}
