// How close a picture is to a reference of the same size: PSNR over the red,
// green and blue samples and SSIM of the luma (Rec. 601 weights, Gaussian
// window of sigma 1.5, the usual constants), for scripts/bench_quality.sh:
// picture_metrics REFERENCE.ppm PICTURE.ppm prints "PSNR SSIM".
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Once readPpm has succeeded, rgb holds width x height x 3 bytes, row by row, red, green and blue
// together.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// A "#" comment line in the header is refused as well: the number extraction stops there and
// leaves a zero that the size or maximum check rejects.
bool readPpm(const std::string& file, Image& image) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    // Exactly one whitespace byte parts the header from the samples; skipping more could swallow a
    // first sample whose value happens to be a space.
    in.get();
    if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0) {
        return false;
    }
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()),
            static_cast<std::streamsize>(image.rgb.size()));
    // A file shorter than its header promises sets the fail bit and gives false; bytes beyond the
    // samples are ignored.
    return static_cast<bool>(in);
}

// If each sample is off by 5, the mean square is 25 and the result 10 x log10(65025 / 25), about
// 34.15 dB.
double psnr(const Image& a, const Image& b) {
    double squares = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        const double d = static_cast<double>(a.rgb[i]) - b.rgb[i];
        squares += d * d;
    }
    const double mse = squares / static_cast<double>(a.rgb.size());
    // Identical pictures would divide by zero, so they get a finite 99.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

std::vector<double> luma(const Image& image) {
    std::vector<double> out(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The weights add up to 1, so luma keeps the 0 to 255 range that the constants in ssim
        // assume.
        out[i] =
            0.299 * image.rgb[3 * i] + 0.587 * image.rgb[3 * i + 1] + 0.114 * image.rgb[3 * i + 2];
    }
    return out;
}

// A separable Gaussian blur, the window cut at 3.5 sigma and renormalised at
// the edges.
std::vector<double> blurred(const std::vector<double>& plane, int width, int height) {
    constexpr double sigma = 1.5;
    // 3.5 x 1.5 is 5.25, cut to 5: eleven weights.
    constexpr int radius = 5;
    double kernel[2 * radius + 1];
    for (int k = -radius; k <= radius; ++k) {
        kernel[k + radius] = std::exp(-k * k / (2 * sigma * sigma));
    }
    auto pass = [&](const std::vector<double>& in, bool across) {
        std::vector<double> out(in.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double sum = 0, weight = 0;
                for (int k = -radius; k <= radius; ++k) {
                    const int sx = across ? x + k : x, sy = across ? y : y + k;
                    if (sx < 0 || sy < 0 || sx >= width || sy >= height) {
                        continue;
                    }
                    sum += kernel[k + radius] * in[static_cast<std::size_t>(sy) * width + sx];
                    weight += kernel[k + radius];
                }
                // Dividing by the weights actually used keeps a flat area flat up to the border; k
                // = 0 is always inside, so weight is never zero.
                out[static_cast<std::size_t>(y) * width + x] = sum / weight;
            }
        }
        return out;
    };
    // Across, then down: 22 reads at most for a pixel instead of the 121 of a square window.
    return pass(pass(plane, true), false);
}

double ssim(const Image& a, const Image& b) {
    const std::vector<double> x = luma(a), y = luma(b);
    std::vector<double> xx(x.size()), yy(x.size()), xy(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        xx[i] = x[i] * x[i];
        yy[i] = y[i] * y[i];
        xy[i] = x[i] * y[i];
    }
    const int w = a.width, h = a.height;
    const auto mx = blurred(x, w, h), my = blurred(y, w, h);
    const auto sxx = blurred(xx, w, h), syy = blurred(yy, w, h), sxy = blurred(xy, w, h);
    const double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    double total = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Variance as the blurred square less the square of the blurred mean.
        const double vx = sxx[i] - mx[i] * mx[i], vy = syy[i] - my[i] * my[i];
        const double cxy = sxy[i] - mx[i] * my[i];
        // Flat areas of 100 and 110 have no variance, leaving 22006.5 / 22106.5, about 0.995; c1
        // and c2 keep black areas from dividing zero by zero.
        total += (2 * mx[i] * my[i] + c1) * (2 * cxy + c2) /
                 ((mx[i] * mx[i] + my[i] * my[i] + c1) * (vx + vy + c2));
    }
    return total / static_cast<double>(x.size());
}

}  // namespace

int main(int argc, char** argv) {
    Image reference, picture;
    if (argc != 3 || !readPpm(argv[1], reference) || !readPpm(argv[2], picture)) {
        std::cerr << "usage: picture_metrics REFERENCE.ppm PICTURE.ppm (8-bit P6 files)\n";
        return 2;
    }
    // psnr and ssim index both pictures by the first one's size.
    if (reference.width != picture.width || reference.height != picture.height) {
        std::cerr << "picture_metrics: the sizes differ\n";
        return 2;
    }
    std::printf("%.2f %.3f\n", psnr(reference, picture), ssim(reference, picture));
    return 0;
}
