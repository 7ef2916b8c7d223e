// What a window manager is told of a desktop window on X, and where it
// really put it.
#pragma once

struct SDL_Window;

namespace sdl {

struct DesktopWindowHints {
    bool dialog = false;  // a dialog box: no minimise
    bool decorated = false;
    SDL_Window* owner = nullptr;  // WM_TRANSIENT_FOR
    bool modal = false;
    int width = 0;  // the size it keeps: the layer does not follow a resize
    int height = 0;
};

// Before the window is first mapped: its class ("vantelle", "Vantelle"),
// its type, its owner and state, and for a decorated window the functions
// the manager offers (moving and closing; minimising too when it is no
// dialog) and a size it cannot change. Nothing off X.
void setDesktopWindowHints(SDL_Window* window, const DesktopWindowHints& hints);

// _NET_WM_STATE_MODAL of a mapped window, through the window manager.
void setModalState(SDL_Window* window, bool modal);

// Where the window's client area is on the root window, as the X server
// has it (the manager's frame and moves included); false off X.
bool rootOrigin(SDL_Window* window, int& x, int& y);

}  // namespace sdl
