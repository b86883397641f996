/*
 * Implements the engine's callbacks on top of a PageHost: fonts, text, images, backgrounds,
 * borders, list markers, clipping, imported style sheets, media features and the anchor-click and
 * cursor notices. StartPage resets the per-page state (image cache, clip stack, import count,
 * click and pointer flags) and must come before each parse, and SetViewport before each layout,
 * since layout and media queries read that viewport. Every engine box passes through OnSurface,
 * which clamps it to kFar. HtmlPage reads the results back through TakeClickedLink and
 * PointerCursor.
 */
#include "page_container.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "resource_path.h"
#include "root_element.h"
#include "table_cell.h"

namespace htmlview {

namespace {

// Style sheets a page may import, nested imports included: a sheet that
// imports itself would otherwise recurse until the stack runs out.
const int kMaxImports = 32;
// Background tiles drawn per box: a tiny picture repeated over a long page
// would otherwise cost millions of draws.
const int kMaxTiles = 4096;
// The engine computes in int, and the boxes of a malformed page (a picture
// 2^32 pixels high, a spacing of -2^31) lie anywhere in its range. Edges are
// worked out in 64 bits and held this far from the surface's origin, past
// any surface and past what GDI draws, so that whoever draws a box can add
// its sides in int.
const long long kFar = 1LL << 28;

Colour ToColour(const litehtml::web_color& c)
{
    Colour colour;
    colour.red = c.red;
    colour.green = c.green;
    colour.blue = c.blue;
    colour.alpha = c.alpha;
    return colour;
}

// A side is drawn only with a positive width, a style other than none or hidden, and a colour that
// is not fully transparent.
bool Visible(const litehtml::border& side)
{
    return side.width > 0 && side.style != litehtml::border_style_none &&
           side.style != litehtml::border_style_hidden && side.color.alpha > 0;
}

// The box from left to right and top to bottom (any 64-bit values), held
// within kFar; a side that runs backwards gives an empty box.
Box Span(long long left, long long top, long long right, long long bottom)
{
    // Clamps each edge to ±kFar before narrowing to int. For example, left 10 and right 5 give
    // width max(5 - 10, 0) = 0.
    const auto hold = [](long long v) { return int(std::min(std::max(v, -kFar), kFar)); };
    Box box;
    box.x = hold(left);
    box.y = hold(top);
    box.width = std::max(hold(right) - box.x, 0);
    box.height = std::max(hold(bottom) - box.y, 0);
    return box;
}

// First position of a tiling that covers from `from` with tiles of size
// `step` placed at `anchor` (anchor + k * step).
long FirstTile(long anchor, long from, long step)
{
    // In C++ the remainder takes the sign of anchor - from, so only a positive one is moved back a
    // step. Anchor 25, from 0, step 10: 25 % 10 = 5, becoming -5, so tiles start at -5, then 5,
    // and cover 0. Anchor -3: -3 stays and is returned.
    long offset = (anchor - from) % step;
    if (offset > 0)
        offset -= step;
    return from + offset;
}

}  // namespace

PageContainer::PageContainer(PageHost& host) : m_host(host) {}

PageContainer::~PageContainer()
{
    // Releases every cached image through the host, so none outlives the container.
    StartPage(std::string());
}

void PageContainer::StartPage(const std::string& folder)
{
    // Only handles from successful loads are given back to the host.
    for (const auto& entry : m_images)
        if (entry.second.handle >= 0)
            m_host.ReleaseImage(entry.second.handle);
    m_images.clear();
    m_clips.clear();
    m_folder = folder;
    // The import count is per page; without this reset, a later page could never import.
    m_imports = 0;
    m_clicked = false;
    m_clickedLink.clear();
    m_pointer = false;
}

void PageContainer::SetViewport(int width, int height)
{
    m_viewWidth = width;
    m_viewHeight = height;
}

// A one-shot flag: it returns true once per anchor click and then false until the next click or
// page.
bool PageContainer::TakeClickedLink(std::string& link)
{
    if (!m_clicked)
        return false;
    link = m_clickedLink;
    m_clicked = false;
    return true;
}

Box PageContainer::OnSurface(const litehtml::position& pos)
{
    // The sums are done in 64 bits, so x + width cannot overflow int before Span clamps them.
    return Span(pos.x, pos.y, (long long)pos.x + pos.width, (long long)pos.y + pos.height);
}

const PageContainer::Image* PageContainer::FindImage(const std::string& src)
{
    auto found = m_images.find(src);
    // Each src is looked up once per page. A failed or zero-sized load is stored as a default
    // Image, so the file is not read again on later draws.
    if (found == m_images.end()) {
        Image image;
        if (auto path = ResolvePageResource(m_folder, src))
            image.handle = m_host.LoadImage(*path, image.width, image.height);
        if (image.handle < 0 || image.width <= 0 || image.height <= 0)
            image = Image();
        found = m_images.emplace(src, image).first;
    }
    return found->second.handle >= 0 ? &found->second : nullptr;
}

litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm)
{
    FontRequest request;
    request.face = faceName ? faceName : "";
    request.size = size;
    request.weight = weight;
    // The same result feeds draw_spaces below, which is true for italic text and for any
    // decoration.
    request.italic = italic == litehtml::fontStyleItalic;
    request.underline = (decoration & litehtml::font_decoration_underline) != 0;
    request.strikeOut = (decoration & litehtml::font_decoration_linethrough) != 0;
    FontMetrics metrics;
    const FontHandle font = m_host.CreateFont(request, metrics);
    if (fm) {
        fm->height = metrics.height;
        fm->ascent = metrics.ascent;
        fm->descent = metrics.descent;
        fm->x_height = metrics.xHeight;
        // Underlined and struck-out runs draw their spaces, so the line is unbroken.
        fm->draw_spaces = request.italic || decoration != 0;
    }
    return font;
}

void PageContainer::delete_font(litehtml::uint_ptr hFont)
{
    m_host.DeleteFont(hFont);
}

int PageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont)
{
    return text ? m_host.TextWidth(text, hFont) : 0;
}

void PageContainer::draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                              litehtml::web_color color, const litehtml::position& pos)
{
    // Empty runs and fully transparent colour draw nothing.
    if (text && *text && color.alpha > 0)
        m_host.DrawText(text, hFont, ToColour(color), OnSurface(pos));
}

int PageContainer::pt_to_px(int pt) const
{
    // Points to pixels at 96 per inch: 12 pt gives 12 * 96 / 72 = 16 px. The product is computed
    // in 64 bits and clamped to the int range.
    const long long px = (long long)pt * 96 / 72;
    return int(std::min<long long>(std::max<long long>(px, INT_MIN), INT_MAX));
}

int PageContainer::get_default_font_size() const
{
    return 13;
}

const litehtml::tchar_t* PageContainer::get_default_font_name() const
{
    return "Tahoma";
}

void PageContainer::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker)
{
    const Box box = OnSurface(marker.pos);
    // A named marker image that cannot be loaded draws nothing, not even the fallback shape.
    if (!marker.image.empty()) {
        if (const Image* image = FindImage(marker.image))
            m_host.DrawImage(image->handle, box);
        return;
    }
    const Colour colour = ToColour(marker.color);
    // Numbered markers are text, which the engine draws itself.
    switch (marker.marker_type) {
    case litehtml::list_style_type_circle:
        m_host.DrawEllipse(box, colour, false);
        break;
    case litehtml::list_style_type_disc:
        m_host.DrawEllipse(box, colour, true);
        break;
    case litehtml::list_style_type_square:
        m_host.FillBox(box, colour);
        break;
    default:
        break;
    }
}

void PageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool)
{
    // Only warms the cache; the size is asked for again through get_image_size.
    if (src && *src)
        FindImage(src);
}

void PageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz)
{
    // A missing or unloadable picture reports 0 x 0.
    const Image* image = src && *src ? FindImage(src) : nullptr;
    sz.width = image ? image->width : 0;
    sz.height = image ? image->height : 0;
}

void PageContainer::draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg)
{
    const Box clip = OnSurface(bg.clip_box);
    if (bg.color.alpha > 0)
        m_host.FillBox(clip, ToColour(bg.color));
    if (bg.image.empty())
        return;
    const Image* image = FindImage(bg.image);
    // Without a loaded picture, a positive tile size and a non-empty clip, only the colour is
    // painted.
    if (!image || bg.image_size.width <= 0 || bg.image_size.height <= 0 || clip.width <= 0 || clip.height <= 0)
        return;
    const long stepX = bg.image_size.width;
    const long stepY = bg.image_size.height;
    const long anchorX = long(bg.position_x);
    const long anchorY = long(bg.position_y);
    const bool repeatX = bg.repeat == litehtml::background_repeat_repeat ||
                         bg.repeat == litehtml::background_repeat_repeat_x;
    const bool repeatY = bg.repeat == litehtml::background_repeat_repeat ||
                         bg.repeat == litehtml::background_repeat_repeat_y;
    // On an axis that does not repeat, the single tile sits at the anchor and the end is anchor +
    // 1, so the loop runs exactly once there.
    const long left = repeatX ? FirstTile(anchorX, clip.x, stepX) : anchorX;
    const long top = repeatY ? FirstTile(anchorY, clip.y, stepY) : anchorY;
    const long right = repeatX ? long(clip.x) + clip.width : anchorX + 1;
    const long bottom = repeatY ? long(clip.y) + clip.height : anchorY + 1;

    // The tiles are clipped to the background box; afterwards ApplyClip restores the engine's
    // current clip, or clears it when none is open.
    m_host.SetClip(clip);
    int tiles = 0;
    for (long y = top; y < bottom && tiles < kMaxTiles; y += stepY) {
        // tiles counts every draw across both loops, so kMaxTiles caps the whole box, not each
        // row.
        for (long x = left; x < right && tiles < kMaxTiles; x += stepX, ++tiles) {
            m_host.DrawImage(image->handle, Span(x, y, x + stepX, y + stepY));
        }
    }
    ApplyClip();
}

void PageContainer::draw_borders(litehtml::uint_ptr, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool)
{
    const long long left = draw_pos.x;
    const long long top = draw_pos.y;
    const long long right = left + draw_pos.width;
    const long long bottom = top + draw_pos.height;
    // Each side is a filled strip. Top and bottom run the full width and left and right the full
    // height, so the corners are painted by both sides that meet there.
    if (Visible(borders.top))
        m_host.FillBox(Span(left, top, right, top + borders.top.width), ToColour(borders.top.color));
    if (Visible(borders.bottom))
        m_host.FillBox(Span(left, bottom - borders.bottom.width, right, bottom), ToColour(borders.bottom.color));
    if (Visible(borders.left))
        m_host.FillBox(Span(left, top, left + borders.left.width, bottom), ToColour(borders.left.color));
    if (Visible(borders.right))
        m_host.FillBox(Span(right - borders.right.width, top, right, bottom), ToColour(borders.right.color));
}

void PageContainer::set_caption(const litehtml::tchar_t*) {}

void PageContainer::set_base_url(const litehtml::tchar_t*) {}

void PageContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void PageContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&)
{
    // Null is stored as an empty link. HtmlPage then decides, through TakeClickedLink, whether the
    // click counts.
    m_clicked = true;
    m_clickedLink = url ? url : "";
}

void PageContainer::set_cursor(const litehtml::tchar_t* cursor)
{
    // Only the exact name "pointer" sets the flag; any other cursor clears it. OverLink reads this
    // flag through PointerCursor.
    m_pointer = cursor && std::string(cursor) == "pointer";
}

void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    // Capitalize passes only the first byte of the run to the host; the rest is kept as it is.
    if (tt == litehtml::text_transform_uppercase || tt == litehtml::text_transform_lowercase)
        text = m_host.ChangeCase(text, tt == litehtml::text_transform_uppercase);
    else if (tt == litehtml::text_transform_capitalize && !text.empty())
        text = m_host.ChangeCase(text.substr(0, 1), true) + text.substr(1);
}

void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl)
{
    // The text is cleared first, so a refused or unreadable import adds no rules.
    text.clear();
    // Every attempt counts, including the refused ones; past the limit each further import stays
    // empty.
    if (++m_imports > kMaxImports)
        return;
    if (auto path = ResolvePageResource(m_folder, url))
        if (m_host.ReadFile(*path, text))
            baseurl = url;
}

void PageContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool)
{
    // The clip is pushed as the engine gives it. The radii are ignored, and only the innermost
    // clip is applied, not its intersection with outer ones.
    m_clips.push_back(pos);
    ApplyClip();
}

void PageContainer::del_clip()
{
    // A del_clip without a matching set_clip leaves the stack empty and clears the host's clip.
    if (!m_clips.empty())
        m_clips.pop_back();
    ApplyClip();
}

void PageContainer::ApplyClip()
{
    if (m_clips.empty())
        m_host.ClearClip();
    else
        m_host.SetClip(OnSurface(m_clips.back()));
}

void PageContainer::get_client_rect(litehtml::position& client) const
{
    // The viewport last given to SetViewport, at origin 0,0; before any layout this is whatever
    // the fields held.
    client = litehtml::position(0, 0, m_viewWidth, m_viewHeight);
}

std::shared_ptr<litehtml::element> PageContainer::create_element(const litehtml::tchar_t* tag_name,
                                                                 const litehtml::string_map&,
                                                                 const std::shared_ptr<litehtml::document>& doc)
{
    // Cells get spans the engine can hold and the root is never part of a
    // table; every other element is the engine's own.
    if (tag_name && (!std::strcmp(tag_name, "td") || !std::strcmp(tag_name, "th")))
        return std::make_shared<TableCell>(doc);
    if (tag_name && !std::strcmp(tag_name, "html"))
        return std::make_shared<RootElement>(doc);
    // Null lets the engine create its own element for this tag.
    return nullptr;
}

void PageContainer::get_media_features(litehtml::media_features& media) const
{
    media.type = litehtml::media_type_screen;
    // Media queries see the viewport as both the window and the device size.
    media.width = m_viewWidth;
    media.height = m_viewHeight;
    media.device_width = m_viewWidth;
    media.device_height = m_viewHeight;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "ru";
    culture = "ru-RU";
}

}  // namespace htmlview
