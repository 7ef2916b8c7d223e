// A window class for the window manager's tests: its procedure logs every
// message, then hands it to the test's handler or to DefWindowProc.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win.h"
#include "tests/support/headless_platform.h"

namespace user_test {

struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

constexpr char kTestClass[] = "TestWindow";

std::vector<Logged>& messageLog();
// The test's say in each message: a result, or nullopt for DefWindowProc.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
void setHandler(Handler handler);
void clearTestWindows();  // log and handler

LRESULT testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
ATOM registerTestClass(HBRUSH background = HBRUSH(), UINT style = 0, LPCSTR name = kTestClass);
HWND makeTestWindow(const RECT& rect, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0,
                    HWND parent = HWND(), UINT id = 0);

// The messages one window got, in order, from those named.
std::vector<UINT> messagesTo(HWND window, const std::vector<UINT>& wanted);
std::vector<Logged> logOf(UINT message);

// A fresh 320 x 240 platform with the test class registered.
class UserTest : public ::testing::Test {
  protected:
    explicit UserTest(std::uint32_t clockStartMs = 0)
        : platform(320, 240, testing_support::kDefaultStartTime, clockStartMs) {
        clearTestWindows();
        registerTestClass();
    }
    ~UserTest() override { clearTestWindows(); }

    testing_support::HeadlessPlatform platform;
};

}  // namespace user_test
