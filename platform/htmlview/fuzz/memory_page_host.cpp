/*
 * Implements PageHost by writing 32-bit values into a width×height vector instead of a device.
 * Fonts are heap objects holding only a size, and their metrics and text widths are derived from
 * that size. Every draw call becomes a rectangle fill clipped to the current clip box and the
 * surface. Files are never read, and every image reads as the same 3×2 picture. LiveFonts counts
 * CreateFont calls not yet matched by DeleteFont, so a caller can check that every font went back.
 */
#include "memory_page_host.h"

#include <algorithm>

namespace htmlview {

// The vector value-initialises every pixel to 0, which Pixel reports as "nothing drawn", and the
// clip starts as the whole surface.
MemoryPageHost::MemoryPageHost(int width, int height)
    : m_width(width), m_height(height), m_pixels(std::size_t(width) * height), m_clip{0, 0, width, height}
{
}

FontHandle MemoryPageHost::CreateFont(const FontRequest& request, FontMetrics& metrics)
{
    // Held to a million pixels: a page may ask for any size in int range.
    const int size = std::min(std::max(request.size, 1), 1 << 20);
    // Metrics scale with the clamped size. Size 16 gives ascent 16, descent 4, height 20 and
    // xHeight 8, and a request of 0 or less is treated as size 1.
    metrics.ascent = size;
    metrics.descent = size / 4;
    metrics.height = metrics.ascent + metrics.descent;
    metrics.xHeight = size / 2;
    ++m_liveFonts;
    return reinterpret_cast<FontHandle>(new Font{size});
}

void MemoryPageHost::DeleteFont(FontHandle font)
{
    // Only a non-null handle is counted back, so DeleteFont(0) leaves the count unchanged.
    if (font)
        --m_liveFonts;
    delete reinterpret_cast<Font*>(font);
}

int MemoryPageHost::TextWidth(const std::string& text, FontHandle font)
{
    if (!font)
        return 0;
    // Every UTF-8 character (lead byte) is half the font size wide.
    const long characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    return int(std::min<long>(characters * std::max(reinterpret_cast<Font*>(font)->size / 2, 1), 1 << 20));
}

void MemoryPageHost::DrawText(const std::string& text, FontHandle font, Colour colour, const Box& box)
{
    // The fill keeps the box's position and height but takes the measured text width, so text
    // shows as a solid cell.
    Box cell = box;
    cell.width = TextWidth(text, font);
    Fill(cell, colour.red | colour.green << 8 | colour.blue << 16);
}

void MemoryPageHost::FillBox(const Box& box, Colour colour)
{
    // Colours pack as 0xBBGGRR, and alpha is ignored.
    Fill(box, colour.red | colour.green << 8 | colour.blue << 16);
}

void MemoryPageHost::DrawEllipse(const Box& box, Colour colour, bool)
{
    Fill(box, colour.red | colour.green << 8 | colour.blue << 16);
}

void MemoryPageHost::DrawImage(ImageHandle image, const Box& box)
{
    // LoadImage always returns handle 1, so a drawn picture fills with 0x808081.
    Fill(box, 0x808080u + std::uint32_t(image));
}

void MemoryPageHost::SetClip(const Box& box)
{
    m_clip = box;
}

void MemoryPageHost::ClearClip()
{
    m_clip = Box{0, 0, m_width, m_height};
}

bool MemoryPageHost::ReadFile(const std::string&, std::string&)
{
    // No file is ever found, so a page's linked files are never loaded.
    return false;
}

ImageHandle MemoryPageHost::LoadImage(const std::string&, int& width, int& height)
{
    // The size and handle are the same whatever the path.
    width = 3;
    height = 2;
    return 1;
}

void MemoryPageHost::ReleaseImage(ImageHandle) {}

std::string MemoryPageHost::ChangeCase(const std::string& text, bool upper)
{
    std::string result = text;
    for (char& c : result)
        if (upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z'))
            c = char(c ^ 0x20);
    return result;
}

void MemoryPageHost::Fill(const Box& box, std::uint32_t value)
{
    // In 64 bits: boxes of a malformed page may lie anywhere in int range.
    const long long left = std::max<long long>({box.x, m_clip.x, 0});
    const long long top = std::max<long long>({box.y, m_clip.y, 0});
    const long long right = std::min<long long>({(long long)box.x + box.width, (long long)m_clip.x + m_clip.width, m_width});
    const long long bottom =
        std::min<long long>({(long long)box.y + box.height, (long long)m_clip.y + m_clip.height, m_height});
    for (long long y = top; y < bottom; ++y)
        for (long long x = left; x < right; ++x)
            m_pixels[std::size_t(y) * m_width + std::size_t(x)] = value;
}

}  // namespace htmlview
