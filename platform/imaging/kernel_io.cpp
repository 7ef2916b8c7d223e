/*
 * Reads a whole file into a vector and copies a finished picture into a global block, closing the
 * file or freeing the block when a later step fails.
 */
#include "platform/imaging/kernel_io.h"

#include "platform/imaging/packed_dib.h"
#include "platform/kernel/kernel.h"

namespace imaging {

bool readDriveFile(LPCSTR path, std::vector<std::uint8_t>& bytes) {
    if (path == nullptr) {
        return false;
    }
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) {
        return false;
    }
    const LONG size = _llseek(file, 0, FILE_END);
    // The test for a positive size turns away both an empty file and a failed seek, and comes
    // before the buffer grows.
    bool read = size > 0 && static_cast<std::size_t>(size) <= maxFileBytes &&
                _llseek(file, 0, FILE_BEGIN) == 0;
    if (read) {
        bytes.resize(static_cast<std::size_t>(size));
        // After a short read the buffer keeps its full length, so only the result tells whether
        // its content counts.
        read = _hread(file, bytes.data(), size) == size;
    }
    _lclose(file);
    return read;
}

HGLOBAL packedDibBlock(const IndexedImage& image) {
    const HGLOBAL block =
        GlobalAlloc(GHND, static_cast<DWORD>(packedDibSize(image.width, image.height)));
    if (!block) {
        return block;
    }
    auto* bytes = static_cast<std::uint8_t*>(GlobalLock(block));
    if (bytes == nullptr) {
        GlobalFree(block);
        return HGLOBAL();
    }
    writePackedDib(image, bytes);
    GlobalUnlock(block);
    return block;
}

}  // namespace imaging
