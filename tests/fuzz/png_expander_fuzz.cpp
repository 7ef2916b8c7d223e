// Any bytes as an IMJ file, queried and expanded at its own size, shrunk and
// enlarged.
#include <cstddef>
#include <cstdint>

#include "fuzz_drive.h"
#include "platform/imaging/imaging.h"
#include "platform/kernel/kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* path = fuzz_drive::writeInput(data, size, "imj");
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
