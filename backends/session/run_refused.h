// A run that cannot go on as it must (a protected saver that cannot hold the
// input) is ended by its backend with this: the host destroys the program's
// windows, writes the reason as one line and exits with exitCode.
#pragma once

#include <string>

namespace session {

// The exit code of a saver that refused to run rather than run unsafely.
constexpr int kExitRefusedUnsafe = 3;

struct RunRefused {
    std::string reason;  // one line, without the program's name
    int exitCode = kExitRefusedUnsafe;
};

}  // namespace session
