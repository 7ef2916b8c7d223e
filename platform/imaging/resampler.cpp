#include "platform/imaging/resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace imaging {
namespace {

constexpr double lobes = 3;

double lanczos(double x) {
    x = std::abs(x);
    if (x < 1e-9) {
        return 1;
    }
    if (x >= lobes) {
        return 0;
    }
    const double a = std::numbers::pi * x;
    return lobes * std::sin(a) * std::sin(a / lobes) / (a * a);
}

std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

}  // namespace

AxisTaps axisTaps(int sourceLength, int targetLength) {
    const double scale = static_cast<double>(sourceLength) / targetLength;
    const double widening = std::max(scale, 1.0);
    const double reach = lobes * widening;
    AxisTaps taps;
    taps.first.resize(static_cast<std::size_t>(targetLength));
    taps.count.resize(taps.first.size());
    std::vector<std::vector<double>> each(taps.first.size());
    for (int i = 0; i < targetLength; ++i) {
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
            weight /= sum;
        }
        taps.count[static_cast<std::size_t>(i)] = static_cast<int>(weights.size());
        taps.span = std::max(taps.span, static_cast<int>(weights.size()));
    }
    taps.weights.assign(taps.first.size() * static_cast<std::size_t>(taps.span), 0.0f);
    for (std::size_t i = 0; i < each.size(); ++i) {
        std::copy(each[i].begin(), each[i].end(), taps.weights.begin() + i * taps.span);
    }
    return taps;
}

Resampler::Resampler(int sourceWidth, int sourceHeight, DecodedImage& target)
    : channels_(target.grey ? 1 : 3),
      target_(target),
      across_(axisTaps(sourceWidth, target.width)),
      down_(axisTaps(sourceHeight, target.height)),
      ring_(static_cast<std::size_t>(down_.span) * target.width * channels_),
      sum_(static_cast<std::size_t>(target.width) * channels_) {}

void Resampler::filterAcross(const std::uint8_t* row, float* out) const {
    const int span = across_.span;
    const float* weights = across_.weights.data();
    for (int x = 0; x < target_.width; ++x, weights += span, out += channels_) {
        const std::uint8_t* in = row + static_cast<std::size_t>(across_.first[x]) * channels_;
        const int count = across_.count[x];
        if (channels_ == 1) {
            float grey = 0;
            for (int k = 0; k < count; ++k) {
                grey += weights[k] * in[k];
            }
            out[0] = grey;
            continue;
        }
        float red = 0, green = 0, blue = 0;
        for (int k = 0; k < count; ++k, in += 3) {
            red += weights[k] * in[0];
            green += weights[k] * in[1];
            blue += weights[k] * in[2];
        }
        out[0] = red;
        out[1] = green;
        out[2] = blue;
    }
}

void Resampler::pushRow(const std::uint8_t* row) {
    const std::size_t rowFloats = sum_.size();
    filterAcross(row, ring_.data() + static_cast<std::size_t>(rowsIn_ % down_.span) * rowFloats);
    ++rowsIn_;
    while (rowsOut_ < target_.height && down_.first[rowsOut_] + down_.count[rowsOut_] <= rowsIn_) {
        emitRow(rowsOut_++);
    }
}

void Resampler::emitRow(int y) {
    const std::size_t rowFloats = sum_.size();
    std::fill(sum_.begin(), sum_.end(), 0.0f);
    const float* weights = down_.weights.data() + static_cast<std::size_t>(y) * down_.span;
    for (int k = 0; k < down_.count[y]; ++k) {
        const float weight = weights[k];
        const float* in =
            ring_.data() + static_cast<std::size_t>((down_.first[y] + k) % down_.span) * rowFloats;
        for (std::size_t i = 0; i < rowFloats; ++i) {
            sum_[i] += weight * in[i];
        }
    }
    std::uint8_t* out = target_.samples.get() + static_cast<std::size_t>(y) * rowFloats;
    for (std::size_t i = 0; i < rowFloats; ++i) {
        out[i] = toByte(sum_[i]);
    }
}

DecodedImage resampled(const DecodedImage& image, int width, int height) {
    DecodedImage target;
    target.width = width;
    target.height = height;
    target.grey = image.grey;
    target.allocate();
    Resampler resampler(image.width, image.height, target);
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * (image.grey ? 1 : 3);
    for (int y = 0; y < image.height; ++y) {
        resampler.pushRow(image.samples.get() + y * rowBytes);
    }
    return target;
}

}  // namespace imaging
