// PageContainer: litehtml's view of the place a page is shown in. It turns
// the engine's calls (fonts, text, backgrounds, borders, list markers,
// images, style sheets, links, cursor) into calls of a PageHost and keeps
// resources inside the page's folder. Native code: includes litehtml.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <litehtml/litehtml.h>

#include "page_host.h"

namespace htmlview {

class PageContainer : public litehtml::document_container {
public:
    explicit PageContainer(PageHost& host);
    ~PageContainer();
    PageContainer(const PageContainer&) = delete;
    PageContainer& operator=(const PageContainer&) = delete;

    // Starts a new page whose relative names are resolved in folder (empty:
    // nothing is read): the previous page's images, clip, click and count of
    // imported style sheets are dropped.
    void StartPage(const std::string& folder);
    // The size of the visible area, for media queries and fixed boxes.
    void SetViewport(int width, int height);
    // The link of the last anchor clicked, taken once.
    bool TakeClickedLink(std::string& link);
    // Whether the engine last asked for the pointing-hand cursor.
    bool PointerCursor() const { return m_pointer; }

    // litehtml::document_container
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                      const litehtml::position& draw_pos, bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct Image {
        ImageHandle handle = -1;
        int width = 0;
        int height = 0;
    };

    // The image a page names, loaded once; null when it cannot be shown.
    const Image* FindImage(const std::string& src);
    static Box OnSurface(const litehtml::position& pos);
    void ApplyClip();

    PageHost& m_host;
    std::string m_folder;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    std::map<std::string, Image> m_images;   // by the name the page gives
    std::vector<litehtml::position> m_clips;
    int m_imports = 0;
    bool m_clicked = false;
    std::string m_clickedLink;
    bool m_pointer = false;
};

}  // namespace htmlview
