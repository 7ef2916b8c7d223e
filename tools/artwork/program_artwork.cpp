#include "tools/artwork/program_artwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace artwork {

namespace {

using testing_support::put16;
using testing_support::put32;

constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;
using Glyph = std::array<const char*, glyphHeight>;

// A tiny bitmap font: just the letters of the name.
Glyph glyphFor(char letter) {
    switch (letter) {
        case 'V':
            return {"X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."};
        case 'a':
            return {".....", ".....", ".XXX.", "....X", ".XXXX", "X...X", ".XXXX"};
        case 'n':
            return {".....", ".....", "XXXX.", "X...X", "X...X", "X...X", "X...X"};
        case 't':
            return {".X...", ".X...", "XXXX.", ".X...", ".X...", ".X..X", "..XX."};
        case 'e':
            return {".....", ".....", ".XXX.", "X...X", "XXXXX", "X....", ".XXX."};
        case 'l':
            return {".XX..", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."};
        default:
            return {".....", ".....", ".....", ".....", ".....", ".....", "....."};
    }
}

constexpr const char* logoText = "Vantelle";
constexpr int logoScale = 7;
constexpr int letterGap = 7;
constexpr int textTop = 22;
constexpr int barTop = 82;
constexpr int barHeight = 3;

std::uint8_t gradientIndex(int x) {
    return static_cast<std::uint8_t>(1 + x * (logoColorCount - 1) / logoWidth);
}

std::vector<Rgb> logoColors() {
    std::vector<Rgb> colors{{0, 0, 0}};
    int half = (logoColorCount - 1) / 2;
    for (Rgb c : testing_support::gradientColors(half, {40, 70, 210}, {200, 50, 170})) {
        colors.push_back(c);
    }
    for (Rgb c : testing_support::gradientColors(logoColorCount - 1 - half, {205, 60, 160},
                                                 {250, 195, 50})) {
        colors.push_back(c);
    }
    return colors;
}

void put(Bytes& bytes, const char* text) {
    bytes.insert(bytes.end(), text, text + std::strlen(text));
}

// The length of the run of equal pixels starting at x, at most 255.
int runAt(const std::uint8_t* row, int x, int width) {
    int end = x + 1;
    while (end < width && end - x < 255 && row[end] == row[x]) {
        ++end;
    }
    return end - x;
}

void encodeRow(Bytes& out, const std::uint8_t* row, int width) {
    int x = 0;
    while (x < width) {
        int run = runAt(row, x, width);
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        int literal = 1;
        while (x + literal < width && literal < 255 && runAt(row, x + literal, width) < 2) {
            ++literal;
        }
        if (literal < 3) {
            for (int i = 0; i < literal; ++i) {
                out.push_back(1);
                out.push_back(row[x + i]);
            }
        } else {
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(literal));
            out.insert(out.end(), row + x, row + x + literal);
            if (literal % 2 != 0) {
                out.push_back(0);
            }
        }
        x += literal;
    }
}

}  // namespace

IndexedImage drawLogo() {
    IndexedImage image{logoWidth, logoHeight, std::vector<std::uint8_t>(logoWidth * logoHeight, 0),
                       logoColors()};
    int letters = static_cast<int>(std::strlen(logoText));
    int textWidth = letters * glyphWidth * logoScale + (letters - 1) * letterGap;
    int left = (logoWidth - textWidth) / 2;
    for (int i = 0; i < letters; ++i) {
        Glyph glyph = glyphFor(logoText[i]);
        int glyphLeft = left + i * (glyphWidth * logoScale + letterGap);
        for (int y = 0; y < glyphHeight * logoScale; ++y) {
            for (int x = 0; x < glyphWidth * logoScale; ++x) {
                if (glyph[y / logoScale][x / logoScale] == 'X') {
                    int px = glyphLeft + x;
                    image.indices[(textTop + y) * logoWidth + px] = gradientIndex(px);
                }
            }
        }
    }
    for (int y = barTop; y < barTop + barHeight; ++y) {
        for (int x = left; x < left + textWidth; ++x) {
            image.indices[y * logoWidth + x] = gradientIndex(x);
        }
    }
    return image;
}

Bytes encodeRle8(const IndexedImage& image) {
    Bytes out;
    for (int y = image.height - 1; y >= 0; --y) {
        encodeRow(out, image.indices.data() + y * image.width, image.width);
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);
    }
    return out;
}

Bytes logoBitmap() {
    IndexedImage logo = drawLogo();
    testing_support::BmpImage image;
    image.width = logo.width;
    image.height = logo.height;
    image.bitCount = 8;
    image.compression = 1;
    image.colorsUsed = logoColorCount;
    image.colors = logo.colors;
    image.pixels = encodeRle8(logo);
    Bytes dib = testing_support::packedDib(image);
    testing_support::patch32(dib, 20, 0);  // the image size field stays 0
    return dib;
}

Bytes programIcon() {
    constexpr int size = 32;
    std::vector<Rgb> colors = testing_support::gradientColors(8, {30, 60, 150}, {150, 200, 250});
    for (Rgb c : std::vector<Rgb>{{250, 210, 60},
                                  {40, 120, 50},
                                  {70, 160, 70},
                                  {120, 80, 40},
                                  {240, 240, 240},
                                  {20, 20, 20},
                                  {200, 60, 60},
                                  {0, 0, 0}}) {
        colors.push_back(c);
    }
    // A framed landscape: sky, sun and a hill.
    auto pixel = [](int x, int y) -> std::uint32_t {
        if (x < 2 || y < 2 || x >= size - 2 || y >= size - 2) {
            return 11;
        }
        int hill = std::min(22, 14 + (x - 10) * (x - 10) / 12);
        if (y > hill) {
            return y > 26 ? 9 : 10;
        }
        int dx = x - 22;
        int dy = y - 9;
        if (dx * dx + dy * dy <= 16) {
            return 8;
        }
        return static_cast<std::uint32_t>(y * 8 / size);
    };
    testing_support::BmpImage image;
    image.width = size;
    image.height = 2 * size;
    image.bitCount = 4;
    image.colors = colors;
    image.pixels = testing_support::packRows(size, size, 4, false, pixel);
    Bytes mask = testing_support::packRows(size, size, 1, false, [](int, int) { return 0u; });
    image.pixels.insert(image.pixels.end(), mask.begin(), mask.end());
    return testing_support::packedDib(image);
}

Bytes chimeSound() {
    constexpr int rate = 22050;
    constexpr int samples = 8820;
    constexpr double pi = 3.14159265358979323846;
    const std::array<double, 3> partials{1046.5, 1568.0, 2093.0};
    const std::array<double, 3> weights{1.0, 0.45, 0.2};
    Bytes bytes;
    put(bytes, "RIFF");
    put32(bytes, 36 + samples);
    put(bytes, "WAVEfmt ");
    put32(bytes, 16);
    put16(bytes, 1);  // PCM
    put16(bytes, 1);  // mono
    put32(bytes, rate);
    put32(bytes, rate);  // bytes per second
    put16(bytes, 1);     // block alignment
    put16(bytes, 8);
    put(bytes, "data");
    put32(bytes, samples);
    for (int i = 0; i < samples; ++i) {
        double t = static_cast<double>(i) / rate;
        double envelope = (1 - std::exp(-t / 0.004)) * std::exp(-t / 0.11) *
                          std::min(1.0, static_cast<double>(samples - i) / 200);
        double tone = 0;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            tone += weights[k] * std::sin(2 * pi * partials[k] * t);
        }
        bytes.push_back(static_cast<std::uint8_t>(std::lround(128 + 30 * envelope * tone)));
    }
    return bytes;
}

}  // namespace artwork
