// Feeds the bytes after the first to the imaging adapters and loads them into
// a fitted picture. The first byte chooses: bit 0 a JPEG (C:\INPUT.jpg) or an
// IMJ file (C:\INPUT.imj), bit 1 the saver's fit or the preview's, bit 2 the
// preview's decode. Nothing may crash, read out of bounds or stay allocated.
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "engine/saver_state.h"
#include "fuzz_drive.h"
#include "fuzz_window.h"
#include "images/load_picture.h"
#include "platform/imaging/png_expander.h"
#include "platform/win.h"

// After the platform's headers: libjpeg's own TRUE and FALSE are macros.
#include <jpeglib.h>

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf bail;
};

[[noreturn]] void bailOut(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->bail, 1);
}

void stayQuiet(j_common_ptr) {}

// The size libjpeg reads from the header, in pixels; 0 when it reads none.
long jpegPixels(const std::uint8_t* data, std::size_t size) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = bailOut;
    errors.manager.output_message = stayQuiet;
    jpeg_create_decompress(&info);
    volatile long pixels = 0;
    if (setjmp(errors.bail) == 0) {
        jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
        if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
            pixels = long{info.image_width} * info.image_height;
        }
    }
    jpeg_destroy_decompress(&info);
    return pixels;
}

long pngPixels(const std::uint8_t* data, std::size_t size) {
    const std::optional<imaging::PngHeader> header = imaging::readPngHeader(data, size);
    return header ? long{header->width} * header->height : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t choice = data[0];
    const bool jpeg = (choice & 1) == 0;
    const std::uint8_t* file = data + 1;
    const std::size_t fileSize = size - 1;
    if ((jpeg ? jpegPixels(file, fileSize) : pngPixels(file, fileSize)) >
        fuzz_window::maxFuzzedPixels) {
        return 0;
    }
    HWND window = fuzz_window::window();
    const char* path = fuzz_drive::writeInput(file, fileSize, jpeg ? "jpg" : "imj");
    const int objects = fuzz_window::liveDrawingObjects();
    saver.sequencerBusy = (choice & 2) != 0;
    Picture picture{};
    loadPicture(window, picture, path, 1, (choice & 4) != 0);
    releasePicture(picture);
    fuzz_drive::expectNothingLeft();
    fuzz_window::expectDrawingObjects(objects);
    return 0;
}
