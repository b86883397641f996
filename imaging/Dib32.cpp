/*
 * Carries out CDib32's buffer management, conversions, resampling and drawing. Allocate sizes the
 * header and pixel buffers, reusing both when the size is unchanged, and sets the size only after
 * both allocations succeed; Free releases them and resets the size. Conversions, crops and
 * resamples write into the buffers in bottom-up stored order, and the draw calls hand the same
 * header and bits to GDI. Work by rows goes through ProductionBands, a runner on the production
 * tone engine.
 */
#include "Dib32.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "PixelMemory.h"
#include "Resampler.h"
#include "Resampler32.h"
#include "SizeMath.h"
#include "ToneEngine.h"
#include "platform/framework/dc.h"
#include "platform/framework/exceptions.h"

namespace {

const BITMAPINFO* Info(const BITMAPINFOHEADER* header)
{
    // A 32-bit BI_RGB bitmap needs no colour table, so the lone header can be passed as the
    // BITMAPINFO that GDI expects.
    return reinterpret_cast<const BITMAPINFO*>(header);
}

// Bands of rows on the production tone engine's team.
RowBandRunner ProductionBands()
{
    // The engine is captured by value in a mutable lambda, so each runner returned holds its own
    // engine object.
    return [engine = CToneEngine::Production()](int rows,
                                                const std::function<void(int, int)>& work) mutable {
        engine.ForRows(rows, work);
    };
}

}  // namespace

CDib32::~CDib32()
{
    Free();
}

void CDib32::Create(int width, int height)
{
    // Reuse must be known before Allocate, because reused memory keeps its old bytes while fresh
    // memory is already 0.
    const bool reused = m_bits && width == m_width && height == m_height;
    Allocate(width, height);
    if (reused)
        Clear();
}

void CDib32::Allocate(int width, int height)
{
    if (m_bits && width == m_width && height == m_height)
        return;
    Free();
    // After Free, a side of 0 or less leaves the bitmap empty without raising.
    if (width <= 0 || height <= 0)
        return;
    std::size_t bytes = 0;
    if (!CheckedProduct(bytes, width, height, 4))
        AfxThrowMemoryException();
    m_header = static_cast<BITMAPINFOHEADER*>(std::calloc(1, sizeof(BITMAPINFOHEADER)));
    m_bits = static_cast<BYTE*>(AllocatePixelMemory(bytes));
    // If either allocation fails, both are freed and the bitmap stays empty, its size already 0
    // from Free.
    if (!m_header || !m_bits) {
        std::free(m_header);
        FreePixelMemory(m_bits, bytes);
        m_header = nullptr;
        m_bits = nullptr;
        AfxThrowMemoryException();
    }
    m_header->biSize = sizeof(BITMAPINFOHEADER);
    m_header->biWidth = width;
    m_header->biHeight = height;
    m_header->biPlanes = 1;
    m_header->biBitCount = 32;
    m_header->biCompression = BI_RGB;
    m_width = width;
    m_height = height;
    m_bitsPerPixel = 32;
}

void CDib32::Free()
{
    std::free(m_header);
    FreePixelMemory(m_bits, std::size_t(m_width) * m_height * 4);
    m_header = nullptr;
    m_bits = nullptr;
    m_width = 0;
    m_height = 0;
}

void CDib32::Clear()
{
    if (m_bits)
        std::memset(m_bits, 0, std::size_t(m_width) * m_height * 4);
}

void CDib32::CopyFrom(const CDib32& source)
{
    if (&source == this || !source.IsValid())
        return;
    Allocate(source.m_width, source.m_height);
    // Allocate may reuse old memory, but every byte is overwritten here.
    std::memcpy(m_bits, source.m_bits, std::size_t(m_width) * m_height * 4);
}

void CDib32::Draw(CDC* dc, int x, int y) const
{
    if (!m_bits || !dc)
        return;
    ::SetDIBitsToDevice(dc->GetSafeHdc(), x, y, m_width, m_height, 0, 0, 0, m_height, m_bits,
                        Info(m_header), DIB_RGB_COLORS);
}

void CDib32::StretchDraw(CDC* dc, int x, int y, int width, int height) const
{
    if (!IsValid() || !dc)
        return;
    const int previous = dc->SetStretchBltMode(HALFTONE);
    ::StretchDIBits(dc->GetSafeHdc(), x, y, width, height, 0, 0, m_width, m_height, m_bits,
                    Info(m_header), DIB_RGB_COLORS, SRCCOPY);
    // SetStretchBltMode returns 0 on failure; the old mode is then not restored.
    if (previous)
        dc->SetStretchBltMode(previous);
}

void CDib32::StretchDrawFast(HDC dc, int left, int top, int right, int bottom) const
{
    if (!IsValid())
        return;
    const int previous = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchDIBits(dc, left, top, right - left, bottom - top, 0, 0, m_width, m_height, m_bits,
                    Info(m_header), DIB_RGB_COLORS, SRCCOPY);
    ::SetStretchBltMode(dc, previous);
}

void CDib32::FromRGB(const BYTE* rgb, int width, int height)
{
    if (!rgb)
        return;
    Allocate(width, height);
    if (!IsValid())
        return;
    ProductionBands()(m_height, [&](int first, int end) {
        for (int r = first; r < end; ++r) {
            const BYTE* in = rgb + std::size_t(r) * m_width * 3;
            // Input row r lands in stored row height - 1 - r, turning top-down input into the
            // bottom-up layout; red and blue swap places.
            BYTE* out = m_bits + std::size_t(m_height - 1 - r) * m_width * 4;
            for (int x = 0; x < m_width; ++x, in += 3, out += 4) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = 0;
            }
        }
    });
}

void CDib32::ToRGB(BYTE* out, int width, int height) const
{
    // out must hold width × height × 3 bytes; on any mismatch nothing is written.
    if (!IsValid() || !out || width != m_width || height != m_height)
        return;
    for (int r = 0; r < m_height; ++r) {
        const BYTE* in = m_bits + std::size_t(m_height - 1 - r) * m_width * 4;
        BYTE* px = out + std::size_t(r) * m_width * 3;
        for (int x = 0; x < m_width; ++x, in += 4, px += 3) {
            px[0] = in[2];
            px[1] = in[1];
            px[2] = in[0];
        }
    }
}

void CDib32::Crop(int left, int top, int right, int bottom)
{
    // Differences in 64 bits: a rectangle from far outside must not wrap.
    const long long width = static_cast<long long>(right) - left;
    const long long height = static_cast<long long>(bottom) - top;
    // An invalid bitmap or an empty or inverted rectangle changes nothing.
    if (!IsValid() || width < 1 || height < 1)
        return;
    if (width > INT_MAX || height > INT_MAX)
        AfxThrowMemoryException();
    CDib32 cut;
    cut.Create(static_cast<int>(width), static_cast<int>(height));
    // The cut starts at 0 from Create. For example, Crop(-2, 0, 3, 1) on a 4-wide bitmap copies
    // columns 0..2 into cut columns 2..4 and leaves columns 0 and 1 at 0.
    for (int r = 0; r < cut.m_height; ++r) {
        const long long sourceRow = static_cast<long long>(top) + r;
        if (sourceRow < 0 || sourceRow >= m_height)
            continue;
        for (int x = 0; x < cut.m_width; ++x) {
            const long long sourceColumn = static_cast<long long>(left) + x;
            if (sourceColumn < 0 || sourceColumn >= m_width)
                continue;
            std::memcpy(cut.m_bits + (std::size_t(r) * cut.m_width + x) * 4,
                        m_bits + (std::size_t(sourceRow) * m_width + sourceColumn) * 4, 4);
        }
    }
    CopyFrom(cut);
}

void CDib32::ResampleFrom(const CDib32& source, int width, int height)
{
    // Resampling into itself goes through a copy, since Allocate would otherwise replace or reuse
    // the source pixels before they are read.
    if (&source == this) {
        CDib32 copy;
        copy.CopyFrom(source);
        ResampleFrom(copy, width, height);
        return;
    }
    Allocate(width, height);
    CResampler32().Resize(source.m_bits, source.m_width, source.m_height, m_bits, width, height,
                          ProductionBands());
}

void CDib32::ResizeFrom(const CDib32& source, int width, int height)
{
    if (!source.IsValid() || width <= 0 || height <= 0 ||
        (width == source.m_width && height == source.m_height))
        return;
    ResampleFrom(source, width, height);
}

void CDib32::ResizeToCover(const CDib32& source, int width, int height)
{
    if (!source.IsValid() || width <= 0 || height <= 0 ||
        (width == source.m_width && height == source.m_height))
        return;
    const double ratio = double(source.m_width) / source.m_height;
    int scaledWidth = width;
    int scaledHeight = static_cast<int>(width / ratio);
    // For example, a 400 × 200 source for a 100 × 100 target gives a height of 50, which is too
    // low, so it is resampled to 200 × 100 and the left 100 columns are kept.
    if (scaledHeight < height) {
        scaledHeight = height;
        scaledWidth = static_cast<int>(ratio * height);
    }
    ResampleFrom(source, scaledWidth, scaledHeight);
    Crop(0, 0, width, height);
}

void CDib32::ResampleRegionFrom(const CDib32& source, int left, int top, int partWidth,
                                int partHeight, int width, int height)
{
    if (&source == this || !source.IsValid() || width <= 0 || height <= 0 || left < 0 ||
        top < 0 || partWidth <= 0 || partHeight <= 0 || partWidth > source.m_width - left ||
        partHeight > source.m_height - top)
        return;
    Allocate(width, height);
    // Both bitmaps are read and written from their top rows down, the last
    // stored rows, so their strides are negative.
    const std::ptrdiff_t sourceRow = std::ptrdiff_t(source.m_width) * 4;
    const std::ptrdiff_t row = std::ptrdiff_t(width) * 4;
    // The top row of the part in the picture is stored row height - 1 - top.
    const BYTE* partTop = source.m_bits + (source.m_height - 1 - top) * sourceRow + left * 4;
    try {
        // The destination likewise starts at its last stored row, the top of the picture.
        CResampler().ResizePixels32(partTop, -sourceRow, partWidth, partHeight,
                                    m_bits + (height - 1) * row, -row, width, height,
                                    ProductionBands());
    } catch (const std::bad_alloc&) {
        // The intermediate image of the new width and the part's height.
        Free();
        // The bitmap has been emptied before the framework's exception takes the place of
        // std::bad_alloc.
        AfxThrowMemoryException();
    }
}
