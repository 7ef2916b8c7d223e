// The configuration dialog's preview and Apply Wallpaper on a 12-megapixel
// JPEG photograph. One paint of the preview pane decodes the file anew (it
// keeps nothing between paints) at the library's preview scale, against
// djpeg decoding the same file at 1/8 scale with 256 colours alone; writing
// vantelle.bmp decodes it whole, against djpeg with 256 colours
// (BM_Djpeg256/4000/3000 in compressed_pictures_bench.cpp).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_pictures.h"
#include "bench/child_process.h"
#include "bench/saver_screen.h"
#include "config/preview_pane.h"
#include "config/wallpaper.h"
#include "engine/saver_state.h"
#include "settings/settings_store.h"
#include "tests/support/plain_window.h"

namespace {

constexpr int photoWidth = 4000;
constexpr int photoHeight = 3000;
constexpr char photoName[] = "preview12.jpg";

SaverScreen& screen() {
    static SaverScreen made;
    return made;
}

// The platform afresh, set for the dialog: not a sequencer step, the photo
// in C:\.
void startForTheDialog() {
    screen().start();
    screen().writeFile(photoName, photoJpeg(photoWidth, photoHeight));
    saver.sequencerBusy = 0;
    copyText(settings.imageDirectory, "C:\\");
    copyText(settings.windowsDirectory, "C:\\WINDOWS");
}

void BM_PreviewPaint(benchmark::State& state) {
    startForTheDialog();
    // The pane's size with the dialog font of this system.
    const HWND pane = testing_support::createPlainWindow(90, 82);
    for (auto _ : state) {
        drawPreview(pane, photoName);
    }
}
BENCHMARK(BM_PreviewPaint)->Unit(benchmark::kMillisecond);

void BM_DjpegEighthScale256(benchmark::State& state) {
    startForTheDialog();
    const std::string path = screen().hostPath(photoName).string();
    for (auto _ : state) {
        if (runQuietly({"/usr/bin/djpeg", "-scale", "1/8", "-colors", "256", "-bmp", path}) != 0) {
            state.SkipWithError("djpeg failed (scripts/setup.sh installs it)");
            break;
        }
    }
}
BENCHMARK(BM_DjpegEighthScale256)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteWallpaperBmp(benchmark::State& state) {
    startForTheDialog();
    const std::string path = std::string("C:\\") + photoName;
    for (auto _ : state) {
        if (writeWallpaperBmp(path.c_str()) != 0) {
            state.SkipWithError("the wallpaper was not written");
            break;
        }
    }
}
BENCHMARK(BM_WriteWallpaperBmp)->Unit(benchmark::kMillisecond);

}  // namespace
