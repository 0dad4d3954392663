#include "input.h"

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "console.h"
#include "streams.h"

namespace input {

namespace {

// A number is whole only if it ends where its word ends: "12" but not "1.5" or
// "12abc", whose rest would otherwise be taken for the next answer.
bool endsWord() {
    int next = std::cin.peek();
    if (next == std::char_traits<char>::eof()) {
        std::cin.clear(std::cin.rdstate() & ~std::ios::failbit);
        return true;
    }
    return std::isspace(next) != 0;
}

}  // namespace

void endOfInput(console::Caller where) {
    console::ensureInput();
    std::cout << std::endl;
    console::system("pause", where);
    std::exit(0);
}

int number(const char* prompt, const char* notANumber, int low, int high, const char* outOfRange,
           console::Caller where) {
    for (;;) {
        std::cout << prompt;
        console::ensureOutput();
        console::readingFrom(where);
        int value = 0;
        if (std::cin >> value && endsWord()) {
            if (value >= low && value <= high) return value;
            std::cout << outOfRange;
            continue;
        }
        // A failed read that reached the end has nothing more to offer; anything
        // else was unreadable text, whose line is dropped before asking again.
        if (std::cin.eof()) endOfInput(where);
        std::cin.clear();
        std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        std::cout << notANumber;
    }
}

// The answer is the word typed, told by its first character: "yes" is "y",
// and its "es" is not left over to be read as the next answer.
char answer(const char* prompt, console::Caller where) {
    std::cout << prompt;
    return word(where)[0];
}

std::string word(console::Caller where) {
    console::ensureOutput();
    console::readingFrom(where);
    std::string text;
    if (!(std::cin >> text)) endOfInput(where);
    return text;
}

}  // namespace input
