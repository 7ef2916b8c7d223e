// SIGTERM, SIGINT and SIGHUP end a run as the end of the user's session
// would: the handler only notes the signal; a backend's wait notices it and
// throws SessionEnded, and the host then destroys the program's windows and
// exits with 0. A wait that sleeps in poll rather than in a backend (the
// idle watcher's) is woken by the signal through a pipe.
#pragma once

#include <poll.h>

#include <vector>

namespace session {

// Thrown from a backend's wait once the session is over: an end signal came,
// or the window a hosted run draws into is gone.
struct SessionEnded {};

// False when the pipe that wakes a sleeping wait could not be made; the
// signals are noted all the same.
bool catchEndSignals();
bool endSignalled();

// Sleeps until an end signal comes, wakeSleeper is called (from a signal
// handler of the caller's too) or ms have passed.
void sleepUntilWoken(int ms);
// The same, waking too when one of alsoReady is.
void sleepUntilWoken(int ms, std::vector<pollfd> alsoReady);
void wakeSleeper();

}  // namespace session
