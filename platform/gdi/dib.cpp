// Device-independent bitmaps into display bitmaps. The caller says how many
// bytes of bits there are, and nothing past them is read: a row or a run
// that needs more, or that would write outside the image, ends the
// conversion, and the rows not reached keep their pixels.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi/bitmap_limits.h"
#include "platform/gdi/dib_pixels.h"
#include "platform/gdi/objects.h"

using namespace gdi;

namespace {

constexpr DWORD coreHeaderSize = sizeof(BITMAPCOREHEADER);
constexpr DWORD infoHeaderSize = sizeof(BITMAPINFOHEADER);
// Headers from this size on carry their colour masks at infoHeaderSize.
constexpr DWORD headerWithMasksSize = infoHeaderSize + 3 * sizeof(DWORD);

struct ColorMask {
    DWORD mask = 0;
    int shift = 0;
    int bits = 0;
};

struct DibFormat {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    std::array<std::uint32_t, 256> colors{};  // XRGB; entries past the table stay black
    std::array<ColorMask, 3> masks{};         // red, green, blue, for 16 and 32 bits
};

DWORD readDword(const void* at) {
    DWORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

ColorMask colorMask(DWORD mask) {
    ColorMask channel{mask};
    if (mask != 0) {
        channel.shift = std::countr_zero(mask);
        channel.bits = std::countr_one(mask >> channel.shift);
    }
    return channel;
}

// A channel value of the given width spread over 0..255.
std::uint32_t widenChannel(std::uint32_t value, int bits) {
    if (bits == 0) {
        return 0;
    }
    if (bits >= 8) {
        return value >> (bits - 8);
    }
    return value * 255 / ((1u << bits) - 1);
}

bool validDepth(int bitCount, DWORD compression) {
    switch (compression) {
        case BI_RGB:
            return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
                   bitCount == 24 || bitCount == 32;
        case BI_RLE8:
            return bitCount == 8;
        case BI_RLE4:
            return bitCount == 4;
        case BI_BITFIELDS:
            return bitCount == 16 || bitCount == 32;
        default:
            return false;
    }
}

void readColorTable(DibFormat& format, const std::uint8_t* table, int count, int entrySize) {
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* entry = table + i * entrySize;
        format.colors[i] = (entry[2] << 16) | (entry[1] << 8) | entry[0];
    }
}

// The sizes the info header has had over the years; the colour table or
// the masks follow it, so an unknown size would send the reads anywhere.
bool knownInfoHeaderSize(DWORD size) {
    return size == infoHeaderSize || size == headerWithMasksSize ||
           size == headerWithMasksSize + 4 || size == 108 || size == 124;
}

bool readDimensions(const BITMAPINFOHEADER& header, DibFormat& format) {
    if (header.biSize == coreHeaderSize) {
        BITMAPCOREHEADER core;
        std::memcpy(&core, &header, sizeof core);
        format.width = core.bcWidth;
        format.height = core.bcHeight;
        format.bitCount = core.bcBitCount;
        format.compression = BI_RGB;
    } else if (knownInfoHeaderSize(header.biSize)) {
        format.width = header.biWidth;
        format.topDown = header.biHeight < 0;
        format.height =
            static_cast<int>(std::min<long long>(std::llabs(header.biHeight), maxBitmapSide + 1LL));
        format.bitCount = header.biBitCount;
        format.compression = header.biCompression;
    } else {
        return false;
    }
    bool runLength = format.compression == BI_RLE8 || format.compression == BI_RLE4;
    return format.width > 0 && format.width <= maxBitmapSide && format.height > 0 &&
           format.height <= maxBitmapSide && validDepth(format.bitCount, format.compression) &&
           !(runLength && format.topDown);
}

// The whole description of a DIB; false for a form that is not handled.
bool readFormat(const BITMAPINFO& info, DibFormat& format) {
    const BITMAPINFOHEADER& header = info.bmiHeader;
    if (!readDimensions(header, format)) {
        return false;
    }
    const auto* afterHeader = reinterpret_cast<const std::uint8_t*>(&info) + header.biSize;
    if (format.bitCount <= 8) {
        int full = 1 << format.bitCount;
        if (header.biSize == coreHeaderSize) {
            readColorTable(format, afterHeader, full, 3);
        } else {
            // The count is read as 16 bits, as the tables handed in are sized.
            int used = static_cast<int>(header.biClrUsed & 0xFFFF);
            readColorTable(format, afterHeader, used == 0 ? full : std::min(used, full), 4);
        }
    } else if (format.compression == BI_BITFIELDS) {
        const auto* masks = header.biSize >= headerWithMasksSize
                                ? reinterpret_cast<const std::uint8_t*>(&info) + infoHeaderSize
                                : afterHeader;
        for (int i = 0; i < 3; ++i) {
            format.masks[i] = colorMask(readDword(masks + i * sizeof(DWORD)));
        }
    } else if (format.bitCount == 16) {
        format.masks = {colorMask(0x7C00), colorMask(0x03E0), colorMask(0x001F)};
    }
    return true;
}

std::uint32_t maskedPixel(const DibFormat& format, DWORD value) {
    std::uint32_t pixel = 0;
    for (const ColorMask& channel : format.masks) {
        pixel = (pixel << 8) | widenChannel((value & channel.mask) >> channel.shift, channel.bits);
    }
    return pixel;
}

// Rows of big photos go straight to memory: they outgrow every cache, so
// streaming stores save reading each target line before writing it.
void convertIndexedBytes(const std::uint32_t* colors, const std::uint8_t* src, std::uint32_t* dst,
                         int count) {
    int x = 0;
#if defined(__SSE2__)
    for (; x < count && (reinterpret_cast<std::uintptr_t>(dst + x) & 15) != 0; ++x) {
        dst[x] = colors[src[x]];
    }
    for (; x + 4 <= count; x += 4) {
        __m128i four = _mm_set_epi32(colors[src[x + 3]], colors[src[x + 2]], colors[src[x + 1]],
                                     colors[src[x]]);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x), four);
    }
#endif
    for (; x < count; ++x) {
        dst[x] = colors[src[x]];
    }
}

void convertRow(const DibFormat& format, const std::uint8_t* src, std::uint32_t* dst, int count) {
    const std::uint32_t* colors = format.colors.data();
    switch (format.bitCount) {
        case 1:
            for (int x = 0; x < count; ++x) {
                dst[x] = colors[(src[x >> 3] >> (7 - (x & 7))) & 1];
            }
            break;
        case 4:
            for (int x = 0; x < count; ++x) {
                dst[x] = colors[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
            }
            break;
        case 8:
            convertIndexedBytes(colors, src, dst, count);
            break;
        case 16:
            for (int x = 0; x < count; ++x) {
                dst[x] = maskedPixel(format, src[2 * x] | (src[2 * x + 1] << 8));
            }
            break;
        case 24:
            for (int x = 0; x < count; ++x) {
                const std::uint8_t* p = src + 3 * x;
                dst[x] = (p[2] << 16) | (p[1] << 8) | p[0];
            }
            break;
        case 32:
            if (format.compression == BI_RGB) {
                // Blue, green, red, unused: little-endian XRGB already.
                for (int x = 0; x < count; ++x) {
                    dst[x] = readDword(src + 4 * x) & 0xFFFFFF;
                }
            } else {
                for (int x = 0; x < count; ++x) {
                    dst[x] = maskedPixel(format, readDword(src + 4 * x));
                }
            }
            break;
    }
}

// Which scans of the DIB are written, and where they land in the bitmap.
struct ScanTarget {
    BitmapObject& bitmap;
    const DibFormat& format;
    int firstScan;
    int endScan;

    // The bitmap row of a scan (scans count from the bottom unless top-down),
    // or null when the scan is not converted or lies outside the bitmap.
    std::uint32_t* row(int scan) const {
        if (scan < firstScan || scan >= endScan) {
            return nullptr;
        }
        int y = format.topDown ? scan : format.height - 1 - scan;
        if (y >= bitmap.height) {
            return nullptr;
        }
        return bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.width;
    }
    int visibleWidth() const { return std::min(format.width, bitmap.width); }
};

int convertRows(const ScanTarget& target, const std::uint8_t* bits, std::size_t size) {
    const DibFormat& format = target.format;
    std::size_t pixelBytes = (static_cast<std::size_t>(format.width) * format.bitCount + 7) / 8;
    std::size_t stride = (static_cast<std::size_t>(format.width) * format.bitCount + 31) / 32 * 4;
    int done = 0;
    for (int scan = target.firstScan; scan < target.endScan; ++scan, ++done) {
        std::size_t offset = static_cast<std::size_t>(done) * stride;
        if (offset + pixelBytes > size) {
            break;
        }
        if (std::uint32_t* row = target.row(scan)) {
            convertRow(format, bits + offset, row, target.visibleWidth());
        }
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
    return done;
}

// Runs of 8-bit indexes, or of pairs of 4-bit ones; escapes after a zero
// count end a line, end the image, move the position, or give a literal
// run padded to a whole word.
int decodeRuns(const ScanTarget& target, const std::uint8_t* bits, std::size_t size) {
    const DibFormat& format = target.format;
    const bool nibbles = format.compression == BI_RLE4;
    std::size_t at = 0;
    int x = 0;
    int scan = 0;
    auto put = [&](int count, auto indexOf) {
        std::uint32_t* row = target.row(scan);
        int visible = target.visibleWidth();
        for (int i = 0; i < count; ++i, ++x) {
            if (row && x < visible) {
                row[x] = format.colors[indexOf(i)];
            }
        }
    };
    // A run that passes the row's end is cut there, as encoders pad odd widths
    // with runs into the row's padding; the line's end escape still follows.
    auto clipped = [&](int count) { return std::max(0, std::min(count, format.width - x)); };
    while (at + 2 <= size) {
        int count = bits[at];
        int value = bits[at + 1];
        at += 2;
        if (count > 0) {
            if (scan >= format.height) {
                break;
            }
            put(clipped(count),
                [&](int i) { return nibbles ? (i & 1 ? value & 0xF : value >> 4) : value; });
        } else if (value == 0) {
            x = 0;
            ++scan;
        } else if (value == 1) {
            return target.endScan - target.firstScan;
        } else if (value == 2) {
            if (at + 2 > size) {
                break;
            }
            x += bits[at];
            scan += bits[at + 1];
            at += 2;
            if (x > format.width || scan > format.height) {
                break;
            }
        } else {
            std::size_t bytes = nibbles ? (value + 1) / 2 : value;
            if (at + bytes > size || scan >= format.height) {
                break;
            }
            const std::uint8_t* literal = bits + at;
            put(clipped(value), [&](int i) {
                return nibbles ? (i & 1 ? literal[i / 2] & 0xF : literal[i / 2] >> 4) : literal[i];
            });
            at += (bytes + 1) & ~std::size_t{1};
        }
    }
    return std::clamp(scan, target.firstScan, target.endScan) - target.firstScan;
}

int convert(BitmapObject& bitmap, UINT startScan, UINT scanLines, const void* bits, DWORD bitsSize,
            const BITMAPINFO* info, UINT usage) {
    DibFormat format;
    if (!bits || !info || usage != DIB_RGB_COLORS || !readFormat(*info, format) ||
        startScan >= format.height) {
        return 0;
    }
    int endScan = std::min<int>(format.height, startScan + scanLines);
    ScanTarget target{bitmap, format, startScan, endScan};
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    bool runLength = format.compression == BI_RLE8 || format.compression == BI_RLE4;
    return runLength ? decodeRuns(target, bytes, bitsSize) : convertRows(target, bytes, bitsSize);
}

}  // namespace

int SetDIBits(HDC dc, HBITMAP bitmapHandle, UINT startScan, UINT scanLines, const void* bits,
              DWORD bitsSize, const BITMAPINFO* info, UINT usage) {
    BitmapObject* bitmap = find<BitmapObject>(bitmapHandle.value());
    if (!findContext(dc) || !bitmap) {
        return 0;
    }
    return convert(*bitmap, startScan, scanLines, bits, bitsSize, info, usage);
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       DWORD bitsSize, const BITMAPINFO* info, UINT usage) {
    DibFormat format;
    if (!findContext(dc) || !header || !readDimensions(*header, format)) {
        return HBITMAP();
    }
    bool initialise = (init & CBM_INIT) != 0;
    DibFormat described;
    if (initialise &&
        (!bits || !info || usage != DIB_RGB_COLORS || !readFormat(*info, described))) {
        return HBITMAP();
    }
    HBITMAP bitmap = addBitmap(format.width, format.height);
    if (bitmap && initialise) {
        convert(*find<BitmapObject>(bitmap.value()), 0, static_cast<UINT>(described.height), bits,
                bitsSize, info, usage);
    }
    return bitmap;
}

namespace gdi {

std::optional<BitmapObject> bitmapFilePixels(const std::string& file) {
    constexpr std::size_t fileHeaderSize = 14;
    if (file.size() < fileHeaderSize + sizeof(BITMAPCOREHEADER) || file.compare(0, 2, "BM") != 0) {
        return std::nullopt;
    }
    const DWORD bitsOffset = readDword(file.data() + 10);
    const DWORD headerSize = readDword(file.data() + fileHeaderSize);
    if (bitsOffset > file.size() || headerSize > file.size() - fileHeaderSize) {
        return std::nullopt;
    }
    // The header and the table that follows it, aligned and padded to the
    // most readFormat reads: the largest header and a full table.
    constexpr std::size_t mostDescription = 124 + 256 * sizeof(RGBQUAD);
    std::vector<std::uint8_t> info(
        file.begin() + fileHeaderSize,
        file.begin() + std::max<std::size_t>(bitsOffset, fileHeaderSize));
    info.resize(std::max(info.size(), mostDescription));
    const auto* description = reinterpret_cast<const BITMAPINFO*>(info.data());
    DibFormat format;
    if (!readDimensions(description->bmiHeader, format) ||
        static_cast<long long>(format.width) * format.height > maxBitmapPixels) {
        return std::nullopt;
    }
    BitmapObject bitmap{format.width, format.height,
                        std::vector<std::uint32_t>(static_cast<std::size_t>(format.width) *
                                                   static_cast<std::size_t>(format.height))};
    const std::size_t bitsSize = file.size() - bitsOffset;
    if (convert(bitmap, 0, static_cast<UINT>(format.height), file.data() + bitsOffset,
                static_cast<DWORD>(std::min<std::size_t>(bitsSize, 0xFFFFFFFFu)), description,
                DIB_RGB_COLORS) == 0) {
        return std::nullopt;
    }
    return bitmap;
}

}  // namespace gdi
