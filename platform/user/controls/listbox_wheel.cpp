// The mouse wheel over a list box: three rows a notch, as on other desktops.
#include "platform/user/controls/listbox_view.h"

namespace user {

namespace {

constexpr int wheelRows = 3;

}  // namespace

LRESULT listBoxWheel(HWND window, ListBoxData& list, WPARAM distance) {
    const int rows = -static_cast<std::int16_t>(distance) * wheelRows / WHEEL_DELTA;
    scrollListBoxTo(window, list, list.topIndex() + rows);
    return 0;
}

}  // namespace user
