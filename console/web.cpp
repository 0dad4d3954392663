// The console services in a web page. The page owns the terminal (xterm.js):
// it echoes and edits what is typed, and hands over whole lines. Here standard
// input and output are joined to it: every byte written goes to the terminal at
// once, and a read that finds nothing typed yet waits for the next line without
// blocking the page (the program is built with Asyncify, so waiting unwinds
// the stack to the browser's event loop and resumes it later). The commands are
// given their effects by the page: "cls" clears the terminal, "title" names the
// page, "color" recolours the whole terminal with the Windows console's
// palette, "mode" widens it.
#include <emscripten.h>

#include <clocale>
#include <ctime>
#include <iostream>
#include <streambuf>
#include <string>

#include "commands.h"
#include "console.h"
#include "markers.h"

// The page's side: Module.webConsole, given to the program when it is started.
// clang-format off
EM_JS(void, webWrite, (const char* bytes, int size), {
    Module.webConsole.write(HEAPU8.slice(bytes, bytes + size));
});

// Up to `capacity` bytes of the next typed line (a line ends with its line
// break); -1 at the end of input. What does not fit stays for the next call.
EM_ASYNC_JS(int, webReadLine, (char* buffer, int capacity), {
    const bytes = await Module.webConsole.readLine(capacity);
    if (bytes === null) return -1;
    HEAPU8.set(bytes, buffer);
    return bytes.length;
});

// Resolves with the first key pressed from now on; keys typed before belong
// to the prompts.
EM_ASYNC_JS(void, webWaitForKey, (), {
    await Module.webConsole.waitForKey();
});

// A timed wait, kept by the page: a program that is stopped meanwhile is
// never woken, and its timer is cleared.
EM_ASYNC_JS(void, webSleep, (unsigned milliseconds), {
    await Module.webConsole.sleep(milliseconds);
});

// Where the program waits, in its own code (caller.h): the page marks that
// line in the sources it shows, until the next wait or the end.
EM_JS(void, webWaitingAt, (const char* file, int line), {
    Module.webConsole.waitingAt(UTF8ToString(file), line);
});

// The calendar time in seconds: the page's clock, which a link to a draw
// sets (see session.js).
EM_JS(double, webNow, (), {
    return Module.webConsole.now();
});

// The commands' effects, with their values parsed here as for every other
// backend: a refused or unknown command never reaches the page.
EM_JS(void, webClear, (), {
    Module.webConsole.clear();
});

EM_JS(void, webTitle, (const char* text), {
    Module.webConsole.title(UTF8ToString(text));
});

// Console palette indices 0 to 15, never equal.
EM_JS(void, webColour, (int background, int foreground), {
    Module.webConsole.colour(background, foreground);
});

// From 20 to 500.
EM_JS(void, webColumns, (int count), {
    Module.webConsole.columns(count);
});
// clang-format on

namespace console {

namespace {

// Where the reader's next read was called from (readingFrom).
Caller reading;

void waitingAt(const Caller& where) { webWaitingAt(where.file, where.line); }

// Unbuffered: a prompt without a line break is on the screen before the
// program waits for its answer.
class TerminalOutBuf : public std::streambuf {
protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        char byte = traits_type::to_char_type(c);
        webWrite(&byte, 1);
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        if (size > 0) webWrite(text, static_cast<int>(size));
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
        int size = webReadLine(line_, static_cast<int>(sizeof line_));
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
    webWaitForKey();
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
            webClear();
            break;
        case Command::Kind::title:
            webTitle(command.title.c_str());
            break;
        case Command::Kind::color:
            webColour(command.background, command.foreground);
            break;
        case Command::Kind::mode:
            webColumns(command.columns);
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

// Waiting returns to the browser, so the page stays alive meanwhile.
void Sleep(unsigned milliseconds, Caller where) {
    std::cout.flush();
    waitingAt(where);
    webSleep(milliseconds);
}

void _sleep(unsigned milliseconds, Caller where) { Sleep(milliseconds, where); }

void readingFrom(Caller where) { reading = where; }

std::time_t time(std::time_t* timer) {
    std::time_t now = static_cast<std::time_t>(webNow());
    if (timer) *timer = now;
    return now;
}

}  // namespace console
