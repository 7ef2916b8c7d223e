/*
 * Turns a RIFF WAVE image held in memory into a platform::SoundClip, or into nothing when a check
 * fails. parseWave takes the image's length from riffImageSize, has findChunk walk the chunks once
 * for "fmt " and once for "data", checks the format fields, and copies the samples last. The
 * functions share no state, and each length read from the image is compared with the bytes really
 * there before it is used.
 */
#include "platform/sound/wave_format.h"

#include <cstring>

namespace sound {

namespace {

constexpr std::size_t chunkHeaderSize = 8;
constexpr std::size_t pcmFormatSize = 16;
constexpr std::uint16_t formatPcm = 1;
constexpr std::uint32_t maxSampleRate = 384000;

// Built byte by byte, so neither alignment nor the host's byte order matters: 0x44 0xAC gives
// 0xAC44, 44100.
std::uint16_t read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool hasTag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

struct Chunk {
    const std::uint8_t* body = nullptr;
    std::size_t size = 0;
};

// The first chunk with the given tag among those in [begin, end); a chunk
// that claims to run past end makes the whole image malformed.
bool findChunk(const std::uint8_t* begin, const std::uint8_t* end, const char* tag,
               std::optional<Chunk>& found) {
    const std::uint8_t* p = begin;
    while (static_cast<std::size_t>(end - p) >= chunkHeaderSize) {
        const std::size_t size = read32(p + 4);
        const std::size_t room = static_cast<std::size_t>(end - p) - chunkHeaderSize;
        // Sizes are compared, not pointers, so a huge claimed size cannot form an address past
        // end.
        if (size > room) {
            return false;
        }
        // The walk goes on after a match, so a later chunk with a bad size still fails the image.
        if (!found && hasTag(p, tag)) {
            found = Chunk{p + chunkHeaderSize, size};
        }
        // Chunks are padded to even sizes; the last one may lack its pad byte.
        const std::size_t step = chunkHeaderSize + size + (size & 1);
        // A last chunk of 5 bytes without its pad has 13 bytes left but a step of 14; that ends
        // the walk, not the parse.
        if (step > static_cast<std::size_t>(end - p)) {
            break;
        }
        p += step;
    }
    return true;
}

}  // namespace

std::optional<std::size_t> riffImageSize(const std::uint8_t* header) {
    if (!hasTag(header, "RIFF") || !hasTag(header + 8, "WAVE")) {
        return std::nullopt;
    }
    const std::uint32_t riffSize = read32(header + 4);
    // The RIFF size counts the "WAVE" tag, hence at least 4. A size of 36 gives an image of 44
    // bytes.
    if (riffSize < 4 || riffSize > maxRiffSize) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(riffSize) + 8;
}

std::optional<platform::SoundClip> parseWave(const std::uint8_t* image, std::size_t size) {
    if (size < riffHeaderSize) {
        return std::nullopt;
    }
    const auto imageSize = riffImageSize(image);
    if (!imageSize || *imageSize > size) {
        return std::nullopt;
    }
    const std::uint8_t* chunks = image + riffHeaderSize;
    const std::uint8_t* end = image + *imageSize;
    std::optional<Chunk> format, data;
    // findChunk also returns true when the tag is absent, so both results need their own test.
    if (!findChunk(chunks, end, "fmt ", format) || !findChunk(chunks, end, "data", data) ||
        !format || !data || format->size < pcmFormatSize) {
        return std::nullopt;
    }
    const std::uint16_t formatTag = read16(format->body);
    const std::uint16_t channels = read16(format->body + 2);
    const std::uint32_t sampleRate = read32(format->body + 4);
    const std::uint16_t bitsPerSample = read16(format->body + 14);
    if (formatTag != formatPcm || (channels != 1 && channels != 2) || sampleRate == 0 ||
        sampleRate > maxSampleRate || (bitsPerSample != 8 && bitsPerSample != 16)) {
        return std::nullopt;
    }
    // A trailing partial frame is dropped rather than handed on as noise.
    const std::size_t frameSize = channels * (bitsPerSample / 8u);
    // For 16-bit stereo a frame is 4 bytes, so 10 bytes of data give 8 usable ones.
    const std::size_t usable = data->size - data->size % frameSize;
    platform::SoundClip clip;
    clip.sampleRate = static_cast<int>(sampleRate);
    clip.channels = channels;
    clip.bitsPerSample = bitsPerSample;
    clip.data.assign(data->body, data->body + usable);
    return clip;
}

}  // namespace sound
