// The drawing layer's state as tests and the rest of the layer see it.
#pragma once

#include "platform/types.h"

namespace gdi {

enum class ObjectKind { Context, Bitmap, Palette, Brush, Font };

// Objects of a kind alive now; stock objects are not counted.
int liveObjects(ObjectKind kind);

// Every table empty, stock objects made afresh, system colours as shipped.
void reset();

// The palette last realized in dc (0 if none) and the number of
// RealizePalette calls since reset, for tests of palette handling.
HPALETTE realizedPalette(HDC dc);
int realizeCount();

}  // namespace gdi
