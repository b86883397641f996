// HtmlPage: one HTML page laid out and drawn through a PageHost: parsing,
// layout at a width, drawing a part of it, and the mouse (links and the
// cursor over them). Plain C++; the engine stays behind this header.
#pragma once

#include <memory>
#include <string>

#include "page_host.h"

namespace htmlview {

class PageContainer;

class HtmlPage {
public:
    explicit HtmlPage(PageHost& host);
    ~HtmlPage();
    HtmlPage(const HtmlPage&) = delete;
    HtmlPage& operator=(const HtmlPage&) = delete;

    // Parses UTF-8 HTML (a leading byte-order mark is skipped). Images and style sheets it names are read from
    // folder (a Windows path without trailing backslash) and the folders
    // below it; with an empty folder nothing is read. Needs a Layout after.
    // A page past the limits of page_limits.h is refused: false, and no
    // page is loaded (nothing is drawn).
    bool Load(const std::string& html, const std::string& folder);
    bool IsLoaded() const;

    // Lays the page out for a viewport of width x height pixels; returns the
    // page's height (at least 0). A page whose style sheets make it pass the
    // limits at this viewport (media queries) is dropped instead: 0.
    int Layout(int width, int height);
    int Height() const;
    // The laid-out page's width: the layout width, or more where content
    // does not fit it (a wide table, a long word). 0 when nothing is laid out.
    int Width() const;

    // Draws the part of the page inside clip (surface pixels), with the
    // page's top-left corner at (x, y) of the surface.
    void Draw(int x, int y, const Box& clip);

    // Mouse at page point (x, y). Each answers whether the page needs
    // repainting (hover styles).
    bool MouseMove(int x, int y);
    bool MouseLeave();
    bool ButtonDown(int x, int y);
    // Releasing the button over the anchor it was pressed on clicks it:
    // true and its link text (the href as written) in link.
    bool ButtonUp(int x, int y, std::string& link);
    // Whether the mouse is over a link (the pointing hand).
    bool OverLink() const;

private:
    struct Engine;
    std::unique_ptr<PageContainer> m_container;
    std::unique_ptr<Engine> m_engine;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace htmlview
