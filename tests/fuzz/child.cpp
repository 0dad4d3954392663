#include "child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

const size_t keptErrorBytes = 64 * 1024;

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(2);
}

// The input goes through a file rather than a pipe, so that a program that
// reads it all meets a true end of input, and a megabyte needs no writer. One
// file serves every run, made on the first and gone from the disk at once.
int inputFile() {
    static int file = -1;
    if (file >= 0) return file;
    char name[] = "/tmp/fuzz_driver.XXXXXX";
    file = ::mkostemp(name, O_CLOEXEC);
    if (file < 0) fail("fuzz_driver: mkstemp");
    ::unlink(name);
    return file;
}

void writeInput(const std::string& input) {
    int file = inputFile();
    if (::ftruncate(file, 0) != 0 || ::lseek(file, 0, SEEK_SET) != 0)
        fail("fuzz_driver: input file");
    size_t done = 0;
    while (done < input.size()) {
        ssize_t n = ::write(file, input.data() + done, input.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("fuzz_driver: input file");
        done += static_cast<size_t>(n);
    }
    ::lseek(file, 0, SEEK_SET);
}

[[noreturn]] void startChild(const std::string& path, int out, int err) {
    // A group of its own, so that the time bound ends whatever it started too.
    ::setpgid(0, 0);
    ::dup2(inputFile(), STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // A terminal type that understands control sequences: only the pipe itself
    // may keep them out of the output.
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("NO_COLOR");
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    ::execv(path.c_str(), argv);
    std::_Exit(127);
}

}  // namespace

Outcome run(const std::string& path, const std::string& input, double seconds, size_t outputLimit) {
    writeInput(input);
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) fail("fuzz_driver: pipe");
    pid_t pid = ::fork();
    if (pid < 0) fail("fuzz_driver: fork");
    if (pid == 0) startChild(path, out[1], err[1]);
    ::setpgid(pid, pid);  // also here, so that no kill can come before it
    ::close(out[1]);
    ::close(err[1]);

    Outcome outcome;
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    bool killed = false;
    auto stop = [&](bool& why) {
        why = true;
        if (!killed) ::kill(-pid, SIGKILL);
        killed = true;
    };
    struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 && !killed) stop(outcome.timedOut);
        int ready = ::poll(fds, 2, killed ? 1000 : static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno == EINTR) continue;
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                open--;
                continue;
            }
            size_t size = static_cast<size_t>(n);
            if (i == 0) {
                outcome.outputBytes += size;
                if (outcome.output.size() < outputLimit)
                    outcome.output.append(buffer,
                                          std::min(size, outputLimit - outcome.output.size()));
                if (outcome.outputBytes > outputLimit && !killed) stop(outcome.outputRunaway);
            } else if (outcome.errors.size() < keptErrorBytes) {
                outcome.errors.append(buffer,
                                      std::min(size, keptErrorBytes - outcome.errors.size()));
            }
        }
    }
    // Both pipes are closed; a program that lingers after that still has to
    // end within its time.
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (Clock::now() >= deadline && !killed) stop(outcome.timedOut);
        ::usleep(1000);
    }
    if (WIFEXITED(wstatus)) outcome.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) outcome.signal = WTERMSIG(wstatus);
    return outcome;
}
