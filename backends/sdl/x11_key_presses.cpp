/*
 * Carries one flag from note to pressed: an X event sets it to whether it was a KeyPress, and the
 * next key-down uses it up.
 */
#include "backends/sdl/x11_key_presses.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>

namespace sdl {

void X11KeyPresses::watch() {
    const char* driver = SDL_GetCurrentVideoDriver();
    watching_ = driver != nullptr && std::strcmp(driver, "x11") == 0;
    if (watching_)
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void X11KeyPresses::note(const SDL_Event& event) {
    if (!watching_ || event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    pressPending_ = event.syswm.msg->msg.x11.event.type == KeyPress;
}

bool X11KeyPresses::pressed(const SDL_KeyboardEvent&) {
    if (!watching_)
        return true;
    // Cleared on reading, so a second key-down with no X press in between counts as made up.
    const bool real = pressPending_;
    pressPending_ = false;
    return real;
}

}  // namespace sdl
