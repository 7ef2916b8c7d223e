#include "tests/e2e/x_client.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace e2e {

namespace {

bool grabKeyboard(Display* display) {
    return XGrabKeyboard(display, DefaultRootWindow(display), True, GrabModeAsync, GrabModeAsync,
                         CurrentTime) == GrabSuccess;
}

// The windows looked at are other clients' and may be gone by the time
// they are asked about.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    XSetErrorHandler(ignoreErrors);
}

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

bool XClient::holdPointer() {
    const bool grabbed = XGrabPointer(display_, DefaultRootWindow(display_), True, 0, GrabModeAsync,
                                      GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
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

namespace {

Window topMappedChild(Display* display, Window parent) {
    Window root = 0;
    Window itsParent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &itsParent, &children, &count))
        return 0;
    Window top = 0;
    for (unsigned i = count; i-- > 0 && top == 0;) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            top = children[i];
    }
    if (children != nullptr)
        XFree(children);
    return top;
}

}  // namespace

unsigned long XClient::topWindow() {
    Window top = topMappedChild(display_, DefaultRootWindow(display_));
    for (Window inner = top; inner != 0; inner = topMappedChild(display_, inner))
        top = inner;
    return top;
}

// The root window's size is the screen's as it is now, which Xlib's own
// record of it is not after the screen changed size.
bool XClient::coversScreen(unsigned long window) {
    XWindowAttributes attributes, screen;
    return window != 0 && topWindow() == window &&
           XGetWindowAttributes(display_, DefaultRootWindow(display_), &screen) &&
           XGetWindowAttributes(display_, window, &attributes) && attributes.x == 0 &&
           attributes.y == 0 && attributes.width == screen.width &&
           attributes.height == screen.height;
}

void XClient::disturb(unsigned long window, Disturbance what) {
    switch (what) {
        case Disturbance::Move:
            XMoveWindow(display_, window, 100, 80);
            break;
        case Disturbance::Resize:
            XResizeWindow(display_, window, 50, 40);
            break;
        case Disturbance::Unmap:
            XUnmapWindow(display_, window);
            break;
        case Disturbance::Destroy:
            XDestroyWindow(display_, window);
            break;
    }
    XSync(display_, False);
}

void XClient::suspendScreenSaver(bool suspend) {
    XScreenSaverSuspend(display_, suspend ? True : False);
    XSync(display_, False);
}

bool XClient::selectionOwned(const std::string& selection) {
    return XGetSelectionOwner(display_, XInternAtom(display_, selection.c_str(), False)) != None;
}

}  // namespace e2e
