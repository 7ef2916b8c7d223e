// Keeps the saver's covering window where it must be: another client may
// move, resize, unmap or destroy it, map a window over it (which a
// compositor would show until the saver is raised again), or the X screen
// may change size. The
// keeper puts a moved or unmapped window back at once, tells of one that was
// destroyed or of a new screen size, and makes sure that no X error about
// the saver's own windows ends the process (Xlib's default answer to one).
#pragma once

#include <SDL.h>

struct SDL_SysWMmsg;

namespace sdl {

class CoverKeeper {
  public:
    enum class Change {
        Nothing,
        Unmapped,       // mapped again; the grabs went with the unmapping
        Destroyed,      // the window is gone: a new one must take its place
        ScreenChanged,  // the X screen's size or monitors changed
    };

    // Starts keeping window (on X11, else nothing) at the whole screen of
    // that size. A new window may be given after the last was destroyed.
    void keep(SDL_Window* window, int width, int height);
    // The window's new place after the screen changed size.
    void resize(int width, int height);
    Change handle(const SDL_SysWMmsg& message);
    // Destroys the SDL window of an X window that another client destroyed.
    static void destroyDestroyed(SDL_Window* window);
    // Has the server fill the window black as it maps it, so that nothing of
    // the desktop shows before the first frame is drawn.
    static void blackenOnMap(SDL_Window* window);

  private:
    void putBack();
    void raise();

    SDL_Window* window_ = nullptr;
    unsigned long xWindow_ = 0;
    int width_ = 0;
    int height_ = 0;
    int randrEventBase_ = -1;
};

}  // namespace sdl
