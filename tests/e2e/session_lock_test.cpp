// The saver's side of ext-session-lock-v1, which no compositor in Debian 12
// offers: tested against the tests' stand-in compositor (LockStandIn), which
// records what the saver asks of the lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/lock_stand_in.h"
#include "tests/shell/password_profile.h"
#include "tests/support/temp_root.h"

namespace {

using testing_support::TempRoot;

class SessionLock : public testing::Test {
  protected:
    std::unique_ptr<e2e::Process> start(const e2e::LockStandIn& standIn) {
        root_.writeFile("c/windows/vantelle.ini", testing_support::passwordProfile("secret", 1));
        return std::make_unique<e2e::Process>(
            std::vector<std::string>{std::getenv("VANTELLE_BINARY"),
                                     "--root=" + root_.path().string(), "/s"},
            std::vector<std::string>{"WAYLAND_DISPLAY=" + standIn.socket(), "DISPLAY",
                                     "XSCREENSAVER_WINDOW", "LSAN_OPTIONS=detect_leaks=0",
                                     "HOME=" + root_.path().string(),
                                     "XDG_CONFIG_HOME=" + (root_.path() / "config").string()});
    }

    static bool has(const std::vector<std::string>& requests, const std::string& entry) {
        return std::find(requests.begin(), requests.end(), entry) != requests.end();
    }

    TempRoot root_;
};

TEST_F(SessionLock, LocksEveryOutputAndUnlocksOnlyAfterTheRightPassword) {
    e2e::LockStandIn standIn({});
    ASSERT_FALSE(standIn.socket().empty());
    const auto saver = start(standIn);
    ASSERT_TRUE(standIn.waitForRequest("locked"));
    std::vector<std::string> requests = standIn.lockRequests();
    EXPECT_EQ(requests.front(), "lock");
    for (const char* output : {"STAND-IN-1", "STAND-IN-2"}) {
        EXPECT_TRUE(has(requests, std::string("get_lock_surface ") + output)) << output;
        EXPECT_TRUE(has(requests, std::string("ack_configure ") + output)) << output;
    }

    // A wrong password: the notice, dismissed, ends the prompt; still locked.
    standIn.type("x");
    ASSERT_TRUE(standIn.waitForPrompt(true));
    standIn.type("wrong\n");
    standIn.type("\n");
    ASSERT_TRUE(standIn.waitForPrompt(false));
    EXPECT_FALSE(has(standIn.lockRequests(), "unlock_and_destroy"));
    EXPECT_TRUE(saver->running());

    standIn.type("x");
    ASSERT_TRUE(standIn.waitForPrompt(true));
    standIn.type("secret\n");
    EXPECT_EQ(saver->waitForExit(10000), 0);
    requests = standIn.lockRequests();
    EXPECT_TRUE(has(requests, "unlock_and_destroy"));
    EXPECT_FALSE(has(requests, "destroy"));
}

// finished before locked: another locker holds the session. The saver lets
// go of the lock as the protocol asks and does not stay up looking locked.
TEST_F(SessionLock, ALockTheCompositorRefusesEndsTheProtectedSaverWithStatus3) {
    e2e::LockStandIn standIn({.offerLock = true, .refuseLock = true});
    ASSERT_FALSE(standIn.socket().empty());
    const auto saver = start(standIn);
    EXPECT_EQ(saver->waitForExit(10000), 3);
    const std::vector<std::string> requests = standIn.lockRequests();
    EXPECT_TRUE(has(requests, "lock"));
    EXPECT_TRUE(standIn.waitForRequest("destroy"));
    EXPECT_FALSE(has(requests, "unlock_and_destroy"));
}

}  // namespace
