// Waiting for X events on SDL's own connection. SDL's wait wakes itself by
// sending an event to one of its windows over a second connection; when the
// program destroys that window meanwhile, the server may take the destroy
// first and refuse the event, an X error that kills the program. This wait
// sends nothing.
#pragma once

#include <SDL.h>

struct _XDisplay;

namespace sdl {

class XWait {
  public:
    // Waits on the connection of that window's display, when it is on X11.
    void use(SDL_Window* window);
    bool active() const { return display_ != nullptr; }
    // Up to timeoutMs; true when events came, which SDL has yet to take.
    bool wait(int timeoutMs);

  private:
    _XDisplay* display_ = nullptr;
};

}  // namespace sdl
