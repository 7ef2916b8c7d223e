// Writing the little-endian fields of the records the libraries hand back.
#pragma once

#include <cstdint>

namespace imaging {

inline void putWord(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void putDword(std::uint8_t* at, std::uint32_t value) {
    putWord(at, value & 0xFFFF);
    putWord(at + 2, value >> 16);
}

}  // namespace imaging
