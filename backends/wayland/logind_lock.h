// The session's own locker, asked through logind (what `loginctl
// lock-session` does), for compositors that offer no lock of their own.
#pragma once

#include <string>

namespace wayland {

// org.freedesktop.login1 Session.Lock on the caller's session; false with
// error set to the bus's reason when it was not done.
bool askLogindToLock(std::string& error);

}  // namespace wayland
