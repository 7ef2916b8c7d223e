// Where the idle watcher learns the user's idle time: the X server, or a
// Wayland compositor (or GNOME's idle monitor on the session bus).
#pragma once

#include <memory>
#include <string>

namespace watch {

class IdleSource {
  public:
    virtual ~IdleSource() = default;
    virtual std::string displayName() const = 0;
    // Makes this process the display's one watcher until it ends; false
    // when another one already is.
    virtual bool claimWatcher() = 0;
    // Milliseconds since the last input of any device.
    virtual unsigned long idleMs() = 0;
    // Whether some client keeps the screen saver off.
    virtual bool screenSaverSuspended() = 0;
    // Counts as input: the idle time starts again from now, where the
    // source can be told so.
    virtual void resetIdle() {}
    // Whether a shown window of that process (or of a child of it) covers
    // the whole screen. Where windows cannot be looked at, the saver's
    // start is taken for it: its compositor lock covers the outputs.
    virtual bool coveredBy(int /*pid*/) { return true; }
};

// A Wayland compositor where $WAYLAND_DISPLAY answers and waylandAllowed,
// else the X display; null with a one-line reason when neither can tell.
std::unique_ptr<IdleSource> openIdleSource(bool waylandAllowed, std::string& error);

}  // namespace watch
