#include "tests/e2e/x_client.h"

#include <X11/Xlib.h>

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

}  // namespace e2e
