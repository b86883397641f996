// MemoryPageHost: a PageHost that draws into a raster in memory, a stand-in
// for the control's memory DC in native builds (fuzzing). Fonts have fixed
// metrics scaled by size, text is drawn as filled cells, every resolved
// image reads as a small picture, and no file is read.
#pragma once

#include <cstdint>
#include <vector>

#include "page_host.h"

namespace htmlview {

class MemoryPageHost : public PageHost {
public:
    MemoryPageHost(int width, int height);

    FontHandle CreateFont(const FontRequest& request, FontMetrics& metrics) override;
    void DeleteFont(FontHandle font) override;
    int TextWidth(const std::string& text, FontHandle font) override;
    void DrawText(const std::string& text, FontHandle font, Colour colour, const Box& box) override;
    void FillBox(const Box& box, Colour colour) override;
    void DrawEllipse(const Box& box, Colour colour, bool filled) override;
    void DrawImage(ImageHandle image, const Box& box) override;
    void SetClip(const Box& box) override;
    void ClearClip() override;
    bool ReadFile(const std::string& path, std::string& bytes) override;
    ImageHandle LoadImage(const std::string& path, int& width, int& height) override;
    void ReleaseImage(ImageHandle image) override;
    std::string ChangeCase(const std::string& text, bool upper) override;

    // Fonts made and not yet deleted.
    int LiveFonts() const { return m_liveFonts; }
    // What was drawn last at a surface point: a colour as 0xBBGGRR, a
    // picture as 0x808080 plus its handle; 0 where nothing was drawn.
    std::uint32_t Pixel(int x, int y) const { return m_pixels[std::size_t(y) * m_width + std::size_t(x)]; }

private:
    struct Font {
        int size;
    };
    void Fill(const Box& box, std::uint32_t value);

    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
    Box m_clip;
    int m_liveFonts = 0;
};

}  // namespace htmlview
