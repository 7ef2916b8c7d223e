// The sound module's state as tests and platform::reset see it.
#pragma once

namespace sound {

// Stops whatever the backend is playing: a fresh module plays nothing.
void reset();

}  // namespace sound
