#include "backends/sdl/hosted_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace sdl {

namespace {

unsigned long hosted = 0;
bool refused = false;
XErrorHandler previousHandler = nullptr;

// Once its owner has destroyed the window, drawing into it fails before the
// news arrives; that is the end of the run, not an error to die of.
int noteRefusal(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        refused = true;
        return 0;
    }
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

SDL_Window* adoptHostedWindow(unsigned long id) {
    hosted = id;
    previousHandler = XSetErrorHandler(noteRefusal);
    SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(id));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) &&
        info.subsystem == SDL_SYSWM_X11) {
        // Our own selection on the window, beside its owner's: its size, its
        // exposures and its end.
        Display* display = info.info.x11.display;
        XSelectInput(display, id, StructureNotifyMask | ExposureMask);
        XSync(display, False);
        if (!refused) {
            SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
            return window;
        }
    }
    if (window != nullptr)
        SDL_DestroyWindow(window);
    return nullptr;
}

bool hostedWindowGone(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return x.type == DestroyNotify && x.xdestroywindow.window == hosted;
}

bool hostedWindowRefused() {
    return refused;
}

}  // namespace sdl
