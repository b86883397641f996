// Local equalisation: contrast-limited adaptive histogram equalisation of the
// luminance over a grid of tiles, blended with the identity by the amount;
// each pixel's colour is scaled by its equalised over its normalised
// luminance.
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "FloatHistogram.h"
#include "ToneProcessor.h"

namespace {

// One band of interpolation cells along an axis: its first pixel, its size,
// and the tiles on its two sides (the same tile for the edge bands).
struct CellBand {
    int start = 0;
    int size = 0;
    int before = 0;
    int after = 0;
};

// Cells with corners at the tile centres: a half cell on the tile 0 side,
// whole cells between neighbouring tiles, two half cells on the last tile.
// The last band reaches the image edge: half cells of truncated sizes would
// otherwise leave the last rows or columns without any mapping.
std::vector<CellBand> CellBands(int tiles, double tileSize, int length)
{
    std::vector<CellBand> bands(tiles + 2);
    const int half = static_cast<int>(tileSize * 0.5);
    int start = 0;
    for (int i = 0; i < tiles + 2; ++i) {
        CellBand& band = bands[i];
        band.start = start;
        if (i == 0) {
            band.size = half;
        } else if (i < tiles) {
            band.size = static_cast<int>(tileSize);
            band.before = i - 1;
            band.after = i;
        } else {
            band.size = half;
            band.before = band.after = tiles - 1;
        }
        if (i == tiles + 1)
            band.size = std::max(band.size, length - start);
        start += band.size;
    }
    return bands;
}

// For every pixel position along an axis: its band, or -1 past the cells.
std::vector<int> BandOfPosition(const std::vector<CellBand>& bands, int length)
{
    std::vector<int> of(length, -1);
    for (std::size_t b = 0; b < bands.size(); ++b) {
        for (int i = bands[b].start; i < bands[b].start + bands[b].size && i < length; ++i)
            of[i] = static_cast<int>(b);
    }
    return of;
}

// The tile grid laid over an image, each tile's mapping, and the cells of
// the interpolation between them.
struct EqualizerGrid {
    int columns = 1;
    std::unique_ptr<CFloatHistogram[]> mappings;
    std::vector<CellBand> cellRows;
    std::vector<CellBand> cellColumns;
    std::vector<int> rowBand;
    std::vector<int> columnBand;
};

// Steps 2 to 4 of the equalisation over the normalised luminance l of a
// W x H image: the tiles, a clipped histogram per tile and its mapping
// blended with the identity (tiles are independent), and the cells.
void BuildGrid(CToneEngine& engine, const float* l, int W, int H, double tiles, double amount,
               double clip, EqualizerGrid& grid)
{
    const double t = std::max(tiles, 1.0);
    double tw = W / t, th = H / t;
    if (th == 0.0)
        th = H;
    if (tw == 0.0)
        tw = W;
    int columns = std::max(1, static_cast<int>(W / tw));
    int rows = std::max(1, static_cast<int>(H / th));
    if (columns * tw < W)
        ++columns;
    if (rows * th < H)
        ++rows;

    const float clipFactor = static_cast<float>((1.0 - clip) * 7.0 + 1.5);
    std::unique_ptr<CFloatHistogram[]> histograms(new CFloatHistogram[columns * rows]);
    grid.mappings.reset(new CFloatHistogram[columns * rows]);
    engine.ForItems(columns * rows, [&](int tile) {
        const int i = tile / columns, j = tile % columns;
        CFloatHistogram& h = histograms[tile];
        h.Init(500, 0.0f, 1.0f);
        h.Fill(0.0f);
        for (int k = 0; k < th; ++k) {
            const int y = static_cast<int>(i * th + k);
            if (y >= H)
                continue;
            for (int m = 0; m < tw; ++m) {
                const int x = static_cast<int>(j * tw + m);
                if (x < W)
                    h.Add(l[std::size_t(y) * W + x], 1.0f);
            }
        }
        h.Clip(clipFactor);
        grid.mappings[tile].MakeMapping(h, 0.0f, 1.0f);
        grid.mappings[tile].BlendIdentity(static_cast<float>(amount));
    });
    grid.columns = columns;
    grid.cellRows = CellBands(rows, th, H);
    grid.cellColumns = CellBands(columns, tw, W);
    grid.rowBand = BandOfPosition(grid.cellRows, H);
    grid.columnBand = BandOfPosition(grid.cellColumns, W);
}

// Step 5 on rows first..end-1: bilinear interpolation between the mappings
// of the four tiles around each cell; emit(i, E) for every pixel i of the
// rows, E = 0 for pixels outside the cells. Every mapping has 501 bins over
// 0..1, so a value lies at one place in all four.
template <class Emit>
void EqualizeRows(const EqualizerGrid& grid, const float* l, int W, int first, int end,
                  Emit emit)
{
    const int columns = grid.columns;
    for (int y = first; y < end; ++y) {
        const std::size_t row = std::size_t(y) * W;
        if (grid.rowBand[y] < 0) {
            for (int x = 0; x < W; ++x)
                emit(row + x, 0.0f);
            continue;
        }
        const CellBand& cy = grid.cellRows[grid.rowBand[y]];
        const double sy = cy.size, dy = y - cy.start;
        const CFloatHistogram* upper = &grid.mappings[cy.before * columns];
        const CFloatHistogram* lower = &grid.mappings[cy.after * columns];
        for (int x = 0; x < W; ++x) {
            if (grid.columnBand[x] < 0) {
                emit(row + x, 0.0f);
                continue;
            }
            const CellBand& cx = grid.cellColumns[grid.columnBand[x]];
            const double sx = cx.size, dx = x - cx.start;
            const CFloatHistogram::Place at = upper->Locate(l[row + x]);
            const double LU = upper[cx.before].ValueAt(at);
            const double RU = upper[cx.after].ValueAt(at);
            const double LB = lower[cx.before].ValueAt(at);
            const double RB = lower[cx.after].ValueAt(at);
            emit(row + x, static_cast<float>(((sy - dy) * ((sx - dx) * LU + dx * RU) +
                                              dy * ((sx - dx) * LB + dx * RB)) /
                                             (sx * sy)));
        }
    }
}

}  // namespace

void CToneProcessor::LocalEqualize(CFloatImage& image, double tiles, double amount, double clip)
{
    EqualizeImage(image, tiles, amount, clip, [](int, int) {});
}

bool CToneProcessor::EqualizeImage(CFloatImage& image, double tiles, double amount, double clip,
                                   const RowsWork& finished)
{
    if (image.IsEmpty() || image.GetChannels() != 3)
        return false;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    CFloatImage& luminance = m_equalizeLuminance;
    luminance.SetSize(width, height, 1);
    float* rgb = image.GetData();
    float* l = luminance.GetData();
    auto luminanceOf = [](const float* px) {
        return static_cast<float>(0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2]);
    };
    // A flat luminance has nothing to equalise: it would normalise to 0 and
    // turn the whole image black.
    const float firstValue = luminanceOf(rgb);
    std::atomic<bool> varied{false};
    m_engine.ForRows(height, [&](int first, int end) {
        bool differs = false;
        for (std::size_t i = std::size_t(first) * width; i < std::size_t(end) * width; ++i) {
            l[i] = luminanceOf(rgb + i * 3);
            differs |= !(l[i] == firstValue);
        }
        if (differs)
            varied.store(true);
    });
    if (!varied.load())
        return false;
    NormalizeLuminance(luminance);
    EqualizerGrid grid;
    BuildGrid(m_engine, l, width, height, std::max(tiles, 1.0), amount, clip, grid);
    // Each pixel's colour scaled by its equalised over its normalised
    // luminance, band by band, and the band handed on at once.
    m_engine.ForRows(height, [&](int first, int end) {
        EqualizeRows(grid, l, width, first, end, [&](std::size_t i, float e) {
            const float ratio = l[i] == 0.0f ? 0.0f : e / l[i];
            for (int c = 0; c < 3; ++c)
                rgb[i * 3 + c] *= ratio;
        });
        finished(first, end);
    });
    return true;
}

void CToneProcessor::NormalizeLuminance(CFloatImage& luminance)
{
    // To 0..1 between the darkest and the brightest value, worked in double
    // and rounded once when stored. The extremes are found band by band,
    // starting from 10000 and 0.
    const int W = luminance.GetWidth();
    const int H = luminance.GetHeight();
    float* l = luminance.GetData();
    const int bands = std::min(H, 64);
    std::vector<double> lows(bands, 10000.0), highs(bands, 0.0);
    m_engine.ForItems(bands, [&](int band) {
        const std::size_t begin = std::size_t(H) * band / bands * W;
        const std::size_t end = std::size_t(H) * (band + 1) / bands * W;
        double lo = 10000.0, hi = 0.0;
        for (std::size_t i = begin; i < end; ++i) {
            lo = std::min(lo, double(l[i]));
            hi = std::max(hi, double(l[i]));
        }
        lows[band] = lo;
        highs[band] = hi;
    });
    double lo = 10000.0, hi = 0.0;
    for (int band = 0; band < bands; ++band) {
        lo = std::min(lo, lows[band]);
        hi = std::max(hi, highs[band]);
    }
    m_engine.ForRows(H, [&](int first, int end) {
        for (std::size_t i = std::size_t(first) * W; i < std::size_t(end) * W; ++i) {
            const double v = (l[i] - lo) / (hi - lo);
            l[i] = v > 0.0 ? static_cast<float>(v) : 0.0f;
        }
    });
}

void CToneProcessor::EqualizeLuminance(CFloatImage& luminance, CFloatImage& result, double tiles,
                                       double amount, double clip)
{
    const int W = luminance.GetWidth();
    const int H = luminance.GetHeight();
    if (luminance.IsEmpty() || W <= 0 || H <= 0)
        return;
    result.SetSize(W, H, 1);
    NormalizeLuminance(luminance);
    EqualizerGrid grid;
    const float* l = luminance.GetData();
    BuildGrid(m_engine, l, W, H, tiles, amount, clip, grid);
    float* out = result.GetData();
    m_engine.ForRows(H, [&](int first, int end) {
        EqualizeRows(grid, l, W, first, end, [&](std::size_t i, float e) { out[i] = e; });
    });
}
