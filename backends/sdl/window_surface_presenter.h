// The saver's screen on its window's own surface: changed rectangles go to
// the display as they are (on X11 by XShmPutImage), with no renderer, no
// texture and no OpenGL, which on a machine without a GPU would redraw the
// whole screen in software at every present.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace sdl {

class WindowSurfacePresenter {
  public:
    // Asks SDL for a plain window framebuffer; call before anything else
    // makes the window's surface.
    static void preferPlainFramebuffer();

    // Black on the window; false with SDL's error set when it has no surface.
    bool open(SDL_Window* window);
    // pixels is the layer's whole frame, XRGB, width pixels to a row, read
    // during the call only: what it names as changed is kept, so that a new
    // surface (the window was resized) can be filled whole between presents.
    void present(const std::uint32_t* pixels, int width, int height,
                 const std::vector<RECT>& changed);
    // The display lost the window's pixels (an expose): puts the surface again.
    void redraw();
    // Where the frame's top left goes in the window (the primary monitor's
    // place on a screen of several); the rest of the window stays black.
    // Puts the whole window again at the next present or redraw.
    void placeFrameAt(int x, int y);

  private:
    void keep(const std::uint32_t* pixels, int width, int height, const std::vector<RECT>& changed);
    SDL_Rect onFrame(const RECT& rect) const;
    SDL_Rect onBoth(const SDL_Surface& surface, const RECT& rect) const;
    SDL_Rect onSurface(const SDL_Rect& area) const;
    void copy(SDL_Surface& surface, const SDL_Rect& area) const;
    void putWhole(SDL_Surface& surface);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the one the last present filled
    // The frame as the presents so far made it: the caller's may be made
    // again (the screen changed size) before the next present comes.
    std::vector<std::uint32_t> frame_;
    int width_ = 0;
    int height_ = 0;
    int originX_ = 0;  // the frame's place in the window
    int originY_ = 0;
};

}  // namespace sdl
