// The console layer's own choices: the generator, what a POSIX terminal is
// sent for each command, and the translation to code page 1251.
#include "console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cp1251.h"
#include "terminal.h"

namespace {

// The generator must be the classic one that the programs were written for, so
// a seeded run draws the same numbers on every system; and a seed must start
// its sequence afresh whatever was drawn before it.
TEST(Generator, DrawsTheClassicSequence) {
    console::srand(12345);
    for (int i = 0; i < 3; ++i) console::rand();
    console::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected) EXPECT_EQ(console::rand(), value);
}

console::Terminal terminal(const char* term, int columns = 80, bool noColor = false) {
    console::Terminal t;
    t.isTerminal = true;
    t.term = term;
    t.columns = columns;
    t.noColor = noColor;
    return t;
}

struct SequenceCase {
    const char* command;
    console::Terminal where;
    const char* expected;
};

TEST(TerminalSequences, GiveEachCommandItsEffect) {
    console::Terminal pipe = terminal("xterm-256color");
    pipe.isTerminal = false;
    const SequenceCase cases[] = {
        {"cls", terminal("xterm"), "\033[H\033[2J\033[3J"},
        {"title Меню", terminal("xterm"), "\033]0;Меню\007"},
        // A title cannot smuggle in a control sequence of its own.
        {"title a\007b\033[31mc\n", terminal("xterm"), "\033]0;ab[31mc\007"},
        // Background first, then text: console blue is bit 0, ANSI blue bit 2.
        {"color FA", terminal("xterm"), "\033[92;107m"},
        {"color EC", terminal("xterm"), "\033[91;103m"},
        {"color AF", terminal("xterm"), "\033[97;102m"},
        {"color 0F", terminal("xterm"), "\033[97;40m"},
        {"color 14", terminal("xterm"), "\033[31;44m"},
        {"color 0f", terminal("xterm"), "\033[97;40m"},
        {"color 0G", terminal("xterm"), ""},
        {"color F", terminal("xterm"), ""},
        {"color FA", terminal("xterm", 80, true), ""},
        {"cls", terminal("xterm", 80, true), "\033[H\033[2J\033[3J"},
        {"mode 200", terminal("xterm", 80), "\033[8;;200t"},
        {"mode 200", terminal("xterm", 0), "\033[8;;200t"},
        {"mode 200", terminal("xterm", 200), ""},
        {"mode 200", terminal("xterm", 240), ""},
        {"mode 500", terminal("xterm", 0), "\033[8;;500t"},
        {"pause", terminal("xterm"), ""},
        {"del *", terminal("xterm"), ""},
        // Nothing reaches a file, a pipe or a terminal that cannot take it.
        {"cls", pipe, ""},
        {"color FA", pipe, ""},
        {"title x", pipe, ""},
        {"mode 200", pipe, ""},
        {"cls", terminal("dumb"), ""},
        {"color FA", terminal(""), ""},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " with TERM=" + c.where.term);
        EXPECT_EQ(console::controlSequence(console::parseCommand(c.command), c.where), c.expected);
    }
}

// What the Windows interpreter or the page would not act on reaches no
// terminal either: a colour that hides the text, a width the page cannot show,
// whatever the terminal's own width.
TEST(TerminalSequences, NothingForARefusedCommand) {
    for (const char* line :
         {"color 77", "color aA", "color F", "mode 1000", "mode 19", "mode 200x"})
        for (int columns : {0, 80, 1200}) {
            SCOPED_TRACE(std::string(line) + " at " + std::to_string(columns) + " columns");
            EXPECT_EQ(
                console::controlSequence(console::parseCommand(line), terminal("xterm", columns)),
                "");
        }
}

// A key is read byte by byte until it is whole, so that none of its bytes is
// left behind for the next prompt or the shell; and never past its end, so
// that the next key stays where it is.
TEST(KeyComplete, TellsWhenAKeyIsWhole) {
    const struct {
        const char* bytes;
        bool whole;
    } cases[] = {
        {"", false},
        {"x", true},
        {"\n", true},
        {"\x7F", true},
        // UTF-8: Cyrillic, a three- and a four-byte character, cut short and whole.
        {"\xD0", false},
        {"\xD0\xB6", true},
        {"\xE2\x82", false},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98", false},
        {"\xF0\x9F\x98\x80", true},
        {"\x80", true},
        // Escape alone is only whole when nothing follows it in time.
        {"\033", false},
        // CSI: arrows, F5 and a modified arrow with parameters, up to the final byte.
        {"\033[", false},
        {"\033[A", true},
        {"\033[15", false},
        {"\033[15~", true},
        {"\033[1;5", false},
        {"\033[1;5C", true},
        // SS3: arrows in application mode, F1.
        {"\033O", false},
        {"\033OA", true},
        {"\033OP", true},
        // Alt and a key, Alt and a Cyrillic letter, Alt and an arrow.
        {"\033x", true},
        {"\033\xD0", false},
        {"\033\xD0\xB6", true},
        {"\033\033[", false},
        {"\033\033[A", true},
    };
    for (const auto& c : cases) {
        std::string bytes = c.bytes;
        EXPECT_EQ(console::keyComplete(bytes), c.whole) << ::testing::PrintToString(bytes);
    }
}

TEST(Cp1251, TranslatesCyrillicAndKeepsAscii) {
    const struct {
        const char* utf8;
        const char* cp1251;
    } cases[] = {
        {"Aa 1.\n", "Aa 1.\n"},
        {"АБВабвЯя", "\xC0\xC1\xC2\xE0\xE1\xE2\xDF\xFF"},
        {"Ёё№€", "\xA8\xB8\xB9\x88"},
        // What the code page cannot show becomes one question mark per character.
        {"a\xE4\xB8\xADz", "a?z"},
        {"a\xF0\x9F\x98\x80z", "a?z"},
        // Broken UTF-8: a lone continuation byte, a sequence cut short.
        {"a\x80z", "a?z"},
        {"a\xD0z", "a?z"},
    };
    for (const auto& c : cases) EXPECT_EQ(console::cp1251FromUtf8(c.utf8), c.cp1251) << c.utf8;
}

TEST(Cp1251, HoldsASequenceSplitBetweenWrites) {
    std::stringbuf sink;
    console::Cp1251Buf buf(&sink);
    std::ostream out(&buf);
    const std::string word = "Числото";
    for (char c : word) out << c << std::flush;
    EXPECT_EQ(sink.str(), "\xD7\xE8\xF1\xEB\xEE\xF2\xEE");
}

// Stands for the real output of a file or a pipe: what is written is held
// until a flush passes it on, and the flush fails when the disk is full.
class HeldUntilFlushed : public std::streambuf {
public:
    std::string passedOn;
    bool full = false;

protected:
    int_type overflow(int_type c) override {
        held_ += traits_type::to_char_type(c);
        return c;
    }
    int sync() override {
        if (full) return -1;
        passedOn += held_;
        held_.clear();
        return 0;
    }

private:
    std::string held_;
};

// A flush reaches the real output: the text is there at once, and a write
// that fails is known at the flush, not at some later one.
TEST(Cp1251, PassesAFlushOnToTheRealOutput) {
    HeldUntilFlushed real;
    console::Cp1251Buf buf(&real);
    std::ostream out(&buf);
    out << "Число" << std::flush;
    EXPECT_EQ(real.passedOn, "\xD7\xE8\xF1\xEB\xEE");
    EXPECT_TRUE(out.good());
    real.full = true;
    out << "x" << std::flush;
    EXPECT_TRUE(out.bad());
}

}  // namespace
