// Any bytes given to the PNG expander and its header check.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/imaging/packed_dib.h"
#include "platform/imaging/png_expander.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    imaging::readPngHeader(data, size);
    if (const auto picture = imaging::expandPng(data, size)) {
        std::vector<std::uint8_t> dib(imaging::packedDibSize(picture->width, picture->height));
        imaging::writePackedDib(*picture, dib.data());
    }
    return 0;
}
