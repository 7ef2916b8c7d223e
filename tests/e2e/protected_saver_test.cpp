// A password-protected saver on a real display (Xvfb): it holds the keyboard
// and the pointer against every other client for as long as it runs.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "backends/watchdog/watchdog_protocol.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/x_display_fixture.h"
#include "tests/shell/password_profile.h"
#include "tests/support/temp_root.h"

namespace {

using testing_support::TempRoot;

constexpr int kWidth = 320, kHeight = 240;
// The face of the password prompt and of the notice over it.
constexpr unsigned long kButtonFace = 0xC0C0C0;

class ProtectedSaverOnX : public e2e::XDisplayTest {
  protected:
    void SetUp() override {
        if (!requireTools() || !startDisplay(kWidth, kHeight) || !connectClient())
            return;
        root_.writeFile("c/windows/vantelle.ini", testing_support::passwordProfile("Secret", 1));
    }

    // SDL 2 leaves blocks of libdbus and of the X libraries behind at exit,
    // which a sanitizer build would report as the saver's exit code.
    std::unique_ptr<e2e::Process> startSaver() {
        return std::make_unique<e2e::Process>(
            std::vector<std::string>{std::getenv("VANTELLE_BINARY"),
                                     "--root=" + root_.path().string(), "/s"},
            std::vector<std::string>{"DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=dummy",
                                     "LSAN_OPTIONS=detect_leaks=0", "ASAN_OPTIONS=handle_segv=0"});
    }

    // Polls until done() holds, for at most timeoutMs; each poll also
    // tries to take the keyboard, and notes in stolen_ if it could.
    bool pollUntil(const std::function<bool()>& done, int timeoutMs) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            stolen_ = other_->canGrabKeyboard() || stolen_;
            if (done())
                return true;
        }
        return false;
    }

    // The saver run the watchdog started, once it is the only one and its
    // window is on top holding the input.
    pid_t saverUp(e2e::Process& watchdog, pid_t before) {
        pid_t run = -1;
        const bool up = pollUntil(
            [&] {
                const std::vector<pid_t> runs = watchdog.children();
                run = runs.size() == 1 ? runs[0] : -1;
                return run > 0 && run != before && other_->topWindowIs("Vantelle") &&
                       !other_->windowShown("vantelle-watchdog") && !other_->canGrabKeyboard();
            },
            15000);
        return up ? run : -1;
    }

    // Whether the saver's window is on top and holds the keyboard and the
    // pointer within timeoutMs. A protected saver takes the keyboard first
    // and shows its window last: a key pressed before then is not its.
    bool saverHoldsTheInputWithin(int timeoutMs) {
        return e2e::within(
            timeoutMs,
            [&] {
                return other_->topWindowIs("Vantelle") && !other_->canGrabKeyboard() &&
                       !other_->canGrabPointer();
            },
            10);
    }

    // Whether the password prompt (or the notice over it) shows (shown) or
    // has gone (!shown) within waitMs.
    bool promptShownWithin(bool shown, int waitMs = 10000) {
        return e2e::within(
            waitMs, [&] { return (other_->pixelsOfColour(kButtonFace) > 1000) == shown; }, 10);
    }

    // Escape, then the password once the prompt is up, then Return.
    void typePassword(const std::string& password) {
        EXPECT_EQ(xdotool({"key", "Escape"}), 0);
        ASSERT_TRUE(promptShownWithin(true));
        EXPECT_EQ(xdotool({"type", password}), 0);
        EXPECT_EQ(xdotool({"key", "Return"}), 0);
    }

    TempRoot root_;
    bool stolen_ = false;
};

constexpr unsigned long kDesktopColour = 0xFF00FF;

// Killed as a crash or the OOM killer would, while protected: the screen
// stays covered and the input held by the watchdog, which starts the saver
// again; the password still decides.
TEST_F(ProtectedSaverOnX, ASaverThatDiesLeavesTheScreenCoveredAndTheInputHeld) {
    other_->paintDesktop(kDesktopColour);
    const auto watchdog = startSaver();
    pid_t run = saverUp(*watchdog, -1);
    ASSERT_GT(run, 0);
    stolen_ = false;  // the keyboard was free until the saver came up
    EXPECT_EQ(other_->pixelsOfColour(kDesktopColour), 0);
    // The second death comes to the saver started again, over a new cover.
    for (const int signal : {SIGKILL, SIGSEGV}) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_EQ(::kill(run, signal), 0);
        const auto killedAt = std::chrono::steady_clock::now();
        std::optional<double> coveredMs;
        pollUntil(
            [&] {
                if (!coveredMs && other_->topWindowIs("vantelle-watchdog")) {
                    coveredMs = std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - killedAt)
                                    .count();
                }
                return std::chrono::steady_clock::now() - killedAt >=
                       std::chrono::milliseconds(100);
            },
            1000);
        EXPECT_TRUE(coveredMs.has_value());
        EXPECT_EQ(other_->pixelsOfColour(kDesktopColour), 0);
        std::printf("cover up %.2f ms after %s\n", coveredMs.value_or(-1), strsignal(signal));

        const pid_t next = saverUp(*watchdog, run);
        ASSERT_GT(next, 0);
        run = next;
        EXPECT_FALSE(stolen_);
        EXPECT_EQ(other_->pixelsOfColour(kDesktopColour), 0);
    }
    typePassword("secret");
    EXPECT_EQ(watchdog->waitForExit(10000), 0);
    EXPECT_TRUE(other_->canGrabKeyboard());
}

// The environment a process was started with.
std::string startingEnvironment(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ProtectedSaverOnX, TheWaitAfterAWrongPasswordGoesOnInTheSaverStartedAgain) {
    const auto watchdog = startSaver();
    const pid_t first = saverUp(*watchdog, -1);
    ASSERT_GT(first, 0);
    EXPECT_EQ(xdotool({"key", "Escape"}), 0);
    e2e::pause(300);
    EXPECT_EQ(xdotool({"type", "wrong"}), 0);
    const auto typedAt = std::chrono::steady_clock::now();
    EXPECT_EQ(xdotool({"key", "Return"}), 0);
    e2e::pause(1000);  // nothing outside the saver shows when it has checked
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    const pid_t second = saverUp(*watchdog, first);
    ASSERT_GT(second, 0);
    const auto passedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - typedAt)
                              .count();
    // One wrong password, and what was left of its 2 seconds as it started:
    // no more, and not started afresh.
    const std::string environment = startingEnvironment(second);
    const std::string::size_type at = environment.find("VANTELLE_WATCHDOG_DELAY=1,");
    ASSERT_NE(at, std::string::npos);
    const long msLeft =
        std::atol(environment.c_str() + at + std::strlen("VANTELLE_WATCHDOG_DELAY=1,"));
    EXPECT_GE(msLeft, std::max<long>(0, 2000 - passedMs));
    EXPECT_LT(msLeft, 2000);
}

// The test stands in for the watchdog: the run it starts tells it that its
// window is up, passing its X connection, and goes on with the wait it is
// given, so even the right password is not taken yet.
TEST_F(ProtectedSaverOnX, ARunThatTakesOverGoesOnWithTheWaitItIsGiven) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
    e2e::Process saver(
        {std::getenv("VANTELLE_BINARY"), "--root=" + root_.path().string(), "/s"},
        {"DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=detect_leaks=0",
         std::string(watchdog::socketVariable) + "=" + std::to_string(ends[1]),
         std::string(watchdog::delayVariable) + "=1,20000"});
    ::close(ends[1]);
    pollfd told{ends[0], POLLIN, 0};
    ASSERT_EQ(::poll(&told, 1, 15000), 1);
    watchdog::Message message;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    iovec part{&message, sizeof message};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ASSERT_EQ(::recvmsg(ends[0], &header, MSG_CMSG_CLOEXEC), static_cast<ssize_t>(sizeof message));
    EXPECT_EQ(message.kind, watchdog::Message::windowUp);
    EXPECT_NE(message.window, 0u);
    const cmsghdr* attached = CMSG_FIRSTHDR(&header);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->cmsg_type, SCM_RIGHTS);
    int connection = -1;
    std::memcpy(&connection, CMSG_DATA(attached), sizeof connection);
    ::close(connection);

    ASSERT_TRUE(saverHoldsTheInputWithin(10000));
    EXPECT_EQ(xdotool({"key", "Escape"}), 0);
    ASSERT_TRUE(promptShownWithin(true));
    EXPECT_EQ(xdotool({"type", "secret"}), 0);
    const int promptFace = other_->pixelsOfColour(kButtonFace);
    EXPECT_EQ(xdotool({"key", "Return"}), 0);
    ::close(ends[0]);
    // Held, not closed: the notice comes up over the prompt, which a taken
    // password would have ended.
    EXPECT_TRUE(e2e::within(
        10000,
        [&] {
            const int face = other_->pixelsOfColour(kButtonFace);
            return face > 1000 && face != promptFace;
        },
        10));
    EXPECT_TRUE(saver.running());
}

// The end signals end the saver and its watchdog alike.
TEST_F(ProtectedSaverOnX, AnEndSignalEndsTheSaverAndItsWatchdog) {
    const auto watchdog = startSaver();
    const pid_t run = saverUp(*watchdog, -1);
    ASSERT_GT(run, 0);
    watchdog->signal(SIGTERM);
    EXPECT_EQ(watchdog->waitForExit(10000), 0);
    EXPECT_NE(::kill(run, 0), 0);
    EXPECT_TRUE(other_->canGrabKeyboard());
}

TEST_F(ProtectedSaverOnX, HoldsTheKeyboardAndThePointerWhileItRuns) {
    const auto saver = startSaver();
    ASSERT_TRUE(saverHoldsTheInputWithin(10000));
    // Still held a while later.
    e2e::pause(1500);
    EXPECT_FALSE(other_->canGrabKeyboard());
    EXPECT_FALSE(other_->canGrabPointer());
}

TEST_F(ProtectedSaverOnX, ComesBackOverAWindowThatAnotherClientPutsOnTop) {
    const auto saver = startSaver();
    ASSERT_TRUE(keyboardTakenWithin(10000));
    other_->coverScreen();
    for (int attempt = 0; attempt < 200 && other_->coverIsOnTop(); ++attempt)
        e2e::pause(50);
    EXPECT_FALSE(other_->coverIsOnTop());
}

TEST_F(ProtectedSaverOnX, TakesTheKeyboardOnceAnotherClientLetsGo) {
    ASSERT_TRUE(other_->holdKeyboard());
    const auto saver = startSaver();
    e2e::pause(1500);  // the saver stays up meanwhile, asking again
    other_->releaseKeyboard();
    EXPECT_TRUE(keyboardTakenWithin(5000));
}

TEST_F(ProtectedSaverOnX, ClosesOnTheRightPasswordOnlyAndHoldsTheInputUntilThen) {
    const auto saver = startSaver();
    ASSERT_TRUE(saverHoldsTheInputWithin(10000));
    typePassword("wrong");
    const auto wrongAt = std::chrono::steady_clock::now();
    // The notice takes no answer until the wait after a wrong password (2 s)
    // is over: a Return at once leaves it up; one after that wait ends it,
    // and the prompt with it. Each Return is given long enough to show, so
    // none goes on to a saver without a prompt.
    EXPECT_EQ(xdotool({"key", "Return"}), 0);
    std::this_thread::sleep_until(wrongAt + std::chrono::milliseconds(2100));
    EXPECT_TRUE(promptShownWithin(true, 0)) << "the wait after a wrong password was not kept";
    bool noticeGone = false;
    for (int attempt = 0; attempt < 10 && !noticeGone; ++attempt) {
        EXPECT_EQ(xdotool({"key", "Return"}), 0);
        noticeGone = promptShownWithin(false, 1500);
    }
    ASSERT_TRUE(noticeGone);
    EXPECT_FALSE(other_->canGrabKeyboard());

    EXPECT_EQ(xdotool({"key", "Escape"}), 0);
    ASSERT_TRUE(promptShownWithin(true));
    EXPECT_FALSE(other_->canGrabKeyboard());  // the prompt is up over the saver
    EXPECT_EQ(xdotool({"type", "sEcReT"}), 0);
    EXPECT_EQ(xdotool({"key", "Return"}), 0);
    EXPECT_EQ(saver->waitForExit(10000), 0);
    EXPECT_TRUE(other_->canGrabKeyboard());
}

// The typed password reaches neither the sound log nor the messages of a
// headless run.
TEST(ProtectedSaverRun, ClosesOnTheScriptedPasswordAndLogsNothingOfIt) {
    TempRoot root;
    root.writeFile("c/windows/vantelle.ini", testing_support::passwordProfile("Secret", 1));
    const auto log = root.path() / "sound.log";
    const e2e::RunResult run = e2e::runHeadlessSaver(
        root.path().string(),
        "wait 300\nkey escape\nwait 100\ntype wrong\nkey return\nwait 2100\n"
        "key return\nwait 300\nkey escape\nwait 100\ntype secret\nkey return\n"
        "wait 300\n",
        {"--sound-log=" + log.string(), "/s"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::string logged = root.readFile("sound.log") + run.errors;
    for (char& c : logged) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(logged.find("secret"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("wrong"), std::string::npos) << logged;
}

}  // namespace
