// The real display through SDL: the whole X screen (every monitor), a
// window, or a window another client owns; keyboard, mouse, audio and the
// input grabs of a protected saver.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend.h"

namespace sdl {

struct SdlOptions {
    bool window = false;  // a window instead of full screen
    int width = 0;        // window size; 0: 640 x 480
    int height = 0;
    // Each top-level window a desktop window of its own, on a screen of the
    // desktop's size (configuration mode); window, width and height unused.
    bool desktopWindows = false;
    // Draw into this X window of another client's at its size, leaving the
    // input to it; none when 0.
    unsigned long hostedWindow = 0;
    bool rootWindow = false;  // draw into the root window the same way
    int dpi = 0;              // the logical DPI; 0: the desktop's
    // Asked when the saver first wants the input: true when it must hold
    // the keyboard and the pointer or not run (a password-protected saver).
    // Such a saver shows its cover only once it holds both, and ends with
    // session::RunRefused when it has not got them within 2 seconds.
    std::function<bool()> mustHoldInput{};
};

// Null with error set to one line when there is no display to open.
std::unique_ptr<platform::Backend> openSdlBackend(const SdlOptions& options, std::string& error);

}  // namespace sdl
