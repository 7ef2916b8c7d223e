// The user's idle time on a Wayland session: the compositor's
// ext-idle-notify-v1, else org_kde_kwin_idle, else GNOME's
// org.gnome.Mutter.IdleMonitor on the session bus. The compositor's own
// idle inhibitors (video players, browsers) keep the time at 0.
#pragma once

#include <memory>
#include <string>

#include "backends/watch/idle_source.h"

namespace wayland {

// Null with a one-line reason when the session tells no idle time.
std::unique_ptr<watch::IdleSource> openWaylandIdle(std::string& error);

}  // namespace wayland
