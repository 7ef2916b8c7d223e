// The real display through SDL: full screen or a window, keyboard, mouse,
// audio and the input grabs of a protected saver.
#pragma once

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
};

// Null with error set to one line when there is no display to open.
std::unique_ptr<platform::Backend> openSdlBackend(const SdlOptions& options, std::string& error);

}  // namespace sdl
