// While a top-most window covers the whole screen (the saver), the backend
// holds the keyboard and the mouse, so no other program takes them.
#pragma once

namespace user {

// Tells the backend when that changes; called whenever the loop is idle.
void updateScreenGrab();
void clearScreenGrab();

}  // namespace user
