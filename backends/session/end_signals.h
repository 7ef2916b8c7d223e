// SIGTERM, SIGINT and SIGHUP end a run as the end of the user's session
// would: the handler only notes the signal; a backend's wait notices it and
// throws SessionEnded, and the host then destroys the program's windows and
// exits with 0.
#pragma once

namespace session {

// Thrown from a backend's wait once the session is over: an end signal came,
// or the window a hosted run draws into is gone.
struct SessionEnded {};

void catchEndSignals();
bool endSignalled();

}  // namespace session
