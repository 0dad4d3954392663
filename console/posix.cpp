// The console services on a POSIX terminal. Nothing is handed to a shell: each
// command the programs use is given its effect directly, with control sequences
// where the output is a terminal that understands them and with nothing where it
// is a file or a pipe. Whatever is changed in the terminal is put back when the
// program ends, also when it is ended by a signal.
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>

#include "console.h"
#include "terminal.h"

namespace console {

namespace {

// What the program has changed and must undo. Read by the signal handler, hence
// the plain types.
volatile sig_atomic_t coloured = 0;
volatile sig_atomic_t titlePushed = 0;
volatile sig_atomic_t keyMode = 0;
struct termios savedKeyMode;

const char pushTitle[] = "\033[22;0t";
const char popTitle[] = "\033[23;0t";

void writeAll(int fd, const char* text, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, text, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        size -= static_cast<size_t>(n);
    }
}

// Only async-signal-safe calls here: it also runs from the signal handler.
void restoreTerminal() {
    if (keyMode) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedKeyMode);
        keyMode = 0;
    }
    if (coloured) {
        writeAll(STDOUT_FILENO, resetColours, std::strlen(resetColours));
        coloured = 0;
    }
    if (titlePushed) {
        writeAll(STDOUT_FILENO, popTitle, sizeof popTitle - 1);
        titlePushed = 0;
    }
}

void onSignal(int signal) {
    restoreTerminal();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void restoreAtExit() {
    std::cout.flush();
    restoreTerminal();
}

// Called before the first change to the terminal, so that every way out of the
// program puts it back.
void guardTerminal() {
    static bool guarded = false;
    if (guarded) return;
    guarded = true;
    std::atexit(restoreAtExit);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

Terminal currentTerminal() {
    Terminal terminal;
    terminal.isTerminal = ::isatty(STDOUT_FILENO) == 1;
    const char* term = std::getenv("TERM");
    terminal.term = term ? term : "";
    const char* noColor = std::getenv("NO_COLOR");
    terminal.noColor = noColor && *noColor;
    struct winsize size {};
    if (terminal.isTerminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0)
        terminal.columns = size.ws_col;
    return terminal;
}

// One key press, without echo and without waiting for Enter; Ctrl-C still
// interrupts, because the terminal keeps generating signals.
void waitForKey() {
    struct termios raw;
    if (::tcgetattr(STDIN_FILENO, &savedKeyMode) != 0) return;
    guardTerminal();
    raw = savedKeyMode;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    keyMode = 1;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char key;
    while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedKeyMode);
    keyMode = 0;
}

// A key is waited for only at a keyboard: input from a pipe or a file belongs
// to the program's prompts and is neither waited for nor consumed.
void pause() {
    std::cout << "Press any key to continue . . . " << std::flush;
    if (::isatty(STDIN_FILENO) == 1) waitForKey();
    std::cout << std::endl;
}

}  // namespace

void system(const char* command) {
    std::cout.flush();
    std::string line(command);
    if (line == "pause") {
        pause();
        return;
    }
    Terminal terminal = currentTerminal();
    std::string sequence = controlSequence(line, terminal);
    if (sequence.empty()) return;
    guardTerminal();
    if (line.compare(0, 6, "color ") == 0) coloured = 1;
    if (line.compare(0, 6, "title ") == 0 && !titlePushed) {
        titlePushed = 1;
        sequence = pushTitle + sequence;
    }
    std::cout << sequence << std::flush;
}

// The terminal's character set is UTF-8, the encoding of the program's texts,
// so there is nothing to convert.
void SetConsoleOutputCP(unsigned) {}

void setlocale(int category, const char* name) { std::setlocale(category, name); }

void Sleep(unsigned milliseconds) {
    std::cout.flush();
    struct timespec left;
    left.tv_sec = milliseconds / 1000;
    left.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void _sleep(unsigned milliseconds) { Sleep(milliseconds); }

std::time_t time(std::time_t* timer) { return std::time(timer); }

}  // namespace console
