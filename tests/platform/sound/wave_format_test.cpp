/*
 * Checks parseWave on images built in memory: the shapes it accepts, the chunks it passes over and
 * the damage it refuses. An accepted image yields a clip with the format fields and the sample
 * bytes, a refused one yields nothing. Sample byte i is written as i * 7, so a clip read from a
 * wrong offset shows in its contents as well as its size.
 */
#include "platform/sound/wave_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/sound/wave_images.h"

namespace {

using sound::parseWave;
using testing_support::waveImage;
using testing_support::WaveShape;

std::optional<platform::SoundClip> parse(const std::vector<std::uint8_t>& image) {
    return parseWave(image.data(), image.size());
}

TEST(WaveFormat, ReadsPcmInEveryAcceptedShape) {
    // The last shape has no sample bytes at all: an empty data chunk is still a valid sound.
    for (const WaveShape& shape : {WaveShape{1, 22050, 8, 8820}, WaveShape{2, 44100, 16, 400},
                                   WaveShape{1, 8000, 16, 2}, WaveShape{2, 11025, 8, 0}}) {
        const auto clip = parse(waveImage(shape));
        ASSERT_TRUE(clip) << shape.channels << " " << shape.bits;
        EXPECT_EQ(clip->channels, shape.channels);
        EXPECT_EQ(clip->sampleRate, shape.rate);
        EXPECT_EQ(clip->bitsPerSample, shape.bits);
        ASSERT_EQ(clip->data.size(), static_cast<std::size_t>(shape.dataBytes));
        for (std::size_t i = 0; i < clip->data.size(); ++i) {
            // The cast keeps the low 8 bits, as the image writer does: byte 37 is 259 - 256 = 3.
            ASSERT_EQ(clip->data[i], static_cast<std::uint8_t>(i * 7)) << i;
        }
    }
}

TEST(WaveFormat, SkipsOtherChunksWithTheirPadByte) {
    // The length is given because the text contains zero bytes, at which a plain conversion would
    // stop. The 12 bytes are tag, size, three bytes of content and one pad byte that the size of 3
    // leaves out. The literal is split so that "abc" is not read as more hex digits.
    const std::string oddChunk(
        "LIST\x03\x00\x00\x00"
        "abc\x00",
        12);
    const auto clip = parse(waveImage(WaveShape{1, 22050, 8, 6}, oddChunk));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->data.size(), 6u);
    EXPECT_EQ(clip->data[1], 7);
}

TEST(WaveFormat, DropsATrailingPartialFrame) {
    // A frame is 2 channels of 2 bytes, so 10 bytes hold two frames of 4 and the 2 left over are
    // dropped.
    const auto clip = parse(waveImage(WaveShape{2, 22050, 16, 10}));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->data.size(), 8u);
}

// Each image is handed over in a buffer of exactly its size, so a read past
// a chunk's end shows as an AddressSanitizer fault, not a quiet success.
TEST(WaveFormat, RefusesMalformedImages) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> image;
    };
    // Starts from a valid image of 60 bytes, 44 of header and 16 of samples, and makes one change,
    // so a refusal can be put down to that change.
    const auto mutated = [](auto change) {
        auto image = waveImage(WaveShape{1, 22050, 8, 16});
        change(image);
        return image;
    };
    // Overwrites four bytes in place, low byte first as RIFF stores them. The sizes of 0xFFFFFFFF
    // matter because adding the 8 bytes of a chunk header in 32 bits would wrap to 7 and look
    // small.
    const auto put32 = [](std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    // Offsets: RIFF size 4, "WAVE" 8, fmt size 16, format tag 20, channels 22,
    // rate 24, bits 34, data size 40, samples 44.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"header only", mutated([](auto& v) { v.resize(12); })},
        {"not RIFF", mutated([](auto& v) { v[0] = 'X'; })},
        {"not WAVE", mutated([](auto& v) { v[8] = 'A'; })},
        {"RIFF size beyond the buffer", mutated([](auto& v) { v.resize(v.size() - 1); })},
        {"RIFF size above 16 MiB", mutated([&](auto& v) { put32(v, 4, (16u << 20) + 1); })},
        {"RIFF size of 4 GiB", mutated([&](auto& v) { put32(v, 4, 0xFFFFFFFFu); })},
        {"data chunk past the RIFF end", mutated([&](auto& v) { put32(v, 40, 17); })},
        {"data chunk of 4 GiB", mutated([&](auto& v) { put32(v, 40, 0xFFFFFFFFu); })},
        {"fmt chunk past the RIFF end", mutated([&](auto& v) { put32(v, 16, 100); })},
        {"fmt chunk too short", mutated([&](auto& v) { put32(v, 16, 8); })},
        {"not PCM", mutated([](auto& v) { v[20] = 3; })},
        {"no channels", mutated([](auto& v) { v[22] = 0; })},
        {"three channels", mutated([](auto& v) { v[22] = 3; })},
        {"rate zero", mutated([&](auto& v) { put32(v, 24, 0); })},
        {"24 bits", mutated([](auto& v) { v[34] = 24; })},
        {"no data chunk", mutated([](auto& v) { v[36] = 'D'; })},
        {"no fmt chunk", mutated([](auto& v) { v[12] = 'F'; })},
    };
    for (const Case& c : cases) {
        // A vector cut by resize keeps its old allocation, while a fresh copy is allocated for the
        // bytes it holds.
        const std::vector<std::uint8_t> exact(c.image);
        EXPECT_FALSE(parseWave(exact.data(), exact.size())) << c.what;
    }
}

TEST(WaveFormat, ImageSizeComesFromTheHeader) {
    const auto image = waveImage(WaveShape{1, 22050, 8, 16});
    // Only the pointer is passed: the RIFF size field holds 52, and the 8 bytes of tag and size
    // before it make 60.
    EXPECT_EQ(sound::riffImageSize(image.data()), image.size());
}

}  // namespace
