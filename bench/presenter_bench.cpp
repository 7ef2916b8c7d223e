// Presenting a full-HD frame onto a window's surface, the whole of it and
// one block of it, on SDL's offscreen driver: the presenter's own cost, with
// no display server's; read against BM_MemcpyFullHdFrame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "backends/sdl/window_surface_presenter.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// range(0) x range(1) pixels changed at each present.
void BM_PresentChangedArea(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    sdl::WindowSurfacePresenter::preferPlainFramebuffer();
    if (SDL_VideoInit("offscreen") != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, 0);
    sdl::WindowSurfacePresenter presenter;
    if (window == nullptr || !presenter.open(window)) {
        state.SkipWithError(SDL_GetError());
        SDL_VideoQuit();
        return;
    }
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(kWidth) * kHeight, 0x00336699);
    presenter.present(frame.data(), kWidth, kHeight, {RECT{0, 0, kWidth, kHeight}});
    const std::vector<RECT> changed = {
        RECT{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)}};
    for (auto _ : state) {
        presenter.present(frame.data(), kWidth, kHeight, changed);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width * height);
    SDL_DestroyWindow(window);
    SDL_VideoQuit();
}
BENCHMARK(BM_PresentChangedArea)->Args({kWidth, kHeight})->Args({160, 120});

}  // namespace
