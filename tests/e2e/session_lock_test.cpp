// The saver's side of ext-session-lock-v1, which no compositor in Debian 12
// offers, and of a compositor that offers no lock at all: tested against the
// tests' stand-in compositor (LockStandIn), which records what the saver
// asks of it; logind, which cannot run here, is python3-dbusmock's stand-in
// on a private bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/lock_stand_in.h"
#include "tests/e2e/mock_bus.h"
#include "tests/shell/password_profile.h"
#include "tests/support/temp_root.h"

namespace {

using testing_support::TempRoot;

class SessionLock : public testing::Test {
  protected:
    std::unique_ptr<e2e::Process> start(const e2e::LockStandIn& standIn) {
        root_.writeFile("c/windows/vantelle.ini", testing_support::passwordProfile("secret", 1));
        return startUnprotected(standIn);
    }

    std::unique_ptr<e2e::Process> startUnprotected(const e2e::LockStandIn& standIn) {
        return std::make_unique<e2e::Process>(
            std::vector<std::string>{std::getenv("VANTELLE_BINARY"),
                                     "--root=" + root_.path().string(), "/s"},
            std::vector<std::string>{"WAYLAND_DISPLAY=" + standIn.socket(), "DISPLAY",
                                     "XSCREENSAVER_WINDOW", "LSAN_OPTIONS=detect_leaks=0",
                                     "SDL_AUDIODRIVER=dummy", "HOME=" + root_.path().string(),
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
    std::vector<std::string> requests = standIn.requests();
    const auto lock = std::find(requests.begin(), requests.end(), "lock");
    for (const char* output : {"STAND-IN-1", "STAND-IN-2"}) {
        for (const std::string request : {"get_lock_surface ", "ack_configure "}) {
            EXPECT_GT(std::find(requests.begin(), requests.end(), request + output), lock)
                << request << output;
        }
    }

    // A wrong password: the notice, dismissed, ends the prompt; still locked.
    standIn.type("x");
    ASSERT_TRUE(standIn.waitForPrompt(true));
    standIn.type("wrong\n");
    // The notice takes no answer until the wait after a wrong password
    // (2 s) is over: Return until it goes.
    bool noticeGone = false;
    for (int attempt = 0; attempt < 40 && !noticeGone; ++attempt) {
        standIn.type("\n");
        noticeGone = standIn.waitForPrompt(false, 250);
    }
    ASSERT_TRUE(noticeGone);
    EXPECT_FALSE(has(standIn.requests(), "unlock_and_destroy"));
    EXPECT_TRUE(saver->running());

    standIn.type("x");
    ASSERT_TRUE(standIn.waitForPrompt(true));
    standIn.type("secret\n");
    EXPECT_EQ(saver->waitForExit(10000), 0);
    requests = standIn.requests();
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
    const std::vector<std::string> requests = standIn.requests();
    EXPECT_TRUE(has(requests, "lock"));
    EXPECT_TRUE(standIn.waitForRequest("destroy"));
    EXPECT_FALSE(has(requests, "unlock_and_destroy"));
}

// Without a lock or a layer shell the covers are fullscreen toplevels, one
// per output; the pointer ends an unprotected saver as on X.
TEST_F(SessionLock, WithoutALockAMoveOfMoreThanThreePixelsEndsAnUnprotectedSaver) {
    e2e::LockStandIn standIn({.offerLock = false});
    ASSERT_FALSE(standIn.socket().empty());
    const auto saver = startUnprotected(standIn);
    ASSERT_TRUE(standIn.waitForRequest("lit STAND-IN-1")) << "no logo";
    EXPECT_TRUE(standIn.waitForRequest("buffer STAND-IN-2 640x480 scale 1"));
    standIn.movePointer(102, 101);  // 3 pixels from where it entered
    ASSERT_TRUE(standIn.inStep());
    EXPECT_TRUE(saver->running());
    standIn.movePointer(104, 100);
    EXPECT_EQ(saver->waitForExit(10000), 0);
}

TEST_F(SessionLock, TheBufferIsAtTheOutputsRealResolution) {
    e2e::LockStandIn standIn({.offerLock = false, .firstOutputScale = 2});
    ASSERT_FALSE(standIn.socket().empty());
    const auto saver = startUnprotected(standIn);
    EXPECT_TRUE(standIn.waitForRequest("buffer STAND-IN-1 1280x960 scale 2"));
    EXPECT_TRUE(standIn.waitForRequest("buffer STAND-IN-2 640x480 scale 1"));
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->waitForExit(5000), 0);
}

// The output of the layer's screen goes: the next one shows the frame.
TEST_F(SessionLock, WhenTheFirstOutputGoesTheNextShowsTheSlideshow) {
    e2e::LockStandIn standIn({.offerLock = false});
    ASSERT_FALSE(standIn.socket().empty());
    const auto saver = startUnprotected(standIn);
    ASSERT_TRUE(standIn.waitForRequest("lit STAND-IN-1")) << "no logo";
    ASSERT_TRUE(standIn.waitForRequest("buffer STAND-IN-2 640x480 scale 1"));
    standIn.removeOutput(0);
    EXPECT_TRUE(standIn.waitForRequest("lit STAND-IN-2"));
    ASSERT_TRUE(standIn.inStep());
    EXPECT_TRUE(saver->running());
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->waitForExit(5000), 0);
}

// Neither a session lock nor an input inhibitor: the saver says once that
// it runs unprotected, and when it ends asks logind to lock the session.
TEST_F(SessionLock, WithoutALockAProtectedSaverAsksLogindToLockWhenItEnds) {
    if (!e2e::MockService::installed())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is missing (scripts/setup.sh)";
    e2e::MockService logind(e2e::MockService::Bus::system, "org.freedesktop.login1",
                            {"--template", "logind"});
    ASSERT_TRUE(logind.ready());
    // The session "auto" names: the caller's.
    ASSERT_TRUE(
        logind.call("/org/freedesktop/login1", "org.freedesktop.DBus.Mock.AddSession",
                    {"string:auto", "string:seat0", "uint32:0", "string:root", "boolean:true"}));
    e2e::LockStandIn standIn({.offerLock = false});
    ASSERT_FALSE(standIn.socket().empty());
    root_.writeFile("c/windows/vantelle.ini", testing_support::passwordProfile("secret", 1));
    std::vector<std::string> env = logind.environment();
    env.insert(env.end(), {"WAYLAND_DISPLAY=" + standIn.socket(), "DISPLAY", "XSCREENSAVER_WINDOW",
                           "LSAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy",
                           "HOME=" + root_.path().string(),
                           "XDG_CONFIG_HOME=" + (root_.path() / "config").string()});
    auto run = std::async(std::launch::async, [&] {
        return e2e::runProgram(
            {std::getenv("VANTELLE_BINARY"), "--root=" + root_.path().string(), "/s"}, env, "",
            30000);
    });
    ASSERT_TRUE(standIn.waitForRequest("lit STAND-IN-1")) << "no logo";
    EXPECT_EQ(logind.calls().find("Lock"), std::string::npos) << "locked before it ended";
    standIn.type("x");
    ASSERT_TRUE(standIn.waitForPrompt(true));
    standIn.type("secret\n");
    const e2e::RunResult result = run.get();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_NE(result.errors.find("logind"), std::string::npos) << result.errors;
    EXPECT_NE(logind.calls().find("Lock"), std::string::npos) << logind.calls();
}

// Every output goes (a laptop's lid closed, the monitor unplugged): the
// first to come back shows the slideshow.
TEST_F(SessionLock, WhenEveryOutputHasGoneTheFirstToComeBackShowsTheSlideshow) {
    e2e::LockStandIn standIn({.offerLock = false});
    ASSERT_FALSE(standIn.socket().empty());
    const auto saver = startUnprotected(standIn);
    ASSERT_TRUE(standIn.waitForRequest("lit STAND-IN-1")) << "no logo";
    standIn.removeOutput(1);
    ASSERT_TRUE(standIn.inStep());
    standIn.removeOutput(0);
    ASSERT_TRUE(standIn.inStep());
    EXPECT_FALSE(standIn.waitForRequest("lit STAND-IN-2", 1, 0)) << "shown before it came back";
    standIn.addOutput(1);
    EXPECT_TRUE(standIn.waitForRequest("lit STAND-IN-2"));
    EXPECT_TRUE(saver->running());
    saver->signal(SIGTERM);
    EXPECT_EQ(saver->waitForExit(5000), 0);
}

// GNOME offers no idle protocol: the watcher asks Mutter's idle monitor
// (python3-dbusmock's stand-in on a private session bus).
TEST_F(SessionLock, OnGnomeTheWatcherReadsMuttersIdleTime) {
    if (!e2e::MockService::installed())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is missing (scripts/setup.sh)";
    const std::string core = "/org/gnome/Mutter/IdleMonitor/Core";
    e2e::MockService mutter(e2e::MockService::Bus::session, "org.gnome.Mutter.IdleMonitor",
                            {"org.gnome.Mutter.IdleMonitor", core, "org.gnome.Mutter.IdleMonitor"});
    ASSERT_TRUE(mutter.ready());
    const auto idleFor = [&](const char* ms) {
        return mutter.call(core, "org.freedesktop.DBus.Mock.AddMethod",
                           {"string:", "string:GetIdletime", "string:", "string:t",
                            std::string("string:ret = ") + ms});
    };
    ASSERT_TRUE(idleFor("0"));
    e2e::LockStandIn standIn({.offerLock = false});
    ASSERT_FALSE(standIn.socket().empty());
    root_.writeFile("c/windows/system.ini", "[boot]\nscrnsave.exe=C:\\WINDOWS\\vantelle.scr\n");
    root_.writeFile("c/windows/win.ini", "[windows]\nScreenSaveTimeOut=3\n");
    std::vector<std::string> env = mutter.environment();
    env.insert(env.end(),
               {"WAYLAND_DISPLAY=" + standIn.socket(), "DISPLAY", "LSAN_OPTIONS=detect_leaks=0",
                "SDL_AUDIODRIVER=dummy", "HOME=" + root_.path().string(),
                "XDG_RUNTIME_DIR=" + root_.path().string(),
                "XDG_CONFIG_HOME=" + (root_.path() / "config").string()});
    e2e::Process watcher(
        {std::getenv("VANTELLE_BINARY"), "--root=" + root_.path().string(), "--watch"}, env);
    // The user is active: the watcher asks and starts nothing.
    for (int attempt = 0; attempt < 400 && mutter.calls().find("GetIdletime") == std::string::npos;
         ++attempt)
        e2e::pause(25);
    ASSERT_NE(mutter.calls().find("GetIdletime"), std::string::npos);
    EXPECT_TRUE(watcher.children().empty());
    ASSERT_TRUE(idleFor("4000"));
    EXPECT_TRUE(standIn.waitForRequest("lit STAND-IN-1")) << "no saver run";
    watcher.signal(SIGTERM);
    EXPECT_EQ(watcher.waitForExit(10000), 0);
}

}  // namespace
