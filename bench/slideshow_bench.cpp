// The slideshow at 1920 x 1080: one transition call as the sequencer makes
// it, and one whole sequencer step (a tick's slide work) for each effect,
// against the 50 ms tick.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/image_list.h"
#include "engine/saver_state.h"
#include "engine/slide_sequencer.h"
#include "engine/transitions.h"
#include "settings/settings_store.h"
#include "tests/engine/slideshow_screen.h"

namespace {

using slideshow_testing::SlideshowScreen;
using Routine = std::int16_t (*)(HWND, const Picture&, std::int16_t);

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;
constexpr double tickSeconds = 0.050;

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

    void call() {
        std::int16_t done = effect_.routine(window_, picture_, mode_);
        bool diagonal = effect_.routine == diagonalWipe;
        if (mode_ == transitionStart) {
            mode_ = transitionStep;
        } else if (done && diagonal && mode_ == transitionStep) {
            mode_ = transitionSecondHalf;
        } else if (done) {
            mode_ = transitionStart;
        }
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

void BM_TransitionCall(benchmark::State& state) {
    const EffectCase& effect = effects[state.range(0)];
    state.SetLabel(effect.name);
    SlideshowScreen screen(screenWidth, screenHeight);
    Picture picture = screen.blockPicture(screenWidth, screenHeight, 0, 0);
    transitionCursors.reset();
    TransitionCycle cycle(effect, screen.window(), picture);
    runAgainstTick(state, [&] { cycle.call(); });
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
