// The place a waiting service was called from, as the web page marks it in
// the sources it shows: the file as the sources are named in the repository,
// and the line of the call itself, also through a defaulted argument as the
// services take it.
#include "caller.h"

#include <gtest/gtest.h>

namespace {

console::Caller calledFrom(console::Caller where = console::Caller()) { return where; }

TEST(Caller, NamesTheCallersFileAsTheRepositoryNamesIt) {
    EXPECT_STREQ(calledFrom().file, "tests/unit/caller_test.cpp");
}

TEST(Caller, NamesTheLineOfTheCall) {
    int line = __LINE__ + 1;
    console::Caller first = calledFrom();
    console::Caller second = calledFrom();
    EXPECT_EQ(first.line, line);
    EXPECT_EQ(second.line, line + 1);
}

}  // namespace
