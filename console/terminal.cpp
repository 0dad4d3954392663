#include "terminal.h"

#include <string>

namespace console {

const char* const resetColours = "\033[0m";

namespace {

// A console palette index (0 black, 1 blue, 2 green, 3 aqua, 4 red, 5 purple,
// 6 yellow, 7 white, and 8 to F their bright forms) as an ANSI colour number.
// The console counts blue as bit 0 and red as bit 2; ANSI counts them the
// other way round.
int ansiColour(int index) {
    static const int swapped[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return swapped[index & 7];
}

std::string colourSequence(int background, int foreground) {
    int fg = (foreground & 8 ? 90 : 30) + ansiColour(foreground);
    int bg = (background & 8 ? 100 : 40) + ansiColour(background);
    return "\033[" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

// A title is shown by the terminal, so no control character may end the
// sequence early or start another one.
std::string titleSequence(const std::string& text) {
    std::string shown;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) shown += c;
    return "\033]0;" + shown + "\007";
}

}  // namespace

bool understandsControl(const Terminal& terminal) {
    return terminal.isTerminal && !terminal.term.empty() && terminal.term != "dumb";
}

std::string controlSequence(const Command& command, const Terminal& terminal) {
    if (!understandsControl(terminal)) return "";
    switch (command.kind) {
        case Command::Kind::cls:
            return "\033[H\033[2J\033[3J";
        case Command::Kind::title:
            return titleSequence(command.title);
        case Command::Kind::color:
            return terminal.noColor ? "" : colourSequence(command.background, command.foreground);
        case Command::Kind::mode:
            if (terminal.columns > 0 && terminal.columns >= command.columns) return "";
            return widthSequence(command.columns);
        default:
            return "";
    }
}

std::string widthSequence(int columns) { return "\033[8;;" + std::to_string(columns) + "t"; }

bool keyComplete(const std::string& bytes) {
    if (bytes.empty()) return false;
    unsigned char first = static_cast<unsigned char>(bytes[0]);
    if (first == 0x1B) {
        if (bytes.size() == 1) return false;
        char kind = bytes[1];
        if (kind == '[') {
            // Parameters and intermediates up to a final byte from @ to ~.
            if (bytes.size() < 3) return false;
            unsigned char last = static_cast<unsigned char>(bytes.back());
            return last >= 0x40 && last <= 0x7E;
        }
        if (kind == 'O') return bytes.size() >= 3;
        return keyComplete(bytes.substr(1));
    }
    // A UTF-8 lead byte tells how many bytes its character has; anything else
    // (ASCII, a stray continuation byte) is a key by itself.
    size_t length = first >= 0xF0 && first <= 0xF7   ? 4
                    : first >= 0xE0 && first <= 0xEF ? 3
                    : first >= 0xC0 && first <= 0xDF ? 2
                                                     : 1;
    return bytes.size() >= length;
}

}  // namespace console
