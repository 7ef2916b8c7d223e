// RIFF WAVE PCM images read with their chunk sizes bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/backend.h"

namespace sound {

constexpr std::size_t riffHeaderSize = 12;        // "RIFF", size, "WAVE"
constexpr std::uint32_t maxRiffSize = 16u << 20;  // larger images are refused

// The whole image's length from its first riffHeaderSize bytes (the RIFF
// size plus the 8 bytes before it), or nothing when the header is not a
// RIFF WAVE header of at most maxRiffSize.
std::optional<std::size_t> riffImageSize(const std::uint8_t* header);

// The PCM of an image of size bytes: 8 or 16 bits, one or two channels.
// Nothing when the image is malformed; never reads past size.
std::optional<platform::SoundClip> parseWave(const std::uint8_t* image, std::size_t size);

}  // namespace sound
