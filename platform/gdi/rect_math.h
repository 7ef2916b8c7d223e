// Rectangle arithmetic for clipping, invalidation, change lists and
// composition.
// Rectangles are half-open: right and bottom lie outside.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace gdi {

RECT makeRect(int left, int top, int right, int bottom);  // clamped to 16 bits
bool isEmpty(const RECT& rect);
std::int64_t area(const RECT& rect);  // 0 when empty
RECT intersection(const RECT& a, const RECT& b);
RECT boundingUnion(const RECT& a, const RECT& b);  // an empty side is ignored
RECT offsetBy(const RECT& rect, int dx, int dy);
POINT offsetBy(const POINT& point, int dx, int dy);
bool containsPoint(const RECT& rect, int x, int y);
// The parts of each rectangle outside cut.
std::vector<RECT> subtract(const std::vector<RECT>& from, const RECT& cut);
std::vector<RECT> intersectAll(const std::vector<RECT>& from, const RECT& with);
RECT boundsOf(const std::vector<RECT>& rects);

}  // namespace gdi
