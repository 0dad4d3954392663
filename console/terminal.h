// How a POSIX terminal is given the effects of the console commands. Kept apart
// from the backend that writes them, so the choices can be tested without a
// terminal.
#pragma once

#include <string>

#include "commands.h"

namespace console {

struct Terminal {
    bool isTerminal = false;  // standard output is a terminal
    std::string term;         // the TERM variable; empty when unset
    bool noColor = false;     // NO_COLOR is set to a non-empty value
    int columns = 0;          // the terminal's width, 0 when unknown
};

// Whether control sequences may be written at all: only to a terminal that
// understands them, so output in a file or a pipe stays plain text.
bool understandsControl(const Terminal& terminal);

// The control sequence that gives `command` its effect on `terminal`: a clear
// screen, a title, colours, a width. Empty where there is nothing to write: not
// a terminal, a pause, a refused or unknown command, colour turned off by
// NO_COLOR, a terminal already wide enough.
std::string controlSequence(const Command& command, const Terminal& terminal);

// Asks the terminal for a width of `columns` (xterm's resize request; the rows
// stay as they are).
std::string widthSequence(int columns);

// Whether `bytes`, read from the keyboard in raw mode, hold one whole key: a
// character (UTF-8), an escape sequence (CSI with its parameters, or SS3), or
// Escape followed by a whole key (Alt and that key). A lone Escape is not whole
// yet: only the silence after it tells it from the start of a sequence.
bool keyComplete(const std::string& bytes);

// Puts the terminal's own colours back.
extern const char* const resetColours;

}  // namespace console
