// The window manager's state as tests see it: live objects and a reset.
#pragma once

namespace user {

int liveWindows();
int liveTimers();
int liveProcInstances();
int liveHooks();

// Every window, class, timer, hook and queued message gone; the system
// classes registered afresh; input, focus, capture and cursor as at start.
void reset();

}  // namespace user
