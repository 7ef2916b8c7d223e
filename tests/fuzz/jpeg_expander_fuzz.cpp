// Any bytes given to the JPEG expander, for the screen and for the preview.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/imaging/jpeg_expander.h"
#include "platform/imaging/packed_dib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const bool forPreview : {false, true}) {
        if (const auto picture = imaging::expandJpeg(data, size, forPreview)) {
            std::vector<std::uint8_t> dib(imaging::packedDibSize(picture->width, picture->height));
            imaging::writePackedDib(*picture, dib.data());
        }
    }
    return 0;
}
