// The seam between the drawing layer and the window manager: a window's
// pixels live in a surface, and a window device context draws into it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/change_list.h"
#include "platform/types.h"

namespace gdi {

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // XRGB, row-major, width * height
    ChangeList changed;                 // what drawing touched since takeChanged
};

std::shared_ptr<Surface> makeSurface(int width, int height);  // black

// A device context whose logical (0, 0) is at origin of the surface; drawing
// is clipped to the union of clip (surface coordinates; rectangles that do
// not overlap, none meaning nothing is visible) and grows `changed`.
// Returns 0 when the context table is full.
HDC createWindowDC(std::shared_ptr<Surface> surface, POINT origin, std::vector<RECT> clip);
BOOL releaseWindowDC(HDC dc);  // refuses memory contexts

std::vector<RECT> takeChanged(Surface& surface);  // returns and clears `changed`

// Keeps the pixels that still fit; new pixels are black.
void resizeSurface(Surface& surface, int width, int height);

}  // namespace gdi
