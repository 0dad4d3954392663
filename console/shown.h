// What a real run shows where a transcript has the scripted console's markers,
// in output that is not a terminal: a pause its text and, after the key, a line
// break; every other service nothing. The one reading of the markers, for
// transcript_shown and so for the tests of the real programs, of the packages
// and of the web page: a marker it does not know fails them all.
#pragma once

#include <string>

namespace console {

struct Shown {
    std::string text;   // what the real run shows; empty with an error
    std::string error;  // why the transcript cannot be read; empty when it can
};

// `pause` is what a pause writes, its line break included. With `codePages`,
// the console writes in the code page the program selects, as on Windows:
// after "[[code page 1251]]" the text is written as Windows-1251 bytes.
Shown shownInPlaceOfMarkers(const std::string& transcript, const std::string& pause,
                            bool codePages);

}  // namespace console
