// A Windows bitmap file's pixels, converted as SetDIBits converts them, for
// programs of the host that need the picture in another format.
#pragma once

#include <optional>
#include <string>

#include "platform/gdi/objects.h"

namespace gdi {

// The pixels (XRGB, top row first) of the bitmap file's bytes; none when
// they are no bitmap file the layer reads or it is beyond the bitmap limits.
std::optional<BitmapObject> bitmapFilePixels(const std::string& file);

}  // namespace gdi
