/*
 * Sets window manager properties directly on the X window behind an SDL window, over SDL's own
 * connection. Each public function turns its SDL_Window into a display and window ID through
 * xWindowOf and gives up when the display is null, so callers need not check the video driver.
 * setDesktopWindowHints writes the properties itself, which works before the window is mapped;
 * setModalState sends a request to the root window instead. rootOrigin changes nothing and only
 * asks the server.
 */
#include "backends/sdl/x11_desktop_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace sdl {

namespace {

struct XWindow {
    Display* display = nullptr;
    Window window = 0;
};

XWindow xWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the record, so it must be set ahead of the query.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return {info.info.x11.display, info.info.x11.window};
}

Atom atom(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

// The Motif window manager hints, the record window managers read from
// _MOTIF_WM_HINTS.
constexpr long kMwmHintsFunctions = 1L << 0;
constexpr long kMwmHintsDecorations = 1L << 1;
constexpr long kMwmFuncMove = 1L << 2;
constexpr long kMwmFuncMinimize = 1L << 3;
constexpr long kMwmFuncClose = 1L << 5;
constexpr long kMwmDecorBorder = 1L << 1;
constexpr long kMwmDecorTitle = 1L << 3;
constexpr long kMwmDecorMenu = 1L << 4;

void setMotifHints(const XWindow& x, bool dialog) {
    // Format 32 data is passed to Xlib as an array of long, even where a long has 64 bits, so the
    // element type must stay. The first element says which of the next two count. The functions
    // come to 4 | 8 | 32 = 44 for a normal window and 4 | 32 = 36 for a dialog.
    const long hints[5] = {
        kMwmHintsFunctions | kMwmHintsDecorations,
        kMwmFuncMove | kMwmFuncClose | (dialog ? 0 : kMwmFuncMinimize),
        kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu,
        0,
        0,
    };
    const Atom motif = atom(x.display, "_MOTIF_WM_HINTS");
    XChangeProperty(x.display, x.window, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

void setFixedSize(const XWindow& x, int width, int height) {
    XSizeHints* size = XAllocSizeHints();
    if (size == nullptr)
        return;
    long supplied = 0;
    // XSetWMNormalHints replaces the whole property, so the hints already on the window are read
    // first and kept. Where there are none, the record stays zeroed as allocated.
    XGetWMNormalHints(x.display, x.window, size, &supplied);
    size->flags |= PMinSize | PMaxSize;
    size->min_width = size->max_width = width;
    size->min_height = size->max_height = height;
    XSetWMNormalHints(x.display, x.window, size);
    XFree(size);
}

void setAtoms(const XWindow& x, const char* property, const std::vector<Atom>& values) {
    XChangeProperty(x.display, x.window, atom(x.display, property), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

}  // namespace

void setDesktopWindowHints(SDL_Window* window, const DesktopWindowHints& hints) {
    const XWindow x = xWindowOf(window);
    if (x.display == nullptr)
        return;
    char name[] = "vantelle";
    char className[] = "Vantelle";
    XClassHint classHint{name, className};
    XSetClassHint(x.display, x.window, &classHint);
    if (hints.decorated) {
        setAtoms(x, "_NET_WM_WINDOW_TYPE",
                 {atom(x.display, hints.dialog ? "_NET_WM_WINDOW_TYPE_DIALOG"
                                               : "_NET_WM_WINDOW_TYPE_NORMAL")});
        setMotifHints(x, hints.dialog);
        setFixedSize(x, hints.width, hints.height);
    }
    // A null owner gives a null display here, so such a window gets no WM_TRANSIENT_FOR.
    const XWindow owner = xWindowOf(hints.owner);
    if (owner.display != nullptr)
        XSetTransientForHint(x.display, x.window, owner.window);
    if (hints.modal)
        setAtoms(x, "_NET_WM_STATE", {atom(x.display, "_NET_WM_STATE_MODAL")});
    XFlush(x.display);
}

// A mapped window's state is the manager's to change, when asked.
void setModalState(SDL_Window* window, bool modal) {
    const XWindow x = xWindowOf(window);
    if (x.display == nullptr)
        return;
    constexpr long kRemove = 0, kAdd = 1, kFromApplication = 1;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x.window;
    event.xclient.message_type = atom(x.display, "_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = modal ? kAdd : kRemove;
    event.xclient.data.l[1] = static_cast<long>(atom(x.display, "_NET_WM_STATE_MODAL"));
    event.xclient.data.l[3] = kFromApplication;
    // The window manager listens on the root window with these masks; the window meant is the one
    // named inside the event.
    XSendEvent(x.display, DefaultRootWindow(x.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x.display);
}

bool rootOrigin(SDL_Window* window, int& x, int& y) {
    const XWindow w = xWindowOf(window);
    if (w.display == nullptr)
        return false;
    Window child = 0;
    // Zero comes back when the window is not on the default screen.
    return XTranslateCoordinates(w.display, w.window, DefaultRootWindow(w.display), 0, 0, &x, &y,
                                 &child) != 0;
}

}  // namespace sdl
