// A password-protected saver on a real display (Xvfb): it holds the keyboard
// and the pointer against every other client for as long as it runs.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/x_display_fixture.h"
#include "tests/shell/password_profile.h"
#include "tests/support/temp_root.h"

namespace {

using testing_support::TempRoot;

constexpr int kWidth = 320, kHeight = 240;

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
                                     "LSAN_OPTIONS=detect_leaks=0"});
    }

    TempRoot root_;
};

TEST_F(ProtectedSaverOnX, HoldsTheKeyboardAndThePointerWhileItRuns) {
    const auto saver = startSaver();
    ASSERT_TRUE(keyboardTakenWithin(10000));
    EXPECT_FALSE(other_->canGrabPointer());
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
    ASSERT_TRUE(keyboardTakenWithin(10000));
    EXPECT_EQ(xdotool({"key", "Escape"}), 0);
    e2e::pause(300);
    EXPECT_EQ(xdotool({"type", "wrong"}), 0);
    EXPECT_EQ(xdotool({"key", "Return"}), 0);
    e2e::pause(300);
    EXPECT_EQ(xdotool({"key", "Return"}), 0);  // the notice, then the prompt, end
    e2e::pause(500);
    EXPECT_FALSE(other_->canGrabKeyboard());

    EXPECT_EQ(xdotool({"key", "Escape"}), 0);
    e2e::pause(300);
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
        "wait 300\nkey escape\nwait 100\ntype wrong\nkey return\nwait 100\n"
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
