// The system's settings that SystemParametersInfo reads and changes.
#pragma once

namespace user {

void clearSystemParameters();

// The screen-save timeout win.ini holds, in seconds: what a new session
// starts with.
int savedScreenSaveTimeout();

}  // namespace user
