// JPEG and PNG files made in code, for the imaging tests, the fuzz seeds, the
// benchmarks and the sample pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace picture_files {

// Red, green, blue bytes a pixel, rows top-down.
using RgbPixels = std::vector<std::uint8_t>;

// A smooth photo-like picture: crossing gradients with soft ripples.
RgbPixels gradientPhoto(int width, int height);

// Columns one pixel wide, pure red and pure green in turn: shrunk by
// dropping columns it stays striped, averaged it is olive (128, 128, 0).
RgbPixels redGreenStripes(int width, int height);

enum class JpegColour { rgb, grey, cmyk, adobeCmyk };

struct JpegOptions {
    JpegColour colour = JpegColour::rgb;
    int quality = 95;
    bool progressive = false;
    bool fullChroma = false;  // no chroma subsampling
    int orientation = 0;      // an Exif orientation tag when nonzero
};

// Grey takes the red channel; the CMYK kinds store the colour as CMYK with
// no black, the Adobe kind inverted as Photoshop writes it.
std::string makeJpeg(int width, int height, const RgbPixels& pixels, const JpegOptions& = {});

// The body of an APP1 marker holding just an orientation tag.
std::string exifBlock(int orientation, bool bigEndian = false);

struct PngPicture {
    int width = 0;
    int height = 0;
    int colourType = 2;  // libpng's PNG_COLOR_TYPE_* values
    int bitDepth = 8;
    std::vector<std::uint16_t> samples;  // every channel of every pixel, at bitDepth
    std::vector<std::uint8_t> palette;   // red, green, blue triples
    std::vector<std::uint8_t> paletteAlpha;
    bool interlaced = false;
    bool srgb = false;
    double gamma = 0;  // written as a gAMA chunk when not 0
};

std::string makePng(const PngPicture& picture);

// The same file claiming another size (the start of frame, or IHDR with its
// checksum made right again): for the size limits.
std::string withJpegSize(std::string file, unsigned width, unsigned height);
std::string withPngSize(std::string file, std::uint32_t width, std::uint32_t height);

}  // namespace picture_files
