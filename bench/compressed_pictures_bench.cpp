// loadPicture of large JPEG files (decoded to 8 bits with a 256-colour
// palette, at the reduced scale that still covers the fitted size, made a
// bitmap and fitted to the 1920 x 1080 saver screen) against libjpeg-turbo's
// djpeg decoding the same file alone, with 256 colours at full size and at
// the scale the program picks, and without colour reduction, run as a child
// process writing to /dev/null and timed on the wall clock, as the work is
// not this process's; an IMJ file the same way, against libpng's decode
// alone (BM_LibpngRgb in imaging_bench.cpp, the same file). Then the peak
// resident memory of one load and of one djpeg run, each in a process of its
// own. scripts/bench_screen_jpeg.sh runs them interleaved and gives the
// ratios.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_pictures.h"
#include "bench/child_process.h"
#include "bench/saver_screen.h"
#include "images/fit_picture.h"
#include "images/load_picture.h"
#include "platform/imaging/jpeg_expander.h"

namespace {

const char* const djpeg = "/usr/bin/djpeg";

// The photographs on drive C: under lower-case names (the extension test is
// exact): photo<megapixels>.jpg and photo12.imj.
std::string nameOf(int width, int height, const char* extension) {
    return "photo" + std::to_string(width * height / 1'000'000) + "." + extension;
}

// The 12- and the 24-megapixel photograph.
void photoSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({4000, 3000})->Args({6000, 4000})->Unit(benchmark::kMillisecond);
}

// One run each, timed on the wall clock: the work is another process's.
void onceOnTheWallClock(benchmark::internal::Benchmark* benchmark) {
    benchmark->Iterations(1)->UseRealTime();
}

SaverScreen& screen() {
    static SaverScreen made;
    return made;
}

// Writes the photograph of the state's size on first use; its name.
std::string jpegName(const benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const std::string name = nameOf(width, height, "jpg");
    screen().writeFile(name, photoJpeg(width, height));
    return name;
}

std::string imjName(const benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const std::string name = nameOf(width, height, "imj");
    screen().writeFile(name, photoPng(width, height));
    return name;
}

void loadRepeatedly(benchmark::State& state, const std::string& name) {
    const std::string path = "C:\\" + name;
    const HWND window = screen().start();
    Picture picture{};
    for (auto _ : state) {
        if (loadPicture(window, picture, path.c_str(), 1, 0) != 0) {
            state.SkipWithError("the picture did not load");
            break;
        }
        releasePicture(picture);
    }
}

void BM_LoadJpegPicture(benchmark::State& state) {
    loadRepeatedly(state, jpegName(state));
}
BENCHMARK(BM_LoadJpegPicture)->Apply(photoSizes);

void BM_LoadImjPicture(benchmark::State& state) {
    loadRepeatedly(state, imjName(state));
}
BENCHMARK(BM_LoadImjPicture)->Args({4000, 3000})->Unit(benchmark::kMillisecond);

// djpeg with the options, writing to its output, on the photograph of the
// state's size.
std::vector<std::string> djpegArguments(const benchmark::State& state,
                                        std::vector<std::string> options) {
    options.insert(options.begin(), djpeg);
    options.push_back(screen().hostPath(jpegName(state)).string());
    return options;
}

const std::vector<std::string> djpeg256 = {"-colors", "256", "-bmp"};
const std::vector<std::string> djpegRgb = {"-bmp"};

// The scale at which the saver decodes the photograph of the state's size,
// "M/8", for djpeg's -scale.
std::string programsScale(const benchmark::State& state) {
    const std::string path = "C:\\" + jpegName(state);
    const HWND window = screen().start();
    WORD width = 0, height = 0;
    PICQUERYJPEG(path.c_str(), &width, &height);
    const std::optional<FitPlacement> placement = fitPlacementIn(window, width, height, 1);
    const int eighths = placement
                            ? imaging::coverScaleEighths(width, height, placement->pictureWidth(),
                                                         placement->pictureHeight())
                            : 8;
    return std::to_string(eighths) + "/8";
}

std::vector<std::string> djpegScaled256(const benchmark::State& state) {
    return {"-scale", programsScale(state), "-colors", "256", "-bmp"};
}

void djpegRepeatedly(benchmark::State& state, const std::vector<std::string>& arguments) {
    for (auto _ : state) {
        if (runQuietly(arguments) != 0) {
            state.SkipWithError("djpeg failed (scripts/setup.sh installs it)");
            break;
        }
    }
}

void BM_Djpeg256(benchmark::State& state) {
    djpegRepeatedly(state, djpegArguments(state, djpeg256));
}
BENCHMARK(BM_Djpeg256)->Apply(photoSizes)->UseRealTime();

void BM_DjpegScaled256(benchmark::State& state) {
    djpegRepeatedly(state, djpegArguments(state, djpegScaled256(state)));
    state.SetLabel("-scale " + programsScale(state));
}
BENCHMARK(BM_DjpegScaled256)->Apply(photoSizes)->UseRealTime();

void BM_DjpegRgb(benchmark::State& state) {
    djpegRepeatedly(state, djpegArguments(state, djpegRgb));
}
BENCHMARK(BM_DjpegRgb)->Apply(photoSizes)->UseRealTime();

// One run of the program in a process of its own; "peak_kB" is its largest
// resident size.
void reportPeak(benchmark::State& state, const std::vector<std::string>& arguments) {
    long kilobytes = -1;
    for (auto _ : state) {
        kilobytes = peakKilobytesOf(arguments);
    }
    if (kilobytes < 0) {
        state.SkipWithError("the run failed");
    }
    state.counters["peak_kB"] = static_cast<double>(kilobytes);
}

// The driver that loads nothing: what every load below carries anyway.
void BM_PeakDriverAlone(benchmark::State& state) {
    reportPeak(state, {LOAD_PICTURE_ONCE, screen().root().string()});
}
BENCHMARK(BM_PeakDriverAlone)->Unit(benchmark::kMillisecond)->Apply(onceOnTheWallClock);

void BM_PeakLoadJpegPicture(benchmark::State& state) {
    reportPeak(state, {LOAD_PICTURE_ONCE, screen().root().string(), jpegName(state)});
}
BENCHMARK(BM_PeakLoadJpegPicture)->Apply(photoSizes)->Apply(onceOnTheWallClock);

void BM_PeakLoadImjPicture(benchmark::State& state) {
    reportPeak(state, {LOAD_PICTURE_ONCE, screen().root().string(), imjName(state)});
}
BENCHMARK(BM_PeakLoadImjPicture)
    ->Args({4000, 3000})
    ->Unit(benchmark::kMillisecond)
    ->Apply(onceOnTheWallClock);

void BM_PeakDjpeg256(benchmark::State& state) {
    reportPeak(state, djpegArguments(state, djpeg256));
}
BENCHMARK(BM_PeakDjpeg256)->Apply(photoSizes)->Apply(onceOnTheWallClock);

void BM_PeakDjpegScaled256(benchmark::State& state) {
    reportPeak(state, djpegArguments(state, djpegScaled256(state)));
}
BENCHMARK(BM_PeakDjpegScaled256)->Apply(photoSizes)->Apply(onceOnTheWallClock);

void BM_PeakDjpegRgb(benchmark::State& state) {
    reportPeak(state, djpegArguments(state, djpegRgb));
}
BENCHMARK(BM_PeakDjpegRgb)->Apply(photoSizes)->Apply(onceOnTheWallClock);

}  // namespace
