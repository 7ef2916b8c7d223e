// Host programs run directly: arguments reach them whole, their output can
// be read, and none is left running or unreaped.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>

#include "platform/kernel/host_programs.h"

namespace {

using kernel::runHostProgram;

TEST(HostPrograms, ArgumentsArriveWholeAndTheOutputAndExitCodeComeBack) {
    std::string output;
    EXPECT_EQ(runHostProgram({"printf", "[%s]", "a b; $(x) 'c'", "*"}, &output), 0);
    EXPECT_EQ(output, "[a b; $(x) 'c'][*]");
    EXPECT_EQ(runHostProgram({"false"}), 1);
    EXPECT_EQ(runHostProgram({"no-such-program-of-vantelle"}), kernel::hostProgramMissing);
    EXPECT_EQ(runHostProgram({}), kernel::hostProgramNotRun);
}

TEST(HostPrograms, OneThatOutlivesItsTimeIsKilledAndCollected) {
    const auto start = std::chrono::steady_clock::now();
    std::string output;
    EXPECT_EQ(runHostProgram({"sleep", "30"}, &output, 200), kernel::hostProgramNotRun);
    EXPECT_EQ(runHostProgram({"sleep", "30"}, nullptr, 200), kernel::hostProgramNotRun);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // No child of this process is left, ended or not.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
