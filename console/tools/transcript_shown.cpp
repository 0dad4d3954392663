// transcript_shown: what a real run writes where a transcript has the scripted
// console's markers. Reads a transcript's output (CASE.out) on standard input
// and writes it with each marker replaced by what the real console shows in
// output that is not a terminal: a pause its text and, after the key, a line
// break; every other service nothing. The tests of the real programs, of the
// packages and of the web page compare against this, so they all read the
// markers alike, and a marker this tool does not know fails them all.
//
//   transcript_shown [--pause TEXT] [--code-pages] <CASE.out
//
// --pause TEXT   what a pause writes, its line break included (a Windows
//                console's own text); by default the POSIX terminal's and the
//                web page's.
// --code-pages   the console writes in the code page the program selects, as
//                on Windows: after "[[code page 1251]]" the text is written as
//                Windows-1251 bytes.
#include <iostream>
#include <iterator>
#include <string>

#include "commands.h"
#include "cp1251.h"
#include "markers.h"

namespace {

bool startsWith(const std::string& text, const std::string& name) {
    return text.compare(0, name.size() + 1, name + ' ') == 0;
}

int usage() {
    std::cerr << "usage: transcript_shown [--pause TEXT] [--code-pages] <CASE.out\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string pause = std::string(console::pausePrompt) + "\n";
    bool codePages = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--pause" && i + 1 < argc)
            pause = argv[++i];
        else if (option == "--code-pages")
            codePages = true;
        else
            return usage();
    }

    const std::string transcript{std::istreambuf_iterator<char>(std::cin),
                                 std::istreambuf_iterator<char>()};
    const std::string open = console::markers::open, close = console::markers::close;
    std::string shown;
    bool cp1251 = false;
    std::string::size_type at = 0;
    for (;;) {
        std::string::size_type start = transcript.find(open, at);
        std::string text = transcript.substr(at, start == std::string::npos ? start : start - at);
        shown += cp1251 ? console::cp1251FromUtf8(text) : text;
        if (start == std::string::npos) break;
        std::string::size_type end = transcript.find(close, start + open.size());
        if (end == std::string::npos) {
            std::cerr << "transcript_shown: a marker without its end at byte " << start << '\n';
            return 1;
        }
        std::string marker = transcript.substr(start + open.size(), end - start - open.size());
        // Every command but the pause shows nothing, a refused one too: it is
        // known all the same.
        console::Command command = console::parseCommand(marker);
        if (command.kind == console::Command::Kind::pause) {
            shown += pause;
        } else if (startsWith(marker, console::markers::codePage)) {
            cp1251 = codePages && marker == std::string(console::markers::codePage) + " 1251";
        } else if (command.kind == console::Command::Kind::unknown &&
                   !startsWith(marker, console::markers::locale) &&
                   !startsWith(marker, console::markers::wait)) {
            std::cerr << "transcript_shown: unknown marker " << open << marker << close
                      << " at byte " << start << '\n';
            return 1;
        }
        at = end + close.size();
    }
    std::cout << shown;
    std::cout.flush();
    return std::cout ? 0 : 1;
}
