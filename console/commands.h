// The console commands the programs give through console::system, told apart in
// one place for every backend, for the scripted console's markers and for the
// tool that turns those markers into what a real run shows.
#pragma once

#include <string>

namespace console {

struct Command {
    enum Kind { pause, cls, title, color, mode, unknown };
    Kind kind = unknown;
    std::string argument;  // what follows the name and its blank: a title, "FA", "200"
};

// "pause", "cls", "title " + text, "color " + two hexadecimal digits, "mode " +
// columns; anything else is unknown.
Command parseCommand(const std::string& line);

}  // namespace console
