/*
 * Maps a colour to the index of the nearest palette entry, filling its cache a box of cells at a
 * time. A miss first bounds how far the best colour can be from the box, then keeps the colours
 * within that bound, and lastly searches this short list for each cell's centre. The palette is
 * held by reference, so it must outlive the object and stay unchanged once look-ups begin.
 */
#include "platform/imaging/nearest_colour.h"

#include <algorithm>

namespace imaging {
namespace {

// The centres of the cells searched for: what a cell stands for.
int redAt(int cell) {
    // Cell 0 stands for 4 and cell 31 for 252, the middle of the eight levels each covers.
    return cell * 8 + 4;
}
int greenAt(int cell) {
    return cell * 4 + 2;
}
int blueAt(int cell) {
    return cell * 8 + 4;
}

// Squared distances from a value to the nearest and the farthest point of
// [low, high] on one axis.
int nearestSquare(int value, int low, int high) {
    // A value inside the range is at distance 0; for [4, 28] a value of 40 gives 12 squared, 144.
    const int d = value < low ? low - value : value > high ? value - high : 0;
    return d * d;
}

int farthestSquare(int value, int low, int high) {
    // The farthest point is one of the two ends: for [4, 28] a value of 40 gives 36 squared, 1296.
    const int d = std::max(value - low, high - value);
    return d * d;
}

}  // namespace

NearestColour::NearestColour(const std::array<Rgb, 256>& palette, int colours)
    : palette_(palette), colours_(colours), cache_(32 * 64 * 32, 0) {}

void NearestColour::fillBox(int red, int green, int blue) {
    const int lows[3] = {redAt(red), greenAt(green), blueAt(blue)};
    const int highs[3] = {redAt(red + boxRed - 1), greenAt(green + boxGreen - 1),
                          blueAt(blue + boxBlue - 1)};
    std::array<int, 256> nearestOfBox{};
    // Larger than the greatest weighted distance, 7 * 255 * 255 = 455175, so the first colour
    // replaces it.
    int bound = 1 << 30;
    for (int i = 0; i < colours_; ++i) {
        const int value[3] = {palette_[i].red, palette_[i].green, palette_[i].blue};
        int near = 0, far = 0;
        for (int c = 0; c < 3; ++c) {
            near += channelWeights[c] * nearestSquare(value[c], lows[c], highs[c]);
            far += channelWeights[c] * farthestSquare(value[c], lows[c], highs[c]);
        }
        nearestOfBox[i] = near;
        bound = std::min(bound, far);
    }
    std::array<std::uint8_t, 256> candidates;
    int count = 0;
    for (int i = 0; i < colours_; ++i) {
        // Equality is kept because such a colour may still tie at a point of the box. Candidates
        // go in by rising index, which the tie rule of the search relies on.
        if (nearestOfBox[i] <= bound) {
            candidates[count++] = static_cast<std::uint8_t>(i);
        }
    }
    for (int r = red; r < red + boxRed; ++r) {
        for (int g = green; g < green + boxGreen; ++g) {
            for (int b = blue; b < blue + boxBlue; ++b) {
                cache_[r << 11 | g << 5 | b] = static_cast<std::uint16_t>(
                    search(redAt(r), greenAt(g), blueAt(b), candidates.data(), count) + 1);
            }
        }
    }
}

int NearestColour::search(int red, int green, int blue, const std::uint8_t* candidates,
                          int count) const {
    int best = 0;
    int bestDistance = 1 << 30;
    for (int k = 0; k < count; ++k) {
        const Rgb colour = palette_[candidates[k]];
        const int dr = red - colour.red, dg = green - colour.green, db = blue - colour.blue;
        const int distance =
            channelWeights[0] * dr * dr + channelWeights[1] * dg * dg + channelWeights[2] * db * db;
        // The strict comparison leaves a tie with the earlier candidate, hence the lower index.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidates[k];
        }
    }
    return best;
}

}  // namespace imaging
