/*
 * Finds or makes a version of a picture file that is not in bitmap format, or whose path is valid
 * UTF-8. pictureWithoutBitmap turns a bitmap into a PNG, and pictureAtUtf8Path copies the bytes
 * unchanged under a cleaned name. Both return the given path when nothing needs doing and nullopt
 * on failure. The files they write go to a folder below the user's cache directory.
 */
#include "platform/user/windows/wallpaper_copies.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/gdi/dib_pixels.h"
#include "platform/kernel/atomic_file.h"

namespace user {

namespace {

namespace fs = std::filesystem;

// Marks the files that removeEarlierCopies may delete; wallpaper.png lacks the prefix and is left
// alone.
constexpr char copyPrefix[] = "copy-";

// An empty or relative value is treated as if the variable were not set.
std::optional<fs::path> absoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    return fs::path(value);
}

std::optional<std::string> readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that could not be opened fails here. An empty one does not: inserting nothing marks
    // bytes as failed, not in, and the result is an empty string.
    if (!in) {
        return std::nullopt;
    }
    return bytes.str();
}

void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

// The string needs no flushing, but with a null function libpng would use its own, which takes the
// io pointer for a FILE.
void flushNothing(png_structp) {}

// An 8-bit RGB PNG of the pixels; empty when libpng fails.
std::string pngOf(const gdi::BitmapObject& bitmap) {
    std::string file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Built before setjmp, like file: an error in libpng jumps back there, and such a jump must
    // not skip the destructor of a C++ object.
    std::vector<png_byte> row(static_cast<std::size_t>(bitmap.width) * 3);
    // setjmp returns 0 at first and non-zero when libpng reports an error. info is tested first,
    // so png is not null when its jump buffer is used.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, appendToString, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width),
                 static_cast<png_uint_32>(bitmap.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);  // a file for the moment, not for keeping
    png_write_info(png, info);
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint32_t* pixel =
            bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.width;
        for (int x = 0; x < bitmap.width; ++x) {
            // Red is in bits 16 to 23: 0x336699 gives the bytes 0x33, 0x66, 0x99.
            row[3 * x] = static_cast<png_byte>(pixel[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(pixel[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(pixel[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

// Takes the shortest piece of one to four bytes that is valid UTF-8; where there is none, one byte
// becomes an underscore. "caf", the byte E9 and ".bmp" give "caf_.bmp".
std::string utf8Name(const std::string& name) {
    std::string result;
    for (std::size_t i = 0; i < name.size();) {
        std::size_t length = 1;
        while (length <= 4 && i + length <= name.size() && !isUtf8(name.substr(i, length))) {
            ++length;
        }
        if (length <= 4 && i + length <= name.size()) {
            result += name.substr(i, length);
            i += length;
        } else {
            result += '_';
            ++i;
        }
    }
    return result;
}

// Errors are ignored: a copy that cannot be removed just stays behind.
void removeEarlierCopies(const fs::path& folder, const fs::path& kept) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path() != kept && it->path().filename().string().starts_with(copyPrefix)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

}  // namespace

std::optional<fs::path> wallpaperCacheFolder() {
    std::optional<fs::path> cache = absoluteEnvironmentPath("XDG_CACHE_HOME");
    if (!cache) {
        const auto home = absoluteEnvironmentPath("HOME");
        if (!home) {
            return std::nullopt;
        }
        cache = *home / ".cache";
    }
    const fs::path folder = *cache / "vantelle";
    std::error_code error;
    // The error is not looked at, because mkdir fails below if the parent folder is missing.
    fs::create_directories(*cache, error);
    // The new folder is open to its owner alone. An existing entry is accepted here and keeps its
    // mode; the last line still refuses it if it is not a folder.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return std::nullopt;
    }
    return fs::is_directory(folder, error) ? std::optional(folder) : std::nullopt;
}

bool isUtf8(const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        // C0 and C1 could only begin overlong forms and F5 upwards would pass the last code point,
        // so these get length 0, as do stray continuation bytes.
        std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
        // Refuses a sequence cut off by the end of the text, which also keeps the reads below in
        // bounds.
        if (length == 0 || i + length > size) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                return false;
            }
        }
        // No overlong forms, surrogates or code points past U+10FFFF.
        const unsigned char second = length > 1 ? bytes[i + 1] : 0;
        // E0 9F BF would spell U+07FF in three bytes where two are enough, and ED A0 80 would be
        // the surrogate D800.
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::optional<fs::path> pictureWithoutBitmap(const fs::path& picture) {
    const std::optional<std::string> bytes = readWhole(picture);
    if (!bytes) {
        return std::nullopt;
    }
    // The contents decide, not the file's extension. A file shorter than two bytes compares
    // unequal and its path is returned.
    if (bytes->compare(0, 2, "BM") != 0) {
        return picture;
    }
    const std::optional<gdi::BitmapObject> pixels = gdi::bitmapFilePixels(*bytes);
    const auto folder = wallpaperCacheFolder();
    if (!pixels || !folder) {
        return std::nullopt;
    }
    const std::string png = pngOf(*pixels);
    // The name is fixed, so each converted bitmap replaces the one before.
    const fs::path target = *folder / "wallpaper.png";
    if (png.empty() || !kernel::replaceFileAtomically(target, png)) {
        return std::nullopt;
    }
    return target;
}

std::optional<fs::path> pictureAtUtf8Path(const fs::path& picture) {
    // The whole path is tested, so a folder name outside UTF-8 also leads to a copy.
    if (isUtf8(picture.string())) {
        return picture;
    }
    const auto folder = wallpaperCacheFolder();
    const std::optional<std::string> bytes = readWhole(picture);
    if (!folder || !bytes) {
        return std::nullopt;
    }
    const fs::path target = *folder / (copyPrefix + utf8Name(picture.filename().string()));
    if (!kernel::replaceFileAtomically(target, *bytes)) {
        return std::nullopt;
    }
    // Done after the new copy is in place, so a failed write leaves the earlier one there.
    removeEarlierCopies(*folder, target);
    return target;
}

}  // namespace user
