#include "backends/sdl/x11_grab.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace sdl {

X11Grab::X11Grab(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) &&
        info.subsystem == SDL_SYSWM_X11) {
        display_ = info.info.x11.display;
        window_ = info.info.x11.window;
    }
}

bool X11Grab::hold() {
    if (!active())
        return false;
    XRaiseWindow(display_, window_);
    keyboard_ = XGrabKeyboard(display_, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                GrabSuccess;
    // Confined to the window; owner events, so SDL sees the pointer as usual.
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    pointer_ = XGrabPointer(display_, window_, True, mask, GrabModeAsync, GrabModeAsync, window_,
                            None, CurrentTime) == GrabSuccess;
    XFlush(display_);
    return held();
}

void X11Grab::release() {
    if (!active())
        return;
    XUngrabKeyboard(display_, CurrentTime);
    XUngrabPointer(display_, CurrentTime);
    XFlush(display_);
    lost();
}

}  // namespace sdl
