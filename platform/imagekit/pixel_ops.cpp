/*
 * Pixel routines over unpadded top-down rows: palette expansion, bit unpacking, median-cut
 * quantisation, separable filtered resizing, quarter-turn rotation, a 3x3 sharpen, and clipped
 * rectangle and line drawing. ExpandIndexed, UnpackBits, Sharpen, FillRect and DrawLine do no
 * argument checks and rely on the public wrappers. Quantize, Resize and RotateInPlace validate
 * their own arguments and return a KitError.
 */
#include "pixel_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "size_math.h"

namespace imagekit {

void ExpandIndexed(const std::uint8_t* src, std::uint32_t bits, std::uint32_t width, std::uint32_t height,
                   const PaletteEntry* palette, std::uint32_t count, std::uint8_t* dst)
{
    std::size_t inRow;
    // Input rows are measured at the source depth, while output rows are always width x 3 bytes.
    RowBytesFor(width, bits, inRow);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* in = src + inRow * y;
        std::uint8_t* out = dst + std::size_t(width) * 3 * y;
        for (std::uint32_t x = 0; x < width; ++x) {
            // 1-bit data is read most significant bit first; 8-bit data is one index per byte.
            std::uint32_t index = bits == 1 ? (in[x >> 3] >> (7 - (x & 7))) & 1 : in[x];
            const PaletteEntry& c = palette[index < count ? index : 0];
            out[3 * x] = c.red;
            out[3 * x + 1] = c.green;
            out[3 * x + 2] = c.blue;
        }
    }
}

void UnpackBits(const std::uint8_t* src, std::uint32_t width, std::uint32_t height, std::uint8_t* dst)
{
    std::size_t inRow;
    RowBytesFor(width, 1, inRow);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            dst[std::size_t(width) * y + x] = (src[inRow * y + (x >> 3)] >> (7 - (x & 7))) & 1;
}

namespace {

// Colours are counted on a 5-5-5 grid; a box is a range of it.
constexpr int kLevels = 32;
// Each channel is shifted right by 3 to 0..31 before indexing, so the cell is r*1024 + g*32 + b,
// one of 32768 cells.
inline int Cell(int r, int g, int b) { return (r * kLevels + g) * kLevels + b; }

struct Box {
    int lo[3], hi[3];   // inclusive grid ranges
    std::uint64_t count = 0;
};

// Recounts a box's pixels and tightens its bounds to the occupied cells. A box with no pixels
// keeps its bounds and gets a count of 0.
void Shrink(Box& box, const std::vector<std::uint32_t>& histogram)
{
    int lo[3] = {kLevels, kLevels, kLevels}, hi[3] = {-1, -1, -1};
    box.count = 0;
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b)
                if (std::uint32_t n = histogram[Cell(r, g, b)]) {
                    int v[3] = {r, g, b};
                    for (int c = 0; c < 3; ++c)
                        lo[c] = std::min(lo[c], v[c]), hi[c] = std::max(hi[c], v[c]);
                    box.count += n;
                }
    if (box.count)
        for (int c = 0; c < 3; ++c)
            box.lo[c] = lo[c], box.hi[c] = hi[c];
}

}  // namespace

KitError Quantize(const std::uint8_t* src, std::uint32_t width, std::uint32_t height, std::uint8_t* dst,
                  PaletteEntry* palette)
{
    if (!src || !dst || !palette || !ValidDimensions(width, height))
        return KitBadArgument;
    const std::size_t pixels = std::size_t(width) * height;
    std::vector<std::uint32_t> histogram(kLevels * kLevels * kLevels, 0);
    for (std::size_t i = 0; i < pixels; ++i)
        ++histogram[Cell(src[3 * i] >> 3, src[3 * i + 1] >> 3, src[3 * i + 2] >> 3)];

    // Median cut: split the box with the most pixels along its longest side.
    std::vector<Box> boxes(1);
    boxes[0] = Box{{0, 0, 0}, {kLevels - 1, kLevels - 1, kLevels - 1}};
    Shrink(boxes[0], histogram);
    // Splitting stops at 256 boxes, or earlier when every box is a single cell and none can be
    // split.
    while (boxes.size() < 256) {
        int pick = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            bool splittable = b.hi[0] > b.lo[0] || b.hi[1] > b.lo[1] || b.hi[2] > b.lo[2];
            // Picks the splittable box holding the most pixels; on a tie the earlier box wins.
            if (splittable && (pick < 0 || b.count > boxes[pick].count))
                pick = int(i);
        }
        if (pick < 0)
            break;
        Box box = boxes[pick];
        // The longest side is chosen, and a tie goes to the lower channel, red before green before
        // blue.
        int axis = 0;
        for (int c = 1; c < 3; ++c)
            if (box.hi[c] - box.lo[c] > box.hi[axis] - box.lo[axis])
                axis = c;
        // The cut falls where half of the box's pixels lie below it.
        std::vector<std::uint64_t> slice(kLevels, 0);
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                    int v[3] = {r, g, b};
                    slice[v[axis]] += histogram[Cell(r, g, b)];
                }
        std::uint64_t sum = 0;
        int cut = box.lo[axis];
        // The loop stops before hi, so the upper half is never empty. With slices 10, 5 and 20 at
        // values 4 to 6 and a count of 35, neither 10 nor 15 reaches half, so the cut is 5, giving
        // a low box of 4..5 and a high box of 6.
        for (int v = box.lo[axis]; v < box.hi[axis]; ++v) {
            sum += slice[v];
            cut = v;
            if (sum * 2 >= box.count)
                break;
        }
        Box low = box, high = box;
        low.hi[axis] = cut;
        high.lo[axis] = cut + 1;
        Shrink(low, histogram);
        Shrink(high, histogram);
        // The picked box is replaced by its low half and the high half is appended, so each split
        // adds exactly one box.
        boxes[pick] = low;
        boxes.push_back(high);
    }

    // Each palette colour is the mean of its box's pixels.
    std::vector<std::uint64_t> sums(boxes.size() * 4, 0);
    // Maps every cell inside a box's bounds to that box; int16 is enough for 256 boxes. The boxes
    // cover every occupied cell, so each pixel finds its box below.
    std::vector<std::int16_t> boxOfCell(histogram.size(), -1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        for (int r = b.lo[0]; r <= b.hi[0]; ++r)
            for (int g = b.lo[1]; g <= b.hi[1]; ++g)
                for (int bl = b.lo[2]; bl <= b.hi[2]; ++bl)
                    boxOfCell[Cell(r, g, bl)] = std::int16_t(i);
    }
    for (std::size_t i = 0; i < pixels; ++i) {
        int box = boxOfCell[Cell(src[3 * i] >> 3, src[3 * i + 1] >> 3, src[3 * i + 2] >> 3)];
        for (int c = 0; c < 3; ++c)
            sums[box * 4 + c] += src[3 * i + c];
        ++sums[box * 4 + 3];
    }
    // Entries beyond the last box stay zero.
    for (std::size_t i = 0; i < 256; ++i)
        palette[i] = PaletteEntry();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::uint64_t n = sums[i * 4 + 3] ? sums[i * 4 + 3] : 1;
        // PaletteEntry is blue, green, red, so the blue sum (slot 2) comes first.
        palette[i] = PaletteEntry{std::uint8_t(sums[i * 4 + 2] / n), std::uint8_t(sums[i * 4 + 1] / n),
                                  std::uint8_t(sums[i * 4] / n), 0};
    }

    // Every grid cell that occurs maps to its nearest palette colour.
    std::vector<std::int16_t> nearest(histogram.size(), -1);
    // The nearest colour is found once per occupied cell, measured from the cell's centre, so r =
    // 203 is measured as 204. Every pixel in a cell shares one index, which need not be the index
    // of its own box.
    for (std::size_t i = 0; i < pixels; ++i) {
        int r = src[3 * i], g = src[3 * i + 1], b = src[3 * i + 2];
        int cell = Cell(r >> 3, g >> 3, b >> 3);
        if (nearest[cell] < 0) {
            int cr = (r & ~7) + 4, cg = (g & ~7) + 4, cb = (b & ~7) + 4;
            long best = -1;
            for (std::size_t p = 0; p < boxes.size(); ++p) {
                long dr = cr - palette[p].red, dg = cg - palette[p].green, db = cb - palette[p].blue;
                long d = dr * dr + dg * dg + db * db;
                // A tie keeps the lower palette index.
                if (best < 0 || d < best)
                    best = d, nearest[cell] = std::int16_t(p);
            }
        }
        dst[i] = std::uint8_t(nearest[cell]);
    }
    return KitOk;
}

namespace {

double FilterWeight(int filter, double x)
{
    x = std::fabs(x);
    switch (filter) {
    case ResizeBox:
        return x <= 0.5 ? 1.0 : 0.0;
    case ResizeTriangle:
        return x < 1.0 ? 1.0 - x : 0.0;
    // Other filter values use the Keys cubic, which has negative lobes between 1 and 2.
    default: {   // Keys cubic with a = -0.5
        const double a = -0.5;
        if (x < 1.0)
            return (a + 2.0) * x * x * x - (a + 3.0) * x * x + 1.0;
        if (x < 2.0)
            return a * x * x * x - 5.0 * a * x * x + 8.0 * a * x - 4.0 * a;
        return 0.0;
    }
    }
}

double FilterSupport(int filter)
{
    // Half-width of each filter's non-zero region, in source samples, before widening.
    return filter == ResizeBox ? 0.5 : filter == ResizeTriangle ? 1.0 : 2.0;
}

// Weights of the source samples that make each output sample; the filter is
// widened by the reduction factor when shrinking, so every source sample counts.
struct Contributions {
    std::vector<int> first, count;
    std::vector<double> weights;
    int span = 0;
};

Contributions Build(std::uint32_t in, std::uint32_t out, int filter)
{
    Contributions c;
    // Shrinking 100 samples to 50 gives scale 0.5 and widen 2, so a bicubic filter reaches 4
    // source samples each side.
    const double scale = double(out) / in;
    const double widen = scale < 1.0 ? 1.0 / scale : 1.0;
    const double support = FilterSupport(filter) * widen;
    // span sets the weight slots per output sample; support 4 gives 10, and any wider range is cut
    // at the span.
    c.span = int(std::ceil(support * 2.0)) + 2;
    c.first.resize(out);
    c.count.resize(out);
    c.weights.assign(std::size_t(out) * c.span, 0.0);
    for (std::uint32_t o = 0; o < out; ++o) {
        // Centre of output sample o in input coordinates: at scale 0.5, sample 0 is centred on
        // 1.0.
        const double centre = (o + 0.5) / scale;
        int lo = int(std::floor(centre - support)), hi = int(std::ceil(centre + support));
        lo = std::max(lo, 0);
        hi = std::min(hi, int(in) - 1);
        if (hi - lo + 1 > c.span)
            hi = lo + c.span - 1;
        double total = 0.0;
        double* w = &c.weights[std::size_t(o) * c.span];
        for (int i = lo; i <= hi; ++i)
            total += w[i - lo] = FilterWeight(filter, (i + 0.5 - centre) / widen);
        if (total == 0.0) {
            // Nothing under the filter (a box between samples): take the nearest.
            lo = std::min(std::max(int(centre), 0), int(in) - 1);
            hi = lo;
            w[0] = total = 1.0;
        }
        // Normalising makes the weights sum to 1, so samples cut off at the image edges do not
        // darken the border.
        for (int i = 0; i <= hi - lo; ++i)
            w[i] /= total;
        c.first[o] = lo;
        c.count[o] = hi - lo + 1;
    }
    return c;
}

inline std::uint8_t ToByte(double v)
{
    return v <= 0.0 ? 0 : v >= 255.0 ? 255 : std::uint8_t(v + 0.5);
}

}  // namespace

KitError Resize(const std::uint8_t* src, std::uint32_t srcWidth, std::uint32_t srcHeight, std::uint8_t* dst,
                std::uint32_t dstWidth, std::uint32_t dstHeight, int filter, int channels)
{
    if (!src || !dst || channels < 1 || channels > 4 || !ValidDimensions(srcWidth, srcHeight) ||
        !ValidDimensions(dstWidth, dstHeight) ||
        (filter != ResizeBox && filter != ResizeTriangle && filter != ResizeBicubic))
        return KitBadArgument;
    const Contributions horizontal = Build(srcWidth, dstWidth, filter);
    const Contributions vertical = Build(srcHeight, dstHeight, filter);
    // Rows first into a float image of dstWidth x srcHeight, then columns.
    std::vector<float> middle(std::size_t(dstWidth) * srcHeight * channels);
    for (std::uint32_t y = 0; y < srcHeight; ++y) {
        const std::uint8_t* in = src + std::size_t(y) * srcWidth * channels;
        float* out = &middle[std::size_t(y) * dstWidth * channels];
        for (std::uint32_t x = 0; x < dstWidth; ++x) {
            const double* w = &horizontal.weights[std::size_t(x) * horizontal.span];
            for (int c = 0; c < channels; ++c) {
                double sum = 0.0;
                for (int k = 0; k < horizontal.count[x]; ++k)
                    sum += w[k] * in[(std::size_t(horizontal.first[x]) + k) * channels + c];
                out[std::size_t(x) * channels + c] = float(sum);
            }
        }
    }
    const std::size_t rowValues = std::size_t(dstWidth) * channels;
    for (std::uint32_t y = 0; y < dstHeight; ++y) {
        const double* w = &vertical.weights[std::size_t(y) * vertical.span];
        std::uint8_t* out = dst + std::size_t(y) * rowValues;
        for (std::size_t i = 0; i < rowValues; ++i) {
            double sum = 0.0;
            for (int k = 0; k < vertical.count[y]; ++k)
                sum += w[k] * middle[(std::size_t(vertical.first[y]) + k) * rowValues + i];
            // ToByte rounds and clamps, which absorbs cubic overshoot below 0 or above 255.
            out[i] = ToByte(sum);
        }
    }
    return KitOk;
}

KitError RotateInPlace(std::uint8_t* pixels, std::uint32_t& width, std::uint32_t& height, int degrees,
                       int bytesPerPixel)
{
    if (!pixels || bytesPerPixel < 1 || bytesPerPixel > 4 || !ValidDimensions(width, height) ||
        (degrees != 90 && degrees != 180 && degrees != 270))
        return KitBadArgument;
    const std::size_t bytes = std::size_t(width) * height * bytesPerPixel;
    // The rotated image overwrites the buffer in place, so the source must be copied first; the
    // byte count is unchanged.
    std::vector<std::uint8_t> copy(pixels, pixels + bytes);
    const std::uint32_t w = width, h = height;
    const std::uint32_t outW = degrees == 180 ? w : h;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint32_t ox, oy;
            // At 90 degrees clockwise (x, y) goes to (h-1-y, x); for w = 4 and h = 2, (0, 0) lands
            // at (1, 0) of the 2-wide result.
            if (degrees == 90)
                ox = h - 1 - y, oy = x;
            else if (degrees == 180)
                ox = w - 1 - x, oy = h - 1 - y;
            else
                ox = y, oy = w - 1 - x;
            std::memcpy(pixels + (std::size_t(oy) * outW + ox) * bytesPerPixel,
                        &copy[(std::size_t(y) * w + x) * bytesPerPixel], bytesPerPixel);
        }
    // Quarter turns swap the caller's dimensions; a half turn keeps them.
    if (degrees != 180)
        std::swap(width, height);
    return KitOk;
}

void Sharpen(const std::uint8_t* src, std::uint32_t width, std::uint32_t height, double strength,
             std::uint8_t* dst)
{
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int centre = src[(std::size_t(y) * width + x) * 3 + c];
                int neighbours = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (!dx && !dy)
                            continue;
                        // Neighbour coordinates are clamped to the image, so edge pixels reuse
                        // their own border values.
                        std::uint32_t ny = std::min<std::int64_t>(std::max<std::int64_t>(std::int64_t(y) + dy, 0), height - 1);
                        std::uint32_t nx = std::min<std::int64_t>(std::max<std::int64_t>(std::int64_t(x) + dx, 0), width - 1);
                        neighbours += src[(std::size_t(ny) * width + nx) * 3 + c];
                    }
                // A flat area gives 8c minus 8c and stays unchanged. Centre 100 with neighbours
                // summing to 720 at strength 0.5 gives 100 + 0.5 x 80 = 140.
                dst[(std::size_t(y) * width + x) * 3 + c] = ToByte(centre + strength * (8.0 * centre - neighbours));
            }
}

void FillRect(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, PixelRect rect,
              std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // The rectangle is clipped to the image, with right and bottom exclusive; a rectangle with
    // right at or below left draws nothing.
    const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const int right = std::min<std::int64_t>(rect.right, width), bottom = std::min<std::int64_t>(rect.bottom, height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            std::uint8_t* p = pixels + (std::size_t(y) * width + x) * 3;
            p[0] = r, p[1] = g, p[2] = b;
        }
}

void DrawLine(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height, int x0, int y0, int x1,
              int y1, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // Bresenham over the whole line; points outside the image are skipped.
    const long dx = std::labs(long(x1) - x0), dy = -std::labs(long(y1) - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    long err = dx + dy;
    for (long x = x0, y = y0;;) {
        if (x >= 0 && y >= 0 && x < long(width) && y < long(height)) {
            std::uint8_t* p = pixels + (std::size_t(y) * width + x) * 3;
            p[0] = r, p[1] = g, p[2] = b;
        }
        // Both endpoints are included, and the walk always runs to (x1, y1), even through points
        // outside the image.
        if (x == x1 && y == y1)
            break;
        long e2 = 2 * err;
        if (e2 >= dy)
            err += dy, x += sx;
        if (e2 <= dx)
            err += dx, y += sy;
    }
}

}  // namespace imagekit
