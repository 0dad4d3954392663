// Whole runs of uniquedraw, read back: the listing holds 50 distinct numbers
// within the ordered bounds, ten to a line, and reaches both halves of the
// interval, so a draw that covers only part of a wide interval is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

struct Bounds {
    long long typedFirst;
    long long typedSecond;
};

std::string typed(const Bounds& b) {
    return std::to_string(b.typedFirst) + "\n" + std::to_string(b.typedSecond) + "\n";
}

std::string interval(long long low, long long high) {
    return std::to_string(low) + ".." + std::to_string(high) + "]:\n";
}

// A run of uniquedraw given the bounds `b`, and the interval they make, in
// whichever order they were typed.
struct Draw {
    long long low;
    long long high;
    ProgramRun run;
    // What the program says before it draws, or asks for new bounds.
    std::string announcement() const {
        return "She generiram 50 sluchajni chisla ot interwala[" + interval(low, high);
    }
};

Draw drawWithin(const Bounds& b) {
    return {std::min(b.typedFirst, b.typedSecond), std::max(b.typedFirst, b.typedSecond),
            runProgram("uniquedraw_scripted", typed(b))};
}

const Bounds drawn[] = {
    {20, 500},                  // the prompts' own kind of bounds
    {500, 20},                  // typed the other way round
    {1000, 1100},               // the narrowest interval that draws: 101 values
    {-300, -100},               // negative bounds
    {0, 32767},                 // as wide as one rand value reaches
    {0, 32768},                 // one value wider
    {0, 1000000},               // far wider than one rand value
    {INT_MIN, INT_MIN + 100},   // narrowest at the bottom of the range
    {INT_MAX, INT_MAX - 100},   // and at the top
    {INT_MIN, INT_MAX},         // every 32-bit value
    {INT_MAX, INT_MIN},         // the same, typed the other way round
    {-1000000000, 2000000000},  // a difference that needs 32 bits unsigned
};

TEST(UniqueDraw, ListsFiftyDistinctNumbersFromBothHalvesOfTheInterval) {
    for (const Bounds& b : drawn) {
        SCOPED_TRACE(typed(b));
        const Draw draw = drawWithin(b);
        const long long low = draw.low, high = draw.high;
        const ProgramRun& run = draw.run;
        ASSERT_EQ(run.status, 0);

        EXPECT_NE(run.output.find(draw.announcement()), std::string::npos);
        const std::string heading =
            "Mnovestwoto sydyrva slednite 50 razlichni chisla ot interwala [" + interval(low, high);
        size_t at = run.output.find(heading);
        ASSERT_NE(at, std::string::npos) << run.output;
        at += heading.size();

        // Five lines of ten entries "v; ", then an empty line and the pause.
        std::set<long long> seen;
        bool lowerHalf = false, upperHalf = false;
        long long middle = low + (high - low) / 2;
        for (int line = 0; line < 5; line++) {
            size_t end = run.output.find('\n', at);
            ASSERT_NE(end, std::string::npos);
            std::istringstream entries(run.output.substr(at, end - at));
            std::string entry;
            int count = 0;
            while (entries >> entry) {
                ASSERT_EQ(entry.back(), ';') << entry;
                long long value = std::stoll(entry);
                EXPECT_TRUE(low <= value && value <= high) << value;
                EXPECT_TRUE(seen.insert(value).second) << value << " listed twice";
                lowerHalf = lowerHalf || value <= middle;
                upperHalf = upperHalf || value > middle;
                count++;
            }
            EXPECT_EQ(count, 10);
            EXPECT_EQ(run.output.compare(end - 2, 2, "; "), 0) << "line " << line;
            at = end + 1;
        }
        EXPECT_EQ(seen.size(), 50u);
        EXPECT_TRUE(lowerHalf);
        EXPECT_TRUE(upperHalf) << "nothing drawn above " << middle;
        EXPECT_EQ(run.output.substr(at), "\n[[pause]]");
    }
}

// Bounds less than 100 apart, wherever they lie: the request for new bounds
// stands right after the announcement, nothing is listed, and the run ends.
const Bounds tooNarrow[] = {
    {1000, 1099},       {1099, 1000}, {5, 5}, {INT_MIN, INT_MIN + 99}, {INT_MAX, INT_MAX - 99},
    {INT_MAX, INT_MAX},
};

TEST(UniqueDraw, AsksForNewBoundsWhenTheyLieLessThan100Apart) {
    for (const Bounds& b : tooNarrow) {
        SCOPED_TRACE(typed(b));
        const Draw draw = drawWithin(b);
        const ProgramRun& run = draw.run;
        EXPECT_EQ(run.status, 0);
        const std::string ending =
            draw.announcement() + "Wywedete nowi granici za interwala.\n[[pause]]";
        ASSERT_GE(run.output.size(), ending.size());
        EXPECT_EQ(run.output.substr(run.output.size() - ending.size()), ending);
    }
}

}  // namespace
