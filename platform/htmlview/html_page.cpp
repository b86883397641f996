#include "html_page.h"

#include <algorithm>
#include <string>

#include <litehtml/litehtml.h>

#include "default_style.h"
#include "page_container.h"
#include "page_limits.h"

namespace htmlview {

namespace {

// The link element (an anchor with an address) that el is part of, or null.
litehtml::element::const_ptr LinkOf(litehtml::element::const_ptr el)
{
    for (; el; el = el->parent()) {
        const char* tag = el->get_tagName();
        if (tag && std::string(tag) == "a" && el->get_attr("href"))
            return el;
    }
    return nullptr;
}

}  // namespace

struct HtmlPage::Engine {
    litehtml::context context;
    litehtml::document::ptr document;
    litehtml::element::const_ptr pressedLink;   // the link the button went down on
};

HtmlPage::HtmlPage(PageHost& host) : m_container(new PageContainer(host)), m_engine(new Engine)
{
    m_engine->context.load_master_stylesheet(kDefaultStyleSheet);
}

HtmlPage::~HtmlPage()
{
    // The document's fonts go back to the host through the container.
    m_engine->document.reset();
}

bool HtmlPage::Load(const std::string& html, const std::string& folder)
{
    m_engine->pressedLink.reset();
    m_engine->document.reset();
    m_container->StartPage(folder);
    m_width = 0;
    m_height = 0;
    // Files saved by some editors start with the UTF-8 byte-order mark.
    const std::size_t start = html.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The engine reads the text up to its first zero byte.
    const char* text = html.c_str() + start;
    // The engine's parsing and styling recurse once per level: the nesting
    // is measured first, on a parse that does not.
    if (!MarkupNestingFits(text, std::char_traits<char>::length(text)))
        return false;
    m_engine->document = litehtml::document::createFromUTF8(text, m_container.get(), &m_engine->context);
    if (m_engine->document && !LayoutWorkFits(m_engine->document->root()))
        m_engine->document.reset();
    return m_engine->document != nullptr;
}

bool HtmlPage::IsLoaded() const
{
    return m_engine->document != nullptr;
}

int HtmlPage::Layout(int width, int height)
{
    if (!m_engine->document)
        return 0;
    m_container->SetViewport(width, height);
    m_engine->document->media_changed();
    if (!LayoutWorkFits(m_engine->document->root())) {
        m_engine->pressedLink.reset();
        m_engine->document.reset();
        m_width = 0;
        m_height = 0;
        return 0;
    }
    m_engine->document->render(width > 0 ? width : 1);
    m_width = std::max(m_engine->document->width(), 0);
    m_height = std::max(m_engine->document->height(), 0);
    return m_height;
}

int HtmlPage::Height() const
{
    return m_height;
}

int HtmlPage::Width() const
{
    return m_width;
}

void HtmlPage::Draw(int x, int y, const Box& clip)
{
    if (!m_engine->document)
        return;
    // The engine offsets every box it hands over by (x, y) and skips boxes
    // outside the clip, both in surface pixels.
    const litehtml::position surfaceClip(clip.x, clip.y, clip.width, clip.height);
    m_engine->document->draw(0, x, y, &surfaceClip);
}

bool HtmlPage::MouseMove(int x, int y)
{
    litehtml::position::vector boxes;
    return m_engine->document && m_engine->document->on_mouse_over(x, y, x, y, boxes);
}

bool HtmlPage::MouseLeave()
{
    litehtml::position::vector boxes;
    return m_engine->document && m_engine->document->on_mouse_leave(boxes);
}

bool HtmlPage::ButtonDown(int x, int y)
{
    if (!m_engine->document)
        return false;
    // The element under the mouse is found by a move; a press may come without one.
    litehtml::position::vector boxes;
    bool redraw = m_engine->document->on_mouse_over(x, y, x, y, boxes);
    redraw = m_engine->document->on_lbutton_down(x, y, x, y, boxes) || redraw;
    m_engine->pressedLink = LinkOf(m_engine->document->get_over_element());
    return redraw;
}

bool HtmlPage::ButtonUp(int x, int y, std::string& link)
{
    if (!m_engine->document)
        return false;
    litehtml::position::vector boxes;
    m_engine->document->on_mouse_over(x, y, x, y, boxes);
    m_engine->document->on_lbutton_up(x, y, x, y, boxes);
    // A click is a press and a release on the same link.
    const bool sameLink = m_engine->pressedLink &&
                          LinkOf(m_engine->document->get_over_element()) == m_engine->pressedLink;
    m_engine->pressedLink.reset();
    return m_container->TakeClickedLink(link) && sameLink;
}

bool HtmlPage::OverLink() const
{
    return m_engine->document && m_container->PointerCursor();
}

}  // namespace htmlview
