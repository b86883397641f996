// PageHost: what an HTML page needs from the place it is shown in, in plain
// C++ types: fonts and text measuring, drawing on the current surface, and
// reading the files a page refers to. The control implements it over GDI;
// the fuzz target over a memory raster. Text is UTF-8 throughout.
#pragma once

#include <cstdint>
#include <string>

namespace htmlview {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;   // 0 is fully transparent: nothing is drawn
};

// A rectangle in the surface's pixels: left, top, width and height. The
// boxes a page hands over have sizes of 0 or more and lie within 2^28 pixels
// of the surface's origin, so their edges can be added up in int.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct FontRequest {
    std::string face;      // the CSS family list, as written ("Tahoma, sans-serif")
    int size = 0;          // pixels
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

struct FontMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int xHeight = 0;
};

using FontHandle = std::uintptr_t;   // 0 is no font
using ImageHandle = int;             // below 0 is no image

class PageHost {
public:
    virtual ~PageHost() = default;

    // Fonts live until DeleteFont; metrics are filled for the font made.
    virtual FontHandle CreateFont(const FontRequest& request, FontMetrics& metrics) = 0;
    virtual void DeleteFont(FontHandle font) = 0;
    virtual int TextWidth(const std::string& text, FontHandle font) = 0;

    // Drawing on the current surface. Text is drawn with its cell's top-left
    // corner at the box's; an image is stretched over the box.
    virtual void DrawText(const std::string& text, FontHandle font, Colour colour, const Box& box) = 0;
    virtual void FillBox(const Box& box, Colour colour) = 0;
    virtual void DrawEllipse(const Box& box, Colour colour, bool filled) = 0;
    virtual void DrawImage(ImageHandle image, const Box& box) = 0;
    // Limits later drawing to box, until ClearClip.
    virtual void SetClip(const Box& box) = 0;
    virtual void ClearClip() = 0;

    // The whole file at path (a path the page resolved inside its folder);
    // false when it cannot be read.
    virtual bool ReadFile(const std::string& path, std::string& bytes) = 0;
    // Loads the image file at path; below 0 when it cannot be shown.
    virtual ImageHandle LoadImage(const std::string& path, int& width, int& height) = 0;
    virtual void ReleaseImage(ImageHandle image) = 0;
    // Upper or lower case of UTF-8 text (CSS text-transform).
    virtual std::string ChangeCase(const std::string& text, bool upper) = 0;
};

}  // namespace htmlview
