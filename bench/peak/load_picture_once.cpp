// Loads one picture onto the 1920 x 1080 saver screen and exits, for its
// peak memory under /usr/bin/time: load_picture_once ROOT [NAME]. ROOT/c is
// drive C:; without NAME it loads nothing, which gives the driver's own
// footprint. Exit code 0 when the picture loaded (or none was asked for).
#include <iostream>
#include <string>

#include "bench/saver_screen.h"
#include "images/load_picture.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: load_picture_once ROOT [NAME]\n";
        return 2;
    }
    SaverScreen screen{std::filesystem::path(argv[1])};
    const HWND window = screen.start();
    if (argc == 2) {
        return 0;
    }
    const std::string path = std::string("C:\\") + argv[2];
    Picture picture{};
    const int loaded = loadPicture(window, picture, path.c_str(), 1, 0);
    releasePicture(picture);
    return loaded == 0 ? 0 : 1;
}
