/*
 * Reads the default screen over a short-lived X connection of its own and gathers monitors from
 * the first source that names any: Xinerama, then RandR. The chosen list is then cut down to what
 * fits the screen. If nothing is left, one monitor of the whole screen stands in, so a true result
 * comes with at least one.
 */
#include "backends/sdl/x11_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace sdl {

namespace {

std::vector<screen::Monitor> xineramaMonitors(Display* display) {
    std::vector<screen::Monitor> monitors;
    int count = 0;
    if (!XineramaIsActive(display))
        return monitors;
    if (XineramaScreenInfo* screens = XineramaQueryScreens(display, &count)) {
        for (int i = 0; i < count; ++i) {
            monitors.push_back(screen::Monitor{screens[i].x_org, screens[i].y_org, screens[i].width,
                                               screens[i].height});
        }
        XFree(screens);
    }
    return monitors;
}

// RandR's monitors, the one it calls primary first.
std::vector<screen::Monitor> randrMonitors(Display* display, Window root) {
    std::vector<screen::Monitor> monitors;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // XRRGetMonitors needs RandR 1.5. The version is folded into one number: 1.5 gives 105 and
    // passes, 1.4 gives 104 and yields an empty list.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || major * 100 + minor < 105) {
        return monitors;
    }
    int count = 0;
    if (XRRMonitorInfo* info = XRRGetMonitors(display, root, True, &count)) {
        for (int i = 0; i < count; ++i) {
            const screen::Monitor monitor{info[i].x, info[i].y, info[i].width, info[i].height};
            if (info[i].primary)
                monitors.insert(monitors.begin(), monitor);
            else
                monitors.push_back(monitor);
        }
        XRRFreeMonitors(info);
    }
    return monitors;
}

// Monitors the screen can show: at least a pixel, within the screen.
void keepShowable(std::vector<screen::Monitor>& monitors, int width, int height) {
    // Touching the edge is allowed: on a screen 1920 wide, a monitor 960 wide stays at x 960 and
    // goes at x 961.
    std::erase_if(monitors, [&](const screen::Monitor& m) {
        return m.width < 1 || m.height < 1 || m.x < 0 || m.y < 0 || m.x + m.width > width ||
               m.y + m.height > height;
    });
}

}  // namespace

bool readXScreen(XScreen& out, bool probeOutputs) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const int number = DefaultScreen(display);
    out.width = DisplayWidth(display, number);
    out.height = DisplayHeight(display, number);
    out.root = RootWindow(display, number);
    if (probeOutputs) {
        // Called for its effect on the server, ahead of the monitor queries below; the result is
        // freed unread.
        if (XRRScreenResources* resources = XRRGetScreenResources(display, out.root))
            XRRFreeScreenResources(resources);
    }
    out.monitors = xineramaMonitors(display);
    if (out.monitors.empty())
        out.monitors = randrMonitors(display, out.root);
    // Comes after the choice of source, so a Xinerama list that loses all its entries here leads
    // to the whole screen, not to RandR.
    keepShowable(out.monitors, out.width, out.height);
    if (out.monitors.empty())
        out.monitors = {screen::Monitor{0, 0, out.width, out.height}};
    XCloseDisplay(display);
    return true;
}

}  // namespace sdl
