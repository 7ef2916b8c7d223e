// Many random operations on a tree of windows, some from inside window
// procedures, with stale handles mixed in: nothing may crash or leak (the
// sanitizer build watches memory), and the counts must come back to zero.
#include <random>

#include "platform/user/user_state.h"
#include "tests/platform/user/test_window.h"

namespace user_test {
namespace {

class WindowTreeStressTest : public UserTest {};

TEST_F(WindowTreeStressTest, RandomOperationsKeepTheTableSound) {
    // The fixed seed makes a run repeatable. The steps and the handler draw from this one
    // generator, so one more draw anywhere changes everything after it.
    std::mt19937 random(1996);
    std::vector<HWND> handles;  // live and stale alike
    // Gives a null handle while the list is empty, which also avoids a remainder by zero. Failed
    // creations add null handles to the list too.
    auto pick = [&]() { return handles.empty() ? HWND() : handles[random() % handles.size()]; };
    // Procedures that change the tree while messages are handled.
    setHandler([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The window picked may be the very one being painted.
        if (message == WM_PAINT && random() % 8 == 0) {
            DestroyWindow(pick());
        }
        // Hides and focuses windows while a destruction is under way, perhaps the dying window
        // itself.
        if (message == WM_DESTROY && random() % 4 == 0) {
            ShowWindow(pick(), SW_HIDE);
            SetFocus(pick());
        }
        if (message == WM_ACTIVATE && random() % 4 == 0) {
            // Posted rather than sent, so the close arrives later, from the loop, when the window
            // may already be gone.
            PostMessage(window, WM_CLOSE, 0, 0);
        }
        return std::nullopt;
    });
    for (int step = 0; step < 3000; ++step) {
        const int x = static_cast<int>(random() % 300);
        const int y = static_cast<int>(random() % 220);
        switch (random() % 10) {
            case 0:
            case 1:
                // The picked window becomes the popup's owner; a stale handle may be passed here
                // as well.
                handles.push_back(makeTestWindow(
                    {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                     static_cast<std::int16_t>(x + 60), static_cast<std::int16_t>(y + 40)},
                    WS_POPUP | WS_VISIBLE, 0, pick()));
                break;
            case 2:
            case 3:
                handles.push_back(makeTestWindow({5, 5, 30, 30}, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                                 0, pick(), step));
                break;
            case 4:
                DestroyWindow(pick());
                break;
            case 5:
                MoveWindow(pick(), x, y, 40, 30, TRUE);
                break;
            case 6:
                ShowWindow(pick(), random() % 2 ? SW_HIDE : SW_SHOW);
                break;
            case 7:
                EnableWindow(pick(), random() % 2);
                break;
            case 8:
                platform.click(x, y);
                platform.pressKey('A');
                break;
            default:
                SetWindowPos(pick(), random() % 2 ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE);
                break;
        }
        // Between these runs posted messages and unpainted areas pile up, so the loop meets them
        // after the tree has changed.
        if (step % 50 == 0) {
            platform.runFor(50);
        }
    }
    // The handler still runs during this loop but never adds to the list, so the iteration stays
    // valid.
    for (HWND handle : handles) {
        DestroyWindow(handle);
    }
    platform.runFor(50);
    EXPECT_EQ(user::liveWindows(), 0);
    EXPECT_FALSE(GetFocus());
    EXPECT_FALSE(GetActiveWindow());
}

}  // namespace
}  // namespace user_test
