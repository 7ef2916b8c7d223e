// Tells SDL's key-downs made from a real X key press from those it makes up
// when a window gains the focus: SDL reports every key already held then as
// pressed, and a key held since before our window showed (the Alt of the
// Alt+D that started a demonstration) was not pressed to it.
#pragma once

#include <SDL.h>

namespace sdl {

class X11KeyPresses {
  public:
    // Asks SDL for the X events beside its own, where the display is X.
    void watch();
    // Every event, in the order SDL delivers them: an X key press comes just
    // before the key-down SDL makes of it.
    void note(const SDL_Event& event);
    // Whether a key-down came from a key pressed while we were watching;
    // anything goes where the X events cannot be seen.
    bool pressed(const SDL_KeyboardEvent& key);

  private:
    bool watching_ = false;
    bool pressPending_ = false;
};

}  // namespace sdl
