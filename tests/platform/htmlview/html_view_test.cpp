// The HTML control as a window: the window text shown until a page file is
// loaded, pages loaded by message with their pictures, pages refused, link
// clicks reported to the parent, scrolling down and sideways and the
// cursor over links.
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "dispatch_until.h"
#include "gtest_wine.h"
#include "htmlview.h"
#include "imagekit.h"
#include "test_paths.h"
#include "user_input.h"

namespace {

// Size of every control made by Create. Most checks read the pixel at (kWidth - 5, kHeight - 5),
// which lies near the bottom right corner and inside the client area while no scroll bar is shown.
const int kWidth = 300;
const int kHeight = 200;

// One WM_NOTIFY as the parent received it. The link text is copied into a string so the record
// does not depend on the control's pointer after the handler returns. hasText keeps a null text
// apart from an empty one.
struct Notice {
    HWND from;
    UINT_PTR id;
    UINT code;
    bool hasText;
    std::string text;
    // The notification's result field as read on arrival, before the parent acts on the link.
    LRESULT resultOnArrival;
};

// Global because the window procedure has no test object to reach; SetUp clears it so each test
// counts notices from zero.
std::vector<Notice> g_notices;
// What the parent does with links named "load" and "destroy", as the help
// pane and the quick guide do: another page into the control, or its end.
std::string g_pageToLoad;

// Reads every WM_NOTIFY as an HTMLVIEW_LINK; the control is the only child the parent gets. It
// records the notice first, then acts on the "load" and "destroy" links. Both act on the sender
// while it is still inside its own notification, which is the case the replace-or-destroy test
// exercises.
LRESULT CALLBACK ParentProc(HWND h, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_NOTIFY) {
        auto* link = reinterpret_cast<HTMLVIEW_LINK*>(lp);
        g_notices.push_back({link->hdr.hwndFrom, link->hdr.idFrom, link->hdr.code, link->linkText != nullptr,
                             link->linkText ? link->linkText : "", link->result});
        // A null text becomes empty, so it matches neither action.
        const std::string text = link->linkText ? link->linkText : "";
        if (text == "load")
            SendMessageA(link->hdr.hwndFrom, HTMLVIEW_LOADFILE, 0, LPARAM(g_pageToLoad.c_str()));
        else if (text == "destroy")
            DestroyWindow(link->hdr.hwndFrom);
        // Every notification gets 0, whatever the link.
        return 0;
    }
    return DefWindowProcA(h, message, wp, lp);
}

// Drains only what is already queued and returns at once without waiting. Posted mouse messages
// and anything that creation or loading queued are therefore handled before the caller draws or
// checks.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Binary mode writes the text byte for byte, with no line-end translation. The stream opens the
// UnixPath form of the name, while the control is always given the Path form.
void WriteText(const vt_test::ScratchDir& dir, const std::string& name, const std::string& text)
{
    std::ofstream(dir.UnixPath(name), std::ios::binary) << text;
}

// A solid picture of one colour, written by the imaging kit.
void WritePicture(const std::string& path, imagekit::FileFormat format, COLORREF colour)
{
    // Every picture is 16 x 16; the page tests draw them at 32 x 32 or 16 x 16.
    const std::uint32_t size = 16;
    std::vector<std::uint8_t> pixels;
    imagekit::ImageView view;
    imagekit::PaletteEntry palette[2];
    view.width = view.height = size;
    // GIF is written as 8-bit indexed. Every pixel is index 1, so the colour lives only in
    // palette[1] and palette[0] is never used.
    if (format == imagekit::FileFormat::Gif) {
        palette[1].red = GetRValue(colour);
        palette[1].green = GetGValue(colour);
        palette[1].blue = GetBValue(colour);
        pixels.assign(size * size, 1);
        view.bitsPerPixel = 8;
        view.palette = palette;
        view.paletteCount = 2;
    } else {
        // Other formats take 24-bit pixels, three bytes each in red, green, blue order: 16 * 16 *
        // 3 = 768 bytes.
        for (std::uint32_t i = 0; i < size * size; ++i)
            pixels.insert(pixels.end(), {GetRValue(colour), GetGValue(colour), GetBValue(colour)});
        view.bitsPerPixel = 24;
    }
    // The view points into the vector, which stays alive until WriteImage and Commit are done.
    view.pixels = pixels.data();
    auto destination = imagekit::Destination::Create(path.c_str());
    // ASSERT_TRUE in a void helper returns only from the helper, but the failure still marks the
    // test failed.
    ASSERT_TRUE(destination);
    ASSERT_TRUE(imagekit::WriteImage(*destination, format, view, imagekit::WriteOptions()));
    ASSERT_TRUE(destination->Commit());
}

// Compares channel by channel, each within the tolerance. Example: RGB(10, 0, 240) against RGB(0,
// 0, 255) gives differences 10, 0 and 15, all within 24, so the colours count as near. This
// absorbs JPEG loss and scaling blur.
bool Near(COLORREF a, COLORREF b, int tolerance = 24)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The control's client area as drawn by WM_PRINTCLIENT into a 32-bit DIB.
class Picture {
public:
    // The client area's left and top are 0, so right and bottom are its width and height. A
    // negative biHeight makes the DIB top-down, so row 0 is the top row and At can index y * width
    // + x in client coordinates. At 32 bits each pixel is one DWORD with no row padding.
    // WM_PRINTCLIENT draws into the memory DC, whatever is on screen. GdiFlush finishes the
    // drawing before the bits are read. The bitmap is selected out before the DC is deleted.
    explicit Picture(HWND control)
    {
        RECT client;
        GetClientRect(control, &client);
        m_width = client.right;
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = client.right;
        info.bmiHeader.biHeight = -client.bottom;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<const DWORD*>(bits);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, m_bitmap);
        SendMessageA(control, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
        GdiFlush();
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    ~Picture() { DeleteObject(m_bitmap); }

    // A DIB pixel holds 0x00RRGGBB, while a COLORREF holds 0x00BBGGRR, so the channels are taken
    // apart and rebuilt. Example: 0x00FF0000 becomes RGB(255, 0, 0). There is no bounds check, so
    // x and y must lie inside the client area.
    COLORREF At(int x, int y) const
    {
        const DWORD p = m_bits[y * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Pixels of the rectangle that are not of colour.
    int CountOther(const RECT& r, COLORREF colour) const
    {
        // Right and bottom are exclusive: {0, 0, 150, 24} checks 150 * 24 = 3600 pixels.
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += !Near(At(x, y), colour);
        return count;
    }

private:
    // Row stride in pixels, equal to the client width at capture.
    int m_width;
    HBITMAP m_bitmap;
    // Points into the DIB section and is valid only while m_bitmap lives.
    const DWORD* m_bits;
};

class HtmlViewTest : public ::testing::Test {
protected:
    // Runs once for the suite: it registers the control's class through HtmlViewInitialize, then
    // the parent class whose procedure records notices.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(HtmlViewInitialize(GetModuleHandleA(nullptr)));
        WNDCLASSA parentClass = {};
        parentClass.lpfnWndProc = ParentProc;
        parentClass.hInstance = GetModuleHandleA(nullptr);
        parentClass.lpszClassName = "HtmlViewTestParent";
        RegisterClassA(&parentClass);
    }

    // The parent is a visible popup 40 pixels larger each way than a default control, so the
    // control at (0, 0) fits inside it.
    void SetUp() override
    {
        g_notices.clear();
        m_parent = CreateWindowExA(0, "HtmlViewTestParent", "parent", WS_POPUP | WS_VISIBLE, 100, 100, kWidth + 40,
                                   kHeight + 40, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(m_parent);
    }
    // Destroying the parent also destroys any control still alive under it.
    void TearDown() override { DestroyWindow(m_parent); }

    // Id 102 comes back as idFrom in link notices. The text is the window text, which the control
    // shows until a file is loaded. Pump lets what creation queued run before the first Picture.
    // EXPECT is used rather than ASSERT because the helper returns a value.
    HWND Create(const char* text, int width = kWidth, int height = kHeight)
    {
        HWND control = CreateWindowExA(0, HTMLVIEW_CLASS, text, WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                       m_parent, HMENU(102), GetModuleHandleA(nullptr), nullptr);
        EXPECT_TRUE(control);
        Pump();
        return control;
    }

    // The send's result is the control's verdict on the load; Pump then handles anything the load
    // queued.
    BOOL Load(HWND control, const std::string& path)
    {
        const BOOL loaded = BOOL(SendMessageA(control, HTMLVIEW_LOADFILE, 0, LPARAM(path.c_str())));
        Pump();
        return loaded;
    }

    // Both messages are posted so they go through the queue in order, just as real input does.
    // Coordinates are client coordinates, and the up message carries no MK_LBUTTON because the
    // button is released.
    void Click(HWND control, int x, int y)
    {
        PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        Pump();
    }

    // Set for each test in SetUp and destroyed in TearDown.
    HWND m_parent = nullptr;
    // Each test's files go here; tests reuse names such as wide.htm only within their own fixture.
    vt_test::ScratchDir m_dir;
};

// With zero margin the body's background reaches every corner, so one corner pixel tells the two
// pages apart.
const char kGreen[] = "<body style='margin:0; background:#00ff00'>text</body>";
const char kRed[] = "<body style='margin:0; background:#ff0000'>text</body>";

TEST_F(HtmlViewTest, WindowTextIsShownUntilAPageIsLoaded)
{
    HWND control = Create(kGreen);
    EXPECT_EQ(Picture(control).At(kWidth - 5, kHeight - 5), RGB(0, 255, 0));

    SetWindowTextA(control, kRed);
    EXPECT_EQ(Picture(control).At(kWidth - 5, kHeight - 5), RGB(255, 0, 0));

    // A file that cannot be read loads nothing: the text stays.
    EXPECT_FALSE(Load(control, m_dir.Path("missing.htm")));
    // The failed load left the red window text on screen.
    EXPECT_EQ(Picture(control).At(kWidth - 5, kHeight - 5), RGB(255, 0, 0));

    WriteText(m_dir, "blue.htm", "<body style='margin:0; background:#0000ff'>page</body>");
    EXPECT_TRUE(Load(control, m_dir.Path("blue.htm")));
    EXPECT_EQ(Picture(control).At(kWidth - 5, kHeight - 5), RGB(0, 0, 255));

    // Once a page is loaded a new window text no longer replaces it.
    SetWindowTextA(control, kGreen);
    EXPECT_EQ(Picture(control).At(kWidth - 5, kHeight - 5), RGB(0, 0, 255));
}

// Neither page closes its elements: 16 nested tables, and 5000 nested divs, each red. A refused
// page must also clear what was shown before, here the green window text, leaving only the system
// window colour.
TEST_F(HtmlViewTest, PageNestedTooDeeplyIsRefusedAndNothingShown)
{
    std::string tables;
    for (int i = 0; i < 16; ++i)
        tables += "<table style='background:#ff0000'><tr><td>";
    std::string elements;
    for (int i = 0; i < 5000; ++i)
        elements += "<div style='background:#ff0000'>";
    HWND control = Create(kGreen);
    for (const std::string& page : {tables, elements}) {
        WriteText(m_dir, "deep.htm", page);
        EXPECT_FALSE(Load(control, m_dir.Path("deep.htm")));
        Picture picture(control);
        // Zero other pixels means all kWidth * kHeight = 60000 pixels are the window colour.
        EXPECT_EQ(picture.CountOther({0, 0, kWidth, kHeight}, GetSysColor(COLOR_WINDOW)), 0);
        // The window text does not come back.
        SetWindowTextA(control, kGreen);
        EXPECT_EQ(Picture(control).At(kWidth - 5, kHeight - 5), GetSysColor(COLOR_WINDOW));
    }
    // Nor is such a window text shown.
    HWND text = Create(tables.c_str());
    EXPECT_EQ(Picture(text).CountOther({0, 0, kWidth, kHeight}, GetSysColor(COLOR_WINDOW)), 0);

    WriteText(m_dir, "blue.htm", "<body style='margin:0; background:#0000ff'>page</body>");
    // After both refusals, the control still loads a good page.
    EXPECT_TRUE(Load(control, m_dir.Path("blue.htm")));
    EXPECT_EQ(Picture(control).At(kWidth - 5, kHeight - 5), RGB(0, 0, 255));
}

// The background #ffffc0 is RGB(255, 255, 192). The 20-pixel line must put more than 40 other
// pixels in the left 150 x 24 and none right of x = 150. Each 16 x 16 picture sits at top 100 in a
// 32 x 32 box at left 10, 60 or 110.
TEST_F(HtmlViewTest, PagePaintsBackgroundTextAndPictures)
{
    WritePicture(m_dir.Path("red.png"), imagekit::FileFormat::Png, RGB(255, 0, 0));
    WritePicture(m_dir.Path("blue.jpg"), imagekit::FileFormat::Jpeg, RGB(0, 0, 255));
    WritePicture(m_dir.Path("green.gif"), imagekit::FileFormat::Gif, RGB(0, 255, 0));
    WriteText(m_dir, "page.htm",
              "<html><head><style>body { margin: 0; background: #ffffc0; }"
              " img { position: absolute; top: 100px; width: 32px; height: 32px; }</style></head>"
              "<body><p style='margin:0; font-size:20px; color:black'>Фото и тени</p>"
              "<img src='red.png' style='left:10px'><img src='blue.jpg' style='left:60px'>"
              "<img src='green.gif' style='left:110px'></body></html>");
    HWND control = Create("");
    ASSERT_TRUE(Load(control, m_dir.Path("page.htm")));
    Picture picture(control);

    EXPECT_EQ(picture.At(kWidth - 5, 60), RGB(255, 255, 192)) << "page background";
    EXPECT_GT(picture.CountOther({0, 0, 150, 24}, RGB(255, 255, 192)), 40) << "the Cyrillic line is drawn";
    EXPECT_EQ(picture.CountOther({150, 0, kWidth, 24}, RGB(255, 255, 192)), 0) << "and ends early";

    const struct {
        int x;
        COLORREF colour;
        const char* name;
    } pictures[] = {{26, RGB(255, 0, 0), "PNG"}, {76, RGB(0, 0, 255), "JPEG"}, {126, RGB(0, 255, 0), "GIF"}};
    // For the PNG, (26, 116) is the box's centre and (38, 128) lies in its lower right quarter. y
    // = 140 is below its bottom at 100 + 32 = 132, so it must show background.
    for (const auto& p : pictures) {
        EXPECT_TRUE(Near(picture.At(p.x, 116), p.colour)) << p.name << " drawn, scaled to 32 x 32";
        EXPECT_TRUE(Near(picture.At(p.x + 12, 128), p.colour)) << p.name;
        EXPECT_TRUE(Near(picture.At(p.x, 140), RGB(255, 255, 192))) << p.name << " ends at its box";
    }
}

// The page lives in help. Of the three pictures, only inside.png comes from the page's own folder;
// the others are reached by .. and by a full path.
TEST_F(HtmlViewTest, ResourcesOutsideThePageFolderAreNotRead)
{
    CreateDirectoryA(m_dir.Path("help").c_str(), nullptr);
    WritePicture(m_dir.Path("outside.png"), imagekit::FileFormat::Png, RGB(255, 0, 0));
    WritePicture(m_dir.Path("help\\inside.png"), imagekit::FileFormat::Png, RGB(0, 0, 255));
    WriteText(m_dir, "outside.css", "body { background: #ff0000; }");
    WriteText(m_dir, "help/page.htm",
              "<html><head><link rel='stylesheet' href='../outside.css'>"
              "<style>body { margin: 0; background: #ffffff; }"
              " img { position: absolute; top: 10px; width: 16px; height: 16px; }</style></head><body>"
              "<img src='../outside.png' style='left:10px'>"
              "<img src='" + m_dir.Path("outside.png") + "' style='left:40px'>"
              "<img src='inside.png' style='left:70px'></body></html>");
    HWND control = Create("");
    ASSERT_TRUE(Load(control, m_dir.Path("help\\page.htm")));
    Picture picture(control);

    EXPECT_EQ(picture.At(kWidth - 5, kHeight - 5), RGB(255, 255, 255)) << "style sheet from the parent folder";
    // The two outside pictures would cover 10..26 and 40..56 across and 10..26 down, all inside
    // {0, 0, 60, 40}.
    EXPECT_EQ(picture.CountOther({0, 0, 60, 40}, RGB(255, 255, 255)), 0) << "pictures by .. and by full path";
    // (78, 18) is the centre of the inside picture's box, 70..86 by 10..26.
    EXPECT_TRUE(Near(picture.At(78, 18), RGB(0, 0, 255))) << "the picture of the page's folder";
}

TEST_F(HtmlViewTest, TableWithSpansBeyondRangeIsShown)
{
    // Spans past the range of int crashed the page engine.
    WriteText(m_dir, "spans.htm",
              "<body style='margin:0'><table style='background:#0000ff'>"
              "<tr><td rowspan=8099075377 colspan=99999999999>a<td>b<tr><td>c</table></body>");
    HWND control = Create("");
    ASSERT_TRUE(Load(control, m_dir.Path("spans.htm")));
    // (2, 2) falls inside the table at the page's top left, so its blue background shows the table
    // was laid out and drawn.
    EXPECT_EQ(Picture(control).At(2, 2), RGB(0, 0, 255));
}

// The first link covers 20..120 by 30..50 and the second 20..120 by 80..100. The notices carry the
// href, not the link's visible text.
TEST_F(HtmlViewTest, ClickedLinkIsReportedToTheParent)
{
    WriteText(m_dir, "links.htm",
              "<body style='margin:0'>"
              "<a href='http://example.org/' style='position:absolute; left:20px; top:30px; width:100px;"
              " height:20px; display:block'>web</a>"
              "<a href='tutorial2.htm' style='position:absolute; left:20px; top:80px; width:100px;"
              " height:20px; display:block'>next</a>"
              "<p style='position:absolute; left:20px; top:130px; margin:0'>plain text</p></body>");
    HWND control = Create("");
    ASSERT_TRUE(Load(control, m_dir.Path("links.htm")));

    Click(control, 60, 40);
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(g_notices[0].from, control);
    EXPECT_EQ(g_notices[0].id, 102u);
    EXPECT_EQ(g_notices[0].code, UINT(HTMLVIEW_LINKCLICKED));
    ASSERT_TRUE(g_notices[0].hasText);
    EXPECT_EQ(g_notices[0].text, "http://example.org/");
    EXPECT_EQ(g_notices[0].resultOnArrival, 0) << "the result field starts at 0";

    Click(control, 30, 90);
    ASSERT_EQ(g_notices.size(), 2u);
    EXPECT_EQ(g_notices[1].text, "tutorial2.htm");

    Click(control, 30, 135);   // text that is no link
    // (250, 40) is right of the first link's box, which ends at x = 120.
    Click(control, 250, 40);   // beside the link
    EXPECT_EQ(g_notices.size(), 2u);

    // Pressed on one link and released on the other: no click.
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 40));
    PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(60, 90));
    Pump();
    EXPECT_EQ(g_notices.size(), 2u);
}

// Each link is a 30-pixel block: "load" covers y 0..30 and "destroy" 30..60. The page loaded by
// the parent has one 100-pixel "destroy" block, so the second click at y = 40 hits that page's
// link.
TEST_F(HtmlViewTest, ParentMayReplaceThePageOrDestroyTheControlOnALink)
{
    const char* links = "<body style='margin:0; background:#ffffff'>"
                        "<a href='load' style='display:block; height:30px'>load</a>"
                        "<a href='destroy' style='display:block; height:30px'>destroy</a></body>";
    WriteText(m_dir, "links.htm", links);
    WriteText(m_dir, "green.htm", "<body style='margin:0; background:#00ff00'>"
                                  "<a href='destroy' style='display:block; height:100px'>destroy</a></body>");
    g_pageToLoad = m_dir.Path("green.htm");
    HWND control = Create("");
    ASSERT_TRUE(Load(control, m_dir.Path("links.htm")));

    Click(control, 10, 10);
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(Picture(control).At(kWidth - 5, kHeight - 5), RGB(0, 255, 0)) << "the page loaded by the parent";

    Click(control, 10, 40);
    ASSERT_EQ(g_notices.size(), 2u);
    EXPECT_EQ(g_notices[1].text, "destroy");
    // The control ended itself inside its own notification. TearDown then destroys only the
    // parent.
    EXPECT_FALSE(IsWindow(control));
}

// The pointer moved by the user: the hand over a link, the arrow off it, as
// soon as the pointer gets there (the system asks for the cursor before it
// passes on the move).
TEST_F(HtmlViewTest, HandCursorOverLinks)
{
    HWND control = Create("<body style='margin:0'><a href='x.htm' style='display:block; height:30px'>link</a>"
                          "<p>text</p></body>");
    // Moves the real pointer to a client point; the points are converted to screen coordinates
    // first.
    const auto moveTo = [&](int x, int y) {
        POINT p = {x, y};
        ClientToScreen(control, &p);
        vt_test::MoveTo(p);
    };
    // Dispatches messages until the system cursor is the named standard cursor.
    const auto cursorIs = [](const char* cursor) {
        return vt_test::DispatchUntil([&] { return GetCursor() == LoadCursorA(nullptr, cursor); });
    };
    // y = 60 lies below the 30-pixel link block.
    moveTo(10, 60);
    EXPECT_TRUE(cursorIs(IDC_ARROW));
    moveTo(10, 10);
    EXPECT_TRUE(cursorIs(IDC_HAND));
    moveTo(12, 60);
    EXPECT_TRUE(cursorIs(IDC_ARROW));
}

// Five 100-pixel bands make the page 500 tall. Range 0..499 with a page of 200 means the position
// can reach 300.
TEST_F(HtmlViewTest, LongPageScrollsByBarWheelAndKeys)
{
    // Bands of 100 pixels: red (with a magenta square at its right end),
    // green, blue, black, then white.
    WriteText(m_dir, "long.htm",
              "<body style='margin:0'><div style='height:100px; background:#ff0000'>"
              "<div style='float:right; width:20px; height:20px; background:#ff00ff'></div></div>"
              "<div style='height:100px; background:#00ff00'></div>"
              "<div style='height:100px; background:#0000ff'></div>"
              "<div style='height:100px; background:#000000'></div><div style='height:100px'></div></body>");
    HWND control = Create("");
    ASSERT_TRUE(Load(control, m_dir.Path("long.htm")));
    EXPECT_TRUE(GetWindowLongA(control, GWL_STYLE) & WS_VSCROLL) << "a page taller than the window";
    SCROLLINFO info = {sizeof info, SIF_ALL};
    GetScrollInfo(control, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 499);
    EXPECT_EQ(info.nPage, UINT(kHeight));
    Picture top(control);
    EXPECT_EQ(top.At(10, 10), RGB(255, 0, 0));
    RECT client;
    GetClientRect(control, &client);
    EXPECT_EQ(client.right, kWidth - GetSystemMetrics(SM_CXVSCROLL));
    // The magenta square is 20 pixels wide at the right edge, so client.right - 10 falls in it
    // only if the page was laid out for the width left beside the bar.
    EXPECT_EQ(top.At(client.right - 10, 10), RGB(255, 0, 255)) << "laid out for the width beside the bar";

    SendMessageA(control, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(GetScrollPos(control, SB_VERT), 20);
    // Client y 85 at position 20 is page y 105, in the green band.
    EXPECT_EQ(Picture(control).At(10, 85), RGB(0, 255, 0));

    SendMessageA(control, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(150, 150));
    // One notch down from 20 adds 3 * 20 = 60.
    EXPECT_EQ(GetScrollPos(control, SB_VERT), 80) << "three lines per notch";

    SendMessageA(control, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(GetScrollPos(control, SB_VERT), 300) << "the last page fills the window";
    // At position 300 the window starts at page y 300, where the black band begins.
    EXPECT_EQ(Picture(control).At(10, 10), RGB(0, 0, 0));

    SendMessageA(control, WM_VSCROLL, SB_PAGEUP, 0);
    // A page up moves by the client height less one line: 200 - 20 = 180.
    EXPECT_EQ(GetScrollPos(control, SB_VERT), 300 - (kHeight - 20));
    SendMessageA(control, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(GetScrollPos(control, SB_VERT), 0);

    // A short page takes the bar away again.
    WriteText(m_dir, "short.htm", "<body>short</body>");
    ASSERT_TRUE(Load(control, m_dir.Path("short.htm")));
    EXPECT_FALSE(GetWindowLongA(control, GWL_STYLE) & WS_VSCROLL);
}

// The page is 150 pixels high, which fits above the horizontal bar, so no vertical bar appears and
// the client area keeps its full width.
TEST_F(HtmlViewTest, WidePageScrollsSidewaysByBarAndKeys)
{
    // 900 pixels wide: red, then blue from 300 on, with a link at 650.
    WriteText(m_dir, "wide.htm",
              "<body style='margin:0'><div style='width:900px; height:150px; background:#0000ff'>"
              "<div style='width:300px; height:150px; background:#ff0000'></div></div>"
              "<a href='far' style='position:absolute; left:650px; top:20px; width:100px; height:30px;"
              " display:block'>far</a></body>");
    HWND control = Create("");
    ASSERT_TRUE(Load(control, m_dir.Path("wide.htm")));
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    EXPECT_TRUE(style & WS_HSCROLL) << "a page wider than the window";
    EXPECT_FALSE(style & WS_VSCROLL) << "and lower than it, beside the bar";
    RECT client;
    GetClientRect(control, &client);
    EXPECT_EQ(client.right, kWidth);
    EXPECT_EQ(client.bottom, kHeight - GetSystemMetrics(SM_CYHSCROLL));
    SCROLLINFO info = {sizeof info, SIF_ALL};
    GetScrollInfo(control, SB_HORZ, &info);
    EXPECT_EQ(info.nMax, 899);
    EXPECT_EQ(info.nPage, UINT(kWidth));
    EXPECT_EQ(Picture(control).At(kWidth - 10, 10), RGB(255, 0, 0));

    // The bar's right arrow, clicked.
    RECT window;
    GetWindowRect(control, &window);
    // With no vertical bar, the right arrow is the last square at the right end of the horizontal
    // bar, found from the window rectangle in screen coordinates.
    vt_test::ClickAt({window.right - GetSystemMetrics(SM_CXHSCROLL) / 2,
                      window.bottom - GetSystemMetrics(SM_CYHSCROLL) / 2});
    EXPECT_TRUE(vt_test::DispatchUntil([&] { return GetScrollPos(control, SB_HORZ) == 20; }));
    // At position 20, client x 290 is page x 310, past the red part's end at 300; client x 270 is
    // page x 290, still red.
    EXPECT_EQ(Picture(control).At(kWidth - 10, 10), RGB(0, 0, 255)) << "the content moved left";
    EXPECT_EQ(Picture(control).At(kWidth - 30, 10), RGB(255, 0, 0));

    // The arrow keys.
    vt_test::FocusForTyping(control);
    vt_test::PressKey(VK_RIGHT);
    vt_test::PressKey(VK_RIGHT);
    EXPECT_TRUE(vt_test::DispatchUntil([&] { return GetScrollPos(control, SB_HORZ) == 60; }));
    vt_test::PressKey(VK_LEFT);
    EXPECT_TRUE(vt_test::DispatchUntil([&] { return GetScrollPos(control, SB_HORZ) == 40; }));
    Picture moved(control);
    EXPECT_EQ(moved.At(kWidth - 10, 10), RGB(0, 0, 255));
    // At position 40, client x 290 is page x 330 (blue) and client x 230 is page x 270 (red).
    EXPECT_EQ(moved.At(kWidth - 70, 10), RGB(255, 0, 0));

    // To the right end; the mouse meets the page where it is drawn.
    SendMessageA(control, WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(GetScrollPos(control, SB_HORZ), 900 - kWidth) << "the last part fills the window";
    // At position 600, client (100, 35) is page (700, 35), inside the far link at 650..750 by
    // 20..50.
    Click(control, 100, 35);
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(g_notices[0].text, "far");

    // A page wide and long gets both bars, each beside the other.
    WriteText(m_dir, "both.htm", "<body style='margin:0'><div style='width:500px; height:500px'></div></body>");
    ASSERT_TRUE(Load(control, m_dir.Path("both.htm")));
    EXPECT_EQ(GetScrollPos(control, SB_HORZ), 0) << "a new page starts at its left";
    GetClientRect(control, &client);
    // Each bar takes its own thickness from the client area, and each scroll page equals the
    // client size along its own axis.
    EXPECT_EQ(client.right, kWidth - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(client.bottom, kHeight - GetSystemMetrics(SM_CYHSCROLL));
    GetScrollInfo(control, SB_HORZ, &info);
    EXPECT_EQ(info.nPage, UINT(client.right));
    GetScrollInfo(control, SB_VERT, &info);
    EXPECT_EQ(info.nPage, UINT(client.bottom));

    // A page that fits takes the bars away.
    WriteText(m_dir, "short.htm", "<body>short</body>");
    ASSERT_TRUE(Load(control, m_dir.Path("short.htm")));
    EXPECT_FALSE(GetWindowLongA(control, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
}

// The pointer moved by the user over a page scrolled sideways meets the
// link drawn under it: that link takes its hover style and the hand shows.
// Were the scroll left out, the pointer would meet the links at the page's
// left instead.
TEST_F(HtmlViewTest, HoverOnAPageScrolledSidewaysMeetsTheLinkUnderThePointer)
{
    const COLORREF hovered = RGB(255, 0, 0);
    WriteText(m_dir, "wide.htm",
              "<html><head><style>a { position:absolute; display:block; width:100px; height:30px;"
              " background:#ffffff } a:hover { background:#ff0000 }</style></head>"
              "<body style='margin:0'><div style='width:900px; height:10px'></div>"
              "<a href='near' style='left:100px; top:20px'>near</a>"
              "<a href='below' style='left:200px; top:100px'>below</a>"
              "<a href='far' style='left:700px; top:20px'>far</a></body></html>");
    HWND control = Create("");
    ASSERT_TRUE(Load(control, m_dir.Path("wide.htm")));
    SendMessageA(control, WM_HSCROLL, SB_RIGHT, 0);
    ASSERT_EQ(GetScrollPos(control, SB_HORZ), 900 - kWidth);   // the far link shows from 100 to 200
    const auto onScreen = [&](int x, int y) {
        POINT p = {x, y};
        ClientToScreen(control, &p);
        return p;
    };
    const auto handShown = [] { return GetCursor() == LoadCursorA(nullptr, IDC_HAND); };

    // Starting outside the control makes the next move enter it.
    vt_test::MoveTo(onScreen(-20, -20));
    // Unscrolled, client (150, 35) would hit the near link at 100..200.
    vt_test::MoveTo(onScreen(150, 35));
    EXPECT_TRUE(vt_test::DispatchUntil([&] { return Picture(control).At(150, 35) == hovered; }))
        << "the far link under the pointer is hovered";
    EXPECT_TRUE(vt_test::DispatchUntil(handShown));

    // Page point (850, 115): nothing but the page.
    vt_test::MoveTo(onScreen(250, 115));
    EXPECT_TRUE(vt_test::DispatchUntil([&] { return Picture(control).At(150, 35) != hovered; }));
    EXPECT_TRUE(vt_test::DispatchUntil([&] { return GetCursor() == LoadCursorA(nullptr, IDC_ARROW); }))
        << "no hand off the links";
}

// The div is half the control's width: 150 pixels at 300 wide, so x = 140 is blue. At 200 wide it
// is 100 pixels, so x = 90 is blue and x = 110 is window colour.
TEST_F(HtmlViewTest, ResizingLaysThePageOutAgain)
{
    WriteText(m_dir, "wide.htm",
              "<body style='margin:0'><div style='width:50%; height:50px; background:#0000ff'></div></body>");
    HWND control = Create("");
    ASSERT_TRUE(Load(control, m_dir.Path("wide.htm")));
    EXPECT_EQ(Picture(control).At(140, 10), RGB(0, 0, 255));
    SetWindowPos(control, nullptr, 0, 0, 200, kHeight, SWP_NOZORDER | SWP_NOMOVE);
    // Handles what the resize queued before the page is drawn again.
    Pump();
    Picture narrow(control);
    EXPECT_EQ(narrow.At(90, 10), RGB(0, 0, 255));
    EXPECT_EQ(narrow.At(110, 10), GetSysColor(COLOR_WINDOW));
}

}  // namespace
