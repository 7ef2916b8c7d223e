// make_photos DIR COUNT [WIDTH HEIGHT]: writes COUNT photographs of WIDTH x
// HEIGHT (default 4000 x 3000, 12 megapixels) into DIR as photo1.jpg, ...,
// the benchmarks' grainy gradient at JPEG quality 90, for
// scripts/bench_desktop.sh.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/bench_pictures.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::cerr << "usage: make_photos DIR COUNT [WIDTH HEIGHT]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int count = std::atoi(argv[2]);
    const int width = argc == 5 ? std::atoi(argv[3]) : 4000;
    const int height = argc == 5 ? std::atoi(argv[4]) : 3000;
    if (count < 1 || width < 1 || height < 1) {
        std::cerr << "make_photos: COUNT, WIDTH and HEIGHT must be positive\n";
        return 2;
    }
    std::filesystem::create_directories(folder);
    const std::string& photo = photoJpeg(width, height);
    for (int i = 1; i <= count; ++i) {
        const std::filesystem::path file = folder / ("photo" + std::to_string(i) + ".jpg");
        std::ofstream out(file, std::ios::binary);
        out.write(photo.data(), static_cast<std::streamsize>(photo.size()));
        if (!out) {
            std::cerr << "make_photos: cannot write " << file.string() << "\n";
            return 1;
        }
    }
    return 0;
}
