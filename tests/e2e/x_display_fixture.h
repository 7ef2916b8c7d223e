// The base of the tests that run on an X server of their own (display_),
// some with another client on it (other_) to see who holds the input.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/x_client.h"

namespace e2e {

class XDisplayTest : public testing::Test {
  protected:
    // Each gives whether the test can go on: SetUp returns when one does not.
    // Skips the test unless Xvfb, xdotool and the other tools are installed.
    bool requireTools(std::initializer_list<const char*> otherTools = {});
    // display_ at that size; other_ connected to it.
    bool startDisplay(int width, int height);
    bool connectClient();

    // xdotool's exit code on display_, given some seconds.
    int xdotool(const std::vector<std::string>& arguments, int timeoutMs = 10000);
    // e2e::waitForXFocus on display_.
    bool waitForFocus(const std::string& title) { return waitForXFocus(display_->name(), title); }
    // Whether other_'s keyboard grab fails within timeoutMs: someone else
    // holds the keyboard.
    bool keyboardTakenWithin(int timeoutMs);

    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<XClient> other_;
};

}  // namespace e2e
