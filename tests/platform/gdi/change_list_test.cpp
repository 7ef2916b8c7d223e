/*
 * Checks how ChangeList gathers changed rectangles: it joins those whose bounding box adds little
 * area, keeps the others apart and stays within a fixed capacity. The table adds rectangles in
 * order and compares what take returns, order included. The last test overfills a list and checks
 * that joining lost no block and did not swell to the whole bounding box.
 */
#include "platform/gdi/change_list.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>
#include <vector>

namespace {

using Sides = std::tuple<int, int, int, int>;

std::vector<Sides> sides(const std::vector<RECT>& rects) {
    std::vector<Sides> out;
    for (const RECT& r : rects) {
        out.emplace_back(r.left, r.top, r.right, r.bottom);
    }
    return out;
}

RECT rect(int left, int top, int right, int bottom) {
    return RECT{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
}

// Right and bottom are exclusive, as in GDI, so a point on either of those sides is outside.
bool covers(const std::vector<RECT>& list, int x, int y) {
    for (const RECT& r : list) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            return true;
        }
    }
    return false;
}

struct JoinCase {
    const char* name;
    std::vector<RECT> added;
    std::vector<Sides> expected;
};

void PrintTo(const JoinCase& c, std::ostream* out) {
    *out << c.name;
}

class ChangeListJoining : public ::testing::TestWithParam<JoinCase> {};

TEST_P(ChangeListJoining, JoinsOnlyWhatItsBoundingBoxHardlyGrows) {
    gdi::ChangeList list;
    for (const RECT& r : GetParam().added) {
        list.add(r);
    }
    EXPECT_EQ(sides(list.take()), GetParam().expected);
    // take hands the rectangles over and leaves the list ready for the next round.
    EXPECT_TRUE(list.empty());
}

// Two 8 x 8 strips end to end join at no cost, and a one pixel gap adds just 64 pixels to 1024.
// The ring sides stay apart, because 6400 and 4800 pixels would become 800 x 600 = 480000.
// Rectangles with no width or with sides the wrong way round are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeListJoining,
    ::testing::Values(
        JoinCase{"CrushEdgeColumns",
                 {rect(1912, 0, 1920, 1080), rect(0, 0, 8, 1080)},
                 {{1912, 0, 1920, 1080}, {0, 0, 8, 1080}}},
        JoinCase{"StripsEndToEnd", {rect(0, 0, 8, 8), rect(8, 0, 16, 8)}, {{0, 0, 16, 8}}},
        JoinCase{"StripsAPixelApart", {rect(0, 0, 64, 8), rect(0, 9, 64, 17)}, {{0, 0, 64, 17}}},
        JoinCase{"WithinAnother", {rect(0, 0, 100, 100), rect(10, 10, 20, 20)}, {{0, 0, 100, 100}}},
        JoinCase{"RingSidesMeetingAtACorner",
                 {rect(0, 0, 800, 8), rect(792, 0, 800, 600)},
                 {{0, 0, 800, 8}, {792, 0, 800, 600}}},
        JoinCase{"ABridgeJoinsBothSides",
                 {rect(0, 0, 8, 8), rect(16, 0, 24, 8), rect(8, 0, 16, 8)},
                 {{0, 0, 24, 8}}},
        JoinCase{"EmptyIgnored", {rect(5, 5, 5, 9), rect(3, 3, 1, 1)}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(ChangeList, AFullListJoinsNeighboursAndStillCoversEverything) {
    gdi::ChangeList list;
    // A diagonal band of blocks, which touch only at their corners.
    std::vector<RECT> added;
    for (int i = 0; i < 40; ++i) {
        added.push_back(rect(320 - 8 * i, 8 * i, 328 - 8 * i, 8 * i + 8));
        list.add(added.back());
        // The limit has to hold after each addition, not just at the end.
        EXPECT_LE(list.rects().size(), gdi::ChangeList::capacity);
    }
    for (const RECT& r : added) {
        EXPECT_TRUE(covers(list.rects(), r.left, r.top) &&
                    covers(list.rects(), r.right - 1, r.bottom - 1));
    }
    // Overlapping rectangles count twice here, so the sum is never below the area really covered.
    // The blocks themselves have 40 * 64 = 2560 pixels.
    long long area = 0;
    for (const RECT& r : list.rects()) {
        area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    }
    // Far less than the band's bounding box.
    EXPECT_LT(area, 328LL * 320 / 4);
}

}  // namespace
