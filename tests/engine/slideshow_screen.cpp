/*
 * Sets up the headless platform with a window for a test and turns block colours into pictures,
 * bitmap files and expected pixels. The constructor starts the platform on the recording backend
 * before it creates the window, and the destructor undoes this in reverse. Drawing done through
 * GDI lands on the surface behind the window's device context, and region reads it back from
 * there; pixels and pixel both go through region.
 */
#include "tests/engine/slideshow_screen.h"

#include "platform/gdi/objects.h"
#include "platform/kernel/drive_view.h"
#include "platform/platform.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/plain_window.h"

namespace slideshow_testing {

std::string blockBitmapFile(int width, int height) {
    testing_support::BmpImage image;
    image.width = width;
    image.height = height;
    image.bitCount = 24;
    image.pixels = testing_support::packRows(width, height, 24, false,
                                             [](int x, int y) { return blockColour(x, y); });
    testing_support::Bytes file = testing_support::bmpFile(image);
    return std::string(file.begin(), file.end());
}

SlideshowScreen::SlideshowScreen(int width, int height, std::time_t startTime)
    : backend_(width, height, startTime) {
    platform::start(backend_);
    kernel::configureDrives(root_.path().string());
    window_ = testing_support::createPlainWindow(width, height);
}

SlideshowScreen::~SlideshowScreen() {
    // The window goes while the platform is still running. The backend is detached last, because
    // backend_ is destroyed right after this body and must not stay registered.
    DestroyWindow(window_);
    platform::reset();
    platform::setBackend(nullptr);
}

std::vector<std::uint32_t> SlideshowScreen::pixels() const {
    RECT client{};
    GetClientRect(window_, &client);
    return region(0, 0, client.right, client.bottom);
}

std::uint32_t SlideshowScreen::pixel(int x, int y) const {
    return region(x, y, 1, 1)[0];
}

std::vector<std::uint32_t> SlideshowScreen::region(int left, int top, int width, int height) const {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, 0);
    HDC dc = GetDC(window_);
    const gdi::ContextObject* context = gdi::findContext(dc);
    if (context && context->surface) {
        const gdi::Surface& surface = *context->surface;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Client coordinates are shifted by the context's origin to find the pixel on the
                // surface, which need not start at the window's corner.
                int sx = left + x + context->origin.x;
                int sy = top + y + context->origin.y;
                // Pixels off the surface keep the 0 that out was filled with, so callers may ask
                // for rectangles that hang over an edge.
                if (sx >= 0 && sy >= 0 && sx < surface.width && sy < surface.height) {
                    out[static_cast<std::size_t>(y) * width + x] =
                        surface.pixels[static_cast<std::size_t>(sy) * surface.width + sx] &
                        0xFFFFFF;
                }
            }
        }
    }
    ReleaseDC(window_, dc);
    return out;
}

// The caller owns the returned bitmap and palette; the tests pass the picture to releasePicture.
Picture SlideshowScreen::blockPicture(int width, int height, int x, int y) const {
    Picture picture{};
    picture.width = static_cast<std::int16_t>(width);
    picture.height = static_cast<std::int16_t>(height);
    picture.x = static_cast<std::int16_t>(x);
    picture.y = static_cast<std::int16_t>(y);

    const testing_support::Bytes bits = testing_support::packRows(
        width, height, 24, true, [](int column, int row) { return blockColour(column, row); });
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;

    HDC dc = GetDC(window_);
    picture.bitmap = CreateCompatibleBitmap(dc, width, height);
    SetDIBits(dc, picture.bitmap, 0, height, bits.data(), static_cast<DWORD>(bits.size()), &info,
              DIB_RGB_COLORS);
    ReleaseDC(window_, dc);

    LOGPALETTE palette{};
    palette.palVersion = 0x300;
    palette.palNumEntries = 1;
    // One entry fits the array built into LOGPALETTE. It is 0x800101, the colour of block (0, 0).
    palette.palPalEntry[0] = PALETTEENTRY{0x80, 1, 1, 0};
    picture.palette = CreatePalette(&palette);
    return picture;
}

}  // namespace slideshow_testing
