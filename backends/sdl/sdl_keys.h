// SDL keys as the program's VK_ codes.
#pragma once

#include <SDL.h>

namespace sdl {

// The VK_ code of a key, 0 for keys the program has no code for. The
// keycode decides (it follows the keyboard layout); the scancode is the
// fallback for letters and digits of layouts whose keycodes are not Latin.
int virtualKeyOf(SDL_Keycode keycode, SDL_Scancode scancode);

}  // namespace sdl
