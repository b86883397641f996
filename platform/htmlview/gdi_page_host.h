// CGdiPageHost: the HTML control's PageHost over GDI through the framework.
// Fonts are GDI fonts of the family a page asks for (generic families mapped
// to installed ones), shared by the pages shown one after another, text goes out through the framework's UTF-8 text calls,
// images are PNG, JPEG and GIF files read by the imaging kit.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "page_host.h"
#include "platform/framework/dc.h"

class CGdiPageHost : public htmlview::PageHost {
public:
    CGdiPageHost();
    ~CGdiPageHost() override;

    // The DC drawing goes to until the next call; null: none.
    void SetSurface(CDC* dc);

    htmlview::FontHandle CreateFont(const htmlview::FontRequest& request, htmlview::FontMetrics& metrics) override;
    void DeleteFont(htmlview::FontHandle font) override;
    int TextWidth(const std::string& text, htmlview::FontHandle font) override;
    void DrawText(const std::string& text, htmlview::FontHandle font, htmlview::Colour colour,
                  const htmlview::Box& box) override;
    void FillBox(const htmlview::Box& box, htmlview::Colour colour) override;
    void DrawEllipse(const htmlview::Box& box, htmlview::Colour colour, bool filled) override;
    void DrawImage(htmlview::ImageHandle image, const htmlview::Box& box) override;
    void SetClip(const htmlview::Box& box) override;
    void ClearClip() override;
    bool ReadFile(const std::string& path, std::string& bytes) override;
    htmlview::ImageHandle LoadImage(const std::string& path, int& width, int& height) override;
    void ReleaseImage(htmlview::ImageHandle image) override;
    std::string ChangeCase(const std::string& text, bool upper) override;

    // The GDI face a CSS family list gives: its first family, unquoted, with
    // the generic names mapped to fonts Wine has.
    static std::string FaceFromFamilies(const std::string& families);

private:
    struct Font;
    struct Image;

    static CFont* FontOf(htmlview::FontHandle font);
    // The measuring DC with font selected.
    CDC& Measuring(htmlview::FontHandle font);
    // Text as font draws it: the advance of each character (one per
    // character, as ExtTextOut takes them) and their sum.
    struct Measured {
        int width = 0;
        std::vector<INT> advances;
    };
    // text measured in font (not 0), remembered with the font; the
    // reference holds until the next call.
    const Measured& MeasuredText(const std::string& text, htmlview::FontHandle font);

    CDC m_measure;           // a screen-compatible DC for measuring text
    htmlview::FontHandle m_measureFont = 0;   // the font selected into it, 0: its own
    HGDIOBJ m_measureDefault = nullptr;       // the DC's own font, put back before a delete
    CDC* m_surface = nullptr;
    std::map<std::string, std::unique_ptr<Font>> m_fonts;   // by LOGFONT; kept a while unused
    std::vector<std::unique_ptr<Image>> m_images;   // by handle; released ones are null
};
