/*
 * Holds an interleaved float image in memory from AllocatePixelMemory. It converts from and to
 * byte layouts (top-down RGB, and bottom-up 32-bit pixels in blue, green, red order) and runs
 * per-value arithmetic on the data. SetSize is the only place that allocates. It keeps the buffer
 * whenever the new width times height times channels equals the old count, so the Rows methods can
 * fill bands of an image sized once beforehand. GetValueCount is 0 while there is no buffer, which
 * makes every value loop do nothing on an empty image.
 */
#include "FloatImage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "PixelMemory.h"
#include "PixelValues.h"
#include "SizeMath.h"

CFloatImage::~CFloatImage()
{
    Free();
}

bool CFloatImage::HasSize(int width, int height, int channels) const
{
    return m_data && m_width == width && m_height == height && m_channels == channels;
}

bool CFloatImage::SameSize(const CFloatImage& other) const
{
    return m_width == other.m_width && m_height == other.m_height &&
           m_channels == other.m_channels;
}

void CFloatImage::SetSize(int width, int height, int channels)
{
    if (HasSize(width, height, channels))
        return;
    // When the current buffer holds exactly as many values, for example 100×50×3 becoming
    // 50×100×3, it is kept and only the shape changes.
    const std::size_t count = AllocationSize(width, height, channels);
    if (!m_data || count != GetValueCount()) {
        Free();
        m_data = static_cast<float*>(AllocatePixelMemory(count * sizeof(float)));
        // After a failed allocation the image is left empty, because Free has already reset the
        // buffer and the size.
        if (!m_data)
            throw std::bad_alloc();
    }
    m_width = width;
    m_height = height;
    m_channels = channels;
}

void CFloatImage::FromRGB(const unsigned char* rgb, int width, int height)
{
    if (!rgb)
        return;
    SetSize(width, height, 3);
    FromRGBRows(rgb, 0, height);
}

void CFloatImage::FromRGBRows(const unsigned char* rgb, int first, int end)
{
    // RGB rows hold width × 3 bytes, and this image's rows hold width × 3 floats, so a single
    // index serves both buffers.
    const std::size_t stop = std::size_t(end) * m_width * 3;
    for (std::size_t i = std::size_t(first) * m_width * 3; i < stop; ++i)
        m_data[i] = ByteToFloat(rgb[i]);
}

void CFloatImage::FromDIB(const unsigned char* bits, int width, int height)
{
    if (!bits)
        return;
    SetSize(width, height, 3);
    FromDIBRows(bits, 0, height);
}

void CFloatImage::FromDIBRows(const unsigned char* bits, int first, int end)
{
    for (int r = first; r < end; ++r) {
        // Bitmap rows run bottom-up, so image row r reads bitmap row height - 1 - r. Each pixel is
        // 4 bytes, with red at byte 2 and blue at byte 0.
        const unsigned char* in = bits + std::size_t(m_height - 1 - r) * m_width * 4;
        float* out = m_data + std::size_t(r) * m_width * 3;
        for (int x = 0; x < m_width; ++x, in += 4, out += 3) {
            out[0] = ByteToFloat(in[2]);
            out[1] = ByteToFloat(in[1]);
            out[2] = ByteToFloat(in[0]);
        }
    }
}

void CFloatImage::Allocate(int width, int height, int channels)
{
    SetSize(width, height, channels);
    std::fill_n(m_data, GetValueCount(), 0.0f);
}

void CFloatImage::Free()
{
    // The byte size must be computed before m_data is cleared, because GetValueCount returns 0
    // once it is null. The channel count is kept.
    FreePixelMemory(m_data, GetValueCount() * sizeof(float));
    m_data = nullptr;
    m_width = 0;
    m_height = 0;
}

void CFloatImage::CopyFrom(const CFloatImage& source)
{
    // Copying from itself or from an empty source leaves the image as it was.
    if (&source == this || source.IsEmpty())
        return;
    SetSize(source.m_width, source.m_height, source.m_channels);
    std::memcpy(m_data, source.m_data, GetValueCount() * sizeof(float));
}

void CFloatImage::ToRGB(unsigned char* out, int width, int height) const
{
    if (!out || !m_data || width != m_width || height != m_height)
        return;
    ToRGBRows(out, 0, height);
}

void CFloatImage::ToRGBRows(unsigned char* out, int first, int end) const
{
    const std::size_t begin = std::size_t(first) * m_width;
    const std::size_t stop = std::size_t(end) * m_width;
    if (m_channels == 3) {
        for (std::size_t i = begin * 3; i < stop * 3; ++i)
            out[i] = FloatToByte(m_data[i]);
    } else if (m_channels == 1) {
        // Grey pixel i fills bytes 3i, 3i + 1 and 3i + 2 of the output.
        for (std::size_t i = begin; i < stop; ++i)
            out[i * 3] = out[i * 3 + 1] = out[i * 3 + 2] = FloatToByte(m_data[i]);
    }
}

void CFloatImage::ToDIB(unsigned char* out, int width, int height) const
{
    if (!out || !m_data || width != m_width || height != m_height)
        return;
    ToDIBRows(out, 0, height);
}

void CFloatImage::ToDIBRows(unsigned char* out, int first, int end) const
{
    // Images with any other channel count write nothing.
    if (m_channels != 3 && m_channels != 1)
        return;
    const int c = m_channels;
    for (int r = first; r < end; ++r) {
        const float* in = m_data + std::size_t(r) * m_width * c;
        unsigned char* px = out + std::size_t(m_height - 1 - r) * m_width * 4;
        for (int x = 0; x < m_width; ++x, in += c, px += 4) {
            // A 1-channel image reads in[0] for all three bytes. A 3-channel image puts red into
            // byte 2 and blue into byte 0.
            px[0] = FloatToByte(in[c == 3 ? 2 : 0]);
            px[1] = FloatToByte(in[c == 3 ? 1 : 0]);
            px[2] = FloatToByte(in[0]);
        }
    }
}

void CFloatImage::MakeLuminance(const CFloatImage& rgb)
{
    if (rgb.IsEmpty() || rgb.m_channels != 3 || &rgb == this)
        return;
    // Freeing first forces a fresh allocation on every call, even when the size is unchanged.
    Free();
    MakeLuminanceOnce(rgb);
}

void CFloatImage::MakeLuminanceOnce(const CFloatImage& rgb)
{
    if (rgb.IsEmpty() || rgb.m_channels != 3 || &rgb == this)
        return;
    SetSize(rgb.m_width, rgb.m_height, 1);
    LuminanceRows(rgb, 0, m_height);
}

void CFloatImage::LuminanceRows(const CFloatImage& rgb, int first, int end)
{
    const std::size_t stop = std::size_t(end) * m_width;
    // The source starts at row first, with 3 floats per pixel. This image must already have rgb's
    // width.
    const float* in = rgb.m_data + std::size_t(first) * m_width * 3;
    for (std::size_t i = std::size_t(first) * m_width; i < stop; ++i, in += 3)
        m_data[i] = Luminance(in[0], in[1], in[2]);
}

std::size_t CFloatImage::GetValueCount() const
{
    return m_data ? std::size_t(m_width) * m_height * m_channels : 0;
}

void CFloatImage::Add(const CFloatImage& other)
{
    if (!m_data || !other.m_data || !SameSize(other))
        return;
    const std::size_t count = GetValueCount();
    for (std::size_t i = 0; i < count; ++i)
        m_data[i] += other.m_data[i];
}

void CFloatImage::Scale(float factor)
{
    // A factor of 1 skips the pass, since it would change nothing.
    if (factor == 1.0f)
        return;
    const std::size_t count = GetValueCount();
    for (std::size_t i = 0; i < count; ++i)
        m_data[i] *= factor;
}

void CFloatImage::SubtractFrom(float x)
{
    const std::size_t count = GetValueCount();
    for (std::size_t i = 0; i < count; ++i)
        m_data[i] = x - m_data[i];
}

void CFloatImage::Clamp(float low, float high)
{
    const std::size_t count = GetValueCount();
    for (std::size_t i = 0; i < count; ++i) {
        float v = m_data[i];
        if (!(v >= low))
            v = low;
        if (v > high)
            v = high;
        m_data[i] = v;
    }
}

bool CFloatImage::PairsWithChannel(const CFloatImage& rgb, int channel) const
{
    return m_data && m_channels == 1 && !rgb.IsEmpty() && rgb.m_channels == 3 &&
           rgb.m_width == m_width && rgb.m_height == m_height && channel >= 0 && channel <= 2;
}

void CFloatImage::MinWithChannel(const CFloatImage& rgb, int channel)
{
    if (!PairsWithChannel(rgb, channel))
        return;
    const std::size_t pixels = GetValueCount();
    // Map pixel i pairs with rgb value i * 3 + channel.
    for (std::size_t i = 0; i < pixels; ++i)
        m_data[i] = std::min(m_data[i], rgb.m_data[i * 3 + channel]);
}

void CFloatImage::MaxWithChannel(const CFloatImage& rgb, int channel)
{
    if (!PairsWithChannel(rgb, channel))
        return;
    const std::size_t pixels = GetValueCount();
    for (std::size_t i = 0; i < pixels; ++i)
        m_data[i] = std::max(m_data[i], rgb.m_data[i * 3 + channel]);
}

void CFloatImage::ExtractChannel(const CFloatImage& rgb, int channel)
{
    // A source that is this image would be reshaped to one channel by SetSize before it was read.
    if (rgb.IsEmpty() || rgb.m_channels != 3 || channel < 0 || channel > 2 || &rgb == this)
        return;
    SetSize(rgb.m_width, rgb.m_height, 1);
    const std::size_t pixels = GetValueCount();
    for (std::size_t i = 0; i < pixels; ++i)
        m_data[i] = rgb.m_data[i * 3 + channel];
}
