/*
 * Polls the socket of the first X11 window given to use; wait needs active() to be true.
 */
#include "backends/sdl/x11_wait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace sdl {

void XWait::use(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (display_ == nullptr && window != nullptr && SDL_GetWindowWMInfo(window, &info) &&
        info.subsystem == SDL_SYSWM_X11) {
        display_ = info.info.x11.display;
    }
}

bool XWait::wait(int timeoutMs) {
    // Events Xlib has already read no longer make the socket readable, so its queue is checked
    // before the poll.
    if (XEventsQueued(display_, QueuedAfterFlush) > 0)
        return true;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    return poll(&connection, 1, timeoutMs) > 0;
}

}  // namespace sdl
