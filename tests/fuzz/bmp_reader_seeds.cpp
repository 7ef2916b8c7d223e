// Writes small bitmap files of every form the reader takes into a folder,
// as the seed corpus of bmp_reader_fuzz: bmp_reader_seeds DIR
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/support/bmp_writer.h"

namespace {

using testing_support::BmpImage;

// With a palette the pixels are indexes that run along diagonals; with 0 colors they are direct
// values, the largest 0x102030 * 6 = 0x60C120, which still fits 24 bits.
BmpImage smallImage(int bitCount, int colors) {
    BmpImage image;
    image.width = 5;
    image.height = 3;
    image.bitCount = bitCount;
    image.colors = testing_support::gradientColors(colors, {0, 0, 0}, {255, 200, 100});
    image.pixels = testing_support::packRows(5, 3, bitCount, false, [&](int x, int y) {
        return colors > 0 ? static_cast<std::uint32_t>((x + y) % colors) : 0x102030u * (x + y);
    });
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bmp_reader_seeds DIR\n";
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::vector<std::pair<std::string, BmpImage>> seeds;
    seeds.emplace_back("1bit", smallImage(1, 2));
    seeds.emplace_back("4bit", smallImage(4, 16));
    seeds.emplace_back("8bit", smallImage(8, 256));
    // A palette shorter than the 256 entries 8 bits allow: colorsUsed states its length, and the
    // indexes reach only 4 + 2 = 6.
    BmpImage few = smallImage(8, 16);
    few.colorsUsed = 16;
    seeds.emplace_back("8bit16", few);
    seeds.emplace_back("24bit", smallImage(24, 0));
    BmpImage core = smallImage(4, 16);
    // A 12-byte header is the old OS/2 core form.
    core.headerSize = 12;
    seeds.emplace_back("core", core);
    BmpImage v5 = smallImage(24, 0);
    v5.headerSize = 124;
    // A negative height marks rows stored from the top down; the pixel data still holds three
    // rows.
    v5.height = -3;
    seeds.emplace_back("v5topdown", v5);
    BmpImage fields = smallImage(32, 0);
    // Compression 3 means bit fields: the masks place red, green and blue.
    fields.compression = 3;
    fields.masks = {0xFF0000, 0xFF00, 0xFF};
    seeds.emplace_back("32fields", fields);
    BmpImage rle = smallImage(8, 4);
    rle.compression = 1;
    // A run of five 1s, end of line, five literal indexes with a pad byte to keep an even length,
    // end of line, a move by (1, 1), end of bitmap.
    rle.pixels = {5, 1, 0, 0, 0, 5, 1, 2, 3, 2, 1, 0, 0, 0, 0, 2, 1, 1, 0, 1};
    seeds.emplace_back("rle8", rle);
    for (const auto& [name, image] : seeds) {
        if (!testing_support::writeBytes(folder / (name + ".bmp"),
                                         testing_support::bmpFile(image))) {
            std::cerr << "bmp_reader_seeds: cannot write into " << folder.string() << "\n";
            return 1;
        }
    }
    return 0;
}
