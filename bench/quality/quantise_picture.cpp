// Reduces a PPM picture to 256 colours with the imaging library's quantiser
// and writes it back as PPM, so that scripts/bench_quality.sh can set it
// beside ImageMagick's on the very same pixels: quantise_picture IN OUT.
#include <fstream>
#include <iostream>
#include <string>

#include "platform/imaging/colour_quantiser.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quantise_picture IN.ppm OUT.ppm\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string magic;
    int maxValue = 0;
    imaging::DecodedImage image;
    in >> magic >> image.width >> image.height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0) {
        std::cerr << "quantise_picture: " << argv[1] << " is no 8-bit P6 file\n";
        return 2;
    }
    image.allocate();
    in.read(reinterpret_cast<char*>(image.samples.get()),
            static_cast<std::streamsize>(image.sampleCount()));
    const imaging::IndexedImage reduced = imaging::reduceColours(image);
    std::ofstream out(argv[2], std::ios::binary);
    out << "P6\n" << reduced.width << ' ' << reduced.height << "\n255\n";
    for (std::uint8_t index : reduced.indices) {
        const imaging::Rgb colour = reduced.palette[index];
        out.put(static_cast<char>(colour.red)).put(static_cast<char>(colour.green));
        out.put(static_cast<char>(colour.blue));
    }
    return in && out ? 0 : 1;
}
