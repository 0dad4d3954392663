/*
 * Builds random, mostly malformed input text for driving interactive programs. pickGenerator draws
 * one entry of a weighted table, and the caller then runs its make function with a random engine
 * and a program's Dialogue. Most makers build a run of tokens or one huge line and hand it to
 * splice, which inserts it at a line start of the valid session; the others cut that session
 * short, mix its answers with hostile tokens, or ignore it. The state shared throughout is the Rng
 * passed by reference, so adding or moving a draw changes what follows for the same seed.
 */
#include "generators.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

const size_t megabyte = 1024 * 1024;
const char escape = '\x1b';

// Uniform over 0 to n - 1, both included. n must be at least 1: with 0 the unsigned n - 1 wraps to
// the largest size_t and the result is no longer a valid index.
size_t below(Rng& rng, size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

// N is deduced from the array itself, so an entry added to a table is drawn without any other
// edit. A plain pointer does not match.
template <typename T, size_t N>
const T& pick(Rng& rng, const T (&table)[N]) {
    return table[below(rng, N)];
}

// Values at and just past the signed and unsigned 32-bit limits and the signed 64-bit ones, then
// odd spellings: signs, leading zeros, hex, exponent, fraction, trailing letters and non-ASCII
// digits.
const char* const limitNumbers[] = {"2147483647",
                                    "2147483648",
                                    "-2147483648",
                                    "-2147483649",
                                    "4294967295",
                                    "4294967296",
                                    "9223372036854775807",
                                    "9223372036854775808",
                                    "-9223372036854775809",
                                    "99999999999999999999999999999999",
                                    "-0",
                                    "+0",
                                    "+2147483647",
                                    "000000000000000000000000012",
                                    "0x7fffffff",
                                    "1e9",
                                    "2.5",
                                    "12abc",
                                    "-",
                                    "+",
                                    "--5",
                                    "١٢",
                                    "１２"};

const char* const whitespace[] = {" ", "\n", "\t", "\r\n", "  ", "\n\n", "\v", "\f", " \n "};

// The last entry is two adjacent literals because a hex escape takes as many hex digits as follow:
// in one literal, the 3 and 1 would join the escape.
const char* const controlTokens[] = {"\x1b",
                                     "\x1b[2J",
                                     "\x1b]0;title\x07",
                                     "\x1b[31m",
                                     "\x7f",
                                     "\x04",
                                     "\x1a",
                                     "\r",
                                     "\x1b\x1b\x1b",
                                     "\x9b"
                                     "31m"};

// Byte strings that contain a NUL cannot be C strings; these are built here.
std::string controlToken(Rng& rng) {
    switch (below(rng, 4)) {
        case 0:
            return std::string(1, '\0');
        case 1:
            // The explicit length keeps the NUL; built from the pointer alone, the string would
            // end before it.
            return std::string("1\0", 2);
        case 2:
            return std::string("y\0n", 3);
        default:
            return pick(rng, controlTokens);
    }
}

std::string letters(Rng& rng, size_t length) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string word;
    // sizeof counts the literal's closing NUL, so one is subtracted to draw from the 52 letters
    // only.
    for (size_t i = 0; i < length; i++) word += alphabet[below(rng, sizeof alphabet - 1)];
    return word;
}

// length counts characters; each takes two bytes in UTF-8, so 25 gives 50 bytes.
std::string cyrillic(Rng& rng, size_t length) {
    static const char* const alphabet[] = {"а", "б", "в", "г", "д", "ж", "з", "я",
                                           "ъ", "щ", "ю", "Ж", "Щ", "Я", "ь", "й"};
    std::string word;
    for (size_t i = 0; i < length; i++) word += pick(rng, alphabet);
    return word;
}

// Around the longest word a slot takes: 25 characters, one byte or two each,
// or four for characters outside the Basic Multilingual Plane.
std::string longWord(Rng& rng) {
    // Gives 24 to 27, one below the limit of 25 up to two above it.
    size_t length = 24 + below(rng, 4);
    switch (below(rng, 3)) {
        case 0:
            return letters(rng, length);
        case 1:
            return cyrillic(rng, length);
        default: {
            std::string word;
            for (size_t i = 0; i < length; i++) word += "\xF0\x9F\x98\x80";
            return word;
        }
    }
}

std::string invalidUtf8(Rng& rng) {
    static const char* const broken[] = {
        "\xC0\xAF", "\xE2\x82", "\xF4\x90\x80\x80", "\xED\xA0\x80",
        "\xFF\xFE", "\xC3",     "\xE0\x80\xAF",     "\xF8\x88\x80\x80\x80"};
    switch (below(rng, 3)) {
        case 0:
            return pick(rng, broken);
        case 1:
            return std::string(24 + below(rng, 200), '\x80');  // continuation bytes only
        default: {
            std::string word;
            // One to thirty bytes, each from 0x80 to 0xFF, so no ASCII blank or line break can
            // split the word.
            for (size_t i = 1 + below(rng, 30); i > 0; i--)
                word += static_cast<char>(0x80 + below(rng, 0x80));
            return word;
        }
    }
}

std::string hostileToken(Rng& rng) {
    switch (below(rng, 6)) {
        case 0:
            return pick(rng, limitNumbers);
        case 1:
            return letters(rng, 1 + below(rng, 12));
        case 2:
            return longWord(rng);
        case 3:
            return invalidUtf8(rng);
        case 4:
            return controlToken(rng);
        default:
            // Gives -2000 to 1999. The cast comes before the subtraction because an unsigned 5 -
            // 2000 would wrap to a huge number.
            return std::to_string(static_cast<long long>(below(rng, 4000)) - 2000);
    }
}

// The session of `dialogue` up to a random answer, then `middle` on a line of
// its own, then the rest: hostile text at any one prompt.
std::string splice(Rng& rng, const Dialogue& dialogue, const std::string& middle) {
    const std::string& session = dialogue.session;
    // Offsets where a line starts. For "5\nn\n" they are 0, 2 and 4, so the text can also land
    // after the last answer.
    std::vector<size_t> breaks = {0};
    for (size_t i = 0; i < session.size(); i++)
        if (session[i] == '\n') breaks.push_back(i + 1);
    size_t at = breaks[below(rng, breaks.size())];
    return session.substr(0, at) + middle + "\n" + session.substr(at);
}

// The separators may hold line breaks, so one run can answer several prompts in turn.
std::string tokens(Rng& rng, size_t n, std::string (*token)(Rng&)) {
    std::string text;
    for (size_t i = 0; i < n; i++) text += token(rng) + pick(rng, whitespace);
    return text;
}

// Wraps the table draw in the signature that tokens expects.
std::string limitToken(Rng& rng) { return pick(rng, limitNumbers); }
std::string letterToken(Rng& rng) { return letters(rng, 1 + below(rng, 12)); }

std::string genLimits(Rng& rng, const Dialogue& p) {
    return splice(rng, p, tokens(rng, 1 + below(rng, 8), limitToken));
}

std::string genLetters(Rng& rng, const Dialogue& p) {
    return splice(rng, p, tokens(rng, 1 + below(rng, 8), letterToken));
}

std::string genEmpty(Rng& rng, const Dialogue&) {
    static const char* const nothing[] = {"", " ", "\n", "\n\n\n", "\t \r\n", "\v\f"};
    return pick(rng, nothing);
}

std::string genCutOff(Rng& rng, const Dialogue& p) {
    // The + 1 lets the whole session come out uncut; the cut may also leave nothing or fall inside
    // a line or a multibyte character.
    return p.session.substr(0, below(rng, p.session.size() + 1));
}

// One line of a megabyte: digits, letters, Cyrillic, escapes or any bytes but
// the line break.
std::string genMegabyteLine(Rng& rng, const Dialogue& p) {
    std::string line;
    switch (below(rng, 5)) {
        case 0:
            line.assign(megabyte, '7');
            break;
        case 1:
            line.assign(megabyte, 'x');
            break;
        case 2:
            // Doubling from two bytes reaches exactly 1048576 after 19 rounds, and never splits a
            // character.
            for (line = "я"; line.size() < megabyte;) line += line;
            break;
        case 3:
            line.assign(megabyte, escape);
            break;
        default:
            line.resize(megabyte);
            for (char& c : line) c = static_cast<char>(below(rng, 256));
            // A line break among the random bytes would end the line early.
            std::replace(line.begin(), line.end(), '\n', ' ');
    }
    return splice(rng, p, line);
}

std::string genLongWords(Rng& rng, const Dialogue& p) {
    return splice(rng, p, tokens(rng, 1 + below(rng, 45), longWord));
}

std::string genInvalidUtf8(Rng& rng, const Dialogue& p) {
    return splice(rng, p, tokens(rng, 1 + below(rng, 10), invalidUtf8));
}

std::string genControl(Rng& rng, const Dialogue& p) {
    return splice(rng, p, tokens(rng, 1 + below(rng, 10), controlToken));
}

std::string genByteSoup(Rng& rng, const Dialogue&) {
    // From 0 to 4096 bytes; line breaks stay in, so the soup may span many prompts.
    std::string soup(below(rng, 4097), '\0');
    for (char& c : soup) c = static_cast<char>(below(rng, 256));
    return soup;
}

// Mostly valid answers, so that the dialogue goes deep (a lottery menu with
// several series of 100, wordpairs with full sets), with hostile tokens among
// them.
std::string genTokenSoup(Rng& rng, const Dialogue& p) {
    std::string text;
    for (size_t n = 1 + below(rng, 300); n > 0; n--) {
        // p.answers must not be empty, since below needs at least 1. About one token in four is
        // hostile.
        text += chance(rng, 75) ? p.answers[below(rng, p.answers.size())] : hostileToken(rng);
        text += pick(rng, whitespace);
    }
    return text;
}

// Weights are relative and need not add up to 100: they now total 84, so token soup comes up 25
// times in 84.
const Generator generators[] = {
    {"32-bit limits", 10, genLimits},      {"letters", 6, genLetters},
    {"empty input", 2, genEmpty},          {"cut-off session", 6, genCutOff},
    {"megabyte line", 1, genMegabyteLine}, {"long words", 8, genLongWords},
    {"invalid UTF-8", 8, genInvalidUtf8},  {"NUL and escape bytes", 8, genControl},
    {"byte soup", 10, genByteSoup},        {"token soup", 25, genTokenSoup},
};

}  // namespace

// 0 is never true and 100 always is. A negative percent would convert to a huge size_t and always
// be true.
bool chance(Rng& rng, int percent) { return below(rng, 100) < static_cast<size_t>(percent); }

const Generator& pickGenerator(Rng& rng) {
    int total = 0;
    for (const Generator& g : generators) total += g.weight;
    // Walks the table, taking off each weight passed. A draw of 17 becomes 7, then 1, which is
    // below the weight 2 of "empty input".
    int at = static_cast<int>(below(rng, static_cast<size_t>(total)));
    for (const Generator& g : generators) {
        if (at < g.weight) return g;
        at -= g.weight;
    }
    // The draw is below the total, so the loop has already returned; this only gives the function
    // a value on every path.
    return generators[0];
}
