/*
 * Implements PageHost over GDI and the framework. Fonts are keyed by their LOGFONT bytes, so
 * identical requests share one Font with a user count. Text is measured in a private memory DC
 * with the last font left selected, and each font caches the width and per-character advances of
 * every string measured. Drawing goes to the DC given to SetSurface, and every draw call does
 * nothing until one is set. DrawText reuses the cached advances, so a word is drawn in exactly the
 * width layout measured. Images are decoded by imagekit into 24-bit pixels held in a vector
 * indexed by handle.
 */
#include "gdi_page_host.h"

#include <unordered_map>
#include <vector>

#include "imagekit.h"
#include "platform/framework/gdi_objects.h"

namespace {

COLORREF ToColorRef(const htmlview::Colour& colour)
{
    // Alpha is dropped here, so FillBox and DrawEllipse test it themselves.
    return RGB(colour.red, colour.green, colour.blue);
}

// Fonts no page uses any more that stay made for the next page.
const std::size_t kKeptFonts = 32;
// Measured words remembered per font; past this the memory starts afresh.
const std::size_t kKeptWidths = 20000;

std::string Trim(const std::string& text)
{
    // Strips whitespace and both kinds of quote from both ends. "\"Courier New\"" gives Courier
    // New, and text made only of those characters gives an empty string.
    const std::size_t first = text.find_first_not_of(" \t\r\n\"'");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r\n\"'");
    return text.substr(first, last - first + 1);
}

}  // namespace

struct CGdiPageHost::Font {
    CFont font;
    // Replaced when the font is made, by the measuring DC's format for it.
    UINT glyphFormat = GGO_GRAY4_BITMAP;   // CDC::GetDrawnGlyphFormat
    htmlview::FontMetrics metrics;
    // The same bytes as its map key, so DeleteFont can erase the font by itself.
    std::string key;   // its LOGFONT's bytes
    int users = 0;     // pages holding it
    std::unordered_map<std::string, Measured> measured;   // text measured in it
};

CFont* CGdiPageHost::FontOf(htmlview::FontHandle font)
{
    return &reinterpret_cast<Font*>(font)->font;
}

struct CGdiPageHost::Image {
    // Owned from LoadImage on and released with GlobalFree by the destructor.
    std::uint8_t* pixels = nullptr;   // the kit's global-memory block, 24-bit rows
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    ~Image()
    {
        if (pixels)
            GlobalFree(pixels);
    }
};

CGdiPageHost::CGdiPageHost()
{
    // A screen-compatible memory DC, so text can be measured before any surface is set.
    m_measure.CreateCompatibleDC(nullptr);
}

CGdiPageHost::~CGdiPageHost()
{
    // Puts the DC's own font back so no CFont destroyed by clear is still selected into m_measure.
    if (m_measureFont)
        ::SelectObject(m_measure.GetSafeHdc(), m_measureDefault);
    m_fonts.clear();
}

void CGdiPageHost::SetSurface(CDC* dc)
{
    m_surface = dc;
}

std::string CGdiPageHost::FaceFromFamilies(const std::string& families)
{
    // Only the text before the first comma counts. "Arial, sans-serif" gives Arial, and with no
    // comma the whole list is used.
    const std::string first = Trim(families.substr(0, families.find(',')));
    std::string lower;
    // Lowercasing is only for comparing against the generic names. A named face is returned in its
    // original case.
    for (char c : first)
        lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower.empty() || lower == "sans-serif" || lower == "system-ui")
        return "Tahoma";
    if (lower == "serif")
        return "Times New Roman";
    if (lower == "monospace")
        return "Courier New";
    return first;
}

htmlview::FontHandle CGdiPageHost::CreateFont(const htmlview::FontRequest& request, htmlview::FontMetrics& metrics)
{
    LOGFONTA logFont = {};
    // A negative lfHeight asks GDI for the character height rather than the cell height. A size of
    // 0 or less becomes 1 pixel.
    logFont.lfHeight = -(request.size > 0 ? request.size : 1);
    logFont.lfWeight = request.weight;
    logFont.lfItalic = request.italic;
    logFont.lfUnderline = request.underline;
    logFont.lfStrikeOut = request.strikeOut;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_TT_PRECIS;
    logFont.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynA(logFont.lfFaceName, FaceFromFamilies(request.face).c_str(), LF_FACESIZE);
    // Every page of the help asks for the same few fonts: made once, shared.
    const std::string key(reinterpret_cast<const char*>(&logFont), sizeof logFont);
    // operator[] inserts an empty slot. If creation fails the slot is erased again, so the map
    // never holds a null Font, and 0 is returned, which TextWidth and DrawText treat as no font.
    std::unique_ptr<Font>& font = m_fonts[key];
    if (!font) {
        std::unique_ptr<Font> made(new Font);
        if (!made->font.CreateFontIndirect(&logFont)) {
            m_fonts.erase(key);
            return 0;
        }
        // The font is selected only while its metrics are read, and the previous one is restored,
        // so m_measureFont still names what the DC holds.
        CFont* previous = m_measure.SelectObject(&made->font);
        TEXTMETRICA tm = {};
        m_measure.GetTextMetrics(&tm);
        made->glyphFormat = m_measure.GetDrawnGlyphFormat();
        m_measure.SelectObject(previous);
        made->metrics.height = tm.tmHeight;
        made->metrics.ascent = tm.tmAscent;
        made->metrics.descent = tm.tmDescent;
        // Approximated as half the ascent: ascent 13 gives 6.
        made->metrics.xHeight = tm.tmAscent / 2;
        made->key = key;
        font = std::move(made);
    }
    // Every CreateFont, including one that reuses a font, adds one user, and each must be matched
    // by a DeleteFont.
    ++font->users;
    metrics = font->metrics;
    return reinterpret_cast<htmlview::FontHandle>(font.get());
}

void CGdiPageHost::DeleteFont(htmlview::FontHandle handle)
{
    Font* font = reinterpret_cast<Font*>(handle);
    // A font is erased only when no page holds it and more than kKeptFonts are made. With 32 or
    // fewer made, a font left with 0 users stays and is handed out again on the next identical
    // request.
    if (!font || --font->users > 0 || m_fonts.size() <= kKeptFonts)
        return;
    // Deselects the font first, so neither the DC nor m_measureFont refers to a destroyed font.
    if (handle == m_measureFont) {
        ::SelectObject(m_measure.GetSafeHdc(), m_measureDefault);
        m_measureFont = 0;
    }
    // Erasing destroys the Font together with its CFont and its measured cache, which leaves font
    // dangling.
    m_fonts.erase(font->key);
}

int CGdiPageHost::TextWidth(const std::string& text, htmlview::FontHandle font)
{
    return font ? MeasuredText(text, font).width : 0;
}

const CGdiPageHost::Measured& CGdiPageHost::MeasuredText(const std::string& text, htmlview::FontHandle font)
{
    // Layout measures word after word, the same words again at each width
    // and on each page, and painting draws them again: what was measured is
    // remembered, and the font stays selected.
    Font& made = *reinterpret_cast<Font*>(font);
    const auto known = made.measured.find(text);
    if (known != made.measured.end())
        return known->second;
    // At the limit the whole cache is emptied rather than trimmed, which also invalidates
    // references returned earlier for this font.
    if (made.measured.size() >= kKeptWidths)
        made.measured.clear();
    Measured measured;
    measured.width =
        Measuring(font).GetDrawnAdvances(text.c_str(), int(text.size()), made.glyphFormat, measured.advances);
    // Returns the stored entry, which stays valid until this font's cache is cleared or the font
    // is erased.
    return made.measured.emplace(text, std::move(measured)).first->second;
}

CDC& CGdiPageHost::Measuring(htmlview::FontHandle font)
{
    // The font is reselected only when it changes. The DC's original font is saved only on the
    // first switch, so m_measureDefault is always the DC's own font and never a page font.
    if (font != m_measureFont) {
        HGDIOBJ previous = ::SelectObject(m_measure.GetSafeHdc(), FontOf(font)->GetSafeHandle());
        if (!m_measureFont)
            m_measureDefault = previous;
        m_measureFont = font;
    }
    return m_measure;
}

void CGdiPageHost::DrawText(const std::string& text, htmlview::FontHandle font, htmlview::Colour colour,
                            const htmlview::Box& box)
{
    if (!m_surface || !font)
        return;
    // The characters go where measuring put them, at the advances of the
    // glyphs drawn (MeasuredText), so that a word takes exactly the width
    // laid out for it.
    const std::vector<INT>& advances = MeasuredText(text, font).advances;
    CFont* previous = m_surface->SelectObject(FontOf(font));
    // Transparent mode paints only the glyphs, leaving the background the page filled. Mode,
    // colour and font are restored afterwards in reverse order.
    const int mode = m_surface->SetBkMode(TRANSPARENT);
    const COLORREF textColour = m_surface->SetTextColor(ToColorRef(colour));
    m_surface->ExtTextOut(box.x, box.y, 0, nullptr, text.c_str(), UINT(text.size()), advances.data());
    m_surface->SetTextColor(textColour);
    m_surface->SetBkMode(mode);
    m_surface->SelectObject(previous);
}

void CGdiPageHost::FillBox(const htmlview::Box& box, htmlview::Colour colour)
{
    // Alpha 0 is invisible and any other alpha paints opaque. Boxes with zero or negative size are
    // skipped.
    if (m_surface && colour.alpha > 0 && box.width > 0 && box.height > 0)
        m_surface->FillSolidRect(box.x, box.y, box.width, box.height, ToColorRef(colour));
}

void CGdiPageHost::DrawEllipse(const htmlview::Box& box, htmlview::Colour colour, bool filled)
{
    if (!m_surface || colour.alpha == 0)
        return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, ToColorRef(colour));
    CBrush brush;
    if (filled)
        brush.CreateSolidBrush(ToColorRef(colour));
    CPen* previousPen = m_surface->SelectObject(&pen);
    // An outline-only ellipse selects NULL_BRUSH so its inside is left untouched.
    CGdiObject* previousBrush =
        filled ? m_surface->SelectObject(&brush) : m_surface->SelectStockObject(NULL_BRUSH);
    m_surface->Ellipse(box.x, box.y, box.x + box.width, box.y + box.height);
    // Pen and brush are deselected before they go out of scope and are destroyed.
    m_surface->SelectObject(previousBrush);
    m_surface->SelectObject(previousPen);
}

void CGdiPageHost::DrawImage(htmlview::ImageHandle image, const htmlview::Box& box)
{
    // Ignores -1 from a failed load, handles out of range and released slots.
    if (!m_surface || image < 0 || std::size_t(image) >= m_images.size() || !m_images[image])
        return;
    const Image& source = *m_images[image];
    imagekit::ImageView view;
    view.pixels = source.pixels;
    view.width = source.width;
    view.height = source.height;
    view.bitsPerPixel = 24;
    const RECT target = {box.x, box.y, box.x + box.width, box.y + box.height};
    // COLORONCOLOR drops rows and columns when shrinking instead of blending them. The previous
    // mode is restored afterwards.
    const int mode = m_surface->SetStretchBltMode(COLORONCOLOR);
    imagekit::StretchImage(m_surface->GetSafeHdc(), view, target);
    m_surface->SetStretchBltMode(mode);
}

void CGdiPageHost::SetClip(const htmlview::Box& box)
{
    if (!m_surface)
        return;
    // The old region is reset first, because IntersectClipRect narrows the current region. Without
    // the reset, successive clips would combine instead of replacing each other.
    m_surface->SelectClipRgn(nullptr);
    m_surface->IntersectClipRect(box.x, box.y, box.x + box.width, box.y + box.height);
}

void CGdiPageHost::ClearClip()
{
    if (m_surface)
        m_surface->SelectClipRgn(nullptr);
}

bool CGdiPageHost::ReadFile(const std::string& path, std::string& bytes)
{
    // The whole file is copied. On failure bytes is left as it was.
    std::unique_ptr<imagekit::Source> source = imagekit::Source::Open(path.c_str());
    if (!source)
        return false;
    bytes.assign(reinterpret_cast<const char*>(source->Data()), source->Size());
    return true;
}

htmlview::ImageHandle CGdiPageHost::LoadImage(const std::string& path, int& width, int& height)
{
    std::unique_ptr<imagekit::Source> source = imagekit::Source::Open(path.c_str());
    if (!source)
        return -1;
    const imagekit::FileFormat format = imagekit::DetectSignature(*source);
    // Formats are checked by file signature before decoding, and anything other than PNG, JPEG or
    // GIF gives -1.
    if (format != imagekit::FileFormat::Png && format != imagekit::FileFormat::Jpeg &&
        format != imagekit::FileFormat::Gif)
        return -1;
    // The JPEG scale is the thread's: a page shows its pictures at full size.
    const int scale = imagekit::GetJpegScale();
    // The scale is set to 1 for this decode only and restored whether or not the decode succeeds.
    imagekit::SetJpegScale(1);
    imagekit::KitImage decoded;
    const bool read = imagekit::ReadImage(*source, format, 24, decoded);
    imagekit::SetJpegScale(scale);
    if (!read)
        return -1;
    std::unique_ptr<Image> image(new Image);
    // The decoded block passes to Image, whose destructor frees it.
    image->pixels = decoded.pixels;
    image->width = decoded.width;
    image->height = decoded.height;
    width = int(decoded.width);
    height = int(decoded.height);
    m_images.push_back(std::move(image));
    // A handle is its vector index. ReleaseImage pops trailing null slots, so with handles 0–2
    // loaded, releasing 2 lets the next load get 2 again, while a released middle slot stays null.
    return htmlview::ImageHandle(m_images.size() - 1);
}

void CGdiPageHost::ReleaseImage(htmlview::ImageHandle image)
{
    if (image >= 0 && std::size_t(image) < m_images.size())
        m_images[image].reset();
    while (!m_images.empty() && !m_images.back())
        m_images.pop_back();
}

std::string CGdiPageHost::ChangeCase(const std::string& text, bool upper)
{
    // This returns the length in UTF-16 units. Empty text or a failed conversion gives 0, and the
    // text is returned unchanged.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    if (length <= 0)
        return text;
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &wide[0], length);
    // Case is changed in place on UTF-16, so letters beyond ASCII change too.
    if (upper)
        CharUpperBuffW(&wide[0], DWORD(length));
    else
        CharLowerBuffW(&wide[0], DWORD(length));
    // Converted back with a fresh size, since the byte count can differ from the input's.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string result(std::size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, &result[0], bytes, nullptr, nullptr);
    return result;
}
