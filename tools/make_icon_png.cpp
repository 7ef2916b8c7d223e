// Writes the program's icon (icon resource 100) as PNG files for the
// desktop's menus, one for each size of the hicolor theme:
// make_icon_png ICONS_DIR writes ICONS_DIR/NxN/apps/vantelle.png.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/user/windows/icons.h"
#include "resources/artwork.h"
#include "tests/support/picture_files.h"

namespace {

constexpr int pngRgba = 6;  // libpng's PNG_COLOR_TYPE_RGB_ALPHA
constexpr int iconSizes[] = {16, 32, 48, 64, 128, 256};

using Rgba = std::array<double, 4>;  // red, green and blue premultiplied by alpha, alpha

Rgba premultiplied(const std::optional<COLORREF>& pixel) {
    if (!pixel) {
        return {0, 0, 0, 0};
    }
    return {double(GetRValue(*pixel)), double(GetGValue(*pixel)), double(GetBValue(*pixel)), 255};
}

// How much of source pixel `source` the target pixel `target` covers, in
// source pixels, when `sourceSide` pixels become `side`.
double overlap(int target, int source, int side, int sourceSide) {
    const double scale = double(sourceSide) / side;
    const double from = std::max(target * scale, double(source));
    const double to = std::min((target + 1) * scale, double(source + 1));
    return std::max(0.0, to - from);
}

// Each target pixel is the mean of the source area it covers: whole pixels
// repeated where the size is a multiple, blended at the seams where not, and
// averaged when shrinking; alpha is weighted so that clear pixels add no
// colour.
picture_files::PngPicture scaledIcon(const user::IconPixels& pixels, int side) {
    const int sourceSide = user::iconSide;
    picture_files::PngPicture picture;
    picture.width = side;
    picture.height = side;
    picture.colourType = pngRgba;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            Rgba sum{};
            double area = 0;
            for (int sy = 0; sy < sourceSide; ++sy) {
                const double wy = overlap(y, sy, side, sourceSide);
                for (int sx = 0; wy > 0 && sx < sourceSide; ++sx) {
                    const double weight = wy * overlap(x, sx, side, sourceSide);
                    const Rgba colour = premultiplied(pixels[sy * sourceSide + sx]);
                    for (int channel = 0; channel < 4; ++channel) {
                        sum[channel] += weight * colour[channel];
                    }
                    area += weight;
                }
            }
            const double alpha = sum[3] / area;
            for (int channel = 0; channel < 3; ++channel) {
                const double value = sum[3] > 0 ? sum[channel] * 255 / sum[3] : 0;
                picture.samples.push_back(static_cast<std::uint16_t>(std::lround(value)));
            }
            picture.samples.push_back(static_cast<std::uint16_t>(std::lround(alpha)));
        }
    }
    return picture;
}

bool writeIcon(const std::filesystem::path& file, const picture_files::PngPicture& picture) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary);
    out << picture_files::makePng(picture);
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_icon_png ICONS_DIR\n";
        return 2;
    }
    const auto pixels = user::decodeIcon(programIconData, programIconSize);
    if (!pixels) {
        std::cerr << "make_icon_png: the icon resource does not decode\n";
        return 1;
    }
    for (const int side : iconSizes) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const std::filesystem::path file =
            std::filesystem::path(argv[1]) / size / "apps" / "vantelle.png";
        if (!writeIcon(file, scaledIcon(*pixels, side))) {
            std::cerr << "make_icon_png: cannot write " << file.string() << "\n";
            return 1;
        }
    }
    return 0;
}
