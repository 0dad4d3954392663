// The real programs with standard streams that fail: output to a full device
// or to a closed descriptor, input from a directory. A failure must be said on
// standard error and end the program with status 1 at once, never be taken
// for success or for the end of input; a closed pipe keeps its SIGPIPE ending.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// `almostFull`: a file on a disk with room for `Room::bytes` more bytes only.
enum class Output { devNull, full, closed, closedPipe, almostFull };
// `keptOpen`: typed text and then nothing more, the pipe left open as a
// keyboard is: the input ends only once the program has said something on
// standard error, or after a minute (a program that waits for input instead).
enum class Input { text, keptOpen, directory };

struct Ended {
    int status = -1;  // the exit status, or -1 when a signal ended the program
    int signal = 0;
    std::string errors;  // what it wrote on standard error
    double seconds = 0;
    // With input kept open: it said what went wrong while its input was still
    // open, so it did not wait for input first.
    bool saidWithInputOpen = false;
};

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
}

struct Room {
    long long bytes = 0;
};

// Runs PROGRAM_DIR/name with `input` (typed text, or a directory in its place)
// and its output sent to `output`.
Ended run(const std::string& name, Input input, const std::string& typed, Output output,
          Room room = {}) {
    char file[] = "/tmp/streams_test.XXXXXX";
    int fileFd = output == Output::almostFull ? ::mkstemp(file) : -1;
    std::string path = std::string(PROGRAM_DIR) + "/" + name;
    int in[2], err[2], out[2] = {-1, -1};
    if (::pipe(in) != 0 || ::pipe(err) != 0) return {};
    if (output == Output::closedPipe && ::pipe(out) != 0) return {};
    auto started = std::chrono::steady_clock::now();
    pid_t child = ::fork();
    if (child == 0) {
        int source = input == Input::directory ? ::open("/", O_RDONLY | O_DIRECTORY) : in[0];
        ::dup2(source, STDIN_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        if (output == Output::closed) {
            ::close(STDOUT_FILENO);
        } else if (output == Output::closedPipe) {
            ::close(out[0]);
            ::dup2(out[1], STDOUT_FILENO);
        } else if (output == Output::almostFull) {
            // Past the limit a write fails with EFBIG, as on a full disk with ENOSPC.
            struct rlimit limit {};
            limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(room.bytes);
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
            ::dup2(fileFd, STDOUT_FILENO);
        } else {
            ::dup2(::open(output == Output::full ? "/dev/full" : "/dev/null", O_WRONLY),
                   STDOUT_FILENO);
        }
        for (int fd : {in[0], in[1], err[0], err[1], out[1], fileFd})
            if (fd > STDERR_FILENO) ::close(fd);
        // The program must meet the pipe with SIGPIPE at its default, as a shell
        // starts it.
        ::signal(SIGPIPE, SIG_DFL);
        ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(err[1]);
    if (output == Output::closedPipe) {
        // Nobody will read what the program writes.
        ::close(out[0]);
        ::close(out[1]);
    }
    // The input is small enough for the pipe's buffer, so this cannot block.
    // A program that failed at once may have ended before it read anything:
    // its input then has no reader, which must not end the test by SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    if (::write(in[1], typed.data(), typed.size()) < 0 && errno != EPIPE) std::perror("write");
    bool said = false;
    if (input == Input::keptOpen) {
        struct pollfd ended {};
        ended.fd = err[0];
        ended.events = POLLIN;
        said = ::poll(&ended, 1, 60000) > 0;
    }
    ::close(in[1]);
    if (fileFd >= 0) {
        ::close(fileFd);
        ::unlink(file);
    }
    Ended ended;
    ended.saidWithInputOpen = said;
    ended.errors = readAll(err[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ended.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
    return ended;
}

struct FailureCase {
    const char* program;
    const char* typed;
    Input input;
    Output output;
    const char* said;  // the line on standard error
};

TEST(Streams, AFailedWriteOrReadIsSaidAndEndsTheProgramAtOnce) {
    const FailureCase cases[] = {
        {"anyof", "12\nn\n", Input::text, Output::full,
         "anyof: cannot write the output: No space left on device\n"},
        {"anyof", "12\nn\n", Input::text, Output::closed,
         "anyof: cannot write the output: Bad file descriptor\n"},
        // Neither the closing wait of 10 s nor the 500 ms per number is waited
        // for output that nobody can see.
        {"spanfind", "", Input::text, Output::full,
         "spanfind: cannot write the output: No space left on device\n"},
        {"lottoplay", "1\n100\n4\n", Input::text, Output::full,
         "lottoplay: cannot write the output: No space left on device\n"},
        // A prompt that cannot be written is not waited at: nothing typed
        // would ever answer it for anyone to see.
        {"anyof", "", Input::keptOpen, Output::full,
         "anyof: cannot write the output: No space left on device\n"},
        {"anyof", "", Input::directory, Output::devNull,
         "anyof: cannot read the input: Is a directory\n"},
        {"wordpairs", "", Input::directory, Output::devNull,
         "wordpairs: cannot read the input: Is a directory\n"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.said);
        Ended ended = run(c.program, c.input, c.typed, c.output);
        EXPECT_EQ(ended.status, 1);
        EXPECT_EQ(ended.errors, c.said);
        if (c.input == Input::keptOpen) {
            EXPECT_TRUE(ended.saidWithInputOpen);
        }
        // Below spanfind's closing wait of 10 s and lottoplay's 50 s of waits
        // between numbers, and well above a run on a busy processor.
        EXPECT_LT(ended.seconds, 8.0);
    }
}

// What wordpairs writes before its first word prompt, as its transcript has it.
Room roomUpToTheFirstWordPrompt() {
    std::ifstream file(std::string(TRANSCRIPT_DIR) + "/wordpairs/statement-example.out");
    std::ostringstream text;
    text << file.rdbuf();
    size_t prompt = text.str().find(" Wywedete duma");
    return {prompt == std::string::npos ? 0 : static_cast<long long>(prompt)};
}

// The output fails at a word prompt, the count before it read: the program
// says so at once instead of waiting first for a word that may never come.
TEST(Streams, AFailedWriteAtAWordPromptEndsTheProgramBeforeItWaits) {
    Room room = roomUpToTheFirstWordPrompt();
    ASSERT_GT(room.bytes, 0);
    Ended ended = run("wordpairs", Input::keptOpen, "2\n", Output::almostFull, room);
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.errors, "wordpairs: cannot write the output: File too large\n");
    EXPECT_TRUE(ended.saidWithInputOpen);
}

TEST(Streams, TheEndOfInputIsStillAnOrderlyEnd) {
    for (const char* typed : {"", "12\n", "12\nn\n"}) {
        Ended ended = run("anyof", Input::text, typed, Output::devNull);
        EXPECT_EQ(ended.status, 0) << typed;
        EXPECT_EQ(ended.errors, "") << typed;
    }
}

TEST(Streams, AClosedPipeEndsTheProgramBySigpipe) {
    Ended ended = run("primemarks", Input::text, "-1\n", Output::closedPipe);
    EXPECT_EQ(ended.signal, SIGPIPE);
    EXPECT_EQ(ended.errors, "");
}

}  // namespace
