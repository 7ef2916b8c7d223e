/*
 * Chooses Wayland when it is allowed and reachable, else X; a Wayland source that fails to open
 * does not lead to X.
 */
#include "backends/watch/idle_source.h"

#include "backends/watch/x_session.h"
#include "backends/wayland/wayland_backend.h"
#include "backends/wayland/wayland_idle.h"

namespace watch {

std::unique_ptr<IdleSource> openIdleSource(bool waylandAllowed, std::string& error) {
    if (waylandAllowed && wayland::compositorReachable())
        return wayland::openWaylandIdle(error);
    return XSession::open(error);
}

}  // namespace watch
