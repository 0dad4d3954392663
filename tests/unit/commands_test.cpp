// The one reading of the console commands that every backend acts on: what it
// accepts is what each of them can show, and what it refuses none of them
// shows, so a program looks the same on a terminal, on Windows and in the page.
#include "commands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::Command;

std::string describe(const Command& command) {
    const char* kinds[] = {"pause", "cls", "title", "color", "mode", "refused", "unknown"};
    return std::string(kinds[static_cast<int>(command.kind)]) + " title=\"" + command.title +
           "\" background=" + std::to_string(command.background) +
           " foreground=" + std::to_string(command.foreground) +
           " columns=" + std::to_string(command.columns);
}

Command made(Command::Kind kind) {
    Command command;
    command.kind = kind;
    return command;
}

Command titled(const std::string& text) {
    Command command = made(Command::Kind::title);
    command.title = text;
    return command;
}

Command coloured(int background, int foreground) {
    Command command = made(Command::Kind::color);
    command.background = background;
    command.foreground = foreground;
    return command;
}

Command widened(int columns) {
    Command command = made(Command::Kind::mode);
    command.columns = columns;
    return command;
}

TEST(ParseCommand, GivesEveryBackendTheSameValues) {
    const struct {
        std::string line;
        Command expected;
    } cases[] = {
        {"pause", made(Command::Kind::pause)},
        {"cls", made(Command::Kind::cls)},
        // A title is taken as it is, blanks and all; what a terminal cannot
        // show is its backend's to drop.
        {"title Меню", titled("Меню")},
        {"title  two  blanks ", titled(" two  blanks ")},
        {"title ", titled("")},
        {"title a\033[31m", titled("a\033[31m")},
        // Background first, either case.
        {"color FA", coloured(15, 10)},
        {"color 0F", coloured(0, 15)},
        {"color 0f", coloured(0, 15)},
        {"color eC", coloured(14, 12)},
        {"color 10", coloured(1, 0)},
        // The Windows interpreter's rule: the text must stay visible, and
        // exactly two digits.
        {"color 77", made(Command::Kind::refused)},
        {"color aA", made(Command::Kind::refused)},
        {"color F", made(Command::Kind::refused)},
        {"color FAB", made(Command::Kind::refused)},
        {"color 0G", made(Command::Kind::refused)},
        {"color  FA", made(Command::Kind::refused)},
        {"color FA ", made(Command::Kind::refused)},
        {"color ", made(Command::Kind::refused)},
        // Columns: a whole number from 20 to 500, nothing else.
        {"mode 200", widened(200)},
        {"mode 20", widened(20)},
        {"mode 500", widened(500)},
        {"mode 19", made(Command::Kind::refused)},
        {"mode 501", made(Command::Kind::refused)},
        {"mode 1000", made(Command::Kind::refused)},
        {"mode 0", made(Command::Kind::refused)},
        {"mode -200", made(Command::Kind::refused)},
        {"mode +200", made(Command::Kind::refused)},
        {"mode abc", made(Command::Kind::refused)},
        {"mode 200x", made(Command::Kind::refused)},
        {"mode  200", made(Command::Kind::refused)},
        {"mode 99999999999999999999200", made(Command::Kind::refused)},
        {"mode ", made(Command::Kind::refused)},
        // Only the five commands, spelt as the programs spell them.
        {"", made(Command::Kind::unknown)},
        {"del *", made(Command::Kind::unknown)},
        {"PAUSE", made(Command::Kind::unknown)},
        {"pause ", made(Command::Kind::unknown)},
        {"cls x", made(Command::Kind::unknown)},
        {"title", made(Command::Kind::unknown)},
        {"color", made(Command::Kind::unknown)},
        {"mode", made(Command::Kind::unknown)},
        {"colour FA", made(Command::Kind::unknown)},
        {"mode con cols=200", made(Command::Kind::refused)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        EXPECT_EQ(describe(console::parseCommand(c.line)), describe(c.expected));
    }
}

}  // namespace
