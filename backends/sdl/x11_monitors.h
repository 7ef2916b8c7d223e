// The X screen as a saver must cover it: its whole size, every monitor on
// it, and its root window.
#pragma once

#include <vector>

#include "backends/screen/monitor_layout.h"

namespace sdl {

struct XScreen {
    int width = 0, height = 0;
    std::vector<screen::Monitor> monitors;  // the primary first; never empty
    unsigned long root = 0;
};

// The default screen of $DISPLAY, with its monitors as Xinerama reports them
// when it is active, else as RandR does; one monitor of the whole screen
// when neither knows more. False when there is no X display. Probing asks
// the server to look at its outputs again first, which a nested server
// needs before its monitors show a new size, and which may take a while.
bool readXScreen(XScreen& out, bool probeOutputs = false);

}  // namespace sdl
