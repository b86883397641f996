// Local equalisation: contrast-limited adaptive histogram equalisation of the
// luminance over a grid of tiles, blended with the identity by the amount;
// each pixel's colour is scaled by its equalised over its normalised
// luminance.
#include <algorithm>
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

}  // namespace

void CToneProcessor::LocalEqualize(CFloatImage& image, double tiles, double amount, double clip)
{
    if (image.IsEmpty() || image.GetChannels() != 3)
        return;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    CFloatImage luminance, equalized;
    luminance.SetSize(width, height, 1);
    float* rgb = image.GetData();
    float* l = luminance.GetData();
    m_engine.ForRows(height, [&](int first, int end) {
        for (std::size_t i = std::size_t(first) * width; i < std::size_t(end) * width; ++i) {
            const float* px = rgb + i * 3;
            l[i] = static_cast<float>(0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2]);
        }
    });
    // A flat luminance has nothing to equalise: it would normalise to 0 and
    // turn the whole image black.
    if (std::all_of(l, l + std::size_t(width) * height, [&](float v) { return v == l[0]; }))
        return;
    EqualizeLuminance(luminance, equalized, std::max(tiles, 1.0), amount, clip);
    const float* e = equalized.GetData();
    m_engine.ForRows(height, [&](int first, int end) {
        for (std::size_t i = std::size_t(first) * width; i < std::size_t(end) * width; ++i) {
            const float ratio = l[i] == 0.0f ? 0.0f : e[i] / l[i];
            for (int c = 0; c < 3; ++c)
                rgb[i * 3 + c] *= ratio;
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
    result.Allocate(W, H, 1);
    float* l = luminance.GetData();
    float* out = result.GetData();

    // 1. Normalisation to 0..1 between the darkest and the brightest value,
    // worked in double and rounded once when stored.
    double lo = 10000.0, hi = 0.0;
    for (std::size_t i = 0; i < std::size_t(W) * H; ++i) {
        lo = std::min(lo, double(l[i]));
        hi = std::max(hi, double(l[i]));
    }
    m_engine.ForRows(H, [&](int first, int end) {
        for (std::size_t i = std::size_t(first) * W; i < std::size_t(end) * W; ++i) {
            const double v = (l[i] - lo) / (hi - lo);
            l[i] = v > 0.0 ? static_cast<float>(v) : 0.0f;
        }
    });

    // 2. The tile grid.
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

    // 3. and 4. A clipped histogram per tile and its mapping, blended with
    // the identity. Tiles are independent.
    const float clipFactor = static_cast<float>((1.0 - clip) * 7.0 + 1.5);
    std::unique_ptr<CFloatHistogram[]> histograms(new CFloatHistogram[columns * rows]);
    std::unique_ptr<CFloatHistogram[]> mappings(new CFloatHistogram[columns * rows]);
    m_engine.ForItems(columns * rows, [&](int tile) {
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
        mappings[tile].MakeMapping(h, 0.0f, 1.0f);
        mappings[tile].BlendIdentity(static_cast<float>(amount));
    });

    // 5. Bilinear interpolation between the mappings of the four tiles
    // around each cell.
    const std::vector<CellBand> cellRows = CellBands(rows, th, H);
    const std::vector<CellBand> cellColumns = CellBands(columns, tw, W);
    const std::vector<int> rowBand = BandOfPosition(cellRows, H);
    const std::vector<int> columnBand = BandOfPosition(cellColumns, W);
    m_engine.ForRows(H, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            if (rowBand[y] < 0)
                continue;
            const CellBand& cy = cellRows[rowBand[y]];
            const double sy = cy.size, dy = y - cy.start;
            for (int x = 0; x < W; ++x) {
                if (columnBand[x] < 0)
                    continue;
                const CellBand& cx = cellColumns[columnBand[x]];
                const double sx = cx.size, dx = x - cx.start;
                const float v = l[std::size_t(y) * W + x];
                const double LU = mappings[cy.before * columns + cx.before].Lookup(v);
                const double RU = mappings[cy.before * columns + cx.after].Lookup(v);
                const double LB = mappings[cy.after * columns + cx.before].Lookup(v);
                const double RB = mappings[cy.after * columns + cx.after].Lookup(v);
                out[std::size_t(y) * W + x] = static_cast<float>(
                    ((sy - dy) * ((sx - dx) * LU + dx * RU) + dy * ((sx - dx) * LB + dx * RB)) /
                    (sx * sy));
            }
        }
    });
}
