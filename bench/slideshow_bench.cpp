// The slideshow at 1920 x 1080: one transition call as the sequencer makes
// it, and one whole sequencer step (a tick's slide work) for each effect,
// against the 50 ms tick; and each effect's cost per 8 x 8 block of the
// picture, against copying the same area with memcpy and with one BitBlt.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "engine/image_list.h"
#include "engine/saver_state.h"
#include "engine/slide_sequencer.h"
#include "engine/transitions.h"
#include "platform/user/windows/compositor.h"
#include "settings/settings_store.h"
#include "tests/engine/slideshow_screen.h"

namespace {

using slideshow_testing::SlideshowScreen;
using Routine = std::int16_t (*)(HWND, const Picture&, std::int16_t);

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;
constexpr double tickSeconds = 0.050;
constexpr int pictureBlocks = (screenWidth / blockSize) * (screenHeight / blockSize);
// A picture this size stays in the processor's caches, so its cost per
// block is the drawing's own work rather than the memory's.
constexpr int cachedWidth = 320;
constexpr int cachedHeight = 240;

struct EffectCase {
    const char* name;
    EffectRow effect;
    Routine routine;
};

const EffectCase effects[] = {
    {"HorizontalCrush", effectHorizontalCrush, horizontalCrush},
    {"VerticalCrush", effectVerticalCrush, verticalCrush},
    {"Diagonal", effectDiagonal, diagonalWipe},
    {"Explode", effectExplode, explodeRings},
    {"Implode", effectImplode, implodeRings},
};

// The calls of one transition in the sequencer's order: the start, then
// steps (Diagonal: the top-edge bands, then the right-edge ones), again and
// again.
class TransitionCycle {
  public:
    TransitionCycle(const EffectCase& effect, HWND window, const Picture& picture)
        : effect_(effect), window_(window), picture_(picture) {}

    // True when the call ended a transition.
    bool call() {
        std::int16_t done = effect_.routine(window_, picture_, mode_);
        bool diagonal = effect_.routine == diagonalWipe;
        if (mode_ == transitionStart) {
            mode_ = transitionStep;
        } else if (done && diagonal && mode_ == transitionStep) {
            mode_ = transitionSecondHalf;
        } else if (done) {
            mode_ = transitionStart;
            return true;
        }
        return false;
    }

  private:
    const EffectCase& effect_;
    HWND window_;
    const Picture& picture_;
    std::int16_t mode_ = transitionStart;
};

// Runs the loop body once per iteration and reports the mean time of one as
// a share of the 50 ms tick.
template <class Body>
void runAgainstTick(benchmark::State& state, Body body) {
    auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        body();
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    state.counters["tick_share_%"] = benchmark::Counter(100.0 * elapsed.count() / tickSeconds,
                                                        benchmark::Counter::kAvgIterations);
}

// A list of one 1920 x 1080 picture file, shown with the effect, no pause,
// no calendar, from the saver's tick.
void prepareSlideshow(const SlideshowScreen& screen, std::int16_t effect) {
    screen.root().writeFile("c/pics/a.bmp",
                            slideshow_testing::blockBitmapFile(screenWidth, screenHeight));
    settings.reset();
    saver.reset();
    sequencer.reset();
    transitionCursors.reset();
    imageFiles.reset();
    settings.fullScreen = 1;
    settings.imageEffects = effect;
    copyText(settings.imageDirectory, "C:\\pics");
    copyText(imageFiles.ImageList[0], "a.bmp");
    imageFiles.imageCount = 1;
    saver.sequencerBusy = 1;
}

// Time per block of the picture: seconds / (iterations x blocksPerIteration).
void countBlocks(benchmark::State& state, int blocksPerIteration) {
    state.counters["per_block"] = benchmark::Counter(
        static_cast<double>(blocksPerIteration) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One whole transition of a full-screen picture per iteration. range(1): 0
// the transition alone, 1 each call followed by the idle loop's composing
// and presenting of what it drew, as in the saver, 2 a picture and screen
// of 320 x 240.
void BM_TransitionPerBlock(benchmark::State& state) {
    const EffectCase& effect = effects[state.range(0)];
    const bool composes = state.range(1) == 1;
    const bool cached = state.range(1) == 2;
    const int width = cached ? cachedWidth : screenWidth;
    const int height = cached ? cachedHeight : screenHeight;
    state.SetLabel(std::string(effect.name) + (composes ? " composed" : cached ? " 320x240" : ""));
    SlideshowScreen screen(width, height);
    Picture picture = screen.blockPicture(width, height, 0, 0);
    transitionCursors.reset();
    TransitionCycle cycle(effect, screen.window(), picture);
    user::composeAndPresent();
    for (auto _ : state) {
        bool ended = false;
        while (!ended) {
            ended = cycle.call();
            if (composes) {
                user::composeAndPresent();
            }
        }
    }
    countBlocks(state, (width / blockSize) * (height / blockSize));
    releasePicture(picture);
}
BENCHMARK(BM_TransitionPerBlock)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 4, 1), {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// Anchors: the picture's area copied at once with memcpy, as 8-pixel
// columns with memcpy row by row (a crush's strips, whose every row lies on
// a page of its own), and with one BitBlt onto the window (effect "None").
void BM_MemcpyPerBlock(benchmark::State& state) {
    std::vector<std::uint32_t> from(screenWidth * screenHeight, 0x00336699);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    countBlocks(state, pictureBlocks);
}
BENCHMARK(BM_MemcpyPerBlock)->Unit(benchmark::kMillisecond);

void BM_MemcpyColumnsPerBlock(benchmark::State& state) {
    std::vector<std::uint32_t> from(screenWidth * screenHeight, 0x00336699);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        for (int column = 0; column < screenWidth; column += blockSize) {
            for (int y = 0; y < screenHeight; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * screenWidth + column;
                std::memcpy(to.data() + at, from.data() + at, blockSize * sizeof(std::uint32_t));
            }
        }
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    countBlocks(state, pictureBlocks);
}
BENCHMARK(BM_MemcpyColumnsPerBlock)->Unit(benchmark::kMillisecond);

void BM_PlainCopyPerBlock(benchmark::State& state) {
    SlideshowScreen screen(screenWidth, screenHeight);
    Picture picture = screen.blockPicture(screenWidth, screenHeight, 0, 0);
    for (auto _ : state) {
        plainCopy(screen.window(), picture);
    }
    countBlocks(state, pictureBlocks);
    releasePicture(picture);
}
BENCHMARK(BM_PlainCopyPerBlock)->Unit(benchmark::kMillisecond);

void BM_TransitionCall(benchmark::State& state) {
    const EffectCase& effect = effects[state.range(0)];
    state.SetLabel(effect.name);
    SlideshowScreen screen(screenWidth, screenHeight);
    Picture picture = screen.blockPicture(screenWidth, screenHeight, 0, 0);
    transitionCursors.reset();
    TransitionCycle cycle(effect, screen.window(), picture);
    runAgainstTick(state, [&] { benchmark::DoNotOptimize(cycle.call()); });
    releasePicture(picture);
}
BENCHMARK(BM_TransitionCall)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The slide work of every tick of whole slides of one 1920 x 1080 picture
// file with no pause: its load and fit, reveal, hold and removal.
void BM_SlideTick(benchmark::State& state) {
    const EffectCase& effect = effects[state.range(0)];
    state.SetLabel(effect.name);
    SlideshowScreen screen(screenWidth, screenHeight);
    prepareSlideshow(screen, effect.effect);
    runAgainstTick(state, [&] { stepSlideSequencer(screen.window()); });
    releasePicture(sequencer.slidePicture);
}
BENCHMARK(BM_SlideTick)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The heaviest tick: the one that loads, fits and starts the next picture.
void BM_LoadTick(benchmark::State& state) {
    SlideshowScreen screen(screenWidth, screenHeight);
    prepareSlideshow(screen, effects[0].effect);
    runAgainstTick(state, [&] {
        sequencer.loadPending = 1;
        stepSlideSequencer(screen.window());
    });
    releasePicture(sequencer.slidePicture);
}
BENCHMARK(BM_LoadTick)->Unit(benchmark::kMillisecond);

}  // namespace
