// RIFF WAVE images made in code for the sound tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bmp_writer.h"

namespace testing_support {

struct WaveShape {
    int channels = 1;
    int rate = 22050;
    int bits = 8;
    int dataBytes = 0;  // sample byte i holds i * 7
};

// chunksBeforeData: raw bytes of further chunks, put between fmt and data.
inline std::vector<std::uint8_t> waveImage(const WaveShape& shape,
                                           const std::string& chunksBeforeData = "") {
    Bytes out;
    const auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const unsigned blockAlign = shape.channels * shape.bits / 8;
    tag("RIFF");
    put32(out, 0);  // filled in below
    tag("WAVE");
    tag("fmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, shape.channels);
    put32(out, shape.rate);
    put32(out, shape.rate * blockAlign);
    put16(out, blockAlign);
    put16(out, shape.bits);
    out.insert(out.end(), chunksBeforeData.begin(), chunksBeforeData.end());
    tag("data");
    put32(out, shape.dataBytes);
    for (int i = 0; i < shape.dataBytes; ++i)
        out.push_back(static_cast<std::uint8_t>(i * 7));
    patch32(out, 4, static_cast<std::uint32_t>(out.size() - 8));
    return out;
}

}  // namespace testing_support
