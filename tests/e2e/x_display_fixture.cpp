/*
 * Brings up a test's own X server and a second client on it, and probes who holds the input. The
 * order is requireTools, startDisplay, connectClient: xdotool uses the display and
 * keyboardTakenWithin the client without checking that they exist.
 */
#include "tests/e2e/x_display_fixture.h"

namespace e2e {

// GoogleTest's skips and assertions return from a function that gives
// nothing, hence the lambdas.

bool XDisplayTest::requireTools(std::initializer_list<const char*> otherTools) {
    std::vector<const char*> tools = {"Xvfb", "xdotool"};
    tools.insert(tools.end(), otherTools);
    for (const char* tool : tools) {
        if (!installed(tool)) {
            [tool] { GTEST_SKIP() << tool << " is missing (scripts/setup.sh)"; }();
            return false;
        }
    }
    return true;
}

bool XDisplayTest::startDisplay(int width, int height) {
    display_ = std::make_unique<VirtualDisplay>(width, height);
    [this] { ASSERT_TRUE(display_->running()); }();
    return display_->running();
}

bool XDisplayTest::connectClient() {
    other_ = std::make_unique<XClient>(display_->name());
    [this] { ASSERT_TRUE(other_->connected()); }();
    return other_->connected();
}

int XDisplayTest::xdotool(const std::vector<std::string>& arguments, int timeoutMs) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProgram(argv, {"DISPLAY=" + display_->name()}, "", timeoutMs).exitCode;
}

bool XDisplayTest::keyboardTakenWithin(int timeoutMs) {
    // With a timeout of 100 it probes five times, at 0, 20, 40, 60 and 80 ms of pauses; the time
    // the grabs take is not counted. A timeout of 0 gives false without a probe.
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (!other_->canGrabKeyboard())
            return true;
        pause(20);
    }
    return false;
}

}  // namespace e2e
