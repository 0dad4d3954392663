// The main of every GoogleTest program here. Code under test that ends the
// process (an exit() deep in a reader that met the end of its input) stops the
// run right after "[ RUN ]", with whatever status it gave, and a status of 0
// would pass. So a process that ends while a test is still running ends with
// status 1 instead, and says which test never reached its end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The test in progress, as "Suite.Name"; empty between tests.
std::string running;

class Running : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        running = std::string(test.test_suite_name()) + "." + test.name();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { running.clear(); }
};

// Registered after `running` was made, so it runs before `running` is gone. A
// death test's child is meant to end inside its test, with its own status.
void endedInsideATest() {
    if (running.empty() || ::testing::internal::InDeathTestChild()) return;
    std::fprintf(stderr, "\n%s ended the process before its end\n", running.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new Running);
    std::atexit(endedInsideATest);
    return RUN_ALL_TESTS();
}
