#include "backends/sdl/hosted_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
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

bool pixmapRefused = false;

int notePixmapRefusal(Display*, XErrorEvent*) {
    pixmapRefused = true;
    return 0;
}

// The pixmap a wallpaper setter left in _XROOTPMAP_ID, if it is still there.
Pixmap rootWallpaper(Display* display, Window root) {
    const Atom property = XInternAtom(display, "_XROOTPMAP_ID", True);
    if (property == None)
        return None;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Pixmap pixmap = None;
    if (XGetWindowProperty(display, root, property, 0, 1, False, XA_PIXMAP, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_PIXMAP && format == 32 && count == 1) {
        pixmap = static_cast<Pixmap>(*reinterpret_cast<unsigned long*>(data));
    }
    XFree(data);
    if (pixmap == None)
        return None;
    // Its setter may have gone and taken it along.
    XSync(display, False);
    pixmapRefused = false;
    const XErrorHandler previous = XSetErrorHandler(notePixmapRefusal);
    Window ignoredRoot = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, pixmap, &ignoredRoot, &x, &y, &width, &height, &border, &depth);
    XSync(display, False);
    XSetErrorHandler(previous);
    return pixmapRefused ? None : pixmap;
}

}  // namespace

void restoreRootBackground(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    const Window root = info.info.x11.window;
    if (const Pixmap wallpaper = rootWallpaper(display, root); wallpaper != None)
        XSetWindowBackgroundPixmap(display, root, wallpaper);
    XClearWindow(display, root);
    XSync(display, False);
}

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
