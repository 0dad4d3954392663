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

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <streambuf>
#include <string>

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

// The commands' effects, each with its values already checked.
EM_JS(void, webClear, (), {
    Module.webConsole.clear();
});

EM_JS(void, webTitle, (const char* text), {
    Module.webConsole.title(UTF8ToString(text));
});

EM_JS(void, webColour, (int background, int foreground), {
    Module.webConsole.colour(background, foreground);
});

EM_JS(void, webColumns, (int count), {
    Module.webConsole.columns(count);
});
// clang-format on

namespace console {

namespace {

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

void pause() {
    std::cout << pausePrompt << std::flush;
    webWaitForKey();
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
    std::string::size_type space = line.find(' ');
    std::string name = line.substr(0, space);
    std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
    if (name == "cls") {
        webClear();
    } else if (name == "title") {
        webTitle(argument.c_str());
    } else if (name == "color") {
        // Two hexadecimal digits, background then text; as the command
        // interpreter does, equal colours or anything else change nothing.
        std::string::size_type first = argument.find_first_not_of(" \t\r\n\f\v");
        std::string::size_type last = argument.find_last_not_of(" \t\r\n\f\v");
        std::string digits = first == std::string::npos ? "" : argument.substr(first, last - first + 1);
        if (digits.size() == 2 && std::isxdigit(static_cast<unsigned char>(digits[0])) &&
            std::isxdigit(static_cast<unsigned char>(digits[1]))) {
            int colours = static_cast<int>(std::strtol(digits.c_str(), nullptr, 16));
            if (colours / 16 != colours % 16) webColour(colours / 16, colours % 16);
        }
    } else if (name == "mode") {
        long columns = std::strtol(argument.c_str(), nullptr, 10);
        if (columns >= 20 && columns <= 500) webColumns(static_cast<int>(columns));
    }
}

// The page's terminal reads UTF-8, the encoding of the program's texts, so
// there is nothing to convert.
void SetConsoleOutputCP(unsigned) {}

void setlocale(int category, const char* name) { std::setlocale(category, name); }

// Waiting returns to the browser, so the page stays alive meanwhile.
void Sleep(unsigned milliseconds) {
    std::cout.flush();
    webSleep(milliseconds);
}

void _sleep(unsigned milliseconds) { Sleep(milliseconds); }

std::time_t time(std::time_t* timer) { return std::time(timer); }

}  // namespace console
