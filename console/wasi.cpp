// The console services of a program compiled in the web page's workbench, for
// WebAssembly with WASI (wasm32-wasip1). The program runs in a worker of the
// page; the worker gives it the terminal through the imports below (module
// "webconsole", see page/workbench/host.js). The page owns the terminal as for
// the prebuilt programs (web.cpp): it echoes and edits what is typed, and
// hands over whole lines. Here standard input and output are joined to it:
// every byte written goes to the page at once, and a call that waits (a line,
// a key, a timed wait) blocks the worker until the page answers, so the
// program needs no help from its compiler to wait. The commands are given
// their effects by the page, as for web.cpp.
#include <clocale>
#include <ctime>
#include <iostream>
#include <streambuf>
#include <string>

#include "commands.h"
#include "console.h"
#include "markers.h"

// The page's side, as the worker gives it. The names stand apart from the
// program's own (a student may well write a function called write or sleep).
#define WEBCONSOLE(name) __attribute__((import_module("webconsole"), import_name(name)))

extern "C" {

WEBCONSOLE("write") void webconsole_write(const char* bytes, int size);

// Up to `capacity` bytes of the next typed line (a line ends with its line
// break); -1 at the end of input. What does not fit stays for the next call.
WEBCONSOLE("readLine") int webconsole_readLine(char* buffer, int capacity);

// Returns with the first key pressed from now on; keys typed before belong
// to the prompts.
WEBCONSOLE("waitForKey") void webconsole_waitForKey();

// A timed wait, kept by the page: a program that is stopped meanwhile is
// never woken.
WEBCONSOLE("sleep") void webconsole_sleep(unsigned milliseconds);

// Where the program waits, in its own code (caller.h): the page marks that
// line in the sources it shows, until the next wait or the end.
WEBCONSOLE("waitingAt") void webconsole_waitingAt(const char* file, int line);

// The calendar time in seconds: the page's clock, which a link to a draw
// sets (see session.js).
WEBCONSOLE("now") double webconsole_now();

// The commands' effects, with their values parsed here as for every other
// backend: a refused or unknown command never reaches the page.
WEBCONSOLE("clear") void webconsole_clear();
WEBCONSOLE("title") void webconsole_title(const char* text);
// Console palette indices 0 to 15, never equal.
WEBCONSOLE("colour") void webconsole_colour(int background, int foreground);
// From 20 to 500.
WEBCONSOLE("columns") void webconsole_columns(int count);
}

#undef WEBCONSOLE

namespace console {

namespace {

// Where the reader's next read was called from (readingFrom).
Caller reading;

void waitingAt(const Caller& where) { webconsole_waitingAt(where.file, where.line); }

// Unbuffered: a prompt without a line break is on the screen before the
// program waits for its answer.
class TerminalOutBuf : public std::streambuf {
protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        char byte = traits_type::to_char_type(c);
        webconsole_write(&byte, 1);
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        if (size > 0) webconsole_write(text, static_cast<int>(size));
        return size;
    }
};

// Each underflow hands the reader one typed line (or as much of it as fits).
// The end of input, once typed, stays: as from a file, every later read ends
// there too, and the page is not asked again.
class TerminalInBuf : public std::streambuf {
public:
    TerminalInBuf() { setg(line_, line_, line_); }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (ended_) return traits_type::eof();
        std::cout.flush();
        waitingAt(reading);
        int size = webconsole_readLine(line_, static_cast<int>(sizeof line_));
        if (size <= 0) {
            ended_ = true;
            return traits_type::eof();
        }
        setg(line_, line_, line_ + size);
        return traits_type::to_int_type(*gptr());
    }

private:
    char line_[1024];
    bool ended_ = false;
};

TerminalOutBuf terminalOut;
TerminalInBuf terminalIn;

// Joins the standard streams to the terminal before main starts.
struct Attach {
    Attach() {
        std::cout.rdbuf(&terminalOut);
        std::cerr.rdbuf(&terminalOut);
        std::clog.rdbuf(&terminalOut);
        std::cin.rdbuf(&terminalIn);
    }
} attach;

void pause(const Caller& where) {
    std::cout << pausePrompt << std::flush;
    waitingAt(where);
    webconsole_waitForKey();
    std::cout << std::endl;
}

}  // namespace

void system(const char* line, Caller where) {
    std::cout.flush();
    Command command = parseCommand(line);
    switch (command.kind) {
        case Command::Kind::pause:
            pause(where);
            break;
        case Command::Kind::cls:
            webconsole_clear();
            break;
        case Command::Kind::title:
            webconsole_title(command.title.c_str());
            break;
        case Command::Kind::color:
            webconsole_colour(command.background, command.foreground);
            break;
        case Command::Kind::mode:
            webconsole_columns(command.columns);
            break;
        case Command::Kind::refused:
        case Command::Kind::unknown:
            break;
    }
}

// The page's terminal reads UTF-8, the encoding of the program's texts, so
// there is nothing to convert.
void SetConsoleOutputCP(unsigned) {}

void setlocale(int category, const char* name) { std::setlocale(category, name); }

// The worker waits; the page goes on meanwhile.
void Sleep(unsigned milliseconds, Caller where) {
    std::cout.flush();
    waitingAt(where);
    webconsole_sleep(milliseconds);
}

void _sleep(unsigned milliseconds, Caller where) { Sleep(milliseconds, where); }

void readingFrom(Caller where) { reading = where; }

std::time_t time(std::time_t* timer) {
    std::time_t now = static_cast<std::time_t>(webconsole_now());
    if (timer) *timer = now;
    return now;
}

}  // namespace console
