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
};

// A Wayland compositor where $WAYLAND_DISPLAY answers and waylandAllowed,
// else the X display; null with a one-line reason when neither can tell.
std::unique_ptr<IdleSource> openIdleSource(bool waylandAllowed, std::string& error);

}  // namespace watch
