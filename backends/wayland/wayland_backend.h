// A Wayland session, natively: the saver's cover on every output (the
// layer-shell overlay, else fullscreen toplevels), the session's keymap,
// and for a protected saver the session lock, the input inhibitor, or else
// the session's own locker asked when the saver ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend.h"

namespace wayland {

struct WaylandOptions {
    // The output that is the layer's screen; empty: the first announced.
    std::string output;
    // Asked once, when the saver covers the screen: whether its close needs
    // the password, so the session must be locked.
    std::function<bool()> protectedSaver;
    // Each top-level window a window of the desktop (configuration runs)
    // instead of the saver's cover.
    bool desktopWindows = false;
};

// A protected saver that cannot hold the session: the run ends with exit
// status 3 and this reason, rather than look locked.
struct CannotLock {
    std::string reason;
};

// Whether $WAYLAND_DISPLAY (or the default socket it names) has a compositor
// that answers.
bool compositorReachable();

// Null with error set to one line when there is no compositor or no output.
std::unique_ptr<platform::Backend> openWaylandBackend(const WaylandOptions& options,
                                                      std::string& error);

}  // namespace wayland
