// The mouse wheel scrolls the list box under the pointer three rows a
// notch, whichever control has the focus, and leaves the selection alone;
// over a control that does not scroll it goes to the parent.
#include "tests/platform/user/controls/list_test_support.h"

namespace user_test {
namespace {

// Two 100 x 82 lists of ten rows, five of which fit, side by side; a static
// text below them.
class ListBoxWheelTest : public ListControlTest {
  protected:
    ListBoxWheelTest() {
        for (int i = 0; i < 2; ++i) {
            lists[i] = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL,
                                    10 + 120 * i, 10, 100, 82, parent, controlIdMenu(202 + i),
                                    HINSTANCE(), nullptr);
            for (const char* fruit : kFruit) {
                SendMessage(lists[i], LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fruit));
            }
        }
        label = CreateWindow("static", "label", WS_CHILD | WS_VISIBLE, 10, 120, 100, 20, parent,
                             controlIdMenu(204), HINSTANCE(), nullptr);
        SendMessage(lists[0], LB_SETCURSEL, 1, 0);
        SetFocus(lists[1]);
        platform.runFor(0);
    }
    LRESULT top(int i) const { return SendMessage(lists[i], LB_GETTOPINDEX, 0, 0); }

    HWND lists[2];
    HWND label;
};

TEST_F(ListBoxWheelTest, ScrollsTheListUnderThePointerThreeRowsANotch) {
    const struct {
        int notches;
        LRESULT top;
    } steps[] = {{-1, 3}, {-1, 5}, {1, 2}, {2, 0}, {1, 0}};
    for (const auto& step : steps) {
        platform.turnWheel(40, 40, step.notches);
        platform.runFor(0);
        EXPECT_EQ(top(0), step.top) << step.notches;
        EXPECT_EQ(top(1), 0) << "the focused list stays";
    }
    EXPECT_EQ(SendMessage(lists[0], LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(GetFocus(), lists[1]);
}

TEST_F(ListBoxWheelTest, OverAControlThatDoesNotScrollItGoesToTheParent) {
    messageLog().clear();
    platform.turnWheel(40, 130, -1);
    platform.runFor(0);
    const std::vector<Logged> wheels = logOf(WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0].window, parent);
    EXPECT_EQ(static_cast<std::int16_t>(wheels[0].wParam), -WHEEL_DELTA);
    EXPECT_EQ(top(0), 0);
    EXPECT_EQ(top(1), 0);
}

}  // namespace
}  // namespace user_test
