// Writes a handful of photo-like sample pictures into a host folder, making
// it when missing: BMP files of several sizes and depths, JPEG files (".jpg"
// and ".pic"; one grey, one turned by its camera orientation tag) and IMJ
// files (PNG data; one with transparency):
// make_samples DIR
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bmp_writer.h"
#include "tests/support/picture_files.h"

namespace {

using picture_files::JpegColour;
using testing_support::BmpImage;
using testing_support::Rgb;

// Repeatable grain: a hash of the pixel's position, from -amount to amount.
int grain(int x, int y, int amount) {
    // The casts come before the products because unsigned overflow wraps, while signed overflow
    // would be undefined.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // After the shift the value is 0 to 65535, so the int is never negative and neither is the
    // remainder: amount 6 gives 0 to 12, then -6 to 6.
    return static_cast<int>(h >> 16) % (2 * amount + 1) - amount;
}

// Rounds and clamps each channel to 0..255, so scenes may add glow and grain freely, then packs
// red highest: (300, -5, 127.6) becomes 0xFF0080.
std::uint32_t rgb(double r, double g, double b) {
    auto channel = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::fmin(255, std::fmax(0, v))));
    };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Linear and not clamped: t = 0 gives a, t = 1 gives b, and the scenes pass a t within that range.
double blend(double a, double b, double t) {
    return a + (b - a) * t;
}

// A sunset over the sea: a warm sky, a sun low over the horizon, waves.
std::uint32_t sunset(int x, int y, int w, int h) {
    double horizon = h * 0.62;
    double n = grain(x, y, 6);
    // The radius exceeds the centre's height above the horizon, so the disc reaches below it. At
    // height 768 the centre is 61.44 above and the radius 69.12; the lowest part is hidden because
    // sea rows never test for the sun.
    double sunX = w * 0.68, sunY = horizon - h * 0.08, sunR = h * 0.09;
    double d = std::hypot(x - sunX, y - sunY);
    if (y < horizon) {
        double t = y / horizon;
        double glow = std::fmax(0, 1 - d / (h * 0.5));
        if (d < sunR) {
            return rgb(255, 236 + n, 180 + n);
        }
        return rgb(blend(60, 250, t) + 60 * glow + n, blend(40, 140, t) + 50 * glow + n,
                   blend(120, 90, t) + n);
    }
    // Runs from 0 at the horizon towards 1 at the bottom row. Waves and shine both fade with it,
    // and the shine narrows from 1.5 to 0.5 sun radii on either side.
    double t = (y - horizon) / (h - horizon);
    double wave = 12 * std::sin(x * 0.05 + y * 0.4) * (1 - t);
    double shine = std::fabs(x - sunX) < sunR * (1.5 - t) ? 80 * (1 - t) : 0;
    return rgb(blend(150, 20, t) + shine + wave + n, blend(90, 40, t) + shine * 0.8 + wave + n,
               blend(110, 90, t) + n);
}

// A wide sky with soft clouds and distant mountains, larger than full HD.
std::uint32_t mountains(int x, int y, int w, int h) {
    double n = grain(x, y, 4);
    // The two sines move the ridge by at most 0.12 of the height, so it stays within 0.43 to 0.67
    // of it and neither division below can meet a zero.
    double ridge = h * (0.55 + 0.08 * std::sin(x * 6.0 / w) + 0.04 * std::sin(x * 23.0 / w));
    if (y > ridge) {
        double t = (y - ridge) / (h - ridge);
        return rgb(blend(70, 30, t) + n, blend(90, 70, t) + n, blend(110, 40, t) + n);
    }
    double t = y / ridge;
    // Where the product of the sines is negative the maximum leaves clear sky; elsewhere up to 90
    // is added.
    double cloud =
        std::fmax(0, std::sin(x * 9.0 / w + std::sin(y * 14.0 / h)) * std::sin(y * 11.0 / h)) * 90;
    return rgb(blend(70, 190, t) + cloud + n, blend(120, 215, t) + cloud + n,
               blend(200, 240, t) + cloud * 0.8 + n);
}

// Coloured discs and bars on a deep blue ground, in a 256-colour palette.
std::uint32_t shapesIndex(int x, int y, int w, int h) {
    // Neighbouring discs can overlap; the first match returns, so the lower-numbered disc lies on
    // top.
    for (int i = 0; i < 6; ++i) {
        double cx = w * (0.15 + 0.14 * i), cy = h * (0.35 + 0.25 * std::sin(i * 1.7));
        if (std::hypot(x - cx, y - cy) < h * (0.08 + 0.02 * i)) {
            // Each disc has its own 32 palette entries after the 64 of the ground. The row adds 0
            // to 30, so the last disc uses at most 64 + 160 + 30 = 254.
            return static_cast<std::uint32_t>(64 + i * 32 + (y * 31 / h));
        }
    }
    // Bars and gaps are 40 pixels wide. The index falls from left to right, at width 640 from 250
    // to 213, borrowing the colours of the last two discs.
    if (y > h * 0.85 && (x / 40) % 2 == 0) {
        return static_cast<std::uint32_t>(250 - (x * 40 / w));
    }
    // The clamp keeps grain from pushing the ground into the first disc's colours.
    return static_cast<std::uint32_t>(std::fmax(0, std::fmin(63, y * 63 / h + grain(x, y, 2))));
}

// The order must match shapesIndex: the ground's 64 entries first, then 32 for each disc in disc
// order, 256 in all.
std::vector<Rgb> shapesPalette() {
    std::vector<Rgb> colors = testing_support::gradientColors(64, {5, 10, 60}, {40, 80, 170});
    const Rgb hues[6][2] = {{{120, 20, 20}, {250, 90, 70}},   {{140, 90, 10}, {255, 210, 80}},
                            {{20, 100, 30}, {120, 230, 110}}, {{20, 90, 110}, {110, 220, 240}},
                            {{70, 30, 120}, {190, 140, 250}}, {{110, 20, 80}, {250, 120, 200}}};
    for (const auto& hue : hues) {
        for (Rgb c : testing_support::gradientColors(32, hue[0], hue[1])) {
            colors.push_back(c);
        }
    }
    return colors;
}

// Rolling green hills under a pale sky, in a 256-colour palette.
std::uint32_t hillsIndex(int x, int y, int w, int h) {
    // The hill line stays within 0.35 to 0.65 of the height, so both divisions below have a
    // positive divisor.
    double hill = h * (0.5 + 0.1 * std::sin(x * 7.0 / w) + 0.05 * std::cos(x * 17.0 / w));
    int n = grain(x, y, 3);
    if (y < hill) {
        return static_cast<std::uint32_t>(std::fmax(0, std::fmin(127, y * 127 / hill + n)));
    }
    double t = (y - hill) / (h - hill);
    // Sky keeps to 0..127 and ground to 128..255; without the clamps, grain near the hill line
    // would pick a colour from the other half.
    return static_cast<std::uint32_t>(std::fmax(128, std::fmin(255, 128 + t * 127 + n)));
}

// Two halves of 128 entries, sky then ground, as hillsIndex expects.
std::vector<Rgb> hillsPalette() {
    std::vector<Rgb> colors =
        testing_support::gradientColors(128, {110, 160, 230}, {235, 240, 250});
    for (Rgb c : testing_support::gradientColors(128, {120, 190, 80}, {30, 80, 30})) {
        colors.push_back(c);
    }
    return colors;
}

// What pixel returns depends on bitCount: a packed colour at 24 bits, a palette index at 8. Its
// arguments are x, y, width and height.
struct Sample {
    const char* name;
    int width;
    int height;
    int bitCount;
    std::function<std::uint32_t(int, int, int, int)> pixel;
    std::function<std::vector<Rgb>()> palette;
};

bool writeBmpSample(const std::filesystem::path& folder, const Sample& sample) {
    BmpImage image;
    image.width = sample.width;
    image.height = sample.height;
    image.bitCount = sample.bitCount;
    // The 24-bit samples give nullptr, which makes an empty function that tests false; calling it
    // would throw.
    if (sample.palette) {
        image.colors = sample.palette();
    }
    image.pixels = testing_support::packRows(
        sample.width, sample.height, sample.bitCount, false,
        [&](int x, int y) { return sample.pixel(x, y, sample.width, sample.height); });
    testing_support::Bytes bytes = testing_support::bmpFile(image);
    return testing_support::writeBytes(folder / sample.name, bytes);
}

using Scene = std::uint32_t (*)(int x, int y, int w, int h);

// The scene as it is stored: a picture with orientation 6 is kept turned a
// quarter anticlockwise, its stored width the shown height, for the reader to
// turn back.
picture_files::RgbPixels storedPixels(Scene scene, int storedWidth, int storedHeight,
                                      int orientation) {
    picture_files::RgbPixels pixels;
    pixels.reserve(static_cast<std::size_t>(storedWidth) * storedHeight * 3);
    for (int y = 0; y < storedHeight; ++y) {
        for (int x = 0; x < storedWidth; ++x) {
            // For a stored 1280 x 960 picture the scene is drawn as 960 x 1280, and the stored top
            // left pixel is scene point (959, 0), its top right corner.
            std::uint32_t c = orientation == 6
                                  ? scene(storedHeight - 1 - y, x, storedHeight, storedWidth)
                                  : scene(x, y, storedWidth, storedHeight);
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                           static_cast<std::uint8_t>(c)});
        }
    }
    return pixels;
}

// The sizes are those of the stored pixels, before any turn. The orientation in options both turns
// the pixels in storedPixels and goes to makeJpeg, so the two agree.
struct JpegSample {
    const char* name;
    int storedWidth;
    int storedHeight;
    Scene scene;
    picture_files::JpegOptions options;
};

bool writeJpegSample(const std::filesystem::path& folder, const JpegSample& sample) {
    std::string file =
        picture_files::makeJpeg(sample.storedWidth, sample.storedHeight,
                                storedPixels(sample.scene, sample.storedWidth, sample.storedHeight,
                                             sample.options.orientation),
                                sample.options);
    return testing_support::writeBytes(folder / sample.name, {file.begin(), file.end()});
}

// Fully opaque inside a disc that fills the picture, fading out over its
// last eighth of radius.
std::uint16_t discAlpha(int x, int y, int w, int h) {
    // For 600 x 600 the radius is 300 and the fade 37.5 wide: distance 262.5 or less gives 255,
    // 281.25 gives 128, and 300 or more gives 0. The added 0.5 measures from pixel centres, which
    // keeps the disc symmetric.
    double r = std::fmin(w, h) / 2.0;
    double d = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0);
    return static_cast<std::uint16_t>(
        std::lround(std::fmin(1, std::fmax(0, (r - d) / (r / 8))) * 255));
}

struct ImjSample {
    const char* name;
    int width;
    int height;
    Scene scene;
    bool transparent;
};

bool writeImjSample(const std::filesystem::path& folder, const ImjSample& sample) {
    picture_files::PngPicture png;
    png.width = sample.width;
    png.height = sample.height;
    png.colourType = sample.transparent ? 6 : 2;  // RGB with alpha, or RGB
    // Orientation 0 takes the unturned branch, so the pixels are in the row order the loop below
    // indexes.
    const picture_files::RgbPixels pixels =
        storedPixels(sample.scene, sample.width, sample.height, 0);
    for (int y = 0; y < sample.height; ++y) {
        for (int x = 0; x < sample.width; ++x) {
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * sample.width + x) * 3];
            png.samples.insert(png.samples.end(), p, p + 3);
            if (sample.transparent) {
                // Alpha must directly follow its pixel's three colours, making four samples a
                // pixel to match colour type 6.
                png.samples.push_back(discAlpha(x, y, sample.width, sample.height));
            }
        }
    }
    std::string file = picture_files::makePng(png);
    return testing_support::writeBytes(folder / sample.name, {file.begin(), file.end()});
}

// Returns the exit status for a failed write, so main can report and record it in one step.
int cannotWrite(const std::filesystem::path& folder, const char* name) {
    std::cerr << "make_samples: cannot write " << (folder / name).string() << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_samples DIR\n";
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code error;
    // With an error_code this does not throw, and a folder that already exists is no error. The
    // code is not examined; the exit status rests on the writers' results.
    std::filesystem::create_directories(folder, error);
    const Sample samples[] = {
        {"sunset.bmp", 1024, 768, 24, sunset, nullptr},
        {"mountain.bmp", 2560, 1440, 24, mountains, nullptr},
        {"portrait.bmp", 600, 800, 24, sunset, nullptr},
        {"shapes.bmp", 640, 480, 8, shapesIndex, shapesPalette},
        {"hills.bmp", 800, 600, 8, hillsIndex, hillsPalette},
    };
    // Names stay lower-case 8.3: the saver's extension test is exact.
    const JpegSample jpegSamples[] = {
        {"harbour.jpg", 1600, 1200, sunset, {.quality = 90}},
        {"peaks.pic", 1920, 1080, mountains, {.quality = 90}},
        {"misty.jpg", 1280, 960, mountains, {.colour = JpegColour::grey, .quality = 90}},
        {"tower.jpg", 1280, 960, sunset, {.quality = 90, .orientation = 6}},
    };
    const ImjSample imjSamples[] = {
        {"lagoon.imj", 800, 600, sunset, false},
        {"porthole.imj", 600, 600, mountains, true},
    };
    // Every picture is computed pixel by pixel, so they are written side by side.
    std::vector<std::pair<const char*, std::function<bool()>>> writers;
    for (const Sample& sample : samples) {
        // The capture refers to the array element, not to a copy, so the sample arrays and folder
        // must outlive the tasks.
        writers.emplace_back(sample.name, [&] { return writeBmpSample(folder, sample); });
    }
    for (const JpegSample& sample : jpegSamples) {
        writers.emplace_back(sample.name, [&] { return writeJpegSample(folder, sample); });
    }
    for (const ImjSample& sample : imjSamples) {
        writers.emplace_back(sample.name, [&] { return writeImjSample(folder, sample); });
    }
    std::vector<std::future<bool>> written;
    for (const auto& writer : writers) {
        // The async policy starts the task at once on its own thread instead of leaving it until
        // get. Keeping the future matters too: a discarded one would wait in its destructor, and
        // the pictures would be written one after another.
        written.push_back(std::async(std::launch::async, writer.second));
    }
    int status = 0;
    for (std::size_t i = 0; i < writers.size(); ++i) {
        // Futures are in the order of writers, so index i finds the matching name. A failure does
        // not end the loop: each result is collected, each failed file is named, and status stays
        // 1.
        if (!written[i].get()) {
            status = cannotWrite(folder, writers[i].first);
        }
    }
    return status;
}
