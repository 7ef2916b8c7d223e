/*
 * Serves two calls on a JPEG file named by its path: one gives the upright size, the other decodes
 * the picture into a packed DIB in global memory. Both first read the whole file into memory and
 * pass the bytes on, taking an empty result as failure. The decoding call reports through a status
 * word and its handle, the size query through 0 or -1.
 */
#include <new>
#include <optional>
#include <vector>

#include "platform/imaging/imaging.h"
#include "platform/imaging/jpeg_expander.h"
#include "platform/imaging/kernel_io.h"

namespace {

constexpr WORD statusDone = 0;
constexpr WORD statusBadParameters = 1;
constexpr WORD statusUnreadableFile = 2;
constexpr WORD statusBadPicture = 3;
constexpr WORD statusNoMemory = 4;

// Only words 0 and 1 are checked, but the decoding reads on to word 4, so the caller's block must
// hold at least five words.
bool asksForWhatWeMake(const WORD* parameterBlock) {
    return parameterBlock != nullptr && parameterBlock[0] == 8 && parameterBlock[1] == 256;
}

}  // namespace

HGLOBAL PICEXPANDJPEGTODIB(LPCSTR path, WORD* parameterBlock, WORD* status) {
    // A null status is diverted to a local, so each exit can set the outcome unconditionally.
    WORD ignored = 0;
    WORD& outcome = status != nullptr ? *status : ignored;
    if (!asksForWhatWeMake(parameterBlock)) {
        outcome = statusBadParameters;
        return HGLOBAL();
    }
    const bool forPreview = (parameterBlock[2] & JPEG_OPTION_PREVIEW) != 0;
    const imaging::ShownSize cover{parameterBlock[3], parameterBlock[4]};
    // Memory the host refuses on the way fails this picture, not the run.
    try {
        std::optional<imaging::IndexedImage> picture;
        {
            // The inner scope frees the file's bytes before the DIB block is allocated, which
            // lowers the peak memory.
            std::vector<std::uint8_t> bytes;
            if (!imaging::readDriveFile(path, bytes)) {
                outcome = statusUnreadableFile;
                return HGLOBAL();
            }
            picture = imaging::expandJpeg(bytes.data(), bytes.size(), forPreview, cover);
        }
        if (!picture) {
            outcome = statusBadPicture;
            return HGLOBAL();
        }
        const HGLOBAL block = imaging::packedDibBlock(*picture);
        outcome = block ? statusDone : statusNoMemory;
        return block;
    } catch (const std::bad_alloc&) {
        outcome = statusNoMemory;
        return HGLOBAL();
    }
}

int PICQUERYJPEG(LPCSTR path, WORD* width, WORD* height) {
    std::optional<imaging::ShownSize> shown;
    try {
        std::vector<std::uint8_t> bytes;
        if (imaging::readDriveFile(path, bytes)) {
            shown = imaging::jpegShownSize(bytes.data(), bytes.size());
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (!shown) {
        return -1;
    }
    if (width != nullptr) {
        *width = static_cast<WORD>(shown->width);
    }
    if (height != nullptr) {
        *height = static_cast<WORD>(shown->height);
    }
    return 0;
}
