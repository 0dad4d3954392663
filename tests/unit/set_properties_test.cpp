// Whole runs of the four set programs, read back as sets: every listed value
// lies in 1..25 and is listed once, each set has the size asked for, and each
// result is exactly its set operation on the sets listed above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

using Values = std::vector<int>;
using Set = std::set<int>;

// The values of a list "v; v; v; " up to `end`, starting at `from`.
Values listAt(const std::string& text, size_t from, size_t end) {
    Values values;
    std::istringstream list(text.substr(from, end - from));
    int value;
    char semicolon;
    while (list >> value >> semicolon) values.push_back(value);
    return values;
}

// The list on the line after `heading`, searched from `at` on.
Values listAfter(const std::string& text, const std::string& heading, size_t& at) {
    at = text.find(heading, at);
    if (at == std::string::npos) return {};
    at += heading.size();
    return listAt(text, at, text.find('\n', at));
}

// A result list runs from its heading up to its total.
Values resultAfter(const std::string& text, size_t& at, int& total) {
    const std::string heading = "elementite sa:\n";
    at = text.find(heading, at);
    if (at == std::string::npos) return {};
    at += heading.size();
    size_t totalAt = text.find("Obsho:", at);
    Values values = listAt(text, at, totalAt);
    at = totalAt + 6;
    total = std::stoi(text.substr(at));
    return values;
}

Set asSet(const Values& values) { return Set(values.begin(), values.end()); }

void expectDrawn(const Values& drawn, int count) {
    EXPECT_EQ(static_cast<int>(drawn.size()), std::max(count, 1));
    EXPECT_EQ(asSet(drawn).size(), drawn.size()) << "a value listed twice";
    for (int v : drawn) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 25);
    }
}

using Operation = std::function<Set(const Set& a, const Set& b)>;

struct SetProgram {
    const char* name;
    bool drawsB;
    std::vector<Operation> results;  // in the order the program lists them
};

Set unite(const Set& a, const Set& b) {
    Set r = a;
    r.insert(b.begin(), b.end());
    return r;
}
Set intersect(const Set& a, const Set& b) {
    Set r;
    for (int v : a)
        if (b.count(v)) r.insert(v);
    return r;
}
Set subtract(const Set& a, const Set& b) {
    Set r;
    for (int v : a)
        if (!b.count(v)) r.insert(v);
    return r;
}
Set complement(const Set& a, const Set&) {
    Set all;
    for (int v = 1; v <= 25; v++) all.insert(v);
    return subtract(all, a);
}
Set reverseSubtract(const Set& a, const Set& b) { return subtract(b, a); }

TEST(SetPrograms, ListValidSetsAndTheirExactResults) {
    const SetProgram programs[] = {
        {"anyof_scripted", true, {unite}},
        {"bothof_scripted", true, {intersect}},
        {"onlyof_scripted", true, {subtract, reverseSubtract}},
        {"lackof_scripted", false, {complement}},
    };
    // One run makes a pass for every count from -1 to 25, each on new draws.
    std::string typed;
    for (int count = -1; count <= 25; count++) typed += std::to_string(count) + "\ny\n";
    typed += "n\n";

    for (const SetProgram& program : programs) {
        SCOPED_TRACE(program.name);
        ProgramRun run = runProgram(program.name, typed);
        ASSERT_EQ(run.status, 0);
        size_t at = 0;
        for (int count = -1; count <= 25; count++) {
            SCOPED_TRACE("count " + std::to_string(count));
            Values a = listAfter(run.output, "za mnovestwo A:\n", at);
            expectDrawn(a, count);
            Values b;
            if (program.drawsB) {
                b = listAfter(run.output, "za mnovestwo B:\n", at);
                expectDrawn(b, count - 1);
            }
            for (const Operation& operation : program.results) {
                int total = -1;
                Values result = resultAfter(run.output, at, total);
                EXPECT_TRUE(std::is_sorted(result.begin(), result.end()));
                EXPECT_EQ(asSet(result), operation(asSet(a), asSet(b)));
                EXPECT_EQ(total, static_cast<int>(result.size()));
            }
        }
    }
}

}  // namespace
