/*
 * Makes noisy gradient photographs and encodes them as JPEG or PNG, keeping each encoded file in a
 * static map by its size. A repeated call returns the stored string, and the references stay valid
 * because map entries do not move.
 */
#include "bench/bench_pictures.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "tests/support/picture_files.h"

namespace {

using Size = std::pair<int, int>;

picture_files::RgbPixels grainyPhoto(int width, int height) {
    picture_files::RgbPixels pixels = picture_files::gradientPhoto(width, height);
    // A fixed seed gives the same pixels, and so comparable files, in each run.
    std::uint32_t seed = 12345;
    for (std::uint8_t& sample : pixels) {
        seed = seed * 1664525u + 1013904223u;
        // The top four bits, 0 to 15, become a grain of -8 to 7. A sample of 252 with grain 7
        // would reach 259 and is clamped to 255.
        const int grain = static_cast<int>(seed >> 28) - 8;
        sample = static_cast<std::uint8_t>(std::clamp(sample + grain, 0, 255));
    }
    return pixels;
}

}  // namespace

const std::string& photoJpeg(int width, int height) {
    static std::map<Size, std::string> files;
    auto [it, made] = files.try_emplace({width, height});
    if (made) {
        it->second =
            picture_files::makeJpeg(width, height, grainyPhoto(width, height), {.quality = 90});
    }
    return it->second;
}

const std::string& photoPng(int width, int height) {
    static std::map<Size, std::string> files;
    auto [it, made] = files.try_emplace({width, height});
    if (made) {
        picture_files::PngPicture picture{width, height, 2, 8, {}, {}, {}, false};
        const picture_files::RgbPixels pixels = grainyPhoto(width, height);
        picture.samples.assign(pixels.begin(), pixels.end());
        it->second = picture_files::makePng(picture);
    }
    return it->second;
}
