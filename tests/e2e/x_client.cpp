#include "tests/e2e/x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace e2e {

namespace {

bool grabKeyboard(Display* display) {
    return XGrabKeyboard(display, DefaultRootWindow(display), True, GrabModeAsync, GrabModeAsync,
                         CurrentTime) == GrabSuccess;
}

}  // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

XClient::~XClient() {
    if (display_)
        XCloseDisplay(display_);
}

bool XClient::canGrabKeyboard() {
    const bool grabbed = grabKeyboard(display_);
    releaseKeyboard();
    return grabbed;
}

bool XClient::canGrabPointer() {
    const bool grabbed = XGrabPointer(display_, DefaultRootWindow(display_), True, 0, GrabModeAsync,
                                      GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    XUngrabPointer(display_, CurrentTime);
    XSync(display_, False);
    return grabbed;
}

bool XClient::holdKeyboard() {
    const bool grabbed = grabKeyboard(display_);
    XSync(display_, False);
    return grabbed;
}

void XClient::releaseKeyboard() {
    XUngrabKeyboard(display_, CurrentTime);
    XSync(display_, False);
}

void XClient::coverScreen() {
    const int screen = DefaultScreen(display_);
    cover_ = showWindow(0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen));
}

unsigned long XClient::showWindow(int x, int y, int width, int height) {
    const int screen = DefaultScreen(display_);
    own_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, width, height, 0,
                               WhitePixel(display_, screen), WhitePixel(display_, screen));
    XSelectInput(display_, own_, KeyPressMask);
    XMapRaised(display_, own_);
    XSync(display_, False);
    return own_;
}

int XClient::keysReceived() {
    XSync(display_, False);
    XEvent event;
    while (XCheckWindowEvent(display_, own_, KeyPressMask, &event))
        ++keys_;
    return keys_;
}

void XClient::focusOwnWindow() {
    XSetInputFocus(display_, own_, RevertToParent, CurrentTime);
    XSync(display_, False);
}

void XClient::destroyOwnWindow() {
    XDestroyWindow(display_, own_);
    XSync(display_, False);
    own_ = 0;
}

bool XClient::coverIsOnTop() {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return false;
    const bool onTop = count > 0 && children[count - 1] == cover_;
    XFree(children);
    return onTop;
}

void XClient::suspendScreenSaver(bool suspend) {
    XScreenSaverSuspend(display_, suspend ? True : False);
    XSync(display_, False);
}

bool XClient::selectionOwned(const std::string& selection) {
    return XGetSelectionOwner(display_, XInternAtom(display_, selection.c_str(), False)) != None;
}

void XClient::setRootBackground(unsigned long colour, std::optional<unsigned long> wallpaper) {
    const Window root = DefaultRootWindow(display_);
    XSetWindowBackground(display_, root, colour);
    if (wallpaper) {
        const int screen = DefaultScreen(display_);
        const unsigned width = DisplayWidth(display_, screen);
        const unsigned height = DisplayHeight(display_, screen);
        Pixmap pixmap =
            XCreatePixmap(display_, root, width, height, DefaultDepth(display_, screen));
        const GC gc = XCreateGC(display_, pixmap, 0, nullptr);
        XSetForeground(display_, gc, *wallpaper);
        XFillRectangle(display_, pixmap, gc, 0, 0, width, height);
        XFreeGC(display_, gc);
        XChangeProperty(display_, root, XInternAtom(display_, "_XROOTPMAP_ID", False), XA_PIXMAP,
                        32, PropModeReplace, reinterpret_cast<unsigned char*>(&pixmap), 1);
    }
    XClearWindow(display_, root);
    XSync(display_, False);
}

}  // namespace e2e
