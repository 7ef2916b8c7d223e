// A protected saver on X runs under a watchdog of its own: the run that
// is asked for replaces itself by the watchdog, which starts the saver.
#pragma once

#include <string>
#include <vector>

namespace watchdog {

// Whether vantelle.ini asks for a password (the drives already configured)
// and no watchdog started this run.
bool wanted();

// Replaces this process by the watchdog beside this executable, which
// starts this executable again with arguments. Returns only when that
// failed, after a line on stderr saying so.
void becomeWatchdog(const std::vector<std::string>& arguments);

}  // namespace watchdog
