/*
 * Resizes a picture with a separable Lanczos filter, taking source rows from top to bottom.
 * Weights for both axes are worked out once; each incoming row is then filtered across into a ring
 * of float rows, and each target row is summed down from the ring as soon as its last source row
 * is in. The ring holds only as many rows as the tallest vertical window, so memory does not grow
 * with the source height. The target needs its size and greyness before construction and its
 * samples before rows are pushed.
 */
#include "platform/imaging/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace imaging {
namespace {

constexpr double lobes = 3;
// A window widened by less than this passes much of what lies near the
// source's finest detail, which a slight shrink folds into beat stripes
// (one-pixel stripes shrunk by 1.04 stayed striped); at 1.3 they are gone,
// for about a tenth of a dB on photographs.
constexpr double leastShrinkWidening = 1.3;

double lanczos(double x) {
    x = std::abs(x);
    // The formula would divide zero by zero here; its limit is 1.
    if (x < 1e-9) {
        return 1;
    }
    if (x >= lobes) {
        return 0;
    }
    const double a = std::numbers::pi * x;
    return lobes * std::sin(a) * std::sin(a / lobes) / (a * a);
}

// Adding a half makes the truncating cast round to nearest. The clamp is needed because the
// filter's negative lobes can overshoot: -3 becomes 0 and 258 becomes 255.
std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

}  // namespace

// For each target pixel, finds the run of source pixels under the window and their weights. Both
// lengths must be positive.
AxisTaps axisTaps(int sourceLength, int targetLength) {
    const double scale = static_cast<double>(sourceLength) / targetLength;
    // Shrinking stretches the window over more source pixels to average out detail the target
    // cannot hold; enlarging keeps it at its natural width.
    const double widening = scale > 1.0 ? std::max(scale, leastShrinkWidening) : 1.0;
    const double reach = lobes * widening;
    AxisTaps taps;
    taps.first.resize(static_cast<std::size_t>(targetLength));
    taps.count.resize(taps.first.size());
    std::vector<std::vector<double>> each(taps.first.size());
    for (int i = 0; i < targetLength; ++i) {
        // Pixel centres lie at half positions. Halving 8 pixels to 4 puts target 0 at 0.5 * 2 -
        // 0.5 = 0.5; with a reach of 6 its window is cut at the edge to pixels 0 to 6.
        const double centre = (i + 0.5) * scale - 0.5;
        const int first = std::max(0, static_cast<int>(std::floor(centre - reach)) + 1);
        const int last =
            std::min(sourceLength - 1, static_cast<int>(std::ceil(centre + reach)) - 1);
        std::vector<double>& weights = each[static_cast<std::size_t>(i)];
        double sum = 0;
        for (int j = first; j <= last; ++j) {
            weights.push_back(lanczos((j - centre) / widening));
            sum += weights.back();
        }
        if (weights.empty() || sum <= 0) {
            // Only for a source far thinner than the window: its nearest pixel.
            const int nearest =
                std::clamp(static_cast<int>(std::lround(centre)), 0, sourceLength - 1);
            taps.first[static_cast<std::size_t>(i)] = nearest;
            weights.assign(1, 1.0);
            sum = 1;
        } else {
            taps.first[static_cast<std::size_t>(i)] = first;
        }
        for (double& weight : weights) {
            // Weights that add up to 1 keep flat areas at their value, also where an edge has cut
            // the window.
            weight /= sum;
        }
        taps.count[static_cast<std::size_t>(i)] = static_cast<int>(weights.size());
        taps.span = std::max(taps.span, static_cast<int>(weights.size()));
    }
    // Each target pixel gets a stride of span weights, zero-filled past its own count, so users
    // step by span and loop by count.
    taps.weights.assign(taps.first.size() * static_cast<std::size_t>(taps.span), 0.0f);
    for (std::size_t i = 0; i < each.size(); ++i) {
        std::copy(each[i].begin(), each[i].end(), taps.weights.begin() + i * taps.span);
    }
    return taps;
}

// The target is held by reference and must outlive this object. The ring's size comes from down_
// and ringRow_, so those members must be declared, and thus initialised, before it.
Resampler::Resampler(int sourceWidth, int sourceHeight, DecodedImage& target)
    : channels_(target.grey ? 1 : 3),
      sourceWidth_(sourceWidth),
      target_(target),
      across_(axisTaps(sourceWidth, target.width)),
      down_(axisTaps(sourceHeight, target.height)),
      ringRow_(static_cast<std::size_t>(target.width) * channels_ + 1),
      ring_(static_cast<std::size_t>(down_.span) * ringRow_),
      rows_(static_cast<std::size_t>(down_.span)) {
    if (!target.grey) {
        widened_.resize(static_cast<std::size_t>(sourceWidth));
    }
}

void Resampler::filterAcross(const std::uint8_t* row, float* out) {
    const int span = across_.span;
    const float* weights = across_.weights.data();
    if (channels_ == 1) {
        for (int x = 0; x < target_.width; ++x, weights += span) {
            const std::uint8_t* in = row + across_.first[x];
            float grey = 0;
            for (int k = 0; k < across_.count[x]; ++k) {
                grey += weights[k] * in[k];
            }
            out[x] = grey;
        }
        return;
    }
    // Red, green and blue side by side in one vector; the fourth lane is
    // spare, and the store of each pixel's four reaches into the next
    // pixel's first, which that pixel then writes (the ring has room after
    // the last).
    Lanes* pixels = widened_.data();
    // Source pixels are widened once per row, since neighbouring windows overlap and would convert
    // the same pixel repeatedly.
    for (int x = 0; x < sourceWidth_; ++x) {
        pixels[x] = Lanes{static_cast<float>(row[3 * x]), static_cast<float>(row[3 * x + 1]),
                          static_cast<float>(row[3 * x + 2]), 0.0f};
    }
    for (int x = 0; x < target_.width; ++x, weights += span, out += 3) {
        const Lanes* in = pixels + across_.first[x];
        Lanes sum{};
        for (int k = 0; k < across_.count[x]; ++k) {
            sum += weights[k] * in[k];
        }
        std::memcpy(out, &sum, sizeof sum);
    }
}

void Resampler::pushRow(const std::uint8_t* row) {
    // The new row overwrites the oldest slot of the ring.
    filterAcross(row, ring_.data() + static_cast<std::size_t>(rowsIn_ % down_.span) * ringRow_);
    ++rowsIn_;
    // A target row is ready once first + count source rows are in: a window over rows 0 to 6 waits
    // for the seventh. Enlarging can complete several target rows for one source row, hence the
    // loop.
    while (rowsOut_ < target_.height && down_.first[rowsOut_] + down_.count[rowsOut_] <= rowsIn_) {
        emitRow(rowsOut_++);
    }
}

void Resampler::emitRow(int y) {
    const std::size_t rowFloats = static_cast<std::size_t>(target_.width) * channels_;
    const float* weights = down_.weights.data() + static_cast<std::size_t>(y) * down_.span;
    const int count = down_.count[y];
    const float** rows = rows_.data();
    for (int k = 0; k < count; ++k) {
        // Slots are resolved once per target row, using the same modulo as the push, to keep it
        // out of the inner loops.
        rows[k] =
            ring_.data() + static_cast<std::size_t>((down_.first[y] + k) % down_.span) * ringRow_;
    }
    std::uint8_t* out = target_.samples.get() + static_cast<std::size_t>(y) * rowFloats;
    std::size_t i = 0;
    // The row is treated as a flat run of floats, so a vector here may straddle pixels. Five
    // colour pixels make 15 floats: three vectors, and three floats left for the loop below.
    for (; i + 4 <= rowFloats; i += 4) {
        Lanes sum{};
        for (int k = 0; k < count; ++k) {
            Lanes in;
            std::memcpy(&in, rows[k] + i, sizeof in);
            sum += weights[k] * in;
        }
        for (int lane = 0; lane < 4; ++lane) {
            out[i + lane] = toByte(sum[lane]);
        }
    }
    for (; i < rowFloats; ++i) {
        float sum = 0;
        for (int k = 0; k < count; ++k) {
            sum += weights[k] * rows[k][i];
        }
        out[i] = toByte(sum);
    }
}

DecodedImage resampled(const DecodedImage& image, int width, int height) {
    DecodedImage target;
    target.width = width;
    target.height = height;
    target.grey = image.grey;
    target.allocate();
    // Built only after the target's size is set, because the constructor derives its weights from
    // it.
    Resampler resampler(image.width, image.height, target);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * (image.grey ? 1 : 3);
    for (int y = 0; y < image.height; ++y) {
        // No closing call is needed: no window reaches past the last source row, so pushing that
        // row completes the target.
        resampler.pushRow(image.samples.get() + y * rowBytes);
    }
    return target;
}

}  // namespace imaging
