#include "commands.h"

namespace console {

namespace {

// Whether `line` is `name`, a blank and an argument (which may be empty); if
// so, `argument` is that argument.
bool withArgument(const std::string& line, const std::string& name, std::string& argument) {
    const std::string prefix = name + ' ';
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    argument = line.substr(prefix.size());
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// As the Windows command interpreter takes them: "color 77" would make the
// text invisible, so it changes nothing there, and so nowhere.
Command colour(const std::string& digits) {
    Command command;
    command.kind = Command::Kind::refused;
    if (digits.size() != 2) return command;
    int background = hexDigit(digits[0]);
    int foreground = hexDigit(digits[1]);
    if (background < 0 || foreground < 0 || background == foreground) return command;
    command.kind = Command::Kind::color;
    command.background = background;
    command.foreground = foreground;
    return command;
}

// Digits only: no sign, no blank, nothing after them. The value is checked as
// it grows, so no length of digits can overflow it.
Command width(const std::string& digits) {
    Command command;
    command.kind = Command::Kind::refused;
    if (digits.empty()) return command;
    int columns = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return command;
        columns = columns * 10 + (c - '0');
        if (columns > maxColumns) return command;
    }
    if (columns < minColumns) return command;
    command.kind = Command::Kind::mode;
    command.columns = columns;
    return command;
}

}  // namespace

Command parseCommand(const std::string& line) {
    Command command;
    std::string argument;
    if (line == "pause") {
        command.kind = Command::Kind::pause;
    } else if (line == "cls") {
        command.kind = Command::Kind::cls;
    } else if (withArgument(line, "title", argument)) {
        command.kind = Command::Kind::title;
        command.title = argument;
    } else if (withArgument(line, "color", argument)) {
        command = colour(argument);
    } else if (withArgument(line, "mode", argument)) {
        command = width(argument);
    }
    return command;
}

}  // namespace console
