// The console services on a POSIX terminal. Nothing is handed to a shell: each
// command the programs use is given its effect directly, with control sequences
// where the output is a terminal that understands them and with nothing where it
// is a file or a pipe. Whatever is changed in the terminal (key mode, colours,
// title, width) is given back on every way out: the normal end, the end of
// input, a signal that ends the program, and Ctrl-Z, after which `fg` puts back
// what the program needs.
#include <poll.h>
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
#include "markers.h"
#include "streams.h"
#include "terminal.h"

namespace console {

namespace {

// A sequence kept for the signal handlers, which may neither allocate nor
// format: written in full, or not kept at all.
struct Sequence {
    char text[1024];
    volatile sig_atomic_t size = 0;

    void keep(const std::string& sequence) {
        size = 0;
        if (sequence.size() >= sizeof text) return;
        std::memcpy(text, sequence.data(), sequence.size());
        size = static_cast<sig_atomic_t>(sequence.size());
    }
};

// What the program has changed and must give back. Read by the signal
// handlers, hence the plain types; each flag is raised before its change is
// made, so a signal in between gives back too much rather than too little.
volatile sig_atomic_t keyMode = 0;  // a pause waits for its key in raw mode
struct termios savedKeyMode;
struct termios rawKeyMode;
volatile sig_atomic_t coloured = 0;
Sequence colours;
volatile sig_atomic_t titled = 0;
Sequence title;
volatile sig_atomic_t widened = 0;
Sequence widthAskedFor;
Sequence widthAtStart;

const char pushTitle[] = "\033[22;0t";
const char popTitle[] = "\033[23;0t";

// A key's bytes arrive together; a lone Escape is told from the start of a
// sequence by the silence after it.
const int restOfKeyWithin = 100;  // milliseconds

void writeAll(const char* text, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(STDOUT_FILENO, text, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        size -= static_cast<size_t>(n);
    }
}

void writeAll(const char* text) { writeAll(text, std::strlen(text)); }

void writeKept(const Sequence& sequence) {
    writeAll(sequence.text, static_cast<size_t>(sequence.size));
}

// Only async-signal-safe calls here and in putChangesBackAfterFg: they also run from the
// signal handlers.
void giveTerminalBack() {
    if (keyMode) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedKeyMode);
    if (coloured) writeAll(resetColours);
    if (titled) writeAll(popTitle);
    if (widened) writeKept(widthAtStart);
}

void putChangesBackAfterFg() {
    if (widened) writeKept(widthAskedFor);
    if (titled) {
        writeAll(pushTitle);
        writeKept(title);
    }
    if (coloured) writeKept(colours);
    if (keyMode) ::tcsetattr(STDIN_FILENO, TCSANOW, &rawKeyMode);
}

// After the terminal is given back for good, nothing is given back a second
// time (the exit handler after a signal's).
void forgetGivenBackChanges() {
    keyMode = 0;
    coloured = 0;
    titled = 0;
    widened = 0;
}

// A signal its parent meant the program to ignore (`nohup`, a job started
// with SIGINT ignored) stays ignored. Only sigaction here: the handler for
// Ctrl-Z calls this too, to be called again after `fg`.
void handleUnlessIgnored(int signal, void (*handler)(int), int flags) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void onEndingSignal(int signal) {
    giveTerminalBack();
    forgetGivenBackChanges();
    ::signal(signal, SIG_DFL);
    ::raise(signal);  // delivered, by its default action, when this returns
}

void onStop(int) {
    int savedErrno = errno;
    giveTerminalBack();
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(SIGTSTP);
    // Here again after `fg`.
    handleUnlessIgnored(SIGTSTP, onStop, SA_RESTART);
    putChangesBackAfterFg();
    errno = savedErrno;
}

void restoreAtExit() {
    std::cout.flush();
    giveTerminalBack();
    forgetGivenBackChanges();
}

// Called before the first change to the terminal, so that every way out of the
// program gives it back.
void guardTerminal() {
    static bool guarded = false;
    if (guarded) return;
    guarded = true;
    std::atexit(restoreAtExit);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        handleUnlessIgnored(signal, onEndingSignal, 0);
    // A read or a wait that Ctrl-Z interrupts goes on after `fg`.
    handleUnlessIgnored(SIGTSTP, onStop, SA_RESTART);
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

// One byte of the keyboard, waiting at most `milliseconds` (forever when
// negative). False when none came.
bool readByte(std::string& key, int milliseconds) {
    struct pollfd keyboard {};
    keyboard.fd = STDIN_FILENO;
    keyboard.events = POLLIN;
    for (;;) {
        int ready = ::poll(&keyboard, 1, milliseconds);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char byte;
        ssize_t n = ::read(STDIN_FILENO, &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        key += byte;
        return true;
    }
}

// A pause's keyboard in raw mode: whatever was typed before is discarded as
// the raw mode takes effect. False where the terminal cannot say its mode.
bool enterKeyMode() {
    if (::tcgetattr(STDIN_FILENO, &savedKeyMode) != 0) return false;
    guardTerminal();
    rawKeyMode = savedKeyMode;
    rawKeyMode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    rawKeyMode.c_cc[VMIN] = 1;
    rawKeyMode.c_cc[VTIME] = 0;
    keyMode = 1;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &rawKeyMode);
    return true;
}

// One key, read whole (an escape sequence, Alt and a key, a UTF-8
// character), so none of its bytes is left for the next prompt or for the
// shell; then the keyboard as it was. Ctrl-C still interrupts, because the
// terminal keeps generating signals.
void waitForKeyAndLeaveKeyMode() {
    std::string key;
    if (readByte(key, -1))
        while (!keyComplete(key) && readByte(key, restOfKeyWithin)) {
        }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedKeyMode);
    keyMode = 0;
}

// A key is waited for only at a keyboard: input from a pipe or a file belongs
// to the program's prompts and is neither waited for nor consumed. The raw
// mode comes before the prompt: what was typed before the prompt showed is
// discarded, and a key pressed once it shows is never, however long a busy
// machine takes the program from writing the prompt to reading the key.
void pause() {
    bool atKeyboard = ::isatty(STDIN_FILENO) == 1 && enterKeyMode();
    std::cout << pausePrompt;
    ensureOutput();
    if (atKeyboard) waitForKeyAndLeaveKeyMode();
    std::cout << std::endl;
    ensureOutput();
}

}  // namespace

// Only the web page shows where a program waits (caller.h).
void system(const char* line, Caller) {
    ensureOutput();
    Command command = parseCommand(line);
    if (command.kind == Command::Kind::pause) {
        pause();
        return;
    }
    Terminal terminal = currentTerminal();
    std::string sequence = controlSequence(command, terminal);
    if (sequence.empty()) return;
    guardTerminal();
    if (command.kind == Command::Kind::color) {
        colours.keep(sequence);
        coloured = 1;
    } else if (command.kind == Command::Kind::title) {
        title.keep(sequence);
        if (!titled) {
            titled = 1;
            sequence = pushTitle + sequence;
        }
    } else if (command.kind == Command::Kind::mode && !widened && terminal.columns > 0) {
        // The width found at the start is the one asked for again at the end;
        // an unknown width cannot be.
        widthAskedFor.keep(sequence);
        widthAtStart.keep(widthSequence(terminal.columns));
        widened = 1;
    }
    std::cout << sequence;
    ensureOutput();
}

// The terminal's character set is UTF-8, the encoding of the program's texts,
// so there is nothing to convert.
void SetConsoleOutputCP(unsigned) {}

void setlocale(int category, const char* name) { std::setlocale(category, name); }

void Sleep(unsigned milliseconds, Caller) {
    ensureOutput();
    struct timespec left;
    left.tv_sec = milliseconds / 1000;
    left.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void _sleep(unsigned milliseconds, Caller) { Sleep(milliseconds); }

void readingFrom(Caller) {}

std::time_t time(std::time_t* timer) { return std::time(timer); }

}  // namespace console
