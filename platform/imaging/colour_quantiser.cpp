/*
 * Turns a decoded picture into palette indices with at most 256 colours. Grey pictures become a
 * ramp, and reduceColours keeps the colours of any picture that has few enough. Otherwise it cuts
 * a histogram into boxes, takes their means as a palette, refines that against the pixels and
 * dithers the picture to it. reduceColoursFast leaves out the exact attempt and the fitted palette
 * and dithers to a fixed cube. The palette must be final before the dither starts, since the
 * dither measures its errors against it.
 */
#include "platform/imaging/colour_quantiser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/imaging/nearest_colour.h"

namespace imaging {
namespace {

using Palette = std::array<Rgb, 256>;

std::uint8_t clampToByte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

IndexedImage blankIndexed(const DecodedImage& image) {
    IndexedImage out;
    out.width = image.width;
    out.height = image.height;
    // Widening one factor first keeps the product from overflowing int for very large pictures.
    out.indices.resize(static_cast<std::size_t>(image.width) * image.height);
    return out;
}

IndexedImage greyRamp(const DecodedImage& image) {
    IndexedImage out = blankIndexed(image);
    out.colours = 256;
    for (int level = 0; level < 256; ++level) {
        const auto byte = static_cast<std::uint8_t>(level);
        out.palette[level] = {byte, byte, byte};
    }
    // Entry n of the ramp is grey n, so the samples serve as indices unchanged. This relies on a
    // grey image holding one sample per pixel.
    std::copy(image.samples.get(), image.samples.get() + image.sampleCount(), out.indices.begin());
    return out;
}

// Keeps the colours of a picture that has no more than 256 of them; gives up
// at the 257th, which for a photograph happens within its first rows.
std::optional<IndexedImage> exactColours(const DecodedImage& image) {
    constexpr std::uint32_t slotBits = 10;
    constexpr std::uint32_t slotMask = (std::uint32_t{1} << slotBits) - 1;
    std::vector<std::uint32_t> keys(std::size_t{1} << slotBits, 0);  // colour + 1; 0 is free
    std::vector<std::uint8_t> slotIndex(keys.size(), 0);
    IndexedImage out = blankIndexed(image);
    const std::uint8_t* pixel = image.samples.get();
    for (std::uint8_t& index : out.indices) {
        const std::uint32_t key = (pixel[0] << 16 | pixel[1] << 8 | pixel[2]) + 1;
        // The multiplication spreads nearby colours, and its top 10 bits pick one of 1024 slots:
        // black has key 1 and lands in slot 632.
        std::uint32_t slot = (key * 2654435761u) >> (32 - slotBits);
        // The search steps to the next slot on a collision. It must end, because at most 256 of
        // the 1024 slots are ever filled.
        while (keys[slot] != 0 && keys[slot] != key) {
            slot = (slot + 1) & slotMask;
        }
        if (keys[slot] == 0) {
            // Tested just for a colour not seen before, so a picture with exactly 256 colours
            // still succeeds however often they repeat.
            if (out.colours == 256) {
                return std::nullopt;
            }
            keys[slot] = key;
            slotIndex[slot] = static_cast<std::uint8_t>(out.colours);
            out.palette[out.colours++] = {pixel[0], pixel[1], pixel[2]};
        }
        index = slotIndex[slot];
        pixel += 3;
    }
    return out;
}

// --- Wu's colour quantiser over a 32-level-per-channel histogram ---

constexpr int histogramSide = 33;  // cell 0 of every axis stays empty for the prefix sums

int cellOf(int red, int green, int blue) {
    return (red * histogramSide + green) * histogramSide + blue;
}

// One entry per histogram cell: the pixel count, the sum of each channel and the sum of squared
// channel values. After accumulate, each entry covers all cells whose coordinates are no greater
// than its own on every axis.
struct Moments {
    std::vector<std::int64_t> weight, red, green, blue;
    std::vector<double> squares;
};

// Box of histogram cells: lower bounds exclusive, upper bounds inclusive.
struct Box {
    // The starting box is (0, 32] on each axis, which takes in all the filled cells, 1 to 32.
    int low[3] = {0, 0, 0};
    int high[3] = {32, 32, 32};
    int cells() const { return (high[0] - low[0]) * (high[1] - low[1]) * (high[2] - low[2]); }
};

// Turns the table into three-dimensional prefix sums in place. line sums along blue, area adds the
// lines of the green rows so far, and the finished plane r - 1 supplies the rest. The loops must
// run upwards, as each cell is read as a plain count just before its sum replaces it.
template <class T>
void accumulate(std::vector<T>& table) {
    for (int r = 1; r < histogramSide; ++r) {
        T area[histogramSide] = {};
        for (int g = 1; g < histogramSide; ++g) {
            T line = 0;
            for (int b = 1; b < histogramSide; ++b) {
                line += table[cellOf(r, g, b)];
                area[b] += line;
                table[cellOf(r, g, b)] = table[cellOf(r - 1, g, b)] + area[b];
            }
        }
    }
}

Moments histogramOf(const DecodedImage& image) {
    const std::size_t size = histogramSide * histogramSide * histogramSide;
    Moments m{std::vector<std::int64_t>(size), std::vector<std::int64_t>(size),
              std::vector<std::int64_t>(size), std::vector<std::int64_t>(size),
              std::vector<double>(size)};
    const std::uint8_t* pixel = image.samples.get();
    const std::uint8_t* end = pixel + image.sampleCount();
    for (; pixel != end; pixel += 3) {
        const int r = pixel[0], g = pixel[1], b = pixel[2];
        // Dropping three bits leaves 32 levels, and the added 1 keeps cell 0 free: value 0 goes to
        // cell 1 and 255 to cell 32.
        const int cell = cellOf((r >> 3) + 1, (g >> 3) + 1, (b >> 3) + 1);
        ++m.weight[cell];
        m.red[cell] += r;
        m.green[cell] += g;
        m.blue[cell] += b;
        m.squares[cell] += r * r + g * g + b * b;
    }
    accumulate(m.weight);
    accumulate(m.red);
    accumulate(m.green);
    accumulate(m.blue);
    accumulate(m.squares);
    return m;
}

// The prefix sum over the box's cross-section at `position` along `axis`.
template <class T>
T face(const Box& box, int axis, int position, const std::vector<T>& table) {
    // The two axes across the cut, taken cyclically; at() puts the coordinates back in red, green,
    // blue order.
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    auto at = [&](int u, int v) {
        int c[3];
        c[axis] = position;
        c[a] = u;
        c[b] = v;
        return table[cellOf(c[0], c[1], c[2])];
    };
    // Inclusion and exclusion over four corners: the two strips below the lower bounds are taken
    // away, and the corner they share, removed twice, is added back.
    return at(box.high[a], box.high[b]) - at(box.high[a], box.low[b]) -
           at(box.low[a], box.high[b]) + at(box.low[a], box.low[b]);
}

template <class T>
T volume(const Box& box, const std::vector<T>& table) {
    // The sum up to the upper bound less the sum up to the lower one, which is why lower bounds
    // are exclusive.
    return face(box, 0, box.high[0], table) - face(box, 0, box.low[0], table);
}

struct Sums {
    double weight, red, green, blue;
    // The squared length of the colour sum over the pixel count. The weight must not be 0, so
    // bestCut tests both halves before calling this.
    double spread() const { return (red * red + green * green + blue * blue) / weight; }
    Sums operator-(const Sums& other) const {
        return {weight - other.weight, red - other.red, green - other.green, blue - other.blue};
    }
};

Sums faceSums(const Box& box, int axis, int position, const Moments& m) {
    return {static_cast<double>(face(box, axis, position, m.weight)),
            static_cast<double>(face(box, axis, position, m.red)),
            static_cast<double>(face(box, axis, position, m.green)),
            static_cast<double>(face(box, axis, position, m.blue))};
}

Sums wholeSums(const Box& box, const Moments& m) {
    return faceSums(box, 0, box.high[0], m) - faceSums(box, 0, box.low[0], m);
}

// The total squared distance of the box's pixels from their mean, not divided by their number. For
// two pixels with red 10 and 20 alone, the squares give 500 and the spread 900 / 2 = 450, leaving
// 50, which is 25 for each. A single cell cannot be cut, so it counts as 0.
double variance(const Box& box, const Moments& m) {
    if (box.cells() <= 1) {
        return 0;
    }
    return volume(box, m.squares) - wholeSums(box, m).spread();
}

struct CutChoice {
    double gain = 0;
    int position = -1;
};

// Finds the cut along one axis that leaves the least error. The sum of squares is the same
// wherever the box is cut, so the largest sum of the halves' spreads means the smallest error, and
// the squares are not needed. Position -1 means that no cut has pixels on both sides.
CutChoice bestCut(const Box& box, int axis, const Moments& m) {
    const Sums whole = wholeSums(box, m);
    // The part below the box is the same for every position, so it is worked out once and each
    // step needs one more face.
    const Sums below = faceSums(box, axis, box.low[axis], m);
    CutChoice best;
    for (int position = box.low[axis] + 1; position < box.high[axis]; ++position) {
        const Sums half = faceSums(box, axis, position, m) - below;
        const Sums rest = whole - half;
        if (half.weight == 0 || rest.weight == 0) {
            continue;
        }
        const double gain = half.spread() + rest.spread();
        if (gain > best.gain) {
            best = {gain, position};
        }
    }
    return best;
}

// Cuts along the best of the three axes: box keeps the lower part and upper gets the rest. When no
// cut exists, both are left untouched.
bool splitBox(Box& box, Box& upper, const Moments& m) {
    int axis = 0;
    CutChoice best = bestCut(box, 0, m);
    for (int other = 1; other < 3; ++other) {
        const CutChoice choice = bestCut(box, other, m);
        if (choice.gain > best.gain) {
            best = choice;
            axis = other;
        }
    }
    if (best.position < 0) {
        return false;
    }
    upper = box;
    // Both boxes use the same position. It is the inclusive end of one and the exclusive start of
    // the other, so no cell is lost or counted twice.
    upper.low[axis] = best.position;
    box.high[axis] = best.position;
    return true;
}

// Keeps splitting the box with the largest error until there are 256 boxes or none is worth
// splitting. Returns the number of boxes, and each box's mean becomes one palette entry.
int wuPalette(const DecodedImage& image, Palette& palette) {
    const Moments m = histogramOf(image);
    std::array<Box, 256> boxes{};
    std::array<double, 256> worth{};
    worth[0] = variance(boxes[0], m);
    int count = 1;
    while (count < 256) {
        const int next = static_cast<int>(std::max_element(worth.begin(), worth.begin() + count) -
                                          worth.begin());
        if (worth[next] <= 0) {
            break;
        }
        if (splitBox(boxes[next], boxes[count], m)) {
            worth[next] = variance(boxes[next], m);
            worth[count] = variance(boxes[count], m);
            ++count;
        } else {
            // A box of several cells can have all its pixels in one of them, so it has error but
            // no cut. Setting its worth to 0 retires it; otherwise it would be picked again
            // forever.
            worth[next] = 0;
        }
    }
    for (int i = 0; i < count; ++i) {
        const Sums s = wholeSums(boxes[i], m);
        if (s.weight > 0) {
            palette[i] = {clampToByte(static_cast<int>(s.red / s.weight + 0.5)),
                          clampToByte(static_cast<int>(s.green / s.weight + 0.5)),
                          clampToByte(static_cast<int>(s.blue / s.weight + 0.5))};
        }
    }
    return count;
}

// --- Lloyd's k-means passes over the palette Wu's cut chose ---

// Three passes take most of what k-means gives; more add hundredths of a dB.
constexpr int refinementPasses = 3;

// The cells are those the nearest colour is looked up by, so that each
// pass looks up each cell once: 32 x 64 x 32 levels.
struct CellSums {
    std::uint64_t weight = 0, red = 0, green = 0, blue = 0;
};

int nearestCellOf(int red, int green, int blue) {
    // Five bits of red, six of green and five of blue make a 16-bit index; white gives 65535, the
    // last cell.
    return (red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3);
}

// Wu's boxes are cut along the axes, so a colour near a box's edge is often
// nearer another box's mean than its own; each pass moves every colour to
// the mean of the pixels that map to it, which lowers the error that the
// dither must spread.
void refinePalette(const DecodedImage& image, Palette& palette, int colours, int passes) {
    std::vector<CellSums> cells(32 * 64 * 32);
    const std::uint8_t* pixel = image.samples.get();
    const std::uint8_t* end = pixel + image.sampleCount();
    for (; pixel != end; pixel += 3) {
        CellSums& cell = cells[nearestCellOf(pixel[0], pixel[1], pixel[2])];
        ++cell.weight;
        cell.red += pixel[0];
        cell.green += pixel[1];
        cell.blue += pixel[2];
    }
    // The cells do not change between passes, so the empty ones are sorted out once. This also
    // keeps the divisions by weight below from dividing by 0.
    std::vector<int> used;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        if (cells[i].weight != 0) {
            used.push_back(i);
        }
    }
    for (int pass = 0; pass < passes; ++pass) {
        // Built anew in each pass, because the last one moved the colours.
        NearestColour nearest(palette, colours);
        std::array<CellSums, 256> clusters{};
        for (const int i : used) {
            const CellSums& cell = cells[i];
            // Adding half the weight rounds to the nearest level: a red sum of 20 over 3 pixels
            // gives (20 + 1) / 3 = 7.
            const std::uint64_t half = cell.weight / 2;
            CellSums& cluster =
                clusters[nearest(static_cast<int>((cell.red + half) / cell.weight),
                                 static_cast<int>((cell.green + half) / cell.weight),
                                 static_cast<int>((cell.blue + half) / cell.weight))];
            // The cell's exact sums go in, not its rounded mean, so rounding affects the choice of
            // cluster but not the new colour.
            cluster.weight += cell.weight;
            cluster.red += cell.red;
            cluster.green += cell.green;
            cluster.blue += cell.blue;
        }
        for (int j = 0; j < colours; ++j) {
            const CellSums& cluster = clusters[j];
            // A colour that no cell chose stays where it is, as it has no mean to move to.
            if (cluster.weight != 0) {
                const std::uint64_t half = cluster.weight / 2;
                palette[j] = {static_cast<std::uint8_t>((cluster.red + half) / cluster.weight),
                              static_cast<std::uint8_t>((cluster.green + half) / cluster.weight),
                              static_cast<std::uint8_t>((cluster.blue + half) / cluster.weight)};
            }
        }
    }
}

// The correction a pixel takes from the errors of its neighbours, bounded:
// taken whole up to 16 levels, by halves up to 48 and never beyond 32. Where
// the palette cannot reach the colour wanted, an unbounded error piles up
// until a far-off colour is chosen, a speck in a smooth sky.
class BoundedCorrection {
  public:
    BoundedCorrection() {
        for (int error = 0; error <= 255; ++error) {
            // The pieces join without a jump: an error of 10 stays 10, 30 becomes 16 + 14 / 2 =
            // 23, 47 becomes 31 and 48 becomes 32.
            const int bounded = error < 16 ? error : error < 48 ? 16 + (error - 16) / 2 : 32;
            table_[255 + error] = bounded;
            table_[255 - error] = -bounded;
        }
    }
    int operator()(int sixteenths) const {
        // Takes sixteenths and rounds them to whole levels: 100 gives 108 >> 4 = 6. The clamp
        // keeps the index within the 511 entries.
        return table_[255 + std::clamp((sixteenths + 8) >> 4, -255, 255)];
    }

  private:
    std::array<int, 511> table_{};
};

// Floyd-Steinberg error diffusion in serpentine order; errors are kept in
// sixteenths, each correction is bounded and each wanted colour is clamped
// to the representable range.
template <class Nearest>
void ditherInto(const DecodedImage& image, const Palette& palette, Nearest& nearest,
                IndexedImage& out) {
    const int width = image.width;
    // One spare pixel at each end lets the shares of the first and last pixels be written without
    // an edge test. Pixel x therefore sits at x + 1.
    const std::size_t rowErrors = static_cast<std::size_t>(width + 2) * 3;
    std::vector<int> thisRow(rowErrors, 0), nextRow(rowErrors, 0);
    const BoundedCorrection correction;
    for (int y = 0; y < image.height; ++y) {
        const bool forward = y % 2 == 0;
        const std::ptrdiff_t step = forward ? 1 : -1, step3 = step * 3;
        const int start = forward ? 0 : width - 1;
        // After the swap this buffer still holds the errors of the row just done, which must not
        // count again.
        std::fill(nextRow.begin(), nextRow.end(), 0);
        const std::uint8_t* in =
            image.samples.get() + (static_cast<std::size_t>(y) * width + start) * 3;
        std::uint8_t* index = out.indices.data() + static_cast<std::size_t>(y) * width + start;
        int* here = &thisRow[static_cast<std::size_t>(start + 1) * 3];
        int* below = &nextRow[static_cast<std::size_t>(start + 1) * 3];
        // The previous pixel's share stays in registers; the next row's
        // shares go through memory, off the path from one pixel to the next.
        int aheadRed = 0, aheadGreen = 0, aheadBlue = 0;
        for (int i = 0; i < width; ++i, in += step3, index += step, here += step3, below += step3) {
            const int r = clampToByte(in[0] + correction(here[0] + aheadRed));
            const int g = clampToByte(in[1] + correction(here[1] + aheadGreen));
            const int b = clampToByte(in[2] + correction(here[2] + aheadBlue));
            const int chosen = nearest(r, g, b);
            *index = static_cast<std::uint8_t>(chosen);
            const Rgb got = palette[chosen];
            // Measured from the corrected and clamped colour, so whatever the clamp cut off is not
            // passed on.
            const int error[3] = {r - got.red, g - got.green, b - got.blue};
            // Seven sixteenths go to the next pixel in the direction of travel. An error of 8
            // arrives as 56, which rounds to 4 levels.
            aheadRed = error[0] * 7;
            aheadGreen = error[1] * 7;
            aheadBlue = error[2] * 7;
            for (int c = 0; c < 3; ++c) {
                // The other nine sixteenths go to the row below: 3 behind, 5 straight down and 1
                // ahead. step3 changes sign with the direction, so the pattern is mirrored on odd
                // rows.
                below[-step3 + c] += error[c] * 3;
                below[c] += error[c] * 5;
                below[step3 + c] += error[c];
            }
        }
        std::swap(thisRow, nextRow);
    }
}

// The fixed palette of the fast pass: 6 x 7 x 6 evenly spaced levels.
class ColourCube {
  public:
    static constexpr int reds = 6, greens = 7, blues = 6;
    // Comes to 252, so four palette entries stay unused.
    static constexpr int colours = reds * greens * blues;

    ColourCube() {
        for (int value = 0; value < 256; ++value) {
            // The parts are stored already multiplied by their place in the index, so a lookup is
            // three reads and two additions. The largest sum is 210 + 36 + 5 = 251, which fits in
            // a byte.
            redPart_[value] = static_cast<std::uint8_t>(levelOf(value, reds) * greens * blues);
            greenPart_[value] = static_cast<std::uint8_t>(levelOf(value, greens) * blues);
            bluePart_[value] = static_cast<std::uint8_t>(levelOf(value, blues));
        }
    }

    void fill(Palette& palette) const {
        for (int r = 0; r < reds; ++r) {
            for (int g = 0; g < greens; ++g) {
                for (int b = 0; b < blues; ++b) {
                    // This order must match the multipliers in the constructor, or the indices
                    // would name the wrong colours.
                    palette[(r * greens + g) * blues + b] = {valueOf(r, reds), valueOf(g, greens),
                                                             valueOf(b, blues)};
                }
            }
        }
    }

    int operator()(int red, int green, int blue) const {
        return redPart_[red] + greenPart_[green] + bluePart_[blue];
    }

  private:
    // Rounds to the nearest level: with 6 levels, 128 gives (640 + 127) / 255 = 3, and valueOf
    // turns level 3 back into 153.
    static int levelOf(int value, int levels) { return (value * (levels - 1) + 127) / 255; }
    static std::uint8_t valueOf(int level, int levels) {
        return static_cast<std::uint8_t>((level * 255 + (levels - 1) / 2) / (levels - 1));
    }

    std::array<std::uint8_t, 256> redPart_{}, greenPart_{}, bluePart_{};
};

}  // namespace

IndexedImage reduceColours(const DecodedImage& image) {
    // Grey must be dealt with first, since the steps after it read three samples per pixel.
    if (image.grey) {
        return greyRamp(image);
    }
    // An exact result needs no dither, as no pixel has an error to spread. A picture without
    // pixels also ends here, with 0 colours, so wuPalette does not see an empty histogram.
    if (std::optional<IndexedImage> exact = exactColours(image)) {
        return std::move(*exact);
    }
    IndexedImage out = blankIndexed(image);
    out.colours = wuPalette(image, out.palette);
    refinePalette(image, out.palette, out.colours, refinementPasses);
    NearestColour nearest(out.palette, out.colours);
    ditherInto(image, out.palette, nearest, out);
    return out;
}

IndexedImage reduceColoursFast(const DecodedImage& image) {
    if (image.grey) {
        return greyRamp(image);
    }
    IndexedImage out = blankIndexed(image);
    const ColourCube cube;
    out.colours = ColourCube::colours;
    cube.fill(out.palette);
    // The cube stands in for NearestColour: ditherInto asks just for a call that turns red, green
    // and blue into an index.
    ditherInto(image, out.palette, cube, out);
    return out;
}

}  // namespace imaging
