// The imaging libraries, called as the program calls them (the file read
// through the drive view, the result in a global block), against
// libjpeg-turbo and libpng decoding the same files alone from memory, timed
// in-process: "Libjpeg256" is what `djpeg -colors 256` does (two-pass
// palette, Floyd-Steinberg), "LibjpegRgb" what plain `djpeg` does, minus
// writing the output. The 256-colour runs also report their mean error per
// channel against the plain decode, and the percentage of pixels that some
// channel puts more than 60 levels off it (specks).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_pictures.h"
#include "platform/imaging/imaging.h"
#include "platform/imaging/jpeg_expander.h"
#include "platform/kernel/drive_view.h"
#include "platform/kernel/kernel.h"
#include "tests/platform/imaging/picture_checks.h"
#include "tests/support/temp_root.h"

// After the platform's headers: libjpeg's own TRUE and FALSE are macros.
#include <jpeglib.h>
#include <png.h>

namespace {

using picture_checks::bytesOf;
using Size = std::pair<int, int>;

const std::string& jpegFile(Size size) {
    return photoJpeg(size.first, size.second);
}

const std::string& pngFile(Size size) {
    return photoPng(size.first, size.second);
}

Size sizeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

// libjpeg alone: red-green-blue samples, or palette colours when quantising.
std::vector<std::uint8_t> libjpegDecode(const std::string& file, bool quantise) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytesOf(file), file.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    if (quantise) {
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = 256;
        info.two_pass_quantize = TRUE;
        info.dither_mode = JDITHER_FS;
    }
    jpeg_start_decompress(&info);
    const std::size_t width = info.output_width;
    std::vector<std::uint8_t> out(width * info.output_height * 3);
    std::vector<std::uint8_t> indexRow(width);
    while (info.output_scanline < info.output_height) {
        std::uint8_t* target = out.data() + info.output_scanline * width * 3;
        JSAMPROW row[1] = {quantise ? indexRow.data() : target};
        jpeg_read_scanlines(&info, row, 1);
        for (std::size_t x = 0; quantise && x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                target[x * 3 + c] = info.colormap[c][indexRow[x]];
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

double meanError(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        total += std::abs(a[i] - b[i]);
    }
    return total / static_cast<double>(a.size());
}

double farOffPercent(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t farOff = 0;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3) {
        farOff += std::abs(a[i] - b[i]) > 60 || std::abs(a[i + 1] - b[i + 1]) > 60 ||
                  std::abs(a[i + 2] - b[i + 2]) > 60;
    }
    return 100.0 * static_cast<double>(farOff) / static_cast<double>(a.size() / 3);
}

// Both error counters of a 256-colour decode against the plain one.
void reportErrors(benchmark::State& state, const std::vector<std::uint8_t>& plain,
                  const std::vector<std::uint8_t>& reduced) {
    state.counters["mean_error"] = meanError(plain, reduced);
    state.counters["far_off_pct"] = farOffPercent(plain, reduced);
}

std::vector<std::uint8_t> coloursOf(const imaging::IndexedImage& image) {
    std::vector<std::uint8_t> out;
    out.reserve(image.indices.size() * 3);
    for (std::uint8_t index : image.indices) {
        const imaging::Rgb c = image.palette[index];
        out.insert(out.end(), {c.red, c.green, c.blue});
    }
    return out;
}

// Drive C: of a temporary root, holding the benchmark's files by name.
const testing_support::TempRoot& benchRoot() {
    static const testing_support::TempRoot root;
    return root;
}

// The DOS path of `name` on C:, written with `bytes` on first use. The drives
// are pointed at the root each time, as other benchmarks point them elsewhere.
std::string benchFile(const std::string& name, const std::string& bytes) {
    kernel::configureDrives(benchRoot().path().string());
    if (!std::filesystem::exists(benchRoot().drive('C') / name)) {
        benchRoot().writeFile(std::filesystem::path("c") / name, bytes);
    }
    return "C:\\" + name;
}

std::string sizeName(Size size, const char* extension) {
    return std::to_string(size.first) + "x" + std::to_string(size.second) + "." + extension;
}

HGLOBAL expandJpegFile(const std::string& path, WORD options) {
    WORD parameters[10] = {8, 256, options};
    WORD status = 0;
    return PICEXPANDJPEGTODIB(path.c_str(), parameters, &status);
}

}  // namespace

static void BM_PicExpandJpegToDib(benchmark::State& state) {
    const std::string& file = jpegFile(sizeOf(state));
    const std::string path = benchFile(sizeName(sizeOf(state), "jpg"), file);
    for (auto _ : state) {
        GlobalFree(expandJpegFile(path, JPEG_OPTION_SCREEN));
    }
    reportErrors(state, libjpegDecode(file, false),
                 coloursOf(*imaging::expandJpeg(bytesOf(file), file.size(), false)));
}
BENCHMARK(BM_PicExpandJpegToDib)
    ->Args({4000, 3000})
    ->Args({6000, 4000})
    ->Unit(benchmark::kMillisecond);

static void BM_PicExpandJpegToDibPreview(benchmark::State& state) {
    const std::string path = benchFile(sizeName(sizeOf(state), "jpg"), jpegFile(sizeOf(state)));
    for (auto _ : state) {
        GlobalFree(expandJpegFile(path, JPEG_OPTION_SCREEN | JPEG_OPTION_PREVIEW));
    }
}
BENCHMARK(BM_PicExpandJpegToDibPreview)->Args({4000, 3000})->Unit(benchmark::kMillisecond);

static void BM_Libjpeg256(benchmark::State& state) {
    const std::string& file = jpegFile(sizeOf(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(libjpegDecode(file, true));
    }
    reportErrors(state, libjpegDecode(file, false), libjpegDecode(file, true));
}
BENCHMARK(BM_Libjpeg256)->Args({4000, 3000})->Args({6000, 4000})->Unit(benchmark::kMillisecond);

static void BM_LibjpegRgb(benchmark::State& state) {
    const std::string& file = jpegFile(sizeOf(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(libjpegDecode(file, false));
    }
}
BENCHMARK(BM_LibjpegRgb)->Args({4000, 3000})->Args({6000, 4000})->Unit(benchmark::kMillisecond);

static void BM_ImageExpandMem(benchmark::State& state) {
    const std::string path = benchFile(sizeName(sizeOf(state), "imj"), pngFile(sizeOf(state)));
    std::vector<std::uint8_t> palette(1028);
    for (auto _ : state) {
        HGLOBAL block;
        if (IMAGE_EXPAND_MEM(path.c_str(), &block, 0, 0, palette.data(), 257, 2, 0, 0) == 0) {
            GlobalFree(block);
        }
    }
}
BENCHMARK(BM_ImageExpandMem)->Args({4000, 3000})->Unit(benchmark::kMillisecond);

static void BM_LibpngRgb(benchmark::State& state) {
    const std::string& file = pngFile(sizeOf(state));
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        image.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> samples(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, samples.data(), 0, nullptr);
        benchmark::DoNotOptimize(samples);
    }
}
BENCHMARK(BM_LibpngRgb)->Args({4000, 3000})->Unit(benchmark::kMillisecond);
