// The console services in a web page, whichever way the page runs the
// program (page.h): the page owns the terminal, echoes and edits what is
// typed, and hands over whole lines. Here standard input and output are
// joined to it: every byte written goes to the terminal at once, and a read
// that finds nothing typed yet waits for the next line. The commands are
// given their effects by the page: "cls" clears the terminal, "title" names
// the page, "color" recolours the whole terminal with the Windows console's
// palette, "mode" widens it.
#include "page.h"

#include <clocale>
#include <ctime>
#include <iostream>
#include <streambuf>
#include <string>

#include "commands.h"
#include "console.h"
#include "markers.h"

namespace console {

namespace {

// Where the reader's next read was called from (readingFrom).
Caller reading;

void waitingAt(const Caller& where) { page::waitingAt(where.file, where.line); }

// Unbuffered: a prompt without a line break is on the screen before the
// program waits for its answer.
class TerminalOutBuf : public std::streambuf {
protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        char byte = traits_type::to_char_type(c);
        page::write(&byte, 1);
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        if (size > 0) page::write(text, static_cast<int>(size));
        return size;
    }
};

// Each underflow hands the reader one typed line (or as much of it as fits).
// The end of input, once typed, stays: as from a file, every later read ends
// there too.
class TerminalInBuf : public std::streambuf {
public:
    TerminalInBuf() { setg(line_, line_, line_); }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (ended_) return traits_type::eof();
        std::cout.flush();
        waitingAt(reading);
        int size = page::readLine(line_, static_cast<int>(sizeof line_));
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
    page::waitForKey();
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
            page::clear();
            break;
        case Command::Kind::title:
            page::title(command.title.c_str());
            break;
        case Command::Kind::color:
            page::colour(command.background, command.foreground);
            break;
        case Command::Kind::mode:
            page::columns(command.columns);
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

// The page stays alive meanwhile: the wait returns to the browser (web.cpp),
// or blocks a worker of the page's (wasi.cpp).
void Sleep(unsigned milliseconds, Caller where) {
    std::cout.flush();
    waitingAt(where);
    page::sleep(milliseconds);
}

void _sleep(unsigned milliseconds, Caller where) { Sleep(milliseconds, where); }

void readingFrom(Caller where) { reading = where; }

std::time_t time(std::time_t* timer) {
    std::time_t now = static_cast<std::time_t>(page::now());
    if (timer) *timer = now;
    return now;
}

}  // namespace console
