// Loads one picture as the saver shows it full screen on 1920 x 1080 (no
// calendar, no border) and writes the fitted picture as a PPM file, for
// scripts/bench_quality.sh: show_picture ROOT NAME OUT.ppm. ROOT/c is drive
// C:. Exit code 0 when the picture loaded and was written.
#include <fstream>
#include <iostream>
#include <string>

#include "bench/saver_screen.h"
#include "images/load_picture.h"
#include "platform/gdi/surface.h"
#include "settings/settings_store.h"

namespace {

// The bitmap's pixels, through a copy onto a surface of its size.
std::vector<std::uint32_t> pixelsOf(const Picture& picture) {
    auto surface = gdi::makeSurface(picture.width, picture.height);
    HDC target =
        gdi::createWindowDC(surface, POINT{0, 0}, {RECT{0, 0, picture.width, picture.height}});
    HDC source = CreateCompatibleDC(HDC{});
    HGDIOBJ initial = SelectObject(source, picture.bitmap);
    BitBlt(target, 0, 0, picture.width, picture.height, source, 0, 0, SRCCOPY);
    SelectObject(source, initial);
    DeleteDC(source);
    gdi::releaseWindowDC(target);
    return surface->pixels;
}

bool writePpm(const std::string& file, const Picture& picture) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    for (std::uint32_t pixel : pixelsOf(picture)) {
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                             static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: show_picture ROOT NAME OUT.ppm\n";
        return 2;
    }
    SaverScreen screen{std::filesystem::path(argv[1])};
    const HWND window = screen.start();
    settings.calendar = 0;
    settings.border = 0;
    const std::string path = std::string("C:\\") + argv[2];
    Picture picture{};
    const bool shown =
        loadPicture(window, picture, path.c_str(), 1, 0) == 0 && writePpm(argv[3], picture);
    releasePicture(picture);
    return shown ? 0 : 1;
}
