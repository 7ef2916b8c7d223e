// `vantelle --watch`: starts a saver run, as WinExec starts one, once the X
// server has been idle for the screen-save timeout, and again each time the
// run has ended and the user has been idle that long again.
#pragma once

#include <optional>
#include <string>

#include "backends/watch/saver_settings.h"

namespace watch {

struct IdleFacts {
    SaverSettings settings;
    unsigned long idleMs = 0;
    std::optional<unsigned long> msSinceLastRun;  // none before the first run ends
    // The last run ended itself rather than run unsafely (a protected saver
    // kept from the input): it is tried again soon while the idle time lasts.
    bool lastRunRefused = false;
};

// How soon a refused run is tried again.
constexpr unsigned long kRefusedRunRetryMs = 5000;

// Milliseconds until a saver run is due, 0 once it is; none while the saver
// is not installed or its timeout is 0.
std::optional<unsigned long> msUntilSaverDue(const IdleFacts& facts);

// Runs until SIGTERM, SIGINT or SIGHUP, then ends the run it started; the
// drives and the relaunch options are set. lockDisplayName is what the saver
// lock of a run on this display is named by. Exit code 0, 1 when another
// watcher has the display, 2 when there is no display to watch. A Wayland
// session is watched where one answers, unless waylandAllowed is false.
int runWatcher(const std::string& lockDisplayName, bool waylandAllowed);

}  // namespace watch
