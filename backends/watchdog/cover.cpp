/*
 * Keeps a black window ready on a connection of its own and, when asked, puts it over the screen
 * and grabs the input. open() must come first; takeOver() and grabAgain() do nothing once the
 * connection has ended. The loss of a connection reaches the code through endedConnections, which
 * Xlib's exit handler fills and ended() reads.
 */
#include "backends/watchdog/cover.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>

namespace watchdog {

namespace {

// A connection the saver ended is found out at its next use: the error
// must not end the watchdog.
std::map<Display*, bool> endedConnections;

// Takes the place of Xlib's default exit handler, which would end the process after an I/O error.
void noteEnded(Display* display, void*) {
    endedConnections[display] = true;
}

// The dead saver's window may be gone already; nothing else is asked that
// could fail.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

int quietIoError(Display*) {
    return 0;
}

// The one-pixel bitmap serves as both shape and mask; with its mask bit 0 no pixel is drawn, so
// the pointer is invisible over the window.
Cursor blankCursor(Display* display, Window window) {
    const char bits[1] = {0};
    const Pixmap empty = XCreateBitmapFromData(display, window, bits, 1, 1);
    XColor black{};
    const Cursor cursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display, empty);
    return cursor;
}

}  // namespace

Cover::~Cover() {
    close();
}

bool Cover::open() {
    XSetErrorHandler(ignoreError);
    XSetIOErrorHandler(quietIoError);
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr)
        return false;
    // Xlib may reuse the address of an earlier display, so the entry starts out afresh.
    endedConnections[display_] = false;
    XSetIOErrorExitHandler(display_, noteEnded, nullptr);
    const int screen = DefaultScreen(display_);
    XSetWindowAttributes attributes{};
    // Keeps the window manager from placing, framing or delaying the window.
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display_, screen);
    window_ =
        XCreateWindow(display_, RootWindow(display_, screen), 0, 0, DisplayWidth(display_, screen),
                      DisplayHeight(display_, screen), 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XStoreName(display_, window_, "vantelle-watchdog");
    cursor_ = blankCursor(display_, window_);
    XDefineCursor(display_, window_, cursor_);
    // The round trip brings out a connection that failed during the setup, so that ended() can
    // tell.
    XSync(display_, False);
    return !ended();
}

bool Cover::ended() const {
    return display_ == nullptr || endedConnections[display_];
}

void Cover::takeOver(unsigned long saverWindow) {
    if (ended())
        return;
    XGrabServer(display_);
    Window root = 0;
    int x = 0, y = 0;
    // The size is asked of the server because the screen may have been resized since the window
    // was made.
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display_, DefaultRootWindow(display_), &root, &x, &y, &width, &height, &border,
                 &depth);
    XMoveResizeWindow(display_, window_, 0, 0, width, height);
    // Mapped before the saver's client is killed, so the desktop does not show in between; the
    // grabs also need a viewable window.
    XMapRaised(display_, window_);
    if (saverWindow != 0)
        XKillClient(display_, saverWindow);
    grab();
    XUngrabServer(display_);
    XSync(display_, False);
}

void Cover::grab() {
    XRaiseWindow(display_, window_);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    // Another client's grab makes either request fail, so each result is kept apart for
    // holdsInput().
    keyboard_ = XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync,
                              CurrentTime) == GrabSuccess;
    pointer_ =
        XGrabPointer(display_, window_, False, ButtonPressMask | PointerMotionMask, GrabModeAsync,
                     GrabModeAsync, window_, cursor_, CurrentTime) == GrabSuccess;
}

void Cover::grabAgain() {
    if (ended())
        return;
    grab();
    XFlush(display_);
}

void Cover::close() {
    if (display_ == nullptr)
        return;
    XCloseDisplay(display_);
    // Erased after the close, since closing a broken connection may still call noteEnded and write
    // the entry.
    endedConnections.erase(display_);
    display_ = nullptr;
}

}  // namespace watchdog
