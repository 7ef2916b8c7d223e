// What the idle watcher asks the X server, through Xlib, the MIT screen
// saver extension and the X resource extension. Xlib stays inside the
// source: its macros clash with the names of the layer.
#pragma once

#include <memory>
#include <string>

#include "backends/watch/idle_source.h"

struct _XDisplay;

namespace watch {

class XSession : public IdleSource {
  public:
    // The display of $DISPLAY; null, with a one-line reason, when it cannot
    // be opened or lacks the screen saver extension.
    static std::unique_ptr<XSession> open(std::string& error);
    ~XSession() override;
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    std::string displayName() const override;
    // Makes this process the display's one watcher until it disconnects;
    // false when another client already is.
    bool claimWatcher() override;
    // Milliseconds since the last input of any device.
    unsigned long idleMs() override;
    // Whether some client suspends the screen saver (XScreenSaverSuspend).
    bool screenSaverSuspended() override;
    // Counts as input: the idle time starts again from now.
    void resetIdle() override;
    // Whether a window of that process (or of a child of it) covers the
    // whole screen, shown.
    bool coveredBy(int pid) override;

  private:
    explicit XSession(_XDisplay* display) : display_(display) {}
    _XDisplay* display_;
    unsigned long claimWindow_ = 0;
};

}  // namespace watch
