// Any bytes as a RIFF WAVE image: a clip that comes out is PCM the backends
// can play, and no larger than the image it came from.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "platform/sound/wave_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz_input::check;
    if (size >= sound::riffHeaderSize) {
        if (const auto whole = sound::riffImageSize(data))
            check(*whole >= sound::riffHeaderSize && *whole <= sound::maxRiffSize + 8,
                  "the image size is within the limit");
    }
    const auto clip = sound::parseWave(data, size);
    if (!clip)
        return 0;
    check(clip->bitsPerSample == 8 || clip->bitsPerSample == 16, "8 or 16 bits");
    check(clip->channels == 1 || clip->channels == 2, "one or two channels");
    check(clip->sampleRate > 0, "a sample rate");
    check(clip->data.size() <= size, "no more samples than bytes");
    check(clip->data.size() % (clip->channels * clip->bitsPerSample / 8) == 0, "whole frames");
    return 0;
}
