// The keyboard and pointer grabs of the saver's window on X11, held through
// Xlib: SDL ignores a refused keyboard grab, and after a refused pointer grab
// it blocks for seconds and then never tries again, so through SDL alone
// another client could keep the input while the saver believes it has it.
// SDL also lets go of every grab of its connection whenever its window
// loses the focus or the pointer crosses its edge: once the grabs are held,
// those events of the window never reach SDL; a focus lost, or the window
// covered, is noted, and the saver takes the focus back and raises it.
#pragma once

#include <SDL.h>

struct _XDisplay;

namespace sdl {

class X11Grab {
  public:
    // Inactive when the window is not on X11.
    explicit X11Grab(SDL_Window* window);
    bool active() const { return display_ != nullptr; }

    // Gives the window the X focus and waits until SDL has taken note; from
    // then on SDL sees no focus or crossing event of the window.
    void focusFirst(SDL_Window* window);
    // Raises the window, gives it the focus and asks for both grabs (asking
    // again for one held is harmless). True when both are held. A hand-over
    // (takeOverFrom) leaves the server grabbed until letOthersIn.
    bool hold();
    // focusFirst, then hold. SDL lets go of every grab when it sees its
    // window focused: where the input is held already (on the root window,
    // before the window showed), both are done under a server grab, so that
    // no other client can take the input in between; it lasts until
    // letOthersIn.
    bool focusAndHold(SDL_Window* window);
    // Ends a server grab of hold or focusAndHold.
    void letOthersIn();
    // Asks for both grabs on the root window, for a window not yet shown: a
    // protected saver shows itself only once it holds the input.
    bool holdBeforeShown();
    void release();
    // Forgets the grabs, as when the window was hidden: the server has let go.
    void lost() { keyboard_ = pointer_ = false; }
    bool held() const { return keyboard_ && pointer_; }
    // The next hold first ends the X client of coverWindow, which holds the
    // input until then (a watchdog's), under a server grab, so that no other
    // client can take the input between the two.
    void takeOverFrom(unsigned long coverWindow) { coverToEnd_ = coverWindow; }
    // Whether such a cover still holds the screen and the input until the
    // next hold.
    bool takingOver() const { return coverToEnd_ != 0; }
    int connection() const;
    unsigned long window() const { return window_; }
    bool keyboardHeld() const { return keyboard_; }
    bool pointerHeld() const { return pointer_; }
    // Whether the X focus is on some other window (one round trip).
    bool focusElsewhere();
    // Whether the focus left the window or another window covered it since
    // the last call.
    bool takenAway();

  private:
    bool grab(unsigned long window, unsigned long confineTo);
    void keepOthersOut();

    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    bool keyboard_ = false;
    bool pointer_ = false;
    unsigned long coverToEnd_ = 0;
    bool othersKeptOut_ = false;
};

}  // namespace sdl
