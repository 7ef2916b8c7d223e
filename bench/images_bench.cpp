// loadPicture of large BMP files (read, converted and fitted to a 1920 x 1080
// saver screen) against reading the same file's bytes through the drive view.
// The ratio of the two is the cost of decoding and fitting per byte read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/saver_screen.h"
#include "images/load_picture.h"
#include "platform/win.h"
#include "tests/support/bmp_writer.h"

namespace {

constexpr int photoWidth = 4000;
constexpr int photoHeight = 3000;

std::uint32_t photoColor(int x, int y) {
    std::uint32_t red = static_cast<std::uint32_t>(x * 255 / photoWidth);
    std::uint32_t green = static_cast<std::uint32_t>(y * 255 / photoHeight);
    std::uint32_t blue = static_cast<std::uint32_t>((x ^ y) & 0xFF);
    return red << 16 | green << 8 | blue;
}

testing_support::Bytes photoFile(int bitCount) {
    testing_support::BmpImage image;
    image.width = photoWidth;
    image.height = photoHeight;
    image.bitCount = bitCount;
    if (bitCount == 8) {
        image.colors = testing_support::gradientColors(256, {0, 20, 60}, {250, 230, 180});
    }
    image.pixels =
        testing_support::packRows(photoWidth, photoHeight, bitCount, false, [&](int x, int y) {
            return bitCount == 8
                       ? static_cast<std::uint32_t>((x + y) * 255 / (photoWidth + photoHeight))
                       : photoColor(x, y);
        });
    return testing_support::bmpFile(image);
}

// The saver screen with drive C: holding photo24.bmp and photo8.bmp.
SaverScreen& screen() {
    static SaverScreen made;
    for (int bits : {8, 24}) {
        const std::string name = "photo" + std::to_string(bits) + ".bmp";
        if (!std::filesystem::exists(made.hostPath(name))) {
            const testing_support::Bytes file = photoFile(bits);
            made.writeFile(name, {reinterpret_cast<const char*>(file.data()), file.size()});
        }
    }
    return made;
}

// Lower case, as the file list gives names: the extension test is exact.
const char* pathFor(int bits) {
    return bits == 8 ? "C:\\photo8.bmp" : "C:\\photo24.bmp";
}

void BM_LoadAndFitBmp(benchmark::State& state) {
    HWND window = screen().start();
    int bits = static_cast<int>(state.range(0));
    Picture picture{};
    for (auto _ : state) {
        if (loadPicture(window, picture, pathFor(bits), 1, 0) != 0) {
            state.SkipWithError("the picture did not load");
            break;
        }
        releasePicture(picture);
    }
}
BENCHMARK(BM_LoadAndFitBmp)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_ReadBmpBytes(benchmark::State& state) {
    screen().start();
    int bits = static_cast<int>(state.range(0));
    HFILE sized = _lopen(pathFor(bits), OF_READ);
    std::vector<char> bytes(static_cast<std::size_t>(_llseek(sized, 0, FILE_END)));
    _lclose(sized);
    for (auto _ : state) {
        HFILE file = _lopen(pathFor(bits), OF_READ);
        benchmark::DoNotOptimize(_hread(file, bytes.data(), static_cast<long>(bytes.size())));
        _lclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadBmpBytes)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
