// A password-protected saver on a real display (Xvfb): it holds the keyboard
// and the pointer against every other client for as long as it runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "shell/password_encoding.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/x_client.h"
#include "tests/support/temp_root.h"

namespace {

using testing_support::TempRoot;

constexpr int kWidth = 320, kHeight = 240;

class ProtectedSaverOnX : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"}) {
            if (!e2e::installed(tool))
                GTEST_SKIP() << tool << " is missing (scripts/setup.sh)";
        }
        display_ = std::make_unique<e2e::VirtualDisplay>(kWidth, kHeight);
        ASSERT_TRUE(display_->running());
        other_ = std::make_unique<e2e::XClient>(display_->name());
        ASSERT_TRUE(other_->connected());
        char encoded[] = "secret";
        encodePassword(encoded);
        root_.writeFile("c/windows/vantelle.ini", std::string("[ScreenSaver]\nPassword=") +
                                                      encoded +
                                                      "\n[ScreenSaver.Vantelle]\nPWProtected=1\n");
    }

    std::unique_ptr<e2e::Process> startSaver() {
        return std::make_unique<e2e::Process>(
            std::vector<std::string>{std::getenv("VANTELLE_BINARY"),
                                     "--root=" + root_.path().string(), "/s"},
            std::vector<std::string>{"DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=dummy"});
    }

    // True once another client's keyboard grab fails, within timeoutMs.
    bool keyboardTakenWithin(int timeoutMs) {
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            if (!other_->canGrabKeyboard())
                return true;
            e2e::pause(50);
        }
        return false;
    }

    void xdotool(const std::vector<std::string>& command) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), command.begin(), command.end());
        EXPECT_EQ(e2e::runProgram(argv, {"DISPLAY=" + display_->name()}).exitCode, 0);
    }

    TempRoot root_;
    std::unique_ptr<e2e::VirtualDisplay> display_;
    std::unique_ptr<e2e::XClient> other_;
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

TEST_F(ProtectedSaverOnX, TakesTheKeyboardOnceAnotherClientLetsGo) {
    ASSERT_TRUE(other_->holdKeyboard());
    const auto saver = startSaver();
    e2e::pause(1500);  // the saver stays up meanwhile, asking again
    other_->releaseKeyboard();
    EXPECT_TRUE(keyboardTakenWithin(5000));
}

}  // namespace
