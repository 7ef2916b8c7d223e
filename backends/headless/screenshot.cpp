/*
 * Converts 32-bit pixels to and from image files, with a packed buffer of three bytes per pixel
 * between the two forms. The ending of the file name picks the format for writing and reading
 * alike, so a file must keep its ending to be read back. Failures pass through one helper that
 * fills error and returns false. The readers assign their result last, so a failed read leaves the
 * caller's Screenshot as it was.
 */
#include "backends/headless/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace headless {

namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
    // The size is checked first because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isPpmName(const std::string& file) {
    // The match is case-sensitive: "a.PPM" is treated as PNG.
    return endsWith(file, ".ppm");
}

std::vector<std::uint8_t> toRgb(const std::uint32_t* pixels, int width, int height) {
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> rgb(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        // 0x00112233 becomes the bytes 0x11, 0x22, 0x33; the top byte is dropped, and fromRgb
        // gives it back as 0.
        rgb[3 * i] = static_cast<std::uint8_t>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<std::uint8_t>(pixels[i]);
    }
    return rgb;
}

std::vector<std::uint32_t> fromRgb(const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint32_t> pixels(rgb.size() / 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint32_t>(rgb[3 * i]) << 16 |
                    static_cast<std::uint32_t>(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    }
    return pixels;
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The returned pointer closes the file on every early return; after a failed open it is null and
// nothing is closed.
File openFile(const std::string& name, const char* mode) {
    return File(std::fopen(name.c_str(), mode), &std::fclose);
}

bool failed(std::string& error, const std::string& file, const std::string& why) {
    error = "vantelle: cannot " + why + " '" + file + "'";
    return false;
}

bool writePpm(const std::string& file, const std::vector<std::uint8_t>& rgb, int width, int height,
              std::string& error) {
    File out = openFile(file, "wb");
    if (!out) {
        return failed(error, file, std::string("write screenshot (") + std::strerror(errno) + ")");
    }
    std::fprintf(out.get(), "P6\n%d %d\n255\n", width, height);
    // fclose is checked too, since buffered bytes may fail to reach the disk only then. release
    // gives up ownership first, so the file is not closed twice; after a short fwrite the
    // destructor closes it.
    if (std::fwrite(rgb.data(), 1, rgb.size(), out.get()) != rgb.size() ||
        std::fclose(out.release()) != 0) {
        return failed(error, file, "write screenshot");
    }
    return true;
}

bool writePng(const std::string& file, const std::vector<std::uint8_t>& rgb, int width, int height,
              std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are tightly packed, as toRgb leaves them.
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr)) {
        return failed(error, file, std::string("write screenshot (") + image.message + ")");
    }
    return true;
}

bool readPpm(const std::string& file, Screenshot& out, std::string& error) {
    File in = openFile(file, "rb");
    int width = 0, height = 0, maxValue = 0;
    // fgetc takes exactly one separator byte after the maximum value. A trailing space in the
    // scanf format would also swallow leading pixel bytes that look like white space, such as 0x20
    // or 0x0A.
    if (!in || std::fscanf(in.get(), "P6 %d %d %d", &width, &height, &maxValue) != 3 ||
        maxValue != 255 || width < 1 || height < 1 || std::fgetc(in.get()) == EOF) {
        return failed(error, file, "read screenshot");
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    if (std::fread(rgb.data(), 1, rgb.size(), in.get()) != rgb.size()) {
        return failed(error, file, "read screenshot");
    }
    out = Screenshot{width, height, fromRgb(rgb)};
    return true;
}

bool readPng(const std::string& file, Screenshot& out, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        return failed(error, file, "read screenshot");
    }
    // The format is chosen after the header has been read and before PNG_IMAGE_SIZE, which works
    // out the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return failed(error, file, "read screenshot");
    }
    out = Screenshot{static_cast<int>(image.width), static_cast<int>(image.height), fromRgb(rgb)};
    return true;
}

}  // namespace

bool writeScreenshot(const std::string& file, const std::uint32_t* pixels, int width, int height,
                     std::string& error) {
    const std::vector<std::uint8_t> rgb = toRgb(pixels, width, height);
    return isPpmName(file) ? writePpm(file, rgb, width, height, error)
                           : writePng(file, rgb, width, height, error);
}

bool readScreenshot(const std::string& file, Screenshot& out, std::string& error) {
    return isPpmName(file) ? readPpm(file, out, error) : readPng(file, out, error);
}

}  // namespace headless
