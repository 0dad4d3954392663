// transcript_shown: what a real run writes where a transcript has the scripted
// console's markers. Reads a transcript's output (CASE.out) on standard input
// and writes it with each marker replaced by what the real console shows in
// output that is not a terminal (console/shown.h). The tests of the real
// programs, of the packages and of the web page compare against this, so they
// all read the markers alike.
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

#include "markers.h"
#include "shown.h"

namespace {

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
    console::Shown shown = console::shownInPlaceOfMarkers(transcript, pause, codePages);
    if (!shown.error.empty()) {
        std::cerr << "transcript_shown: " << shown.error << '\n';
        return 1;
    }
    std::cout << shown.text;
    std::cout.flush();
    return std::cout ? 0 : 1;
}
