// Where the two libraries meet the kernel: reading the picture's file from
// the drive view and handing the result back in a global memory block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/imaging/pixel_images.h"
#include "platform/types.h"

namespace imaging {

// Files above this size are refused unread.
constexpr std::size_t maxFileBytes = std::size_t{256} << 20;

// The whole file at a DOS path; false when it cannot be opened or read in
// full, or is empty or too large.
bool readDriveFile(LPCSTR path, std::vector<std::uint8_t>& bytes);

// The picture as a packed DIB in a new movable zero-initialised block; 0 when
// no block can be had.
HGLOBAL packedDibBlock(const IndexedImage& image);

}  // namespace imaging
