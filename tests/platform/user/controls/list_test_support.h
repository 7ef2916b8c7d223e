// A plain window for the list controls' tests, their items, and what the
// controls told it.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/platform/user/test_window.h"

namespace user_test {

inline constexpr const char* kFruit[] = {"apple", "banana", "cherry", "date", "elder",
                                         "fig",   "grape",  "hazel",  "iris", "jade"};

class ListControlTest : public UserTest {
  protected:
    ListControlTest() { parent = makeTestWindow({0, 0, 320, 240}); }

    // The notification codes control sent its parent, in order.
    std::vector<UINT> notifications(HWND control) const {
        std::vector<UINT> codes;
        for (const Logged& entry : logOf(WM_COMMAND)) {
            if (entry.window == parent && LOWORD(entry.lParam) == control.value()) {
                codes.push_back(HIWORD(entry.lParam));
            }
        }
        return codes;
    }

    // A system colour as the screen holds it (XRGB).
    static std::uint32_t colourOf(int index) {
        const COLORREF colour = GetSysColor(index);
        return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
               (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
    }

    void drag(POINT from, POINT to) {
        using Kind = platform::InputEvent::Kind;
        platform.moveMouse(from.x, from.y);
        platform.backend().pushInput({Kind::ButtonDown, 0, 0, from.x, from.y, 0});
        platform.moveMouse(to.x, to.y);
        platform.backend().pushInput({Kind::ButtonUp, 0, 0, to.x, to.y, 0});
    }

    HWND parent;
};

}  // namespace user_test
