#include "backends/sdl/cover_keeper.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <vector>

namespace sdl {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);

// Every window the saver has covered the screen with, the destroyed ones
// too: requests about them may still be on their way.
std::vector<XID> ownWindows;
ErrorHandler previousHandler = nullptr;

// Another client may destroy the saver's window at any moment, so any
// request about it may fail; those errors are expected. Others go to the
// handler that was there before.
int ignoreErrorsOnOwnWindows(Display* display, XErrorEvent* error) {
    if (std::find(ownWindows.begin(), ownWindows.end(), error->resourceid) != ownWindows.end())
        return 0;
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

void ownErrorsOf(XID window) {
    if (previousHandler == nullptr)
        previousHandler = XSetErrorHandler(ignoreErrorsOnOwnWindows);
    if (std::find(ownWindows.begin(), ownWindows.end(), window) == ownWindows.end())
        ownWindows.push_back(window);
}

Display* displayOf(SDL_Window* window, Window& xWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    xWindow = info.info.x11.window;
    return info.info.x11.display;
}

}  // namespace

void CoverKeeper::blackenOnMap(SDL_Window* window) {
    Window xWindow = 0;
    Display* display = displayOf(window, xWindow);
    if (display != nullptr)
        XSetWindowBackground(display, xWindow, BlackPixel(display, DefaultScreen(display)));
}

void CoverKeeper::keep(SDL_Window* window, int width, int height) {
    Window xWindow = 0;
    Display* display = displayOf(window, xWindow);
    if (display == nullptr)
        return;
    window_ = window;
    xWindow_ = xWindow;
    width_ = width;
    height_ = height;
    ownErrorsOf(xWindow);
    // Every X event comes to the backend as well, to be looked at here.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // Every window another client maps or restacks: under a compositor the
    // saver is not told that it is covered, and the compositor shows the
    // other window until the saver is raised again. And the root window's
    // own size, which a nested server changes without a RandR event.
    XWindowAttributes root;
    if (XGetWindowAttributes(display, DefaultRootWindow(display), &root)) {
        XSelectInput(display, DefaultRootWindow(display),
                     root.your_event_mask | SubstructureNotifyMask | StructureNotifyMask);
    }
    int errorBase = 0;
    if (randrEventBase_ < 0 && XRRQueryExtension(display, &randrEventBase_, &errorBase)) {
        // What SDL itself selected on the root window (outputs), and more.
        XRRSelectInput(
            display, DefaultRootWindow(display),
            RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    }
}

void CoverKeeper::resize(int width, int height) {
    width_ = width;
    height_ = height;
    putBack();
}

void CoverKeeper::putBack() {
    Window xWindow = 0;
    Display* display = displayOf(window_, xWindow);
    if (display == nullptr || xWindow != xWindow_)
        return;
    XMoveResizeWindow(display, xWindow, 0, 0, width_, height_);
    XMapRaised(display, xWindow);
    XFlush(display);
}

// SDL hides a window before it destroys it, and waits for the window's
// UnmapNotify when the server does not say that it is unmapped; a window
// that is gone says nothing and sends no event, so the wait would never
// end. One is put at the front of the queue for it.
void CoverKeeper::destroyDestroyed(SDL_Window* window) {
    Window xWindow = 0;
    if (Display* display = displayOf(window, xWindow)) {
        XEvent unmapped{};
        unmapped.xunmap.type = UnmapNotify;
        unmapped.xunmap.display = display;
        unmapped.xunmap.event = xWindow;
        unmapped.xunmap.window = xWindow;
        XPutBackEvent(display, &unmapped);
    }
    SDL_DestroyWindow(window);
}

void CoverKeeper::raise() {
    Window xWindow = 0;
    Display* display = displayOf(window_, xWindow);
    if (display == nullptr || xWindow != xWindow_)
        return;
    XRaiseWindow(display, xWindow);
    XFlush(display);
}

CoverKeeper::Change CoverKeeper::handle(const SDL_SysWMmsg& message) {
    if (xWindow_ == 0 || message.subsystem != SDL_SYSWM_X11)
        return Change::Nothing;
    const XEvent& event = message.msg.x11.event;
    if (randrEventBase_ >= 0 && (event.type == randrEventBase_ + RRScreenChangeNotify ||
                                 event.type == randrEventBase_ + RRNotify)) {
        XRRUpdateConfiguration(const_cast<XEvent*>(&event));
        return Change::ScreenChanged;
    }
    switch (event.type) {
        case MapNotify:
            if (event.xmap.window != xWindow_)
                raise();
            return Change::Nothing;
        case ConfigureNotify:
            if (event.xconfigure.window == DefaultRootWindow(event.xconfigure.display))
                return Change::ScreenChanged;
            // Putting back one in place and on top asks for nothing more.
            if (event.xconfigure.window == xWindow_)
                putBack();
            else
                raise();
            return Change::Nothing;
        case UnmapNotify:
            if (event.xunmap.window != xWindow_)
                return Change::Nothing;
            putBack();
            return Change::Unmapped;
        case DestroyNotify:
            if (event.xdestroywindow.window != xWindow_)
                return Change::Nothing;
            xWindow_ = 0;
            return Change::Destroyed;
        default:
            return Change::Nothing;
    }
}

}  // namespace sdl
