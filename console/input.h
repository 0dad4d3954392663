// The one reader behind every prompt, so that all programs treat bad input the
// same way:
// - text that is not a whole number (letters, or a number outside the signed
//   32-bit range) is answered with the program's own error line; the rest of that
//   input line is discarded and the prompt is written again;
// - a number outside the range the caller can honour is answered with the
//   caller's error line (or with nothing, when that text is empty) and the prompt
//   again;
// - at the end of input the program ends in an orderly way: a line break, the
//   final "pause", exit status 0. No prompt can loop on a closed input.
#pragma once

#include <climits>
#include <string>

#include "caller.h"

namespace input {

// Writes `prompt` and reads one whole number from `low` to `high`.
// `where` (see caller.h) names the call, for every wait it leads to: its
// reads, and the final pause at the end of input.
int number(const char* prompt, const char* notANumber, int low = INT_MIN, int high = INT_MAX,
           const char* outOfRange = "", console::Caller where = console::Caller());

// Writes `prompt` and reads one answer: the first character of the next word
// (leading whitespace skipped); the rest of that word is dropped.
char answer(const char* prompt, console::Caller where = console::Caller());

// Reads one word: leading whitespace is skipped and the characters up to the next
// whitespace form the word. The caller has written its prompt.
std::string word(console::Caller where = console::Caller());

// Ends the program as every program does at the end of input.
[[noreturn]] void endOfInput(console::Caller where = console::Caller());

}  // namespace input
