// What drawing changed, as a short list of rectangles rather than one
// bounding box, so that two strips far apart (a crush's edge columns) do not
// stand for everything between them.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace gdi {

class ChangeList {
  public:
    static constexpr std::size_t capacity = 32;

    // A rectangle that overlaps or nearly touches one of the latest listed
    // joins it; when the list is full, neighbours in the list are joined
    // until half of it is left.
    void add(const RECT& rect);
    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }
    std::vector<RECT> take();  // returns and clears the list

  private:
    void halve();

    std::vector<RECT> rects_;
};

}  // namespace gdi
