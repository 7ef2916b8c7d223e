#include "backends/sdl/x11_dpi.h"

#include <X11/Xlib.h>

#include "backends/screen/logical_dpi.h"

namespace sdl {

std::optional<double> readXftDpi() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return std::nullopt;
    // The resources as the server held them when the connection opened.
    const std::optional<double> dpi = screen::xftDpiOf(XResourceManagerString(display));
    XCloseDisplay(display);
    return dpi;
}

}  // namespace sdl
