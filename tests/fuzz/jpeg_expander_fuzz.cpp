// Any bytes as a JPEG file, expanded for the screen and for the preview.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "fuzz_drive.h"
#include "platform/imaging/imaging.h"
#include "platform/kernel/kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* path = fuzz_drive::writeInput(data, size, "jpg");
    for (const WORD options :
         {JPEG_OPTION_SCREEN, WORD{JPEG_OPTION_SCREEN | JPEG_OPTION_PREVIEW}}) {
        WORD parameters[10] = {8, 256, options};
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
