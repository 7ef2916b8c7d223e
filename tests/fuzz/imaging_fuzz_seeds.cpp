// Writes the starting corpus of the imaging fuzz targets: small files of
// every kind the expanders read, into DIR/jpeg and DIR/png, and the same
// behind compressed_picture_fuzz's choice byte (a JPEG for the saver and for
// the preview, an IMJ) into DIR/picture.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "tests/support/picture_files.h"

namespace {

using picture_files::JpegColour;

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void writeSeed(const std::filesystem::path& root, const char* kind, const char* name,
               const std::string& bytes) {
    writeFile(root / kind / name, bytes);
    // compressed_picture_fuzz's choice bytes: a JPEG fitted for the saver or
    // decoded and fitted for the preview; an IMJ fitted for the saver.
    const std::string choices =
        std::string(kind) == "jpeg" ? std::string{'\x02', '\x04'} : std::string{'\x03'};
    for (const char choice : choices) {
        writeFile(
            root / "picture" / (kind + std::string("_") + name + "_" + std::to_string(choice)),
            choice + bytes);
    }
}

void writeJpegSeeds(const std::filesystem::path& root) {
    const picture_files::RgbPixels pixels = picture_files::gradientPhoto(24, 16);
    const struct {
        const char* name;
        picture_files::JpegOptions options;
    } seeds[] = {
        {"colour", {}},
        {"progressive", {.progressive = true}},
        {"grey", {.colour = JpegColour::grey}},
        {"cmyk", {.colour = JpegColour::cmyk}},
        {"adobe_cmyk", {.colour = JpegColour::adobeCmyk}},
        {"exif_rotated", {.fullChroma = true, .orientation = 6}},
    };
    for (const auto& seed : seeds) {
        writeSeed(root, "jpeg", seed.name, picture_files::makeJpeg(24, 16, pixels, seed.options));
    }
}

void writePngSeeds(const std::filesystem::path& root) {
    const struct {
        const char* name;
        int colourType, bitDepth, channels;
        bool interlaced;
    } seeds[] = {
        {"rgb8", 2, 8, 3, false},     {"rgb16", 2, 16, 3, false},     {"grey1", 0, 1, 1, false},
        {"grey16", 0, 16, 1, false},  {"grey_alpha", 4, 8, 2, false}, {"rgba16", 6, 16, 4, true},
        {"palette4", 3, 4, 1, false},
    };
    for (const auto& seed : seeds) {
        picture_files::PngPicture picture{12, 8,  seed.colourType, seed.bitDepth, {},
                                          {}, {}, seed.interlaced};
        const int top = (1 << seed.bitDepth) - 1;
        for (int i = 0; i < 12 * 8 * seed.channels; ++i) {
            picture.samples.push_back(static_cast<std::uint16_t>(i * 37 % (top + 1)));
        }
        if (seed.colourType == 3) {
            for (int i = 0; i < 16 * 3; ++i) {
                picture.palette.push_back(static_cast<std::uint8_t>(i * 5));
            }
            picture.paletteAlpha = {0, 128, 255};
        }
        writeSeed(root, "png", seed.name, picture_files::makePng(picture));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: imaging_fuzz_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const char* kind : {"jpeg", "png", "picture"}) {
        std::filesystem::create_directories(root / kind);
    }
    writeJpegSeeds(root);
    writePngSeeds(root);
    return 0;
}
