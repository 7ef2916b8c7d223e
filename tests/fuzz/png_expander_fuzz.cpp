// Any bytes as an IMJ file, queried and expanded at its own size, shrunk and
// enlarged. The CRC of each chunk is made right first: libpng refuses a chunk
// whose CRC is wrong, which nearly every mutation makes it, and the decoder
// behind that check is the target.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_drive.h"
#include "platform/imaging/imaging.h"
#include "platform/kernel/kernel.h"

namespace {

std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

void fixChunkCrcs(std::vector<std::uint8_t>& png) {
    constexpr std::size_t signatureSize = 8;
    std::size_t at = signatureSize;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = bigEndian(&png[at]);
        if (length > png.size() - at - 12)
            return;
        const std::uint8_t* typeAndData = &png[at + 4];
        const auto crc = static_cast<std::uint32_t>(crc32(0, typeAndData, 4 + length));
        std::uint8_t* stored = &png[at + 8 + length];
        for (int i = 0; i < 4; ++i)
            stored[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> png(data, data + size);
    fixChunkCrcs(png);
    const char* path = fuzz_drive::writeInput(png.data(), png.size(), "imj");
    std::uint8_t information[20];
    IMAGE_QUERY(path, information);
    std::uint8_t palette[1028];
    const struct { int width, height; } sizes[] = {{0, 0}, {24, 16}, {300, 200}};
    for (const auto& wanted : sizes) {
        HGLOBAL block;
        if (IMAGE_EXPAND_MEM(path, &block, wanted.width, wanted.height, palette, 257, 2, 0, 0) ==
            0) {
            GlobalFree(block);
        }
    }
    fuzz_drive::expectNothingLeft();
    return 0;
}
