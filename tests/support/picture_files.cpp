/*
 * Makes JPEG and PNG files in memory with libjpeg and libpng from plain sample arrays and returns
 * them as strings. Rows are first converted to the form the library takes: jpegRow turns RGB into
 * the chosen colour form, and pngRow packs samples to the bit depth. withJpegSize and withPngSize
 * rewrite the dimensions in a finished file and leave its picture data alone, so header and data
 * can disagree.
 */
#include "tests/support/picture_files.h"

#include <cmath>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace picture_files {
namespace {

// Clamps before rounding: 315 gives 255, where the cast alone would wrap it to 59.
std::uint8_t toByte(double value) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, value))));
}

std::vector<std::uint8_t> jpegRow(const RgbPixels& pixels, int width, int y, JpegColour colour) {
    std::vector<std::uint8_t> row;
    for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
        switch (colour) {
            case JpegColour::rgb:
                row.insert(row.end(), p, p + 3);
                break;
            case JpegColour::grey:
                row.push_back(p[0]);
                break;
            case JpegColour::cmyk:
                // Ink amounts with no black: red (255, 0, 0) becomes (0, 255, 255, 0).
                row.insert(row.end(), {static_cast<std::uint8_t>(255 - p[0]),
                                       static_cast<std::uint8_t>(255 - p[1]),
                                       static_cast<std::uint8_t>(255 - p[2]), 0});
                break;
            case JpegColour::adobeCmyk:
                // Adobe files store the inks inverted, so RGB goes in unchanged and 255 means no
                // black.
                row.insert(row.end(), {p[0], p[1], p[2], 255});
                break;
        }
    }
    return row;
}

void appendPng(png_structp png, png_bytep data, png_size_t length) {
    // libpng hands over the file in pieces, so each is appended to the string given to
    // png_set_write_fn.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

int channelsOf(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        default:
            return 4;
    }
}

// One row packed as PNG stores it: big-endian at 16 bits, several samples a
// byte below 8.
std::vector<png_byte> pngRow(const PngPicture& picture, int y) {
    const int values = picture.width * channelsOf(picture.colourType);
    const std::uint16_t* in = &picture.samples[static_cast<std::size_t>(y) * values];
    std::vector<png_byte> row;
    if (picture.bitDepth == 16) {
        for (int i = 0; i < values; ++i) {
            row.push_back(static_cast<png_byte>(in[i] >> 8));
            row.push_back(static_cast<png_byte>(in[i]));
        }
        return row;
    }
    const int perByte = 8 / picture.bitDepth;
    row.assign((values + perByte - 1) / perByte, 0);
    for (int i = 0; i < values; ++i) {
        // The first sample goes to the top bits: at 2 bits the shifts run 6, 4, 2, 0. A sample
        // wider than the depth would spill into its neighbour.
        const int shift = 8 - picture.bitDepth * (i % perByte + 1);
        row[i / perByte] |= static_cast<png_byte>(in[i] << shift);
    }
    return row;
}

}  // namespace

RgbPixels gradientPhoto(int width, int height) {
    RgbPixels pixels(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = toByte(255 * u * (0.8 + 0.2 * std::sin(9 * v)));
            p[1] = toByte(40 + 180 * v + 30 * std::sin(7 * u + 3 * v));
            p[2] = toByte(255 * (1 - u) * (1 - v) + 60 * std::cos(11 * u * v));
        }
    }
    return pixels;
}

RgbPixels redGreenStripes(int width, int height) {
    RgbPixels pixels(static_cast<std::size_t>(width) * height * 3, 0);
    for (std::size_t i = 0; i < pixels.size() / 3; ++i) {
        // i % width starts each row at red even when width is odd, so the stripes stand upright,
        // one pixel wide.
        pixels[i * 3 + (i % width % 2)] = 255;
    }
    return pixels;
}

std::string exifBlock(int orientation, bool bigEndian) {
    auto word = [&](std::string& out, unsigned value) {
        const char hi = static_cast<char>(value >> 8), lo = static_cast<char>(value & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    };
    // The length is given because the text holds two zero bytes, at which a plain C string would
    // end.
    std::string out("Exif\0\0", 6);
    out += bigEndian ? "MM" : "II";
    word(out, 42);
    // A 32-bit value is two words, so which half goes first follows the byte order as well. The
    // offset counts from the MM or II, not from Exif.
    word(out, bigEndian ? 0 : 8);  // first directory at offset 8, as a 32-bit value
    word(out, bigEndian ? 8 : 0);
    word(out, 1);       // one entry
    word(out, 0x0112);  // orientation
    word(out, 3);       // SHORT
    word(out, bigEndian ? 0 : 1);
    word(out, bigEndian ? 1 : 0);
    // A SHORT fills the front of its four-byte value field in either byte order, so the padding
    // word follows it without a swap.
    word(out, static_cast<unsigned>(orientation));
    word(out, 0);
    word(out, 0);  // no next directory
    word(out, 0);
    return out;
}

std::string makeJpeg(int width, int height, const RgbPixels& pixels, const JpegOptions& options) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before the create call, which can already report
    // through it; the standard one ends the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory and enlarges it as needed; it belongs to the
    // caller, hence the free at the end.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    const bool cmyk = options.colour == JpegColour::cmyk || options.colour == JpegColour::adobeCmyk;
    info.input_components = options.colour == JpegColour::grey ? 1 : cmyk ? 4 : 3;
    info.in_color_space = options.colour == JpegColour::grey ? JCS_GRAYSCALE
                          : cmyk                             ? JCS_CMYK
                                                             : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    // jpeg_set_defaults turns the marker on for CMYK, so it is set after that call to switch it
    // off for the plain cmyk form.
    info.write_Adobe_marker = options.colour == JpegColour::adobeCmyk;
    if (options.fullChroma) {
        for (int c = 0; c < info.num_components; ++c) {
            // The defaults store chroma at half resolution for RGB input; factors of 1 throughout
            // keep it full.
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
    }
    if (options.progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    // Markers belong after the start and before the first scanline; 0 writes no Exif block.
    if (options.orientation != 0) {
        const std::string exif = exifBlock(options.orientation);
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.data()),
                          static_cast<unsigned>(exif.size()));
    }
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t> row = jpegRow(pixels, width, y, options.colour);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string file(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return file;
}

// libpng aborts on a fixture it cannot write; none of ours is one.
std::string makePng(const PngPicture& picture) {
    std::string file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &file, appendPng, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), picture.bitDepth, picture.colourType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!picture.palette.empty()) {
        std::vector<png_color> entries;
        for (std::size_t i = 0; i + 2 < picture.palette.size(); i += 3) {
            entries.push_back({picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
        }
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    }
    if (!picture.paletteAlpha.empty()) {
        png_set_tRNS(png, info, picture.paletteAlpha.data(),
                     static_cast<int>(picture.paletteAlpha.size()), nullptr);
    }
    if (picture.srgb) {
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    }
    if (picture.gamma != 0) {
        png_set_gAMA(png, info, picture.gamma);
    }
    png_write_info(png, info);
    // Interlacing passes over the picture several times, so the rows are all kept until the image
    // is written.
    std::vector<std::vector<png_byte>> rows;
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(pngRow(picture, y));
    }
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows) {
        rowPointers.push_back(row.data());
    }
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

std::string withJpegSize(std::string file, unsigned width, unsigned height) {
    // Starts after the two-byte start marker and looks for a baseline (C0) or progressive (C2)
    // frame header. The height lies 5 bytes from its FF, after marker, length and precision, then
    // comes the width. Without a match the file comes back unchanged.
    for (std::size_t i = 2; i + 9 < file.size(); ++i) {
        const auto marker = static_cast<unsigned char>(file[i + 1]);
        if (static_cast<unsigned char>(file[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            file[i + 5] = static_cast<char>(height >> 8);
            file[i + 6] = static_cast<char>(height);
            file[i + 7] = static_cast<char>(width >> 8);
            file[i + 8] = static_cast<char>(width);
            break;
        }
    }
    return file;
}

std::string withPngSize(std::string file, std::uint32_t width, std::uint32_t height) {
    auto putBigEndian = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            file[at + i] = static_cast<char>(value >> (24 - 8 * i));
        }
    };
    putBigEndian(16, width);
    putBigEndian(20, height);
    // The checksum covers the 4 type bytes at 12 and the 13 data bytes, 17 in all. It comes last
    // because it takes in the new size.
    putBigEndian(29, static_cast<std::uint32_t>(
                         crc32(0, reinterpret_cast<const Bytef*>(file.data()) + 12, 17)));
    return file;
}

}  // namespace picture_files
