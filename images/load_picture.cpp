#include "images/load_picture.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

#include "images/bmp_reader.h"
#include "images/compressed_pictures.h"
#include "images/fit_picture.h"

namespace {

// The text from the path's last "." to its end; "" when it has no dot.
LPCSTR extensionOf(LPCSTR path) {
    LPCSTR dot = std::strrchr(path, '.');
    return dot != nullptr ? dot : "";
}

bool isJpegName(LPCSTR path) {
    LPCSTR extension = extensionOf(path);
    return std::strcmp(extension, ".pic") == 0 || std::strcmp(extension, ".jpg") == 0;
}

bool isImjName(LPCSTR path) {
    return std::strcmp(extensionOf(path), ".imj") == 0;
}

// The picture's size as its file gives it, from its header alone.
int queryCompressedSize(LPCSTR path, int& width, int& height) {
    if (isJpegName(path)) {
        WORD jpegWidth = 0;
        WORD jpegHeight = 0;
        if (PICQUERYJPEG(path, &jpegWidth, &jpegHeight) != 0) {
            return -1;
        }
        width = static_cast<std::int16_t>(jpegWidth);
        height = static_cast<std::int16_t>(jpegHeight);
        return 0;
    }
    return queryImjPicture(path, width, height);
}

// A compressed picture comes from its library already at the size the fit
// gives it, resampled in full colour before its colours are reduced, and is
// then sized and placed as at its own size: the fit's stretch copies it one
// to one.
int loadCompressedAtFit(HWND window, Picture& picture, LPCSTR path, int fitToArea, int forPreview) {
    int width = 0;
    int height = 0;
    if (queryCompressedSize(path, width, height) != 0) {
        return -1;
    }
    const std::optional<FitPlacement> placement = fitPlacementIn(window, width, height, fitToArea);
    if (!placement) {
        return -1;
    }
    const int loaded =
        isJpegName(path) ? loadJpegPictureAt(window, picture, path, forPreview,
                                             placement->pictureWidth(), placement->pictureHeight())
                         : loadImjPictureAt(window, picture, path, placement->pictureWidth(),
                                            placement->pictureHeight());
    if (loaded < 0) {
        return -1;
    }
    return fitPictureAs(window, picture, fitToArea, width, height) < 0 ? -1 : 0;
}

}  // namespace

namespace {

int decodeAndFit(HWND window, Picture& picture, LPCSTR path, int fitToArea, int forPreview) {
    if (isJpegName(path) || isImjName(path)) {
        return loadCompressedAtFit(window, picture, path, fitToArea, forPreview);
    }
    if (std::strcmp(extensionOf(path), ".bmp") != 0 ||
        loadBmpPicture(window, picture, path, forPreview) < 0) {
        return -1;
    }
    return fitPicture(window, picture, fitToArea) < 0 ? -1 : 0;
}

}  // namespace

int loadPicture(HWND window, Picture& picture, LPCSTR path, int fitToArea, int forPreview) {
    releasePicture(picture);
    // The layer refuses what the host cannot give; should a small allocation
    // still throw, it fails this picture like any other, not the saver.
    try {
        return decodeAndFit(window, picture, path, fitToArea, forPreview);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}
