// Any bytes as a JPEG file: its size queried, and expanded for the screen at
// full size, shrunk and enlarged, and for the preview.
#include <cstddef>
#include <cstdint>

#include "fuzz_drive.h"
#include "platform/imaging/imaging.h"
#include "platform/kernel/kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* path = fuzz_drive::writeInput(data, size, "jpg");
    WORD width = 0, height = 0;
    PICQUERYJPEG(path, &width, &height);
    const struct {
        WORD options, coverWidth, coverHeight;
    } requests[] = {
        {JPEG_OPTION_SCREEN, 0, 0},
        {JPEG_OPTION_SCREEN, 24, 16},
        {JPEG_OPTION_SCREEN, 300, 200},
        {WORD{JPEG_OPTION_SCREEN | JPEG_OPTION_PREVIEW}, 0, 0},
    };
    for (const auto& request : requests) {
        WORD parameters[10] = {8, 256, request.options, request.coverWidth, request.coverHeight};
        WORD status = 0;
        const HGLOBAL block = PICEXPANDJPEGTODIB(path, parameters, &status);
        if ((status == 0) != static_cast<bool>(block)) {
            __builtin_trap();
        }
        GlobalFree(block);
    }
    fuzz_drive::expectNothingLeft();
    return 0;
}
