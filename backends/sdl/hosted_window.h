// A window another client owns (a screen-saver framework's, a preview pane,
// the root window), drawn into at its size. Its owner keeps the input; the
// run ends when the window is destroyed.
#pragma once

#include <SDL.h>

namespace sdl {

// The SDL window over that X window, told of its resizes and of its end;
// null when it cannot be had.
SDL_Window* adoptHostedWindow(unsigned long id);

// Whether the X window is gone: destroyed (the event) or refused by the
// server as no longer there.
bool hostedWindowGone(const SDL_Event& event);
bool hostedWindowRefused();

// The root window drawn into gets the desktop's background back: the
// wallpaper setter's pixmap (_XROOTPMAP_ID) where one is still there, else
// the root's own background.
void restoreRootBackground(SDL_Window* root);

}  // namespace sdl
