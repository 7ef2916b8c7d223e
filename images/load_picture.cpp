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

int decodePicture(HWND window, Picture& picture, LPCSTR path, int forPreview) {
    LPCSTR extension = extensionOf(path);
    if (std::strcmp(extension, ".pic") == 0 || std::strcmp(extension, ".jpg") == 0) {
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

}  // namespace

int loadPicture(HWND window, Picture& picture, LPCSTR path, int fitToArea, int forPreview) {
    releasePicture(picture);
    if (decodePicture(window, picture, path, forPreview) < 0) {
        return -1;
    }
    return fitPicture(window, picture, fitToArea) < 0 ? -1 : 0;
}
