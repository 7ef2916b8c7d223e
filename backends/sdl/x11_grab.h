// The keyboard and pointer grabs of the saver's window on X11, held through
// Xlib: SDL ignores a refused keyboard grab, and after a refused pointer grab
// it blocks for seconds and then never tries again, so through SDL alone
// another client could keep the input while the saver believes it has it.
#pragma once

#include <SDL.h>

struct _XDisplay;

namespace sdl {

class X11Grab {
  public:
    // Inactive when the window is not on X11.
    explicit X11Grab(SDL_Window* window);
    bool active() const { return display_ != nullptr; }

    // Raises the window and asks for both grabs (asking again for one held is
    // harmless). True when both are held.
    bool hold();
    void release();
    // Forgets the grabs, as when the window was hidden: the server has let go.
    void lost() { keyboard_ = pointer_ = false; }
    bool held() const { return keyboard_ && pointer_; }

  private:
    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    bool keyboard_ = false;
    bool pointer_ = false;
};

}  // namespace sdl
