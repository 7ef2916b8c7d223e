#include "platform/imaging/jpeg_expander.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <optional>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include "platform/imaging/colour_quantiser.h"
#include "platform/imaging/exif_orientation.h"
#include "platform/imaging/picture_limits.h"
#include "platform/imaging/resampler.h"

namespace imaging {
namespace {

constexpr int previewMinimumSide = 256;
// A real progressive file has about ten scans; thousands only burn time.
constexpr int maxScans = 500;

struct DecoderTraps {
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf escape;
};

DecoderTraps& trapsOf(j_common_ptr info) {
    return *reinterpret_cast<DecoderTraps*>(info->err);
}

[[noreturn]] void abandonDecode(j_common_ptr info) {
    std::longjmp(trapsOf(info).escape, 1);
}

// Warnings that leave every pixel of the picture as stored: stray bytes
// between segments (common in camera and phone files) and unknown version
// or colour-transform codes in the headers.
bool leavesThePictureWhole(int messageCode) {
    return messageCode == JWRN_EXTRANEOUS_DATA || messageCode == JWRN_ADOBE_XFORM ||
           messageCode == JWRN_JFIF_MAJOR;
}

// Any other warning means the picture data are cut short or damaged: the
// picture is refused, not shown half grey.
void onMessage(j_common_ptr info, int level) {
    if (level < 0 && !leavesThePictureWhole(info->err->msg_code)) {
        abandonDecode(info);
    }
}

void onProgress(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > maxScans) {
        abandonDecode(info);
    }
}

void convertCmykRow(const JSAMPLE* cmyk, std::uint8_t* rgb, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const int ink = inverted ? cmyk[c] : 255 - cmyk[c];
            rgb[c] = static_cast<std::uint8_t>((ink * k + 127) / 255);
        }
    }
}

int orientationFromMarkers(j_decompress_ptr info) {
    for (jpeg_saved_marker_ptr marker = info->marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            const int orientation = exifOrientation(marker->data, marker->data_length);
            if (orientation != 1) {
                return orientation;
            }
        }
    }
    return 1;
}

// A progressive file is held whole as coefficients before its first row
// comes out.
std::uint64_t coefficientBytes(const jpeg_decompress_struct& info) {
    std::uint64_t total = 0;
    for (int c = 0; info.progressive_mode && c < info.num_components; ++c) {
        total += std::uint64_t{info.comp_info[c].width_in_blocks} *
                 info.comp_info[c].height_in_blocks * sizeof(JBLOCK);
    }
    return total;
}

struct DecodeResult {
    DecodedImage image;
    int orientation = 1;
    std::optional<Resampler> resampler;  // when the picture is wanted at another size
};

// From libjpeg's own pool, so that a longjmp out of the decode frees it.
JSAMPARRAY poolRows(j_decompress_ptr info, JDIMENSION samples, JDIMENSION rows) {
    return (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, samples,
                                      rows);
}

// Hands each decoded row, CMYK turned into RGB, to `take`.
template <class Take>
void forEachRow(j_decompress_ptr info, Take take) {
    if (info->out_color_space == JCS_CMYK) {
        JSAMPARRAY cmykRow = poolRows(info, info->output_width * 4, 1);
        JSAMPARRAY rgbRow = poolRows(info, info->output_width * 3, 1);
        while (info->output_scanline < info->output_height) {
            jpeg_read_scanlines(info, cmykRow, 1);
            convertCmykRow(cmykRow[0], rgbRow[0], info->output_width, info->saw_Adobe_marker);
            take(rgbRow[0]);
        }
        return;
    }
    constexpr JDIMENSION chunk = 16;
    JSAMPARRAY rows = poolRows(info, info->output_width * info->output_components, chunk);
    while (info->output_scanline < info->output_height) {
        const JDIMENSION count = jpeg_read_scanlines(info, rows, chunk);
        for (JDIMENSION i = 0; i < count; ++i) {
            take(rows[i]);
        }
    }
}

// Straight into the picture's rows, which is the common case at full size.
void readRows(j_decompress_ptr info, DecodedImage& out) {
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * (out.grey ? 1 : 3);
    if (info->out_color_space == JCS_CMYK) {
        forEachRow(info, [&, y = std::size_t{0}](const JSAMPLE* row) mutable {
            std::copy(row, row + rowBytes, out.samples.get() + y++ * rowBytes);
        });
        return;
    }
    while (info->output_scanline < info->output_height) {
        JSAMPROW rows[16];
        const JDIMENSION count =
            std::min<JDIMENSION>(16, info->output_height - info->output_scanline);
        for (JDIMENSION i = 0; i < count; ++i) {
            rows[i] = out.samples.get() + (info->output_scanline + i) * rowBytes;
        }
        jpeg_read_scanlines(info, rows, count);
    }
}

// Orientations 5 to 8 turn the picture a quarter: its stored width is its
// shown height.
bool turnsAQuarter(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// Sets libjpeg up on the data and reads the headers; false when they are no
// JPEG's or the picture is over the limits.
bool readHeaders(jpeg_decompress_struct& info, DecoderTraps& traps, const std::uint8_t* data,
                 std::size_t size) {
    jpeg_create_decompress(&info);
    traps.progress.progress_monitor = onProgress;
    info.progress = &traps.progress;
    info.mem->max_memory_to_use = static_cast<long>(maxWorkingBytes);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    return pictureAllowed(info.image_width, info.image_height, grey ? 1 : 3,
                          size + coefficientBytes(info));
}

// Reads the headers and runs `work` on the decoder between one setjmp and
// libjpeg's longjmps: what `work` fills lives in the caller, and `work`
// itself holds nothing with a destructor, so nothing is skipped when libjpeg
// gives up. False when the headers or `work` fail, memory refused included.
template <class Work>
bool withDecoder(const std::uint8_t* data, std::size_t size, Work work) {
    jpeg_decompress_struct info;
    DecoderTraps traps;
    info.err = jpeg_std_error(&traps.errors);
    traps.errors.error_exit = abandonDecode;
    traps.errors.emit_message = onMessage;
    if (setjmp(traps.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    bool done = false;
    try {
        done = readHeaders(info, traps, data, size) && work(info);
    } catch (const std::bad_alloc&) {
        done = false;  // the decoder is still ours to destroy
    }
    jpeg_destroy_decompress(&info);
    return done;
}

bool decode(const std::uint8_t* data, std::size_t size, bool forPreview, ShownSize cover,
            DecodeResult& result) {
    return withDecoder(data, size, [&](jpeg_decompress_struct& info) {
        const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
        const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
        result.orientation = orientationFromMarkers(&info);
        if (turnsAQuarter(result.orientation)) {
            std::swap(cover.width, cover.height);
        }
        const bool sized = cover.width > 0 && cover.height > 0;
        if (sized && !pictureAllowed(static_cast<std::uint64_t>(cover.width),
                                     static_cast<std::uint64_t>(cover.height), 3, size)) {
            return false;
        }
        const int eighths =
            forPreview && !sized
                ? previewScaleEighths(info.image_width, info.image_height)
                : coverScaleEighths(info.image_width, info.image_height, cover.width, cover.height);
        info.scale_num = static_cast<unsigned>(eighths);
        info.scale_denom = 8;
        jpeg_start_decompress(&info);
        const int width = static_cast<int>(info.output_width);
        const int height = static_cast<int>(info.output_height);
        const bool resizes = sized && (width != cover.width || height != cover.height);
        result.image.width = resizes ? cover.width : width;
        result.image.height = resizes ? cover.height : height;
        result.image.grey = grey;
        result.image.allocate();
        if (resizes) {
            Resampler& resampler = result.resampler.emplace(width, height, result.image);
            forEachRow(&info, [&](const JSAMPLE* row) { resampler.pushRow(row); });
        } else {
            readRows(&info, result.image);
        }
        jpeg_finish_decompress(&info);
        return true;
    });
}

bool readShownSize(const std::uint8_t* data, std::size_t size, ShownSize& shown) {
    return withDecoder(data, size, [&](jpeg_decompress_struct& info) {
        shown = {static_cast<int>(info.image_width), static_cast<int>(info.image_height)};
        if (turnsAQuarter(orientationFromMarkers(&info))) {
            std::swap(shown.width, shown.height);
        }
        return true;
    });
}

}  // namespace

int previewScaleEighths(int width, int height) {
    const long longer = std::max(width, height);
    for (int eighths = 1; eighths < 8; ++eighths) {
        if ((longer * eighths + 7) / 8 >= previewMinimumSide) {
            return eighths;
        }
    }
    return 8;
}

int coverScaleEighths(int width, int height, int coverWidth, int coverHeight) {
    if (coverWidth <= 0 || coverHeight <= 0) {
        return 8;
    }
    // libjpeg rounds a scaled side up. Its 3/8, 5/8 and 7/8 transforms alias
    // fine texture (canvas, sand) into patterns that no later filter takes
    // out, 6 to 12 dB worse on photographs than the even scales and the
    // block means of 1/8, so those are the ones taken.
    auto scaled = [](long side, int eighths) { return (side * eighths + 7) / 8; };
    for (int eighths : {1, 2, 4, 6}) {
        if (scaled(width, eighths) >= coverWidth && scaled(height, eighths) >= coverHeight) {
            return eighths;
        }
    }
    return 8;
}

std::optional<IndexedImage> expandJpeg(const std::uint8_t* data, std::size_t size, bool forPreview,
                                       ShownSize cover) {
    DecodeResult decoded;
    if (!decode(data, size, forPreview, cover, decoded)) {
        return std::nullopt;
    }
    const bool fast = forPreview && (cover.width <= 0 || cover.height <= 0);
    decoded.resampler.reset();
    IndexedImage picture = fast ? reduceColoursFast(decoded.image) : reduceColours(decoded.image);
    decoded.image = DecodedImage();
    applyOrientation(picture, decoded.orientation);
    return picture;
}

std::optional<ShownSize> jpegShownSize(const std::uint8_t* data, std::size_t size) {
    ShownSize shown;
    if (!readShownSize(data, size, shown)) {
        return std::nullopt;
    }
    return shown;
}

}  // namespace imaging
