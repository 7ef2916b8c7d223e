// Resamples a picture in full colour to another size, its rows taken as they
// are decoded, so that only the result and a few filtered rows are held.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/imaging/pixel_images.h"

namespace imaging {

// Which source pixels make one target pixel along one axis, and how much
// each weighs: a three-lobed Lanczos window, widened by the shrink factor
// (by 1.3 at least) so that every source pixel counts when shrinking.
struct AxisTaps {
    int span = 0;                // taps a target pixel, the widest; shorter ones end in zeros
    std::vector<int> first;      // the first source pixel of each target pixel
    std::vector<int> count;      // and how many it takes
    std::vector<float> weights;  // span a target pixel, summing to one
};

AxisTaps axisTaps(int sourceLength, int targetLength);

// Takes the source rows top to bottom and fills `target` (its width, height
// and samples set, grey as the source) row by row as soon as the source rows
// each needs are in.
class Resampler {
  public:
    Resampler(int sourceWidth, int sourceHeight, DecodedImage& target);

    void pushRow(const std::uint8_t* row);

  private:
    using Lanes = float __attribute__((vector_size(16)));

    void filterAcross(const std::uint8_t* row, float* out);
    void emitRow(int y);

    int channels_;
    int sourceWidth_;
    DecodedImage& target_;
    AxisTaps across_;
    AxisTaps down_;
    int rowsIn_ = 0;
    int rowsOut_ = 0;
    std::size_t ringRow_;             // floats a row, one spare at its end
    std::vector<float> ring_;         // the last down_.span rows filtered across
    std::vector<Lanes> widened_;      // a colour source row, a pixel a vector
    std::vector<const float*> rows_;  // the ring rows of one target row
};

// The whole picture resampled to width x height.
DecodedImage resampled(const DecodedImage& image, int width, int height);

}  // namespace imaging
