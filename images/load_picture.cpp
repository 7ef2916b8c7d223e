#include "images/load_picture.h"

#include <cstring>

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

int decodePicture(HWND window, Picture& picture, LPCSTR path, int forPreview) {
    LPCSTR extension = extensionOf(path);
    if (isJpegName(path)) {
        return loadJpegPicture(window, picture, path, forPreview);
    }
    if (std::strcmp(extension, ".imj") == 0) {
        return loadImjPicture(window, picture, path, forPreview);
    }
    if (std::strcmp(extension, ".bmp") == 0) {
        return loadBmpPicture(window, picture, path, forPreview);
    }
    return -1;
}

// A JPEG that the fit shrinks is decoded no larger than the fit needs, at
// the smallest reduced scale that still covers its fitted size, and then
// sized and placed as at its full size: only the stretch's source is
// smaller.
int loadJpegForScreen(HWND window, Picture& picture, LPCSTR path, int fitToArea) {
    WORD width = 0;
    WORD height = 0;
    if (PICQUERYJPEG(path, &width, &height) != 0) {
        return -1;
    }
    const std::optional<FitPlacement> placement = fitPlacementIn(window, width, height, fitToArea);
    if (!placement) {
        return -1;
    }
    if (loadJpegPictureToCover(window, picture, path, placement->pictureWidth(),
                               placement->pictureHeight()) < 0) {
        return -1;
    }
    return fitPictureAs(window, picture, fitToArea, width, height) < 0 ? -1 : 0;
}

}  // namespace

int loadPicture(HWND window, Picture& picture, LPCSTR path, int fitToArea, int forPreview) {
    releasePicture(picture);
    if (!forPreview && isJpegName(path)) {
        return loadJpegForScreen(window, picture, path, fitToArea);
    }
    if (decodePicture(window, picture, path, forPreview) < 0) {
        return -1;
    }
    return fitPicture(window, picture, fitToArea) < 0 ? -1 : 0;
}
