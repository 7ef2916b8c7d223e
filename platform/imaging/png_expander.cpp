#include "platform/imaging/png_expander.h"

#include <cstring>
#include <optional>
#include <vector>

#include <png.h>

#include "platform/imaging/colour_quantiser.h"
#include "platform/imaging/picture_limits.h"
#include "platform/imaging/resampler.h"

namespace imaging {
namespace {

struct MemoryCursor {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto& cursor = *static_cast<MemoryCursor*>(png_get_io_ptr(png));
    if (count > cursor.size - cursor.at) {
        png_error(png, "truncated");
    }
    std::memcpy(out, cursor.data + cursor.at, count);
    cursor.at += count;
}

[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Warnings concern ancillary chunks libpng has already set aside.
void onWarning(png_structp, png_const_charp) {}

// One libpng reading session over a file in memory.
class PngSession {
  public:
    PngSession(const std::uint8_t* data, std::size_t size) : cursor_{data, size} {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
        if (png_ != nullptr) {
            info_ = png_create_info_struct(png_);
        }
    }
    ~PngSession() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngSession(const PngSession&) = delete;
    PngSession& operator=(const PngSession&) = delete;

    bool ready() const { return png_ != nullptr && info_ != nullptr; }
    png_structp png() { return png_; }
    png_infop info() { return info_; }
    MemoryCursor& cursor() { return cursor_; }

  private:
    MemoryCursor cursor_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

bool hasSignature(const std::uint8_t* data, std::size_t size) {
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

// With a gamma or colour-space chunk libpng composes transparency in linear
// light, which washes translucent pictures out; without one it composes the
// stored values, as the picture's own colours are shown everywhere else.
void ignoreColourSpaceChunks(png_structp png) {
    static const png_byte chunks[] = {'g', 'A', 'M', 'A', 0, 's', 'R', 'G', 'B', 0,
                                      'i', 'C', 'C', 'P', 0, 'c', 'H', 'R', 'M', 0};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, chunks, 4);
}

// Each reading step keeps libpng between its own setjmp and the longjmp of
// onError; the buffers it fills belong to the caller, so nothing with a
// destructor is skipped when libpng gives up.
bool readHeader(PngSession& session, PngHeader& header) {
    png_structp png = session.png();
    png_infop info = session.info();
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, &session.cursor(), readFromMemory);
    png_set_user_limits(png, maxSide, maxSide);
    ignoreColourSpaceChunks(png);
    png_read_info(png, info);
    header = {png_get_image_width(png, info), png_get_image_height(png, info),
              png_get_bit_depth(png, info), png_get_color_type(png, info)};
    return true;
}

// Eight bits a sample, grey or red-green-blue, transparency composed over black.
void askForPlainSamples(png_structp png, png_infop info) {
    png_set_expand(png);
    png_set_scale_16(png);
    const png_color_16 black{};
    png_set_background(png, &black, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

bool readSamples(PngSession& session, DecodedImage& image, std::vector<png_bytep>& rows) {
    png_structp png = session.png();
    png_infop info = session.info();
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    askForPlainSamples(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * (image.grey ? 1 : 3);
    if (png_get_rowbytes(png, info) != rowBytes) {
        return false;
    }
    image.allocate();
    rows.resize(static_cast<std::size_t>(image.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = image.samples.get() + y * rowBytes;
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

// A picture wanted at another size, its rows one at a time into the
// resampler, so that only one source row is held. Not for an interlaced
// picture, whose rows come whole only after its last pass.
bool readResampled(PngSession& session, const DecodedImage& source, DecodedImage& target,
                   std::optional<Resampler>& resampler, std::vector<std::uint8_t>& row) {
    png_structp png = session.png();
    png_infop info = session.info();
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    askForPlainSamples(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(source.width) * (source.grey ? 1 : 3);
    if (png_get_rowbytes(png, info) != rowBytes) {
        return false;
    }
    target.allocate();
    resampler.emplace(source.width, source.height, target);
    row.resize(rowBytes);
    for (int y = 0; y < source.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        resampler->pushRow(row.data());
    }
    png_read_end(png, nullptr);
    return true;
}

std::optional<PngHeader> acceptedHeader(PngSession& session, std::size_t fileSize) {
    PngHeader header{};
    if (!session.ready() || !readHeader(session, header) ||
        !pictureAllowed(header.width, header.height, 3, fileSize)) {
        return std::nullopt;
    }
    return header;
}

}  // namespace

std::optional<PngHeader> readPngHeader(const std::uint8_t* data, std::size_t size) {
    if (!hasSignature(data, size)) {
        return std::nullopt;
    }
    PngSession session(data, size);
    return acceptedHeader(session, size);
}

std::optional<IndexedImage> expandPng(const std::uint8_t* data, std::size_t size, int width,
                                      int height) {
    if (!hasSignature(data, size)) {
        return std::nullopt;
    }
    PngSession session(data, size);
    const std::optional<PngHeader> header = acceptedHeader(session, size);
    if (!header) {
        return std::nullopt;
    }
    DecodedImage decoded;
    decoded.width = static_cast<int>(header->width);
    decoded.height = static_cast<int>(header->height);
    decoded.grey = (header->colourType & PNG_COLOR_MASK_COLOR) == 0;
    const bool resizes =
        width > 0 && height > 0 && (width != decoded.width || height != decoded.height);
    if (resizes && !pictureAllowed(static_cast<std::uint64_t>(width),
                                   static_cast<std::uint64_t>(height), 3, size)) {
        return std::nullopt;
    }
    if (resizes && png_get_interlace_type(session.png(), session.info()) == PNG_INTERLACE_NONE) {
        DecodedImage target;
        target.width = width;
        target.height = height;
        target.grey = decoded.grey;
        std::optional<Resampler> resampler;
        std::vector<std::uint8_t> row;
        if (!readResampled(session, decoded, target, resampler, row)) {
            return std::nullopt;
        }
        return reduceColours(target);
    }
    std::vector<png_bytep> rows;
    if (!readSamples(session, decoded, rows)) {
        return std::nullopt;
    }
    if (resizes) {
        rows = {};
        decoded = resampled(decoded, width, height);
    }
    return reduceColours(decoded);
}

}  // namespace imaging
