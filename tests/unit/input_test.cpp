// The reader behind every prompt, fed from a text instead of the keyboard.
#include "input.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace {

// Points standard input and output at strings for the length of a test.
class Keyboard : public ::testing::Test {
protected:
    void type(const std::string& text) {
        typed_.str(text);
        std::cin.clear();
        std::cin.rdbuf(typed_.rdbuf());
    }
    std::string shown() const { return shown_.str(); }
    void clearShown() { shown_.str(""); }

    void SetUp() override {
        oldIn_ = std::cin.rdbuf();
        oldOut_ = std::cout.rdbuf(shown_.rdbuf());
    }
    void TearDown() override {
        std::cin.rdbuf(oldIn_);
        std::cin.clear();
        std::cout.rdbuf(oldOut_);
    }

private:
    std::istringstream typed_;
    std::ostringstream shown_;
    std::streambuf* oldIn_ = nullptr;
    std::streambuf* oldOut_ = nullptr;
};

struct NumberCase {
    const char* typed;
    int low, high;
    int expected;
    const char* shown;  // prompts and error lines, in order
};

TEST_F(Keyboard, NumberAsksAgainUntilItGetsAWholeNumberInRange) {
    const int least = -2147483647 - 1, most = 2147483647;
    const NumberCase cases[] = {
        {"12\n", least, most, 12, "? "},
        {"  -7 rest", least, most, -7, "? "},
        {"2147483647\n", least, most, most, "? "},
        {"-2147483648\n", least, most, least, "? "},
        {"abc def\n5\n", least, most, 5, "? bad\n? "},
        {"2147483648\n-2147483649\n6\n", least, most, 6, "? bad\n? bad\n? "},
        // Only whole numbers count, and the rest of a rejected line is dropped.
        {"1.5 9\n12abc\n-\n8\n", least, most, 8, "? bad\n? bad\n? bad\n? "},
        {"11\n-11\n10", -10, 10, 10, "? far\n? far\n? "},
        {"-10 x", -10, 10, -10, "? "},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        clearShown();
        EXPECT_EQ(input::number("? ", "bad\n", c.low, c.high, "far\n"), c.expected);
        EXPECT_EQ(shown(), c.shown);
    }
}

TEST_F(Keyboard, AnswerAndWordSkipLeadingWhitespace) {
    type("  \n y  Слово\tnext");
    EXPECT_EQ(input::answer("<y/n>: "), 'y');
    EXPECT_EQ(input::word(), "Слово");
    EXPECT_EQ(input::word(), "next");
    EXPECT_EQ(shown(), "<y/n>: ");
}

}  // namespace
