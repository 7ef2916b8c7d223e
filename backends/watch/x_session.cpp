/*
 * Answers the watcher's questions over one X connection, which lasts as long as the XSession
 * object. open() checks for the screen saver extension once, so the idle query can rely on it. The
 * other queries look at the server's state anew on each call, and one that fails gives the answer
 * that holds a saver run back or claims no cover. The claim on the display rests on a window of
 * this same connection, so closing it gives the claim up.
 */
#include "backends/watch/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/scrnsaver.h>

#include <fstream>
#include <string>

namespace watch {

namespace {

// The selection whose owner is the display's watcher. The server gives it
// up when its owner disconnects, however that ends.
constexpr char watcherSelection[] = "_VANTELLE_WATCHER";
// The type the screen saver extension gives the record it keeps of each
// client's suspension, as the resource extension names it.
constexpr char suspensionType[] = "SaverSuspend";

// Asks for the client's resource counts by type; a count above 0 for the suspension type means
// that it suspends the saver at present. A client that cannot be queried, perhaps gone since it
// was listed, counts as not suspending.
bool clientSuspends(Display* display, XID client, Atom suspension) {
    int typeCount = 0;
    XResType* types = nullptr;
    if (!XResQueryClientResources(display, client, &typeCount, &types)) {
        return false;
    }
    bool suspends = false;
    for (int i = 0; i < typeCount; ++i) {
        suspends = suspends || (types[i].resource_type == suspension && types[i].count > 0);
    }
    XFree(types);
    return suspends;
}

// The process's parent, from /proc; 0 when it cannot be read.
long parentOf(long pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("PPid:", 0) == 0)
            return std::stol(line.substr(5));
    }
    return 0;
}

// Gives 0 when the property is missing or is not a single 32-bit cardinal, so callers must take 0
// as unknown.
long windowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1) {
        // Xlib hands back format 32 items as longs, 8 bytes each on 64-bit Linux, so reading an
        // int here would be wrong.
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    }
    XFree(data);
    return pid;
}

}  // namespace

std::unique_ptr<XSession> XSession::open(std::string& error) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        error = std::string("vantelle: cannot open the display '") + XDisplayName(nullptr) + "'";
        return nullptr;
    }
    int eventBase = 0, errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
        error = "vantelle: the display has no screen saver extension (MIT-SCREEN-SAVER)";
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<XSession>(new XSession(display));
}

XSession::~XSession() {
    XCloseDisplay(display_);
}

std::string XSession::displayName() const {
    return DisplayString(display_);
}

bool XSession::claimWatcher() {
    const Atom selection = XInternAtom(display_, watcherSelection, False);
    // A selection needs a window as its owner. This one is never mapped, lies off the screen and
    // takes no drawing.
    claimWindow_ = XCreateWindow(display_, DefaultRootWindow(display_), -1, -1, 1, 1, 0, 0,
                                 InputOnly, CopyFromParent, 0, nullptr);
    // Held, so that two watchers starting together cannot both find it free.
    XGrabServer(display_);
    const bool free = XGetSelectionOwner(display_, selection) == None;
    if (free) {
        XSetSelectionOwner(display_, selection, claimWindow_, CurrentTime);
    }
    XUngrabServer(display_);
    // Waits until the server has handled the claim and the release of the grab, so neither is left
    // in Xlib's buffer.
    XSync(display_, False);
    return free;
}

unsigned long XSession::idleMs() {
    XScreenSaverInfo info{};
    if (!XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), &info)) {
        // 0 reads as input just now.
        return 0;
    }
    return info.idle;
}

bool XSession::screenSaverSuspended() {
    int eventBase = 0, errorBase = 0;
    if (!XResQueryExtension(display_, &eventBase, &errorBase)) {
        return false;
    }
    const Atom suspension = XInternAtom(display_, suspensionType, False);
    int clientCount = 0;
    XResClient* clients = nullptr;
    if (!XResQueryClients(display_, &clientCount, &clients)) {
        return false;
    }
    bool suspended = false;
    for (int i = 0; i < clientCount && !suspended; ++i) {
        // resource_base is an ID from the client's own range, which is enough to name the client
        // to the extension.
        suspended = clientSuspends(display_, clients[i].resource_base, suspension);
    }
    XFree(clients);
    return suspended;
}

void XSession::resetIdle() {
    XResetScreenSaver(display_);
    // No reply is awaited, so without the flush the request could stay in the buffer.
    XFlush(display_);
}

// Walks the root's direct children and stops at the first shown one that spans the screen and
// belongs to pid or to a direct child of pid; a grandchild's window does not count.
bool XSession::coveredBy(int pid) {
    const Window root = DefaultRootWindow(display_);
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, root, &rootReturn, &parent, &children, &count))
        return false;
    const int width = DisplayWidth(display_, DefaultScreen(display_));
    const int height = DisplayHeight(display_, DefaultScreen(display_));
    bool covered = false;
    for (unsigned int i = 0; i < count && !covered; ++i) {
        XWindowAttributes attributes{};
        // On a 1920x1080 screen a window at 0,0 of 1920x1080 passes, and so does one at -5,-5 of
        // 1930x1090; one at 10,0 fails however wide it is. A window destroyed since the tree was
        // read fails the attribute query and is skipped.
        if (!XGetWindowAttributes(display_, children[i], &attributes) ||
            attributes.map_state != IsViewable || attributes.x > 0 || attributes.y > 0 ||
            attributes.x + attributes.width < width || attributes.y + attributes.height < height) {
            continue;
        }
        const long owner = windowPid(display_, children[i], pidAtom);
        covered = owner != 0 && (owner == pid || parentOf(owner) == pid);
    }
    XFree(children);
    return covered;
}

}  // namespace watch
