// The nearest colour of a palette, for colour reduction.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/imaging/pixel_images.h"

namespace imaging {

// How much a difference in red, green and blue counts: about as the eye
// weighs them in brightness, so that the dither's grain falls into the
// colour the eye resolves least (on photographs 2 to 5 hundredths more
// SSIM of the luma than plain distance, at the same PSNR).
constexpr int channelWeights[3] = {2, 4, 1};

// Nearest palette colour by squared distance, each channel's square weighed
// by channelWeights, looked up once per cell of
// 32 x 64 x 32 levels (the eye tells greens apart best), at the cell's
// centre, and then cached. The first look-up in a box of 4 x 8 x 4 cells
// fills the whole box, each cell searching only the colours that can be
// nearest to some point of the box: those no farther from it than the
// colour whose farthest point of the box is nearest. The result is the full
// search's, ties (the lowest index) included.
class NearestColour {
  public:
    NearestColour(const std::array<Rgb, 256>& palette, int colours);

    int operator()(int red, int green, int blue) {
        const int cell = (red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3);
        if (cache_[cell] == 0) {
            fillBox(red >> 3 & ~(boxRed - 1), green >> 2 & ~(boxGreen - 1),
                    blue >> 3 & ~(boxBlue - 1));
        }
        return cache_[cell] - 1;
    }

  private:
    static constexpr int boxRed = 4, boxGreen = 8, boxBlue = 4;  // cells a side

    void fillBox(int red, int green, int blue);
    int search(int red, int green, int blue, const std::uint8_t* candidates, int count) const;

    const std::array<Rgb, 256>& palette_;
    int colours_;
    std::vector<std::uint16_t> cache_;  // index + 1; 0 not yet looked up
};

}  // namespace imaging
