// Drawing through CDC and the GDI object wrappers into a DIB, the temporary
// views that FromHandle gives, the basic window wrapper on a real window,
// image lists and menus.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "dib_fixture.h"
#include "gtest_wine.h"
#include "platform/framework/dc.h"
#include "platform/framework/gdi_objects.h"
#include "platform/framework/handle_map.h"
#include "platform/framework/image_list.h"
#include "platform/framework/menu.h"
#include "platform/framework/wnd.h"
#include "test_ids.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);

TEST(Gdi, FillsAndFramesLandOnTheRightPixels)
{
    DibFixture dib(40, 30);
    CDC& dc = dib.dc;
    dc.SetBkColor(kBlue);
    dc.FillSolidRect(CRect(2, 2, 6, 5), kRed);
    EXPECT_EQ(dc.GetBkColor(), kBlue);  // the fill puts the background colour back
    EXPECT_EQ(dib.At(2, 2), kRed);
    EXPECT_EQ(dib.At(5, 4), kRed);
    EXPECT_EQ(dib.At(6, 4), kWhite);
    EXPECT_EQ(dib.At(5, 5), kWhite);

    dc.Draw3dRect(CRect(10, 10, 20, 16), kRed, kBlue);
    EXPECT_EQ(dib.At(10, 10), kRed);   // top-left corner
    EXPECT_EQ(dib.At(18, 10), kRed);   // top edge
    EXPECT_EQ(dib.At(19, 10), kBlue);  // top-right corner belongs to the right edge
    EXPECT_EQ(dib.At(10, 15), kBlue);  // bottom edge
    EXPECT_EQ(dib.At(10, 14), kRed);   // left edge
    EXPECT_EQ(dib.At(15, 13), kWhite); // inside untouched

    CBrush green(RGB(0, 255, 0));
    dc.FillRect(CRect(30, 0, 32, 2), &green);
    EXPECT_EQ(dib.At(31, 1), RGB(0, 255, 0));
    dc.SetPixel(0, 29, kRed);
    EXPECT_EQ(dc.GetPixel(0, 29), kRed);
}

TEST(Gdi, SelectedPenAndBrushDrawAndSelectionReturnsThePrevious)
{
    DibFixture dib(30, 30);
    CDC& dc = dib.dc;
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    ASSERT_NE(oldPen, nullptr);
    ASSERT_NE(oldBrush, nullptr);
    EXPECT_EQ(oldPen->GetSafeHandle(), GetStockObject(BLACK_PEN));
    dc.Rectangle(5, 5, 15, 15);
    EXPECT_EQ(dib.At(5, 5), kRed);     // outline in the pen
    EXPECT_EQ(dib.At(10, 10), kBlue);  // inside in the brush
    EXPECT_EQ(dib.At(15, 15), kWhite); // right and bottom edges excluded
    dc.MoveTo(0, 20);
    dc.LineTo(10, 20);
    EXPECT_EQ(dib.At(9, 20), kRed);
    EXPECT_EQ(dib.At(10, 20), kWhite);  // a line stops before its end point

    // Putting the old objects back returns ours as the permanent objects.
    EXPECT_EQ(dc.SelectObject(oldPen), &pen);
    EXPECT_EQ(dc.SelectObject(oldBrush), &brush);
    CGdiObject* stock = dc.SelectStockObject(NULL_BRUSH);
    EXPECT_EQ(stock->GetSafeHandle(), GetStockObject(WHITE_BRUSH));
}

TEST(Gdi, ClippingAndWindowOriginShiftDrawing)
{
    DibFixture dib(20, 20);
    CDC& dc = dib.dc;
    dc.ExcludeClipRect(0, 0, 1, 1);
    CRect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 20, 20));
    dc.FillSolidRect(0, 0, 3, 3, kRed);
    EXPECT_EQ(dib.At(0, 0), kWhite);
    EXPECT_EQ(dib.At(1, 0), kRed);

    CPoint old = dc.SetWindowOrg(10, 10);
    EXPECT_EQ(old, CPoint(0, 0));
    dc.FillSolidRect(10, 10, 1, 1, kBlue);  // logical (10,10) is device (0,0)... clipped
    dc.FillSolidRect(12, 12, 1, 1, kBlue);
    EXPECT_EQ(dib.At(2, 2), kBlue);
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(10, 10));

    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(15, 15, 17, 17));
    EXPECT_TRUE(region.PtInRegion(16, 16));
    dc.SetWindowOrg(0, 0);
    dc.SelectClipRgn(&region);
    dc.FillSolidRect(0, 0, 20, 20, kRed);
    EXPECT_EQ(dib.At(16, 16), kRed);
    EXPECT_EQ(dib.At(14, 14), kWhite);
}

TEST(Gdi, TextAndFontsMeasureAndDraw)
{
    DibFixture dib(120, 40);
    CDC& dc = dib.dc;
    CFont font;
    ASSERT_TRUE(font.CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma"));
    LOGFONTA lf = {};
    EXPECT_TRUE(font.GetLogFont(&lf));
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    CFont* old = dc.SelectObject(&font);
    CSize narrow = dc.GetTextExtent("Ф");
    CSize large = dc.GetTextExtent(CString("ФФФФ"));
    EXPECT_GT(narrow.cx, 0);
    EXPECT_GT(large.cx, narrow.cx * 3);
    dc.SetTextColor(kRed);
    dc.SetBkMode(TRANSPARENT);
    CRect r(0, 0, 120, 40);
    dc.DrawText(CString("ЖЖ"), &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            red += dib.At(x, y) == kRed;
    EXPECT_GT(red, 20);
    dc.SelectObject(old);

    CFont point;
    EXPECT_TRUE(point.CreatePointFont(90, "Tahoma"));
    EXPECT_TRUE(point.GetLogFont(&lf));
    EXPECT_LT(lf.lfHeight, 0);
}

// Text is UTF-8 whatever the font: an ANSI-charset font would make the
// system read ANSI text in code page 1252.
TEST(Gdi, CyrillicTextIsDrawnAsWrittenWhateverTheFontCharset)
{
    CFont font;
    ASSERT_TRUE(font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma"));
    DibFixture ours(120, 24), system(120, 24);
    ours.dc.SelectObject(&font);
    system.dc.SelectObject(&font);
    const WCHAR wide[] = L"Жук: 5";
    const int units = 6;

    ours.dc.TextOut(2, 2, CString("Жук: 5"));
    TextOutW(system.dc.m_hDC, 2, 2, wide, units);
    SIZE expected = {};
    GetTextExtentPoint32W(system.dc.m_hDC, wide, units, &expected);
    EXPECT_EQ(ours.dc.GetTextExtent(CString("Жук: 5")), CSize(expected));
    int differing = 0, inked = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x) {
            differing += ours.At(x, y) != system.At(x, y);
            inked += ours.At(x, y) != kWhite;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 20);

    // DrawText measures and draws the same way.
    CRect measured(0, 0, 0, 0);
    ours.dc.DrawText(CString("Жук: 5"), &measured, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(measured.Width(), expected.cx);
}

// Advances come one per character, a character outside the basic plane
// (two UTF-16 units) included, as ExtTextOut takes them, and add up to the
// text's extent.
TEST(Gdi, TextExtentGivesOneAdvancePerCharacter)
{
    CFont font;
    ASSERT_TRUE(font.CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma"));
    DibFixture dib(200, 24);
    dib.dc.SelectObject(&font);
    const CString text("Жук \xF0\x9D\x84\x9E x");   // U+1D11E, a musical symbol
    std::vector<INT> advances;
    const CSize extent = dib.dc.GetTextExtentExPoint(text, text.GetLength(), advances);
    EXPECT_EQ(extent, dib.dc.GetTextExtent(text));
    ASSERT_EQ(advances.size(), 7u);
    int sum = 0;
    for (INT advance : advances) {
        EXPECT_GE(advance, 0);
        sum += advance;
    }
    EXPECT_EQ(sum, extent.cx);
    EXPECT_GT(advances[0], advances[3]) << "Ж is wider than a space";
}

// Text drawn at the drawn advances looks, pixel for pixel, as the system
// draws it alone, and ends at their sum, at every size from 7 to 24 pixels.
// Tahoma's grid-fitting table has ranges up to 8 and up to 16 pixels, drawn
// in black and white, and one above, drawn in grey levels; glyphs of the two
// formats advance differently, so a size taken into the wrong range shows.
// At a small size the measured advances place the letters otherwise. A
// character outside the basic plane (two UTF-16 units, a box each as the
// system draws them) keeps its measured advance, and the letters after it
// stand where the system puts them.
TEST(Gdi, TextAtItsDrawnAdvancesLooksAsTheSystemDrawsIt)
{
    const char* const texts[] = {"Фото & отпуск 2024, Jumping Fox",
                                 "\xF0\x9D\x90\x80x Жук \xF0\x9F\x98\x80 2024"};   // U+1D400, U+1F600
    const int width = 420, height = 40, left = 4;
    for (int pixels = 7; pixels <= 24; ++pixels) {
        CFont font;
        ASSERT_TRUE(font.CreateFont(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma"));
        for (const char* text : texts) {
            SCOPED_TRACE(testing::Message() << pixels << " pixels, " << text);
            DibFixture system(width, height), drawn(width, height), measured(width, height);
            for (DibFixture* dib : {&system, &drawn, &measured}) {
                dib->dc.SelectObject(&font);
                dib->dc.SetBkMode(TRANSPARENT);
            }
            const UINT format = drawn.dc.GetDrawnGlyphFormat();
            EXPECT_EQ(format, UINT(pixels <= 16 ? GGO_BITMAP : GGO_GRAY4_BITMAP));
            system.dc.TextOut(left, 4, text);
            std::vector<INT> advances, measures;
            const int sum = drawn.dc.GetDrawnAdvances(text, -1, format, advances);
            drawn.dc.ExtTextOut(left, 4, 0, nullptr, CString(text), advances.data());
            measured.dc.GetTextExtentExPoint(text, -1, measures);
            measured.dc.ExtTextOut(left, 4, 0, nullptr, CString(text), measures.data());
            // The columns of each character outside the basic plane are left
            // out: the system draws its two boxes side by side, the advances
            // one over the other at its place. One character per UTF-8 lead
            // byte; theirs is four bytes long.
            std::vector<bool> ownCell(width, false);
            size_t character = 0;
            int x = left;
            for (const char* c = text; *c; ++c) {
                if ((*c & 0xC0) == 0x80)
                    continue;
                ASSERT_LT(character, advances.size());
                if ((*c & 0xF8) == 0xF0)
                    for (int column = x; column < x + advances[character] && column < width; ++column)
                        ownCell[size_t(column)] = true;
                x += advances[character++];
            }
            EXPECT_EQ(character, advances.size());
            EXPECT_EQ(x - left, sum);
            int differing = 0, measuredDiffering = 0, inked = 0, right = 0;
            for (int y = 0; y < height; ++y)
                for (int column = 0; column < width; ++column) {
                    differing += !ownCell[size_t(column)] && drawn.At(column, y) != system.At(column, y);
                    measuredDiffering += measured.At(column, y) != system.At(column, y);
                    if (drawn.At(column, y) != kWhite) {
                        ++inked;
                        right = std::max(right, column + 1);
                    }
                }
            EXPECT_GT(inked, 100);
            EXPECT_EQ(differing, 0);
            EXPECT_LE(right, left + sum + 1);   // a glyph's ink may pass its advance by a pixel
            EXPECT_GE(right, left + sum - 3);
            if (pixels == 10 && text == texts[0]) {
                EXPECT_GT(measuredDiffering, 50) << "the case tells the two advances apart";
            }
        }
    }
}

TEST(Gdi, BitmapsBlitBetweenDCs)
{
    DibFixture target(20, 20);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&target.dc));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&target.dc, 4, 4));
    EXPECT_EQ(bitmap.GetSize(), CSize(4, 4));
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 4, 4, kBlue);
    EXPECT_TRUE(target.dc.BitBlt(8, 8, 4, 4, &memory, 0, 0, SRCCOPY));
    EXPECT_EQ(target.At(8, 8), kBlue);
    EXPECT_EQ(target.At(11, 11), kBlue);
    EXPECT_EQ(target.At(12, 12), kWhite);
    EXPECT_TRUE(target.dc.StretchBlt(0, 0, 8, 2, &memory, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(target.At(7, 1), kBlue);
    memory.SelectObject(old);
}

TEST(Gdi, ObjectsOwnTheirHandlesAndViewsDoNot)
{
    HPEN raw = CreatePen(PS_SOLID, 1, kRed);
    {
        CPen* view = CPen::FromHandle(raw);
        EXPECT_EQ(view->GetSafeHandle(), raw);
        EXPECT_EQ(CPen::FromHandle(raw), view);  // one view per handle
        AfxDeleteTempMaps();                    // the view goes, the pen stays
        LOGPEN info = {};
        EXPECT_TRUE(GetObjectA(raw, sizeof info, &info));
    }
    {
        CPen owner;
        EXPECT_TRUE(owner.Attach(raw));
        CPen second;
        EXPECT_FALSE(second.Attach(raw));  // one owner per handle
        EXPECT_EQ(CGdiObject::FromHandle(raw), &owner);
    }
    LOGPEN info = {};
    EXPECT_FALSE(GetObjectA(raw, sizeof info, &info));  // the owner deleted it

    // Stock objects may be held by several wrappers and are never deleted.
    {
        CBrush a, b;
        EXPECT_TRUE(a.CreateStockObject(WHITE_BRUSH));
        EXPECT_TRUE(b.CreateStockObject(WHITE_BRUSH));
    }
    LOGBRUSH brush = {};
    EXPECT_TRUE(GetObjectA(GetStockObject(WHITE_BRUSH), sizeof brush, &brush));

    // A view has the class of its handle's kind.
    CGdiObject* font = CGdiObject::FromHandle(GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_NE(dynamic_cast<CFont*>(font), nullptr);
    AfxDeleteTempMaps();
}

int g_paints = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        ++g_paints;
        CWnd* wnd = CWnd::FromHandle(hwnd);
        CPaintDC dc(wnd);
        CRect client;
        wnd->GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(0, 128, 0));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

class RawWindow {
public:
    RawWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = CountingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "VtGdiTestWindow";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, wc.lpszClassName, "Проба", WS_POPUP | WS_VISIBLE, 50, 60, 200,
                               120, nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~RawWindow()
    {
        DestroyWindow(hwnd);
        UnregisterClassA("VtGdiTestWindow", GetModuleHandleA(nullptr));
    }
    HWND hwnd;
};

TEST(Window, ProgressWindowIsRedrawnAtOnce)
{
    RawWindow raw;
    ASSERT_NE(raw.hwnd, nullptr);
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(raw.hwnd));
    CWnd* progress = &wnd;
    g_paints = 0;
    progress->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(g_paints, 1);  // painted before RedrawWindow returned
    progress->Invalidate();
    EXPECT_EQ(g_paints, 1);
    progress->UpdateWindow();
    EXPECT_EQ(g_paints, 2);

    CClientDC dc(progress);
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 128, 0));
    EXPECT_EQ(wnd.Detach(), raw.hwnd);
}

TEST(Window, WrappersReportTheWindow)
{
    RawWindow raw;
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(raw.hwnd));
    EXPECT_EQ(wnd.GetSafeHwnd(), raw.hwnd);
    EXPECT_EQ(CWnd::FromHandle(raw.hwnd), &wnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw.hwnd), &wnd);
    CWnd other;
    EXPECT_FALSE(other.Attach(raw.hwnd));

    CRect client, window;
    wnd.GetClientRect(&client);
    wnd.GetWindowRect(&window);
    EXPECT_EQ(client, CRect(0, 0, 200, 120));
    EXPECT_EQ(window, CRect(50, 60, 250, 180));
    CRect mapped = client;
    wnd.ClientToScreen(&mapped);
    EXPECT_EQ(mapped, window);
    wnd.ScreenToClient(&mapped);
    EXPECT_EQ(mapped, client);

    CString title;
    wnd.GetWindowText(title);
    EXPECT_EQ(title, "Проба");
    wnd.SetWindowText("Тест");
    wnd.GetWindowText(title);
    EXPECT_EQ(title, "Тест");

    EXPECT_TRUE(wnd.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED));
    EXPECT_TRUE(wnd.GetStyle() & WS_BORDER);
    EXPECT_FALSE(wnd.ModifyStyle(0, WS_BORDER));
    wnd.MoveWindow(0, 0, 100, 50);
    wnd.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 100);

    CWnd* nothing = nullptr;
    EXPECT_EQ(nothing->GetSafeHwnd(), nullptr);
    wnd.Detach();
    EXPECT_EQ(CWnd::FromHandlePermanent(raw.hwnd), nullptr);
    CWnd* view = CWnd::FromHandle(raw.hwnd);
    EXPECT_NE(view, &wnd);
    EXPECT_EQ(view->GetSafeHwnd(), raw.hwnd);
    AfxDeleteTempMaps();
}

}  // namespace

namespace {

TEST(ImageList, CellsFromABitmapResourceDrawWithTheirMask)
{
    CImageList cells;
    ASSERT_TRUE(cells.Create(IDB_CELLS, 16, 1, RGB(255, 0, 255)));
    EXPECT_EQ(cells.GetImageCount(), 2);
    EXPECT_EQ(cells.GetIconSize(), CSize(16, 16));
    EXPECT_FALSE(cells.Create(16, 16, ILC_COLOR24, 0, 1));  // already holds a list

    DibFixture dib(40, 20);
    EXPECT_TRUE(cells.Draw(&dib.dc, 0, CPoint(0, 0), ILD_TRANSPARENT));
    EXPECT_TRUE(cells.Draw(&dib.dc, 1, CPoint(20, 0), ILD_NORMAL));
    EXPECT_EQ(dib.At(0, 0), kWhite);  // the magenta border is transparent
    EXPECT_EQ(dib.At(15, 8), kWhite);
    EXPECT_EQ(dib.At(5, 5), kRed);
    EXPECT_EQ(dib.At(25, 5), kBlue);

    // A list built from a bitmap made in memory, with the same mask colour.
    CImageList built;
    ASSERT_TRUE(built.Create(4, 4, ILC_COLOR24 | ILC_MASK, 0, 1));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dib.dc, 8, 4));
    CDC memory;
    memory.CreateCompatibleDC(&dib.dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 8, 4, RGB(255, 0, 255));
    memory.FillSolidRect(1, 1, 2, 2, kBlue);
    memory.SelectObject(old);
    EXPECT_EQ(built.Add(&bitmap, RGB(255, 0, 255)), 0);
    EXPECT_EQ(built.GetImageCount(), 2);
    built.SetBkColor(CLR_NONE);
    EXPECT_EQ(built.GetBkColor(), CLR_NONE);
    dib.dc.FillSolidRect(0, 0, 40, 20, kWhite);
    built.Draw(&dib.dc, 0, CPoint(30, 10), ILD_TRANSPARENT);
    EXPECT_EQ(dib.At(30, 10), kWhite);
    EXPECT_EQ(dib.At(31, 11), kBlue);
}

TEST(Menu, LoadsFromResourcesAndOwnsItsHandle)
{
    HMENU handle;
    {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDM_TEST));
        handle = menu.GetSafeHmenu();
        CMenu* file = menu.GetSubMenu(0);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->GetMenuItemCount(), 3);
        EXPECT_EQ(file->GetMenuItemID(2), UINT(ID_ITEM_SAVE));
        CString text;
        EXPECT_EQ(file->GetMenuString(ID_ITEM_OPEN, text, MF_BYCOMMAND), 14);  // bytes
        EXPECT_EQ(text, "Открыть");
        EXPECT_EQ(file->EnableMenuItem(ID_ITEM_SAVE, MF_GRAYED), UINT(MF_ENABLED));
        EXPECT_TRUE(file->GetMenuState(ID_ITEM_SAVE, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_EQ(file->EnableMenuItem(9999, MF_GRAYED), UINT(-1));
        file->CheckMenuItem(ID_ITEM_OPEN, MF_CHECKED);
        EXPECT_TRUE(file->GetMenuState(ID_ITEM_OPEN, MF_BYCOMMAND) & MF_CHECKED);

        CMenu other;
        EXPECT_FALSE(other.Attach(handle));  // one owner per menu
        CMenu popup;
        ASSERT_TRUE(popup.CreatePopupMenu());
        EXPECT_TRUE(popup.AppendMenu(MF_STRING, 77, "Удалить"));
        popup.GetMenuString(0, text, MF_BYPOSITION);
        EXPECT_EQ(text, "Удалить");
        AfxDeleteTempMaps();
    }
    EXPECT_FALSE(IsMenu(handle));  // the owner destroyed it
}

}  // namespace
