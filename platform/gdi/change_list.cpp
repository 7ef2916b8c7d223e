#include "platform/gdi/change_list.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/gdi/rect_math.h"

namespace gdi {

namespace {

// Joined when their bounding box is at most an eighth more than the two
// cover: a rectangle within another, strips end to end or a few pixels
// apart; not the sides of a ring, which meet only at a corner.
bool worthJoining(const RECT& a, const RECT& b) {
    const std::int64_t bounds = area(boundingUnion(a, b));
    const std::int64_t covered = area(a) + area(b) - area(intersection(a, b));
    return (bounds - covered) * 8 <= bounds;
}

constexpr std::size_t recentTries = 4;

}  // namespace

void ChangeList::add(const RECT& rect) {
    if (isEmpty(rect)) {
        return;
    }
    // Only the latest few are tried, as drawing tends to go on where it left
    // off: adding stays cheap enough for a list of single blocks. A joined
    // rectangle is larger and may now join another.
    RECT joined = rect;
    bool grew = true;
    while (grew) {
        grew = false;
        const std::size_t oldest = rects_.size() > recentTries ? rects_.size() - recentTries : 0;
        for (std::size_t i = rects_.size(); i-- > oldest;) {
            if (worthJoining(rects_[i], joined)) {
                joined = boundingUnion(rects_[i], joined);
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
                grew = true;
                break;
            }
        }
    }
    if (rects_.size() == capacity) {
        halve();
    }
    rects_.push_back(joined);
}

// Neighbours in the list tend to be neighbours on the surface: of each
// neighbouring pair, the one whose bounding box adds least is joined, until
// half the list is left.
void ChangeList::halve() {
    const auto added = [this](std::size_t i) {
        return area(boundingUnion(rects_[i], rects_[i + 1])) - area(rects_[i]) -
               area(rects_[i + 1]);
    };
    // costs[i]: what joining rects_[i] and rects_[i + 1] adds.
    std::vector<std::int64_t> costs(rects_.size() - 1);
    for (std::size_t i = 0; i < costs.size(); ++i) {
        costs[i] = added(i);
    }
    while (rects_.size() > capacity / 2) {
        const std::size_t best =
            static_cast<std::size_t>(std::min_element(costs.begin(), costs.end()) - costs.begin());
        rects_[best] = boundingUnion(rects_[best], rects_[best + 1]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        costs.erase(costs.begin() + static_cast<std::ptrdiff_t>(best));
        if (best < costs.size()) {
            costs[best] = added(best);
        }
        if (best > 0) {
            costs[best - 1] = added(best - 1);
        }
    }
}

std::vector<RECT> ChangeList::take() {
    std::vector<RECT> taken = std::move(rects_);
    rects_.clear();
    return taken;
}

}  // namespace gdi
