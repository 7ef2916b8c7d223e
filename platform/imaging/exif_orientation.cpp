/*
 * Finds the orientation value in a block of Exif data and rewrites an indexed picture's pixels to
 * match it. The parser checks the signature and byte order, then walks one TIFF directory through
 * a small endian-aware reader. Whatever it cannot use yields 1, which the turning step treats as
 * nothing to do. Turning is a single copy loop over the stored indices, steered by a start corner
 * and two signed steps.
 */
#include "platform/imaging/exif_orientation.h"

#include <cstring>
#include <utility>
#include <vector>

namespace imaging {
namespace {

constexpr std::uint16_t orientationTag = 0x0112;
constexpr std::uint16_t shortType = 3;

class TiffReader {
  public:
    TiffReader(const std::uint8_t* data, std::size_t size, bool bigEndian)
        : data_(data), size_(size), bigEndian_(bigEndian) {}

    // Subtracting from size_ instead of adding offset and count keeps the test from wrapping
    // round. word and dword check nothing themselves, so a range must be proved before they read
    // it.
    bool has(std::size_t offset, std::size_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    std::uint16_t word(std::size_t offset) const {
        const std::uint8_t* p = data_ + offset;
        return bigEndian_ ? static_cast<std::uint16_t>(p[0] << 8 | p[1])
                          : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
    }
    std::uint32_t dword(std::size_t offset) const {
        const std::uint32_t first = word(offset), second = word(offset + 2);
        return bigEndian_ ? first << 16 | second : second << 16 | first;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    bool bigEndian_;
};

}  // namespace

int exifOrientation(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint8_t signature[6] = {'E', 'x', 'i', 'f', 0, 0};
    // The 8 extra bytes are the TIFF header, so the reads at its offsets 0, 2 and 4 need no has()
    // call.
    if (size < sizeof signature + 8 || std::memcmp(data, signature, sizeof signature) != 0) {
        return 1;
    }
    const std::uint8_t* tiff = data + sizeof signature;
    const std::size_t tiffSize = size - sizeof signature;
    const bool bigEndian = tiff[0] == 'M' && tiff[1] == 'M';
    if (!bigEndian && !(tiff[0] == 'I' && tiff[1] == 'I')) {
        return 1;
    }
    const TiffReader reader(tiff, tiffSize, bigEndian);
    if (reader.word(2) != 42) {
        return 1;
    }
    const std::size_t directory = reader.dword(4);
    if (!reader.has(directory, 2)) {
        return 1;
    }
    const std::size_t entries = reader.word(directory);
    for (std::size_t i = 0; i < entries; ++i) {
        // A 2-byte count precedes the 12-byte entries: with the directory at 8, entry 1 starts at
        // 8 + 2 + 12 = 22.
        const std::size_t entry = directory + 2 + i * 12;
        if (!reader.has(entry, 12)) {
            return 1;
        }
        if (reader.word(entry) == orientationTag) {
            // A lone 16-bit value fills the first two bytes of the 4-byte value field in either
            // byte order; dword would turn a big-endian 6 into 6 << 16.
            const int value = reader.word(entry + 8);
            const bool usable = reader.word(entry + 2) == shortType && reader.dword(entry + 4) == 1;
            return usable && value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

void applyOrientation(IndexedImage& image, int orientation) {
    if (orientation < 2 || orientation > 8) {
        return;
    }
    // Where in the stored picture the shown picture's first row starts, and
    // which way its rows and columns run there.
    constexpr struct {
        bool fromRight, fromBottom;
    } starts[9] = {{},
                   {},
                   {true, false},
                   {true, true},
                   {false, true},
                   {false, false},
                   {false, true},
                   {true, true},
                   {true, false}};
    const auto [fromRight, fromBottom] = starts[orientation];
    const std::ptrdiff_t w = image.width, h = image.height;
    const bool swapsSides = orientation >= 5;
    const std::ptrdiff_t across = fromRight ? -1 : 1, down = fromBottom ? -w : w;
    // For orientation 6 with w = 3 and h = 2, stepX is -3, stepY is 1 and origin is index 3, so
    // the output rows are 3 0, 4 1 and 5 2.
    const std::ptrdiff_t stepX = swapsSides ? down : across, stepY = swapsSides ? across : down;
    const std::ptrdiff_t outWidth = swapsSides ? h : w, outHeight = swapsSides ? w : h;
    const std::uint8_t* origin =
        image.indices.data() + (fromBottom ? (h - 1) * w : 0) + (fromRight ? w - 1 : 0);
    // Reads and writes visit the pixels in different orders, so turning in place would overwrite
    // indices still to be read.
    std::vector<std::uint8_t> turned(image.indices.size());
    std::uint8_t* out = turned.data();
    for (std::ptrdiff_t y = 0; y < outHeight; ++y) {
        const std::uint8_t* from = origin + y * stepY;
        for (std::ptrdiff_t x = 0; x < outWidth; ++x, from += stepX) {
            *out++ = *from;
        }
    }
    image.indices = std::move(turned);
    image.width = static_cast<int>(outWidth);
    image.height = static_cast<int>(outHeight);
}

}  // namespace imaging
