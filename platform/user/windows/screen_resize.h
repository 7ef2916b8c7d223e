// The screen may change size while the program runs (a monitor plugged in,
// the display's size set anew): a window that covered the whole screen
// (the saver) is made to cover the new one, and lays itself out again from
// its new client area.
#pragma once

namespace user {

// Called whenever the loop is idle.
void followScreenSize();
void clearScreenSize();

}  // namespace user
