// The user's XDG autostart entry for the idle watcher (`vantelle --watch`).
// The old system started the saver itself once the timeout had passed, and
// made a program the screen saver when its dialog's OK set the timeout; here
// that OK also has the watcher started with each desktop session.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace user {

// Writes $XDG_CONFIG_HOME/autostart/vantelle-watch.desktop (by default
// ~/.config/autostart) for this executable with the drives of this run,
// unless something is there already (the user may have changed or disabled
// it) or this run is headless.
void writeWatcherAutostartOnce();

// The Exec value of a desktop entry that runs words, each quoted; none
// when a word holds a line break, which no entry can carry.
std::optional<std::string> desktopExec(const std::vector<std::string>& words);

}  // namespace user
