// A prompt run modally over a full-screen top-most window, the way the
// saver asks for its password: the window below keeps its ticks while the
// prompt's loop runs, and is erased where the prompt lay once it is gone.
#include "tests/platform/user/test_window.h"

namespace user_test {
namespace {

class ModalLoopTest : public UserTest {};

constexpr UINT kEndPrompt = WM_USER + 9;

TEST_F(ModalLoopTest, APromptOverAScreenWindowKeepsTheTicksAndLeavesAnEraseBehind) {
    HWND screen;
    HWND prompt;
    int ticksDuringPrompt = 0;
    bool inPrompt = false;
    std::vector<int> filterKinds;
    static std::vector<int>* kinds = nullptr;
    kinds = &filterKinds;
    SetWindowsHook(WH_MSGFILTER, [](int code, WPARAM, LPARAM) -> LRESULT {
        kinds->push_back(code);
        return 0;
    });

    setHandler([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window == screen && message == WM_TIMER && inPrompt) {
            ++ticksDuringPrompt;
        }
        if (window != screen || message != WM_KEYDOWN || inPrompt) {
            return std::nullopt;
        }
        // The modal loop, as a dialog box runs it.
        inPrompt = true;
        EnableWindow(screen, FALSE);
        prompt = makeTestWindow({100, 80, 220, 160}, WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, screen);
        MSG msg;
        while (GetMessage(&msg, HWND(), 0, 0)) {
            if (CallMsgFilter(&msg, MSGF_DIALOGBOX)) {
                continue;
            }
            if (msg.message == kEndPrompt) {
                break;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        EnableWindow(screen, TRUE);
        DestroyWindow(prompt);
        inPrompt = false;
        return 0;
    });
    registerTestClass(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 0, "Screen");
    screen = CreateWindowEx(WS_EX_TOPMOST, "Screen", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240,
                            HWND(), HMENU(), HINSTANCE(), nullptr);
    SetTimer(screen, 200, 10, nullptr);
    platform.runFor(100);
    EXPECT_TRUE(platform.backend().inputGrabbed());  // a screen-covering top-most window

    platform.pressKey(VK_SPACE);
    platform.whenIdle([&] {
        EXPECT_TRUE(inPrompt);
        EXPECT_EQ(GetActiveWindow(), prompt);
        platform.backend().allowTimeUntil(platform.now() + 500);
    });
    platform.whenIdle([&] {
        messageLog().clear();
        PostMessage(prompt, kEndPrompt, 0, 0);
    });
    platform.runFor(0);
    EXPECT_FALSE(inPrompt);
    EXPECT_EQ(ticksDuringPrompt, 10);
    EXPECT_FALSE(filterKinds.empty());
    EXPECT_EQ(filterKinds.front(), MSGF_DIALOGBOX);
    EXPECT_EQ(GetActiveWindow(), screen);
    EXPECT_EQ(GetFocus(), screen);

    platform.runFor(0);
    const auto erases = logOf(WM_ERASEBKGND);
    ASSERT_FALSE(erases.empty());
    EXPECT_EQ(erases.back().window, screen);
    EXPECT_EQ(platform.screenPixel(150, 120), 0u);  // black again where the prompt was

    DestroyWindow(screen);
    platform.runFor(0);
    EXPECT_FALSE(platform.backend().inputGrabbed());
}

}  // namespace
}  // namespace user_test
