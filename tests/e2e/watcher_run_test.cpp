// The idle watcher on a real display (Xvfb): it starts saver runs after the
// timeout of idle time that win.ini holds, and keeps out of the way of a
// suspended screen saver and of another watcher.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/x_display_fixture.h"
#include "tests/support/temp_root.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::TempRoot;

constexpr int kWidth = 320, kHeight = 240;
// The machine may be loaded: conditions get this long to come true.
constexpr int kPatienceMs = 30000;
constexpr char kInstalled[] = "[boot]\nscrnsave.exe=C:\\WINDOWS\\vantelle.scr\n";

std::string winIni(int timeoutSeconds) {
    return "[windows]\nScreenSaveTimeOut=" + std::to_string(timeoutSeconds) + "\n";
}

class WatcherOnX : public e2e::XDisplayTest {
  protected:
    void SetUp() override {
        if (!requireTools() || !startDisplay(kWidth, kHeight) || !connectClient())
            return;
        root_.writeFile("c/windows/system.ini", kInstalled);
        setTimeout(1);
    }

    // As a configuration run writes it: a whole new file in its place.
    void setTimeout(int seconds) {
        root_.writeFile("c/windows/win.ini.new", winIni(seconds));
        std::filesystem::rename(root_.path() / "c/windows/win.ini.new",
                                root_.path() / "c/windows/win.ini");
    }

    std::vector<std::string> watcherCommand() const {
        return {std::getenv("VANTELLE_BINARY"), "--root=" + root_.path().string(), "--watch"};
    }
    // The home folders below the root, away from the user's.
    std::vector<std::string> environment() const {
        const std::string root = root_.path().string();
        return {"DISPLAY=" + display_->name(),         "SDL_AUDIODRIVER=dummy",
                "LSAN_OPTIONS=detect_leaks=0",         "HOME=" + root + "/home",
                "XDG_CONFIG_HOME=" + root + "/config", "XDG_DATA_HOME=" + root + "/data"};
    }

    // A watcher that has taken the display, and says what it decides.
    std::unique_ptr<e2e::Process> startWatcher() {
        std::vector<std::string> environment = this->environment();
        environment.push_back("VANTELLE_WATCH_TRACE=" + tracePath());
        auto watcher = std::make_unique<e2e::Process>(watcherCommand(), environment);
        if (!within(kPatienceMs, [&] { return other_->selectionOwned("_VANTELLE_WATCHER"); })) {
            // Ended, or stopped now: which of the two tells where to look.
            ADD_FAILURE() << "no watcher took the display; it ended with "
                          << watcher->waitForExit(0) << " (" << e2e::kTimedOut << ": it still ran)";
        }
        return watcher;
    }

    static bool within(int ms, const std::function<bool()>& condition) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < deadline) {
            if (condition())
                return true;
            e2e::pause(50);
        }
        return condition();
    }

    std::string tracePath() const { return (root_.path() / "watch.trace").string(); }

    // Whether the watcher has written a line that passes the check, and
    // again until it has written times of them, within the patience.
    bool traced(const std::function<bool(const std::string&)>& check, int times = 1) {
        return within(kPatienceMs, [&] {
            std::ifstream in(tracePath());
            int seen = 0;
            for (std::string line; std::getline(in, line);)
                seen += check(line) ? 1 : 0;
            return seen >= times;
        });
    }
    // Twice: held back once could be a moment's chance.
    bool heldBackTwice() {
        return traced([](const std::string& line) { return line == "held back"; }, 2);
    }

    static bool saverRuns(const e2e::Process& watcher) { return !watcher.children().empty(); }

    void moveMouse(int x, int y) {
        EXPECT_EQ(e2e::runProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y)},
                                  {"DISPLAY=" + display_->name()})
                      .exitCode,
                  0);
    }

    // Moves the mouse back and forth until the saver has ended.
    bool endSaverByMoving(const e2e::Process& watcher) {
        int step = 0;
        return within(kPatienceMs, [&] {
            ++step;
            moveMouse(step % 2 == 0 ? 40 : 200, step % 2 == 0 ? 40 : 160);
            return !saverRuns(watcher);
        });
    }

    // Milliseconds until the watcher starts a saver; -1 when it does not.
    // The idle time counts from the last input, a little before this does.
    int msUntilSaverStarts(const e2e::Process& watcher) {
        const auto start = Clock::now();
        if (!within(kPatienceMs, [&] { return saverRuns(watcher); }))
            return -1;
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }

    TempRoot root_;
};

TEST_F(WatcherOnX, StartsTheSaverAfterTheTimeoutOfIdleTimeAndAgainAfterItEnds) {
    // The display may have been idle for long before the watcher came up.
    setTimeout(600);
    const auto watcher = startWatcher();
    moveMouse(10, 10);
    setTimeout(3);
    const int firstStart = msUntilSaverStarts(*watcher);
    EXPECT_GE(firstStart, 2000);
    EXPECT_NE(firstStart, -1);

    ASSERT_TRUE(endSaverByMoving(*watcher));
    const int secondStart = msUntilSaverStarts(*watcher);
    EXPECT_GE(secondStart, 2000);
    EXPECT_NE(secondStart, -1);
}

TEST_F(WatcherOnX, SigtermEndsTheWatcherAndTheSaverItStarted) {
    const auto watcher = startWatcher();
    ASSERT_NE(msUntilSaverStarts(*watcher), -1);
    const pid_t saver = watcher->children().front();
    watcher->signal(SIGTERM);
    EXPECT_EQ(watcher->waitForExit(kPatienceMs), 0);
    EXPECT_NE(::kill(saver, 0), 0);  // ended and collected
}

TEST_F(WatcherOnX, StartsNoSaverWhileAClientSuspendsTheScreenSaver) {
    other_->suspendScreenSaver(true);
    const auto watcher = startWatcher();
    ASSERT_TRUE(heldBackTwice());
    EXPECT_FALSE(saverRuns(*watcher));
    other_->suspendScreenSaver(false);
    EXPECT_NE(msUntilSaverStarts(*watcher), -1);
}

TEST_F(WatcherOnX, StartsNoSaverWhileAnotherSaverRuns) {
    // A saver of its own start, which leaves the screen saver unsuspended
    // so that only its lock keeps the watcher back.
    std::vector<std::string> environment = this->environment();
    environment.emplace_back("SDL_VIDEO_ALLOW_SCREENSAVER=1");
    auto other = std::make_unique<e2e::Process>(
        std::vector<std::string>{std::getenv("VANTELLE_BINARY"), "--root=" + root_.path().string(),
                                 "/s"},
        environment);
    ASSERT_TRUE(within(kPatienceMs, [&] { return !other_->canGrabKeyboard(); }));
    const auto watcher = startWatcher();
    ASSERT_TRUE(heldBackTwice());
    EXPECT_FALSE(saverRuns(*watcher));
    other.reset();
    EXPECT_NE(msUntilSaverStarts(*watcher), -1);
}

TEST_F(WatcherOnX, StartsTheSaverWhileAConfigurationDialogIsOpen) {
    e2e::Process dialog({std::getenv("VANTELLE_BINARY"), "--root=" + root_.path().string(), "/c"},
                        environment());
    ASSERT_EQ(xdotool({"search", "--sync", "--onlyvisible", "--name", "Vantelle Configuration"},
                      kPatienceMs),
              0);
    const auto watcher = startWatcher();
    EXPECT_NE(msUntilSaverStarts(*watcher), -1);
}

TEST_F(WatcherOnX, NoticesAChangedTimeoutWithoutARestart) {
    setTimeout(600);
    const auto watcher = startWatcher();
    // The long timeout read: minutes still to go.
    ASSERT_TRUE(traced([](const std::string& line) {
        unsigned long ms = 0;
        return std::sscanf(line.c_str(), "due in %lu ms", &ms) == 1 && ms > 60000;
    }));
    EXPECT_FALSE(saverRuns(*watcher));
    setTimeout(1);
    EXPECT_NE(msUntilSaverStarts(*watcher), -1);
}

TEST_F(WatcherOnX, ASecondWatcherOnTheSameDisplayEndsAtOnce) {
    setTimeout(600);
    const auto watcher = startWatcher();
    const e2e::RunResult second = e2e::runProgram(watcherCommand(), environment(), "", kPatienceMs);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.errors.find("watcher already runs"), std::string::npos) << second.errors;
    EXPECT_EQ(second.errors.find('\n'), second.errors.size() - 1) << second.errors;
}

TEST(WatcherRun, WithoutADisplayItSaysSoInOneLineAndExits2) {
    TempRoot root;
    const e2e::RunResult run = e2e::runProgram(
        {std::getenv("VANTELLE_BINARY"), "--root=" + root.path().string(), "--watch"}, {"DISPLAY"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("cannot open the display"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
}

TEST(WatcherRun, RefusesOptionsThatMakeNoWatcherByName) {
    struct Case {
        const char* given;
        const char* named;
    } cases[] = {{"--headless", "--watch"}, {"--script=x", "--script"}, {"/s", "--watch"}};
    for (const Case& c : cases) {
        const e2e::RunResult run =
            e2e::runProgram({std::getenv("VANTELLE_BINARY"), "--watch", c.given});
        EXPECT_EQ(run.exitCode, 2) << c.given;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
    }
}

}  // namespace
