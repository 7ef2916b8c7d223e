// The presenter on SDL's offscreen driver, whose window surfaces are plain
// memory read here directly: a surface made anew between presents (the
// window was resized) is filled with what was last presented, even when the
// caller's frame is gone by then, as it is once the screen changes size.
#include "backends/sdl/window_surface_presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr std::uint32_t kPresented = 0x336699, kUnpresented = 0xFF8000, kCorner = 0x00FF00;

class WindowSurfacePresenterTest : public testing::Test {
  protected:
    void SetUp() override {
        sdl::WindowSurfacePresenter::preferPlainFramebuffer();
        ASSERT_EQ(SDL_VideoInit("offscreen"), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("presenter", 0, 0, kWidth, kHeight, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        ASSERT_TRUE(presenter_.open(window_)) << SDL_GetError();
    }
    void TearDown() override {
        if (window_ != nullptr)
            SDL_DestroyWindow(window_);
        SDL_VideoQuit();
    }

    // The window's pixel as XRGB, from its current surface.
    std::uint32_t shown(int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        std::uint32_t pixel = 0;
        SDL_ConvertPixels(1, 1, surface->format->format,
                          static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch +
                              x * surface->format->BytesPerPixel,
                          surface->pitch, SDL_PIXELFORMAT_XRGB8888, &pixel, 4);
        return pixel & 0xFFFFFF;
    }

    // The surface is made anew, empty, as when the window is resized; the
    // presenter is told, as the backend tells it when the cover or a hosted
    // window is resized (SDL may make the new surface where the old one was).
    void remakeSurface() {
        SDL_SetWindowSize(window_, kWidth + 16, kHeight + 16);
        ASSERT_NE(SDL_GetWindowSurface(window_), nullptr) << SDL_GetError();
        presenter_.placeFrameAt(0, 0);
    }

    SDL_Window* window_ = nullptr;
    sdl::WindowSurfacePresenter presenter_;
};

TEST_F(WindowSurfacePresenterTest, ANewSurfaceGetsTheLastPresentedFrameOnceTheCallersIsGone) {
    auto frame = std::vector<std::uint32_t>(kWidth * kHeight, kPresented);
    presenter_.present(frame.data(), kWidth, kHeight, {RECT{0, 0, kWidth, kHeight}});
    // The screen grows: the caller's frame is made again, larger, and drawn
    // on before it is presented.
    frame = std::vector<std::uint32_t>(2 * kWidth * kHeight, kUnpresented);
    remakeSurface();
    presenter_.redraw();
    EXPECT_EQ(shown(0, 0), kPresented);
    EXPECT_EQ(shown(kWidth - 1, kHeight - 1), kPresented);
    EXPECT_EQ(shown(kWidth, kHeight), 0u);  // beyond the frame, black
}

// What a new surface is filled with is the frame as the presents so far
// made it, their changed areas included, not only the first whole one.
TEST_F(WindowSurfacePresenterTest, ANewSurfaceGetsEveryChangedAreaPresentedSoFar) {
    std::vector<std::uint32_t> frame(kWidth * kHeight, kPresented);
    presenter_.present(frame.data(), kWidth, kHeight, {RECT{0, 0, kWidth, kHeight}});
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            frame[(kHeight - 1 - y) * kWidth + (kWidth - 1 - x)] = kCorner;
            frame[y * kWidth + x] = kUnpresented;  // changed, but not named
        }
    }
    presenter_.present(frame.data(), kWidth, kHeight,
                       {RECT{kWidth - 10, kHeight - 10, kWidth, kHeight}});
    const std::vector<std::uint32_t> presented = frame;
    frame.assign(frame.size(), kUnpresented);
    remakeSurface();
    presenter_.redraw();
    EXPECT_EQ(shown(kWidth - 1, kHeight - 1), kCorner);
    EXPECT_EQ(shown(kWidth - 11, kHeight - 11), kPresented);
    EXPECT_EQ(shown(0, 0), kPresented);
}

// A frame of another size replaces the one kept, whole, whatever it names as
// changed.
TEST_F(WindowSurfacePresenterTest, AFrameOfAnotherSizeIsKeptWhole) {
    std::vector<std::uint32_t> frame(kWidth * kHeight, kUnpresented);
    presenter_.present(frame.data(), kWidth, kHeight, {RECT{0, 0, kWidth, kHeight}});
    frame.assign(kWidth / 2 * kHeight / 2, kPresented);
    presenter_.present(frame.data(), kWidth / 2, kHeight / 2, {RECT{0, 0, 1, 1}});
    frame.assign(frame.size(), kUnpresented);
    remakeSurface();
    presenter_.redraw();
    EXPECT_EQ(shown(kWidth / 2 - 1, kHeight / 2 - 1), kPresented);
    EXPECT_EQ(shown(kWidth / 2, kHeight / 2), 0u);
}

}  // namespace
