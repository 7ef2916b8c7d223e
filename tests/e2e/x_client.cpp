/*
 * Acts as one more client of an X server: it grabs input, shows and disturbs windows, and reads
 * back stacking, names and pixels. The methods share the one connection opened in the constructor
 * and use it without a null check, so connected() has to hold first. Requests that have no reply
 * are followed by XSync, so that another client sees their effect once the method returns.
 * showWindow sets own_, on which counting keys, focusing and destroying work; coverScreen also
 * keeps that id in cover_.
 */
#include "tests/e2e/x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>

#include <string>
#include <vector>

namespace e2e {

namespace {

bool grabKeyboard(Display* display) {
    return XGrabKeyboard(display, DefaultRootWindow(display), True, GrabModeAsync, GrabModeAsync,
                         CurrentTime) == GrabSuccess;
}

// The windows looked at are other clients' and may be gone by the time
// they are asked about.
int ignoreErrors(Display*, XErrorEvent*) {
    // Xlib's default handler ends the process on a protocol error; with this one the failing call
    // just reports failure, which its caller tests.
    return 0;
}

}  // namespace

XClient::XClient(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    // The handler belongs to the whole process, not to this connection, and stays set after this
    // object is gone.
    XSetErrorHandler(ignoreErrors);
}

XClient::~XClient() {
    if (display_)
        XCloseDisplay(display_);
}

bool XClient::canGrabKeyboard() {
    const bool grabbed = grabKeyboard(display_);
    // Done after a failed grab too, where it changes nothing. It also ends a grab that
    // holdKeyboard took before.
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

// The pointer stays grabbed until canGrabPointer ungrabs it or the connection closes.
bool XClient::holdPointer() {
    const bool grabbed = XGrabPointer(display_, DefaultRootWindow(display_), True, 0, GrabModeAsync,
                                      GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    XSync(display_, False);
    return grabbed;
}

void XClient::releaseKeyboard() {
    XUngrabKeyboard(display_, CurrentTime);
    // The ungrab has no reply and could wait in Xlib's output buffer; the sync frees the keyboard
    // for others before this returns.
    XSync(display_, False);
}

void XClient::coverScreen() {
    const int screen = DefaultScreen(display_);
    // cover_ and own_ now name the same window; a later showWindow replaces own_ but leaves
    // cover_.
    cover_ = showWindow(0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen));
}

unsigned long XClient::showWindow(int x, int y, int width, int height) {
    const int screen = DefaultScreen(display_);
    own_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, width, height, 0,
                               WhitePixel(display_, screen), WhitePixel(display_, screen));
    // Selected before mapping, so that no key press sent to the visible window is missed.
    XSelectInput(display_, own_, KeyPressMask);
    XMapRaised(display_, own_);
    XSync(display_, False);
    return own_;
}

int XClient::keysReceived() {
    // Brings the events already sent into Xlib's queue, and False keeps them there for the loop,
    // which does not block. keys_ runs on across calls: two presses, then one more, give 2, then
    // 3.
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
    // XQueryTree lists children bottom to top, so the last is the highest. Unmapped windows are
    // listed too: one stacked above the cover makes this false.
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
    // Goes from the top of the stack down: a count of 3 looks at 2, 1, 0, and a count of 0 at
    // nothing.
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
    // Goes down level by level until a window has no viewable child: root, overlay, saver gives
    // the saver. With nothing mapped, top stays 0.
    for (Window inner = top; inner != 0; inner = topMappedChild(display_, inner))
        top = inner;
    return top;
}

// The root window's size is the screen's as it is now, which Xlib's own
// record of it is not after the screen changed size.
bool XClient::coversScreen(unsigned long window) {
    XWindowAttributes attributes, screen;
    // The zero check is needed because topWindow gives 0 for an empty screen, which would
    // otherwise match. Positions are relative to the window's parent, not to the root.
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
    // The server counts suspensions per client: two calls with true need two with false before the
    // saver's timer runs again.
    XScreenSaverSuspend(display_, suspend ? True : False);
    XSync(display_, False);
}

namespace {

void collectWindows(Display* display, Window parent, const std::string& className,
                    std::vector<XWindowPlace>& out) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        XClassHint hint{};
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && XGetClassHint(display, children[i], &hint)) {
            if (hint.res_class != nullptr && className == hint.res_class) {
                XWindowPlace place;
                place.id = children[i];
                Window child = 0;
                // The attributes' x and y are relative to the parent, so the window's own 0,0 is
                // translated: at 5,20 in a borderless frame at 100,80 it gives 105,100.
                XTranslateCoordinates(display, children[i], root, 0, 0, &place.x, &place.y, &child);
                place.width = attributes.width;
                place.height = attributes.height;
                char* name = nullptr;
                if (XFetchName(display, children[i], &name) && name != nullptr) {
                    place.name = name;
                    XFree(name);
                }
                out.push_back(place);
            }
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        // Done for windows that did not match as well, since a window manager's frame can hold the
        // window sought.
        collectWindows(display, children[i], className, out);
    }
    if (children)
        XFree(children);
}

}  // namespace

std::vector<XWindowPlace> XClient::viewableWindowsOfClass(const std::string& className) {
    std::vector<XWindowPlace> windows;
    XSync(display_, False);
    collectWindows(display_, DefaultRootWindow(display_), className, windows);
    return windows;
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
        // The pixmap is not freed: the property holds just its id, which must stay valid for its
        // readers. The root itself still shows colour, not the wallpaper.
        Pixmap pixmap =
            XCreatePixmap(display_, root, width, height, DefaultDepth(display_, screen));
        const GC gc = XCreateGC(display_, pixmap, 0, nullptr);
        XSetForeground(display_, gc, *wallpaper);
        XFillRectangle(display_, pixmap, gc, 0, 0, width, height);
        XFreeGC(display_, gc);
        // Xlib takes format 32 data as an array of longs, whatever their size, and a Pixmap id is
        // an unsigned long.
        XChangeProperty(display_, root, XInternAtom(display_, "_XROOTPMAP_ID", False), XA_PIXMAP,
                        32, PropModeReplace, reinterpret_cast<unsigned char*>(&pixmap), 1);
    }
    XClearWindow(display_, root);
    XSync(display_, False);
}

void XClient::paintDesktop(unsigned long rgb) {
    setRootBackground(rgb, std::nullopt);
}

int XClient::pixelsOfColour(unsigned long rgb) {
    const int screen = DefaultScreen(display_);
    const int width = DisplayWidth(display_, screen), height = DisplayHeight(display_, screen);
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), 0, 0, width, height, AllPlanes, ZPixmap);
    // XGetImage also fails when the screen has become smaller than the size recorded at
    // connection; -1 tells this from a count of 0.
    if (image == nullptr)
        return -1;
    int count = 0;
    for (int y = 0; y < height; ++y) {
        // The mask drops what lies above the 24 colour bits: 0xFF336699 counts as 0x336699. An rgb
        // with higher bits set matches nothing.
        for (int x = 0; x < width; ++x)
            count += (XGetPixel(image, x, y) & 0xFFFFFF) == rgb ? 1 : 0;
    }
    XDestroyImage(image);
    return count;
}

namespace {

int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// The names of the mapped children of the root, bottom to top. A window may
// go while it is looked at.
std::vector<std::string> shownWindowNames(Display* display) {
    const auto previous = XSetErrorHandler(ignoreError);
    // A lambda, so that its early return still reaches the sync and the restoring of the handler
    // below.
    const std::vector<std::string> names = [display] {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::vector<std::string> names;
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
            return names;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes) ||
                attributes.map_state != IsViewable)
                continue;
            char* name = nullptr;
            // Windows without a name are kept as empty strings, so that the last entry stands for
            // the top window even when it has none.
            names.emplace_back(XFetchName(display, children[i], &name) && name ? name : "");
            if (name)
                XFree(name);
        }
        if (children)
            XFree(children);
        return names;
    }();
    // Late errors have to arrive while ignoreError is still set.
    XSync(display, False);
    XSetErrorHandler(previous);
    return names;
}

}  // namespace

bool XClient::windowShown(const std::string& name) {
    for (const std::string& shown : shownWindowNames(display_)) {
        if (shown == name)
            return true;
    }
    return false;
}

bool XClient::topWindowIs(const std::string& name) {
    const std::vector<std::string> names = shownWindowNames(display_);
    return !names.empty() && names.back() == name;
}

}  // namespace e2e
