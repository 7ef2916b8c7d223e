// Top-level windows as desktop windows of their own, on a backend that
// shows them so (the sdl backend in configuration mode), in place of the
// one composed screen.
#pragma once

#include <cstdint>

namespace user {

// Hands every visible top-level window's changed client pixels to the
// backend and closes those that went; whether the backend shows windows so.
bool presentDesktopWindows();
// The desktop moved window id's client area (a bare popup: the window) to
// x, y on the screen.
void followDesktopMove(std::uint16_t id, int x, int y);
void clearDesktopWindows();

}  // namespace user
