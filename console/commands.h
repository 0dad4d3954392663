// The console commands the programs give through console::system, parsed in
// one place for every backend, for the scripted console's markers and for the
// tool that turns those markers into what a real run shows. Whatever a backend
// does with a command, it does with these values: none of them reads the
// command line again, so none can take a command another refuses.
#pragma once

#include <string>

namespace console {

struct Command {
    // refused: a known command whose argument is not one the Windows command
    // interpreter would act on (or, for "mode", one the page can show); every
    // backend leaves it without effect.
    enum class Kind { pause, cls, title, color, mode, refused, unknown };
    Kind kind = Kind::unknown;
    std::string title;   // title: the text as given
    int background = 0;  // color: console palette indices 0 to 15, never equal
    int foreground = 0;
    int columns = 0;  // mode: from minColumns to maxColumns
};

inline constexpr int minColumns = 20;
inline constexpr int maxColumns = 500;

// "pause", "cls", "title " + text, "color " + exactly two hexadecimal digits
// (either case), background then text, that differ; "mode " + a whole number
// of columns from minColumns to maxColumns. "color " or "mode " with any other
// argument is refused; any other line is unknown.
Command parseCommand(const std::string& line);

}  // namespace console
