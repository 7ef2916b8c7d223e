/*
 * Shows 32-bit frames in an SDL window through its window surface, without a renderer. Each
 * accepted frame is first merged into a kept copy, and drawing reads from that copy, so the
 * picture can be rebuilt without the caller when SDL hands out another surface or the frame is
 * moved. The surface last drawn to is remembered only for comparison: a match allows partial
 * updates, a mismatch forces a full repaint.
 */
#include "backends/sdl/window_surface_presenter.h"

#include <algorithm>

namespace sdl {

// Must run before open(), because SDL reads the hint when it creates the window surface.
void WindowSurfacePresenter::preferPlainFramebuffer() {
    // Otherwise SDL backs the window surface with a renderer's texture,
    // which on X11 without a GPU is OpenGL in software.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

bool WindowSurfacePresenter::open(SDL_Window* window) {
    window_ = window;
    surface_ = SDL_GetWindowSurface(window);
    if (surface_ == nullptr) {
        return false;
    }
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window_);
    return true;
}

// The part of rect on the frame; empty when none is.
SDL_Rect WindowSurfacePresenter::onFrame(const RECT& rect) const {
    const int left = std::max(0, static_cast<int>(rect.left));
    const int top = std::max(0, static_cast<int>(rect.top));
    const int right = std::min(static_cast<int>(rect.right), width_);
    const int bottom = std::min(static_cast<int>(rect.bottom), height_);
    // A rect off the frame gives a negative size: left 700 on a frame 640 wide yields a width of
    // -60. SDL_IntersectRect and the copying in keep() both treat that as empty.
    return SDL_Rect{left, top, right - left, bottom - top};
}

// The part of rect (in the frame) on both the frame and the surface, in the
// frame's coordinates; empty when none is.
SDL_Rect WindowSurfacePresenter::onBoth(const SDL_Surface& surface, const RECT& rect) const {
    const SDL_Rect inFrame = onFrame(rect);
    // The surface seen from the frame: with the origin at (-200, 0), an 800 wide surface shows
    // frame columns 200 to 999.
    const SDL_Rect surfaceInFrame{-originX_, -originY_, surface.w, surface.h};
    SDL_Rect both{};
    SDL_IntersectRect(&inFrame, &surfaceInFrame, &both);
    return both;
}

SDL_Rect WindowSurfacePresenter::onSurface(const SDL_Rect& area) const {
    return SDL_Rect{area.x + originX_, area.y + originY_, area.w, area.h};
}

// The area is in frame coordinates and must already be clipped by onBoth(), since nothing here
// checks bounds. Frame rows are tightly packed, while surface rows are stepped by pitch, which may
// include padding.
void WindowSurfacePresenter::copy(SDL_Surface& surface, const SDL_Rect& area) const {
    const std::uint32_t* from = frame_.data() + static_cast<std::size_t>(area.y) * width_ + area.x;
    const SDL_Rect placed = onSurface(area);
    auto* to = static_cast<std::uint8_t*>(surface.pixels) +
               static_cast<std::size_t>(placed.y) * surface.pitch +
               static_cast<std::size_t>(placed.x) * surface.format->BytesPerPixel;
    SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_XRGB8888, from, width_ * 4,
                      surface.format->format, to, surface.pitch);
}

// A new surface starts out empty, so it takes the whole frame, on black.
void WindowSurfacePresenter::putWhole(SDL_Surface& surface) {
    surface_ = &surface;
    SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0));
    // An oversized rect that onBoth() cuts down to the visible part of the frame.
    const SDL_Rect area = onBoth(surface, RECT{0, 0, 32767, 32767});
    if (area.w > 0 && area.h > 0) {
        copy(surface, area);
    }
    SDL_UpdateWindowSurface(window_);
}

// A frame of another size is kept whole, whatever it names as changed.
void WindowSurfacePresenter::keep(const std::uint32_t* pixels, int width, int height,
                                  const std::vector<RECT>& changed) {
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        frame_.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
        return;
    }
    // Pixels outside the named rects keep their old values, so the caller has to name every
    // change.
    for (const RECT& rect : changed) {
        const SDL_Rect area = onFrame(rect);
        for (int y = area.y; y < area.y + area.h; ++y) {
            const std::size_t start = static_cast<std::size_t>(y) * width_ + area.x;
            std::copy_n(pixels + start, area.w, frame_.begin() + start);
        }
    }
}

void WindowSurfacePresenter::present(const std::uint32_t* pixels, int width, int height,
                                     const std::vector<RECT>& changed) {
    if (window_ == nullptr || pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // Kept before the surface is asked for, so a frame that finds no surface can still be shown
    // later.
    keep(pixels, width, height, changed);
    // Fetched anew each time, since a resize makes SDL's earlier surface invalid.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return;
    }
    if (surface != surface_) {
        putWhole(*surface);
        return;
    }
    std::vector<SDL_Rect> areas;
    areas.reserve(changed.size());
    for (const RECT& rect : changed) {
        const SDL_Rect area = onBoth(*surface, rect);
        if (area.w > 0 && area.h > 0) {
            copy(*surface, area);
            // SDL wants the update rects in surface coordinates, unlike the frame coordinates
            // copy() takes.
            areas.push_back(onSurface(area));
        }
    }
    if (!areas.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size()));
    }
}

void WindowSurfacePresenter::placeFrameAt(int x, int y) {
    originX_ = x;
    originY_ = y;
    // Draws nothing yet; forgetting the surface makes the next present() or redraw() repaint
    // everything, which also blackens the frame's old place.
    surface_ = nullptr;
}

void WindowSurfacePresenter::redraw() {
    if (window_ == nullptr) {
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // The surface still holds the picture, so pushing it to the window again is enough.
    if (surface == surface_) {
        SDL_UpdateWindowSurface(window_);
    } else if (surface != nullptr && !frame_.empty()) {
        putWhole(*surface);
    }
}

}  // namespace sdl
