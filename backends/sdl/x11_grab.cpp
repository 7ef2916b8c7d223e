#include "backends/sdl/x11_grab.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

#include <initializer_list>

namespace sdl {

namespace {

// How long SDL may take to see its window focused before the grabs go ahead.
constexpr Uint32 kFocusNoteMs = 500;

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// Xlib converts each event read from the server; these hooks sit in front
// of its converters for the saver's window. There is one saver window.
struct EventFilter {
    Window window = 0;
    bool takenAway = false;
    WireToEvent converters[LASTEvent] = {};
};

EventFilter filter;

Bool filterSaverEvent(Display* display, XEvent* event, xEvent* wire) {
    const int type = wire->u.u.type & 0x7F;
    if (!filter.converters[type](display, event, wire))
        return False;
    if (event->xany.window != filter.window)
        return True;
    switch (event->type) {
        case FocusOut:
            if (event->xfocus.mode != NotifyGrab && event->xfocus.mode != NotifyUngrab)
                filter.takenAway = true;
            return False;
        case FocusIn:
        case EnterNotify:
        case LeaveNotify:
            return False;
        case VisibilityNotify:
            if (event->xvisibility.state != VisibilityUnobscured)
                filter.takenAway = true;
            return True;
        default:
            return True;
    }
}

// Installed once for each connection: a window made again in place of a
// destroyed one only takes over the filter, and a connection made after an
// earlier one has closed gets the hooks too.
void filterEventsOf(Display* display, Window window) {
    filter.window = window;
    for (const int type : {FocusIn, FocusOut, EnterNotify, LeaveNotify, VisibilityNotify}) {
        const WireToEvent previous = XESetWireToEvent(display, type, filterSaverEvent);
        if (previous != filterSaverEvent)
            filter.converters[type] = previous;
    }
}

int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// Under the caller's server grab: a cover already gone is no error that
// may end the saver.
void endClientOf(Display* display, Window window) {
    XSync(display, False);
    const auto previous = XSetErrorHandler(ignoreError);
    XKillClient(display, window);
    XSync(display, False);
    XSetErrorHandler(previous);
}

}  // namespace

X11Grab::X11Grab(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
    // Added to what SDL selected on its window: being covered.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window_, &attributes))
        XSelectInput(display_, window_, attributes.your_event_mask | VisibilityChangeMask);
}

void X11Grab::focusFirst(SDL_Window* window) {
    if (!active())
        return;
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
    const Uint32 deadline = SDL_GetTicks() + kFocusNoteMs;
    while (SDL_GetKeyboardFocus() != window && !SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) {
        SDL_PumpEvents();
        if (SDL_GetKeyboardFocus() != window)
            SDL_Delay(1);
    }
    filterEventsOf(display_, window_);
}

bool X11Grab::hold() {
    if (!active())
        return false;
    if (coverToEnd_ != 0) {
        keepOthersOut();
        endClientOf(display_, coverToEnd_);
        coverToEnd_ = 0;
    }
    XRaiseWindow(display_, window_);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    // Confined to the window.
    return grab(window_, window_);
}

bool X11Grab::focusAndHold(SDL_Window* window) {
    if (active() && held())
        keepOthersOut();
    focusFirst(window);
    return hold();
}

bool X11Grab::holdBeforeShown() {
    if (!active())
        return false;
    return grab(DefaultRootWindow(display_), None);
}

void X11Grab::keepOthersOut() {
    if (!othersKeptOut_)
        XGrabServer(display_);
    othersKeptOut_ = true;
}

void X11Grab::letOthersIn() {
    if (!othersKeptOut_)
        return;
    XUngrabServer(display_);
    XFlush(display_);
    othersKeptOut_ = false;
}

// Owner events, so SDL sees the input of its window as usual.
bool X11Grab::grab(unsigned long window, unsigned long confineTo) {
    keyboard_ = XGrabKeyboard(display_, window, True, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                GrabSuccess;
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    pointer_ = XGrabPointer(display_, window, True, mask, GrabModeAsync, GrabModeAsync, confineTo,
                            None, CurrentTime) == GrabSuccess;
    XFlush(display_);
    return held();
}

int X11Grab::connection() const {
    return active() ? ConnectionNumber(display_) : -1;
}

void X11Grab::release() {
    if (!active())
        return;
    XUngrabKeyboard(display_, CurrentTime);
    XUngrabPointer(display_, CurrentTime);
    XFlush(display_);
    lost();
}

bool X11Grab::focusElsewhere() {
    if (!active())
        return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus != window_;
}

bool X11Grab::takenAway() {
    const bool taken = active() && filter.window == window_ && filter.takenAway;
    filter.takenAway = false;
    return taken;
}

}  // namespace sdl
