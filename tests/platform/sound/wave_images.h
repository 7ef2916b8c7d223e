// RIFF WAVE images made in code for the sound tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct WaveSpec {
    int channels = 1;
    int rate = 22050;
    int bits = 8;
    int dataBytes = 0;  // sample byte i holds i * 7
};

// chunksBeforeData: raw bytes of further chunks, put between fmt and data.
inline std::vector<std::uint8_t> waveImage(const WaveSpec& spec,
                                           const std::string& chunksBeforeData = "") {
    std::vector<std::uint8_t> out;
    const auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const auto u16 = [&](unsigned v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto u32 = [&](unsigned v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const unsigned blockAlign = spec.channels * spec.bits / 8;
    tag("RIFF");
    u32(0);  // filled in below
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(spec.channels);
    u32(spec.rate);
    u32(spec.rate * blockAlign);
    u16(blockAlign);
    u16(spec.bits);
    for (const char c : chunksBeforeData)
        out.push_back(static_cast<std::uint8_t>(c));
    tag("data");
    u32(spec.dataBytes);
    for (int i = 0; i < spec.dataBytes; ++i)
        out.push_back(static_cast<std::uint8_t>(i * 7));
    const auto riffSize = static_cast<unsigned>(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
    return out;
}

}  // namespace testing_support
