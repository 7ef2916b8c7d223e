// The window classes the window manager registers itself.
#pragma once

namespace user {

// Called once after every reset, before the first class lookup.
void registerSystemClasses();

}  // namespace user
