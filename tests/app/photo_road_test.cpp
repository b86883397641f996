// The road of a photo through the program: the document, view and main
// frame made by the single-document template, a photo of mate-backgrounds
// opened, its visible region and drag preview tone-mapped, exported in every
// format and size, and batch steps of every size type. Every written file is
// loaded back and compared with the tone engine run at the same scale.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "MainFrame.h"
#include "PhotoLoader.h"
#include "ProgressStrip.h"
#include "RasterImage.h"
#include "RawDecoder.h"
#include "VeltraneDoc.h"
#include "VeltraneView.h"
#include "AdjustPane.h"
#include "browser/ThumbnailImages.h"
#include "app_fixtures.h"
#include "child_processes.h"
#include "dispatch_until.h"
#include "dng_fixture.h"
#include "gtest_wine.h"
#include "linux_files.h"
#include "memory_limit.h"
#include "own_thread.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/command_line.h"
#include "platform/framework/dc.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/file.h"
#include "platform/framework/recent_file_list.h"
#include "res/resource.h"
#include "riff_fixture.h"
#include "rules/ExportRules.h"
#include "rules/PathText.h"
#include "test_paths.h"

namespace {

using vt_test::FileBytes;
using vt_test::ToneMap;

const char kPhoto[] = "nature/FreshFlower.jpg";  // 1600 x 1203

// A document whose export dialog answers from a script.
class ScriptedDoc : public CVeltraneDoc {
public:
    bool useDialog = false;
    bool cancel = false;
    CString path;
    int filterIndex = 1;
    int dialogs = 0;

protected:
    BOOL ChooseExportFile(CString& chosen, int& index) override
    {
        ++dialogs;
        if (useDialog)
            return CVeltraneDoc::ChooseExportFile(chosen, index);
        if (cancel)
            return FALSE;
        chosen = path;
        index = filterIndex;
        return TRUE;
    }
    DECLARE_DYNCREATE(ScriptedDoc)
};

IMPLEMENT_DYNCREATE(ScriptedDoc, CVeltraneDoc)

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Veltrane") { SetRegistryKey("VeltraneAppTest"); }
    ~TestApp() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeltraneAppTest"); }
    int DoMessageBox(LPCSTR prompt, UINT, UINT) override
    {
        prompts.push_back(prompt);
        return answer;
    }
    std::vector<std::string> prompts;
    int answer = IDNO;
};

// The engine's rendering of a bitmap at scale, as bitmap pixels.
std::vector<BYTE> ToneMapDib(const CDib32& source, const ToneSettings& settings, double scale)
{
    CToneProcessor processor;
    processor.SetSourceDIB(source.GetBits(), source.GetWidth(), source.GetHeight());
    RunToneSetup(processor, settings, DeriveToneRun(settings, scale), nullptr, nullptr);
    std::vector<BYTE> out(source.GetBits(), source.GetBits() + size_t(source.GetWidth()) * source.GetHeight() * 4);
    processor.GetResultDIB(out.data(), source.GetWidth(), source.GetHeight());
    return out;
}

std::vector<BYTE> Pixels(const CDib32& dib)
{
    return std::vector<BYTE>(dib.GetBits(), dib.GetBits() + size_t(dib.GetWidth()) * dib.GetHeight() * 4);
}

ToneSettings DynamicSettings()
{
    ToneSettings s;
    s.toneMode = ToneModeDynamic;
    s.strength = 0.6f;
    s.radius = 12.0f;
    s.haloSuppression = 1.0f;
    s.colour = 1.2f;
    return s;
}

class PhotoRoad : public testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        app.AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(ScriptedDoc),
                                                  RUNTIME_CLASS(CMainFrame),
                                                  RUNTIME_CLASS(CVeltraneView)));
        CCommandLineInfo info;
        ASSERT_TRUE(app.ProcessShellCommand(info));
        frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<CVeltraneView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        doc = dynamic_cast<ScriptedDoc*>(frame->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        // Room for the panes and a view in which the fitted photo keeps a
        // margin wider than the scroll bars.
        frame->MoveWindow(0, 0, 1500, 1000);
        frame->RecalcLayout();
        doc->SetToneSettings(DynamicSettings());
    }
    void TearDown() override
    {
        if (app.m_pMainWnd) {
            app.answer = IDNO;
            app.m_pMainWnd->SendMessage(WM_CLOSE);
        }
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    std::string StatusText()
    {
        // The photo's name is in the status bar's second pane.
        return frame->GetStatusBar().GetPaneText(1).str();
    }
    void OpenPhoto()
    {
        ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    }
    // Opens path with the process held to margin bytes beyond what it uses
    // now: 1 when it opened (and nothing was said), 0 when it failed with
    // the out-of-memory message and nothing else.
    int OpenWithinMargin(const std::string& path, std::size_t margin)
    {
        app.prompts.clear();
        int opened = -1;
        {
            vt_test::MemoryLimit limit(margin);
            EXPECT_TRUE(limit.Active());
            opened = doc->OpenImage(path.c_str());
        }
        if (opened == 0)
            EXPECT_EQ(app.prompts, std::vector<std::string>{"Out of memory."});
        else
            EXPECT_TRUE(app.prompts.empty());
        EXPECT_TRUE(opened == 0 || opened == 1) << opened;
        return opened;
    }
    // The visible rendering is the engine's run on the visible source at the zoom.
    void ExpectVisibleIsEngineAt(double zoom)
    {
        EXPECT_EQ(doc->GetViewScale(), zoom);
        EXPECT_TRUE(doc->IsProcessed());
        EXPECT_FALSE(doc->IsQuickPreview());
        EXPECT_EQ(Pixels(doc->GetVisibleDib()),
                  ToneMapDib(doc->GetVisibleSourceDib(), doc->GetToneSettings(), zoom));
    }

    TestApp app;
    vt_test::ScratchDir dir;
    CMainFrame* frame = nullptr;
    CVeltraneView* view = nullptr;
    ScriptedDoc* doc = nullptr;
};

TEST_F(PhotoRoad, OpenFitsThePhotoRendersTheVisibleRegionAndNamesIt)
{
    OpenPhoto();
    EXPECT_EQ(StatusText(), "FreshFlower.jpg : 1600 x 1203");
    EXPECT_EQ(doc->GetSourceDib().GetWidth(), 1600);
    EXPECT_EQ(doc->GetSourceDib().GetHeight(), 1203);
    CRect client;
    view->GetClientRect(&client);
    const double fit = std::min(client.Width() / 1624.0, client.Height() / 1227.0);
    EXPECT_EQ(view->GetZoom(), fit);
    // The whole photo is in sight: the region is the photo at the zoom.
    EXPECT_EQ(doc->GetVisibleDib().GetWidth(), int(1600 * fit));
    EXPECT_EQ(doc->GetVisibleDib().GetHeight(), int(1203 * fit));
    ExpectVisibleIsEngineAt(fit);
    // The set-up of the run left its derived values in the settings.
    EXPECT_EQ(doc->GetToneSettings().scaledRadius, float(12.0 * fit * 4.5));
    EXPECT_EQ(doc->GetToneSettings().engineMode, 1);

    // Zoomed in, only part of the photo is cut out, and rendered at the zoom.
    view->SendMessage(WM_COMMAND, ID_ZOOM_IN);
    EXPECT_EQ(view->GetZoom(), fit * 1.5);
    ExpectVisibleIsEngineAt(fit * 1.5);
    view->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL);
    const CRect drawable = view->GetDrawableArea();
    EXPECT_EQ(doc->GetVisibleDib().GetWidth(), std::min(1600, drawable.Width()));
    EXPECT_EQ(doc->GetVisibleDib().GetHeight(), std::min(1203, drawable.Height()));
    ExpectVisibleIsEngineAt(1.0);
}

TEST_F(PhotoRoad, DragPreviewRunsAtHalfScaleAndReleaseRendersTheRegionAgain)
{
    OpenPhoto();
    const std::vector<BYTE> visible = Pixels(doc->GetVisibleDib());
    const double zoom = view->GetZoom();
    ToneSettings s = doc->GetToneSettings();
    s.strength = 0.8f;
    doc->SetToneSettings(s);

    doc->ProcessQuickPreview();
    EXPECT_TRUE(doc->IsQuickPreview());
    EXPECT_EQ(doc->GetQuickPreviewDib().GetWidth(), doc->GetVisibleDib().GetWidth() / 2);
    EXPECT_EQ(doc->GetQuickPreviewDib().GetHeight(), doc->GetVisibleDib().GetHeight() / 2);
    EXPECT_EQ(Pixels(doc->GetQuickPreviewDib()),
              ToneMapDib(doc->GetQuickPreviewSourceDib(), s, zoom * 0.5));
    // Dragging never changes the visible rendering.
    EXPECT_EQ(Pixels(doc->GetVisibleDib()), visible);
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

    doc->ProcessVisible();
    ExpectVisibleIsEngineAt(zoom);
    EXPECT_NE(Pixels(doc->GetVisibleDib()), visible);
}

// The view drawn into a 32-bit bitmap of its client size.
class ViewPicture {
public:
    explicit ViewPicture(CVeltraneView* view)
    {
        view->GetClientRect(&m_client);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = m_client.Width();
        info.bmiHeader.biHeight = -m_client.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_dc.CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc.m_hDC, m_bitmap);
        view->OnDraw(&m_dc);
        GdiFlush();
    }
    ~ViewPicture()
    {
        SelectObject(m_dc.m_hDC, m_old);
        DeleteObject(m_bitmap);
    }
    COLORREF At(int x, int y) const
    {
        const BYTE* p = m_bits + (size_t(y) * m_client.Width() + x) * 4;
        return RGB(p[2], p[1], p[0]);
    }

private:
    CRect m_client;
    HBITMAP m_bitmap = nullptr;
    BYTE* m_bits = nullptr;
    CDC m_dc;
    HGDIOBJ m_old = nullptr;
};

COLORREF DibPixel(const CDib32& dib, int x, int yFromTop)
{
    const BYTE* p = dib.GetBits() + (size_t(dib.GetHeight() - 1 - yFromTop) * dib.GetWidth() + x) * 4;
    return RGB(p[2], p[1], p[0]);
}

TEST_F(PhotoRoad, ViewDrawsTheRenderingThePreviewOrTheOriginalAndShowsProgress)
{
    {
        ViewPicture empty(view);
        EXPECT_EQ(empty.At(0, 0), RGB(21, 22, 26));
        EXPECT_EQ(empty.At(40, 40), RGB(102, 107, 121));
    }
    OpenPhoto();
    const CPoint origin = view->GetPhotoOrigin();
    ASSERT_GE(origin.x, 0);
    ASSERT_GE(origin.y, 0);
    const CDib32& visible = doc->GetVisibleDib();
    {
        ViewPicture rendered(view);
        for (CPoint p : {CPoint(0, 0), CPoint(100, 50), CPoint(visible.GetWidth() - 1, visible.GetHeight() - 1)})
            EXPECT_EQ(rendered.At(origin.x + p.x, origin.y + p.y), DibPixel(visible, p.x, p.y));
    }
    doc->ProcessQuickPreview();
    {
        // Stretched preview with the " WORKING " label on its blue band.
        ViewPicture preview(view);
        EXPECT_EQ(preview.At(origin.x + 2, origin.y + 2), RGB(68, 120, 183));
        EXPECT_NE(preview.At(origin.x + visible.GetWidth() / 2, origin.y + visible.GetHeight() / 2),
                  RGB(102, 107, 121));
    }
    doc->ClearProcessed();
    {
        ViewPicture original(view);
        EXPECT_EQ(original.At(origin.x + 2, origin.y + 2), RGB(68, 120, 183));
        const CDib32& photo = doc->GetSourceDib();
        // Unsmoothed stretching takes one of the nearest source pixels.
        for (CPoint p : {CPoint(150, 90), CPoint(300, 200), CPoint(600, 500)}) {
            const int sx = int(p.x / view->GetZoom()), sy = int(p.y / view->GetZoom());
            bool found = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    found |= original.At(origin.x + p.x, origin.y + p.y) == DibPixel(photo, sx + dx, sy + dy);
            EXPECT_TRUE(found) << p.x << "," << p.y;
        }
    }

    // The last run reported 100 % to the strip along the bottom, now hidden.
    doc->SetProcessed();
    doc->ProcessVisible();
    CWnd* strip = view->GetDlgItem(IDC_OWN_DISPLAY);
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->IsWindowVisible());
    EXPECT_EQ(*view->GetProgressTarget(), 1.0);
    CRect client, placed;
    view->GetClientRect(&client);
    strip->GetWindowRect(&placed);
    view->ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(2, client.bottom - 26, client.right - 17, client.bottom - 20));
}

// Whether the view's window shows what the view draws in its present state:
// its picture compared at the corner where the labels go and over a grid.
bool WindowShowsTheView(CVeltraneView* view)
{
    const ViewPicture picture(view);
    const CRect drawable = view->GetDrawableArea();
    const CPoint origin = view->GetPhotoOrigin();
    std::vector<CPoint> points{CPoint(std::max(origin.x, 0) + 3, std::max(origin.y, 0) + 3)};
    for (int i = 1; i < 8; ++i)
        for (int j = 1; j < 6; ++j)
            points.push_back(CPoint(drawable.Width() * i / 8, drawable.Height() * j / 6));
    HDC dc = ::GetDC(view->m_hWnd);
    bool same = true;
    for (const CPoint& p : points)
        same = same && ::GetPixel(dc, p.x, p.y) == picture.At(p.x, p.y);
    ::ReleaseDC(view->m_hWnd, dc);
    return same;
}

// The view fits the photo again a while after its last resize (a photo that
// brings the scroll bars resizes it too). A resize of the test's own, from
// the actual size, makes that refit happen and take the place of any
// pending one, so that none lands in the middle of what a test does next.
bool RefitNow(CMainFrame* frame, CVeltraneView* view)
{
    view->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL);
    frame->MoveWindow(0, 0, 1500, 990);
    return vt_test::RunMessagesUntil([&] { return view->GetZoom() != 1.0; });
}

// Posts a mouse message to a window at a client point, as the system does.
void PostMouse(HWND window, UINT message, WPARAM keys, CPoint at)
{
    PostMessageA(window, message, keys, MAKELPARAM(at.x, at.y));
}

// Counts the renderings of the visible region: each shows the progress
// strip along the view's bottom while it runs.
class RenderCount {
public:
    explicit RenderCount(HWND strip)
    {
        t_strip = strip;
        t_count = 0;
        m_hook = SetWindowsHookExA(WH_CALLWNDPROC, Seen, nullptr, GetCurrentThreadId());
    }
    ~RenderCount()
    {
        UnhookWindowsHookEx(m_hook);
        t_strip = nullptr;
    }
    RenderCount(const RenderCount&) = delete;
    RenderCount& operator=(const RenderCount&) = delete;
    // The renderings since the last call.
    int Take()
    {
        const int count = t_count;
        t_count = 0;
        return count;
    }

private:
    static LRESULT CALLBACK Seen(int code, WPARAM wp, LPARAM lp)
    {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (code == HC_ACTION && m->hwnd == t_strip && m->message == WM_SHOWWINDOW && m->wParam)
            ++t_count;
        return CallNextHookEx(nullptr, code, wp, lp);
    }

    static thread_local HWND t_strip;
    static thread_local int t_count;
    HHOOK m_hook = nullptr;
};
thread_local HWND RenderCount::t_strip = nullptr;
thread_local int RenderCount::t_count = 0;

TEST_F(PhotoRoad, PanningWithTheMouseRendersTheRegionThatCameIntoSightAndShowsIt)
{
    OpenPhoto();
    ASSERT_TRUE(RefitNow(frame, view));
    view->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL);
    ASSERT_TRUE(vt_test::RunMessagesUntil([&] { return WindowShowsTheView(view); }));
    ASSERT_EQ(view->GetZoom(), 1.0);
    const CDib32& photo = doc->GetSourceDib();
    // Room to pan: the offsets run from -maximum to maximum.
    int minimum = 0, maximum = 0;
    view->GetScrollBarCtrl(SB_HORZ)->GetScrollRange(&minimum, &maximum);
    ASSERT_GE(maximum, 120);
    view->GetScrollBarCtrl(SB_VERT)->GetScrollRange(&minimum, &maximum);
    ASSERT_GE(maximum, 70);
    const struct {
        CSize move;  // of the pointer while the button is held
    } pans[] = {{CSize(-120, -70)}, {CSize(90, 40)}, {CSize(0, 0)}};
    CWnd* strip = view->GetDlgItem(IDC_OWN_DISPLAY);
    ASSERT_NE(strip, nullptr);
    RenderCount renders(strip->m_hWnd);
    for (const auto& pan : pans) {
        SCOPED_TRACE(testing::Message() << pan.move.cx << "," << pan.move.cy);
        const int x = view->GetScrollX(), y = view->GetScrollY();
        const std::vector<BYTE> before = Pixels(doc->GetVisibleSourceDib());
        const CPoint press(500, 400), release = press + pan.move;
        PostMouse(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, press);
        PostMouse(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, press + CSize(pan.move.cx / 2, pan.move.cy / 2));
        PostMouse(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, release);
        // While the button is held the untreated photo is scrolled along:
        // nothing is rendered.
        EXPECT_TRUE(vt_test::RunMessagesUntil([&] {
            return ::GetCapture() == view->m_hWnd && view->GetScrollX() == x - pan.move.cx &&
                   view->GetScrollY() == y - pan.move.cy && WindowShowsTheView(view);
        }));
        EXPECT_FALSE(doc->IsProcessed());
        EXPECT_EQ(renders.Take(), 0);
        PostMouse(view->m_hWnd, WM_LBUTTONUP, 0, release);
        // The photo follows the pointer; the release renders what is in
        // sight (a click renders nothing new) and the window shows it.
        EXPECT_TRUE(vt_test::RunMessagesUntil([&] {
            return view->GetScrollX() == x - pan.move.cx && view->GetScrollY() == y - pan.move.cy &&
                   doc->IsProcessed() && WindowShowsTheView(view);
        }));
        ExpectVisibleIsEngineAt(1.0);
        const CPoint corner = view->ClientToImage(0, 0);
        const CDib32& source = doc->GetVisibleSourceDib();
        for (CPoint p : {CPoint(0, 0), CPoint(300, 200), CPoint(source.GetWidth() - 1, source.GetHeight() - 1)})
            EXPECT_EQ(DibPixel(source, p.x, p.y), DibPixel(photo, corner.x + p.x, corner.y + p.y));
        EXPECT_EQ(Pixels(source) == before, pan.move == CSize(0, 0));
        EXPECT_EQ(renders.Take(), pan.move == CSize(0, 0) ? 0 : 1);
    }
}

TEST_F(PhotoRoad, AnAdjustSliderDragShowsThePreviewOnTheViewAndTheReleaseTheRendering)
{
    OpenPhoto();
    ASSERT_TRUE(RefitNow(frame, view));
    ASSERT_TRUE(vt_test::RunMessagesUntil([&] { return doc->IsProcessed() && WindowShowsTheView(view); }));
    HWND slider = frame->GetAdjustPane().GetControl(IDC_SLIDER_EXPOSURE)->m_hWnd;
    CRect client;
    ::GetClientRect(slider, &client);
    const CPoint at(client.right * 9 / 10, client.bottom / 2);
    const struct {
        const char* step;
        UINT message;
        WPARAM keys;
        bool preview;  // the stretched preview under its " WORKING " band
    } steps[] = {
        {"press", WM_LBUTTONDOWN, MK_LBUTTON, true},
        {"drag", WM_MOUSEMOVE, MK_LBUTTON, true},
        {"release", WM_LBUTTONUP, 0, false},
    };
    const float exposure = doc->GetToneSettings().exposure;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        PostMouse(slider, s.message, s.keys, at);
        EXPECT_TRUE(vt_test::RunMessagesUntil([&] {
            return doc->IsProcessed() && doc->IsQuickPreview() == s.preview && WindowShowsTheView(view);
        }));
        EXPECT_NE(doc->GetToneSettings().exposure, exposure);
        HDC dc = ::GetDC(view->m_hWnd);
        const CPoint origin = view->GetPhotoOrigin();
        const CPoint band(std::max(origin.x, 0) + 3, std::max(origin.y, 0) + 3);
        EXPECT_EQ(::GetPixel(dc, band.x, band.y) == RGB(68, 120, 183), s.preview);
        ::ReleaseDC(view->m_hWnd, dc);
    }
    ExpectVisibleIsEngineAt(view->GetZoom());
}

TEST_F(PhotoRoad, RegionAtZoomOneIsTheSourceCutOutAndClampedToThePhoto)
{
    OpenPhoto();
    const CDib32& photo = doc->GetSourceDib();
    struct Case {
        int left, top, right, bottom;
        int x0, y0, width, height;
    } cases[] = {
        {100, 200, 164, 240, 100, 200, 64, 40},
        {-50, -20, 30, 10, 0, 0, 30, 10},
        {1580, 1190, 1700, 1300, 1580, 1190, 20, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        doc->SetVisibleRegion(c.left, c.top, c.right, c.bottom, 1.0);
        const CDib32& cut = doc->GetVisibleSourceDib();
        ASSERT_EQ(cut.GetWidth(), c.width);
        ASSERT_EQ(cut.GetHeight(), c.height);
        int differing = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                differing += DibPixel(cut, x, y) != DibPixel(photo, c.x0 + x, c.y0 + y);
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(doc->GetQuickPreviewSourceDib().GetWidth(), c.width / 2);
        EXPECT_EQ(doc->GetQuickPreviewSourceDib().GetHeight(), c.height / 2);
    }
}

// The photo's part x, y, width x height cut into a 24-bit image and resized
// by the raster image's own resampler, as a bitmap's pixels.
std::vector<BYTE> RasterResizeOfCut(const CDib32& photo, int x, int y, int width, int height,
                                    int scaledWidth, int scaledHeight)
{
    CRasterImage whole, cut;
    whole.Create(photo.GetWidth(), photo.GetHeight(), 24);
    photo.ToRGB(whole.GetPixels(), photo.GetWidth(), photo.GetHeight());
    cut.Create(width, height, 24);
    for (int row = 0; row < height; ++row)
        std::memcpy(cut.GetPixels() + size_t(row) * cut.GetRowBytes(),
               whole.GetPixels() + size_t(y + row) * whole.GetRowBytes() + x * 3, size_t(width) * 3);
    EXPECT_EQ(cut.Resize(SIZE{scaledWidth, scaledHeight}, ResizeResampler, 0), ImageOk);
    CDib32 dib;
    dib.FromRGB(cut.GetPixels(), scaledWidth, scaledHeight);
    return Pixels(dib);
}

TEST_F(PhotoRoad, RegionAtOtherScalesIsTheRasterResizeOfItsCut)
{
    OpenPhoto();
    const CDib32& photo = doc->GetSourceDib();
    struct Case {
        int left, top, right, bottom;
        double scale;
        int x0, y0, width, height, scaledWidth, scaledHeight;
    } cases[] = {
        // The sides are truncated; a scale that keeps them changes nothing.
        {100, 200, 164, 240, 1.0000001, 100, 200, 64, 40, 64, 40},
        {100, 200, 164, 240, 0.55, 100, 200, 64, 40, 35, 22},
        {0, 0, 1600, 1203, 0.2119, 0, 0, 1600, 1203, 339, 254},
        {-30, 1001, 901, 1300, 0.37, 0, 1001, 901, 202, 333, 74},
        {1597, 3, 1700, 700, 2.5, 1597, 3, 3, 697, 7, 1742},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " at " << c.scale);
        doc->SetVisibleRegion(c.left, c.top, c.right, c.bottom, c.scale);
        EXPECT_EQ(doc->GetViewScale(), c.scale);
        const CDib32& region = doc->GetVisibleSourceDib();
        ASSERT_EQ(region.GetWidth(), c.scaledWidth);
        ASSERT_EQ(region.GetHeight(), c.scaledHeight);
        const std::vector<BYTE> expected =
            RasterResizeOfCut(photo, c.x0, c.y0, c.width, c.height, c.scaledWidth, c.scaledHeight);
        EXPECT_TRUE(Pixels(region) == expected);
        EXPECT_TRUE(Pixels(doc->GetVisibleDib()) == expected);
    }
}

TEST_F(PhotoRoad, ZoomStepsAndFitToTheWindow)
{
    CRasterImage wide;
    ASSERT_EQ(wide.Create(3000, 2000, 24), ImageOk);
    ASSERT_EQ(wide.Save(dir.Path("wide.bmp").c_str()), ImageOk);
    view->MoveWindow(0, 0, 1012, 712);
    ASSERT_EQ(doc->OpenImage(dir.Path("wide.bmp").c_str()), 1);
    EXPECT_EQ(view->GetZoom(), std::min(1012.0 / 3024, 712.0 / 2024));

    view->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL);
    std::vector<double> zooms;
    for (int i = 0; i < 9; ++i) {
        view->SendMessage(WM_COMMAND, ID_ZOOM_IN);
        zooms.push_back(view->GetZoom());
    }
    EXPECT_EQ(zooms, (std::vector<double>{1.5, 2.25, 3.375, 5.0625, 7.59375, 11.390625, 17.0859375,
                                          17.0859375, 17.0859375}));
    ExpectVisibleIsEngineAt(17.0859375);
    view->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL);
    double last = 1.0;
    for (int i = 0; i < 8; ++i) {
        view->SendMessage(WM_COMMAND, ID_ZOOM_OUT);
        EXPECT_TRUE(view->GetZoom() < last || last <= 0.1);
        last = view->GetZoom();
    }
    EXPECT_LE(last, 0.1);
    EXPECT_GT(last, 0.1 * 0.6666);
    view->SendMessage(WM_COMMAND, ID_ZOOM_FIT);
    EXPECT_EQ(view->GetZoom(), std::min(1012.0 / 3024, 712.0 / 2024));

    // A view squeezed to nothing keeps its zoom, and has no region to render.
    view->MoveWindow(0, 0, 0, 0);
    view->SendMessage(WM_COMMAND, ID_ZOOM_FIT);
    EXPECT_EQ(view->GetZoom(), std::min(1012.0 / 3024, 712.0 / 2024));
    EXPECT_FALSE(doc->IsProcessed());
    { ViewPicture squeezed(view); }
    view->MoveWindow(0, 0, 1012, 712);
    EXPECT_TRUE(doc->IsProcessed());
}

TEST_F(PhotoRoad, NavigatorDragCentresTheViewAndReleaseRendersAgain)
{
    // Without a photo nothing moves.
    view->CenterOn(0.25, 0.25);
    EXPECT_EQ(view->GetScrollX(), 0);

    CRasterImage wide;
    ASSERT_EQ(wide.Create(3000, 2000, 24), ImageOk);
    ASSERT_EQ(wide.Save(dir.Path("wide.bmp").c_str()), ImageOk);
    view->MoveWindow(0, 0, 1012, 712);  // drawable 1000 x 700
    ASSERT_EQ(doc->OpenImage(dir.Path("wide.bmp").c_str()), 1);
    view->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL);
    ASSERT_TRUE(doc->IsProcessed());

    // Offsets from the centre in fractions of the photo; no tone mapping.
    view->CenterOn(0.25, -0.1);
    EXPECT_EQ(view->GetScrollX(), 750);
    EXPECT_EQ(view->GetScrollY(), -200);
    EXPECT_FALSE(doc->IsProcessed());
    // Beyond the photo: held at the scroll ranges (1000 and 650).
    view->CenterOn(-0.9, 0.6);
    EXPECT_EQ(view->GetScrollX(), -1000);
    EXPECT_EQ(view->GetScrollY(), 650);

    view->Reprocess();
    ExpectVisibleIsEngineAt(1.0);
    EXPECT_EQ(doc->GetVisibleSourceDib().GetWidth(), 1000);
}

TEST_F(PhotoRoad, ProgressStripFillsItsShareOfItsWidth)
{
    CProgressStrip strip;
    ASSERT_TRUE(strip.Create(CRect(10, 0, 110, 50), view));
    CRect placed;
    strip.GetWindowRect(&placed);
    EXPECT_EQ(placed.Width(), 94);
    EXPECT_EQ(placed.Height(), 6);
    EXPECT_FALSE(strip.IsWindowVisible());
    strip.Show(SW_SHOW);
    strip.SetProgress(50);
    EXPECT_EQ(strip.GetFraction(), 0.5);
    CClientDC dc(&strip);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(61, 66, 78));
    EXPECT_EQ(dc.GetPixel(1, 2), RGB(86, 152, 223));
    EXPECT_EQ(dc.GetPixel(47, 2), RGB(86, 152, 223));
    EXPECT_EQ(dc.GetPixel(48, 2), RGB(90, 105, 121));
    strip.Move(CRect(10, 0, 110, 50));
    strip.GetWindowRect(&placed);
    EXPECT_EQ(placed.Width(), 98);
}

TEST_F(PhotoRoad, SplitViewShowsTheUntreatedLeftHalfUntilToggledOff)
{
    OpenPhoto();
    const std::vector<BYTE> rendered = Pixels(doc->GetVisibleDib());
    frame->SendMessage(WM_COMMAND, ID_SPLIT_VIEW);
    ASSERT_TRUE(doc->IsSplit());
    const CDib32& visible = doc->GetVisibleDib();
    const CDib32& source = doc->GetVisibleSourceDib();
    const int w = visible.GetWidth(), half = w / 2;
    for (int y = 0; y < visible.GetHeight(); y += 97) {
        const BYTE* out = visible.GetBits() + size_t(y) * w * 4;
        const BYTE* in = source.GetBits() + size_t(y) * w * 4;
        EXPECT_EQ(0, memcmp(out, in, 3));
        EXPECT_EQ(0, memcmp(out + (half - 3) * 4, in + (half - 3) * 4, 3));
        EXPECT_EQ(out[(half - 2) * 4], 64);
        EXPECT_EQ(out[(half - 1) * 4 + 2], 64);
        EXPECT_EQ(0, memcmp(out + half * 4, rendered.data() + size_t(y) * w * 4 + half * 4, size_t(w - half) * 4));
    }
    frame->SendMessage(WM_COMMAND, ID_SPLIT_VIEW);
    EXPECT_EQ(Pixels(doc->GetVisibleDib()), rendered);
}

TEST_F(PhotoRoad, ExportWritesEveryFormatAndSizeAsTheEngineRendersIt)
{
    OpenPhoto();
    // A drag preview on screen gives way to the rendering once the export's
    // full-size run has been made.
    doc->ProcessQuickPreview();
    ASSERT_TRUE(doc->IsQuickPreview());
    CRasterImage full;
    ASSERT_EQ(LoadPhoto(vt_test::MatePhoto(kPhoto).c_str(), full), ImageOk);
    ToneMap(full, doc->GetToneSettings(), 1.0);

    struct Case {
        int filter;
        const char* name;
        ImageFileType type;
        int width, height;
    } cases[] = {
        {1, "out.jpg", FileTypeJpeg, 1600, 1203},
        {2, "out.png", FileTypePng, 1600, 1203},
        {3, "out.bmp", FileTypeBmp, 1600, 1203},
        {4, "out.tif", FileTypeTiff, 1600, 1203},
        {5, "out.tga", FileTypeTga, 1600, 1203},
        {6, "half.jpg", FileTypeJpeg, 800, 601},
        {7, "third.jpg", FileTypeJpeg, 533, 401},
        // A reduced size chosen with another extension writes that format at full size.
        {6, "half.png", FileTypePng, 1600, 1203},
        // A JPEG chosen with the four-letter extension: JPEG, reduced too.
        {7, "third.jpeg", FileTypeJpeg, 533, 401},
        {2, "full.jpeg", FileTypeJpeg, 1600, 1203},
        {4, "full.tiff", FileTypeTiff, 1600, 1203},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->path = dir.Path(c.name).c_str();
        doc->filterIndex = c.filter;
        ASSERT_TRUE(doc->ExportImage());
        EXPECT_FALSE(doc->IsQuickPreview());

        EXPECT_EQ(DetectFileType(dir.Path(c.name).c_str()), c.type);
        CRasterImage written;
        ASSERT_EQ(written.Load(dir.Path(c.name).c_str()), ImageOk);
        EXPECT_EQ(int(written.GetWidth()), c.width);
        EXPECT_EQ(int(written.GetHeight()), c.height);

        // The same engine output, reduced and written the same way, gives the same file.
        CRasterImage expected;
        ASSERT_EQ(expected.CopyFrom(full), ImageOk);
        if (c.width != 1600)
            ASSERT_EQ(expected.Resize(SIZE{c.width, c.height}, ResizeResampler, 0), ImageOk);
        const std::string reference = dir.Path(std::string("reference_") + c.name);
        ASSERT_EQ(expected.Save(reference.c_str()), ImageOk);
        EXPECT_EQ(FileBytes(dir.Path(c.name)), FileBytes(reference));
    }
    EXPECT_EQ(app.GetProfileString("Document", "outPath", ""), CString(dir.Path().c_str()));
    EXPECT_TRUE(app.prompts.empty());
}

// Plays the user in the export's save dialog from another thread: notes what
// the dialog shows, picks a filter, types a name and presses OK (or Cancel).
struct DialogUser {
    int filterToChoose = 1;
    std::string nameToType;
    bool pressCancel = false;
    // What the dialog showed.
    bool found = false;
    std::vector<std::string> filters;
    std::string defaultName;
    std::string folder;  // the folder it opened in
};

DWORD WINAPI PlayDialogUser(void* param)
{
    auto* user = static_cast<DialogUser*>(param);
    HWND dialog = nullptr;
    for (DWORD start = GetTickCount();
         !(dialog = FindWindowA(nullptr, "Process & Save Image")) && GetTickCount() - start < vt_test::kPatience;)
        Sleep(25);
    if (!dialog)
        return 0;
    user->found = true;
    HWND filter = GetDlgItem(dialog, 0x470);   // the file-type combo box
    HWND name = GetDlgItem(dialog, 0x47c);     // the file-name combo box
    if (!name)
        name = GetDlgItem(dialog, 0x480);      // or edit
    // The dialog has finished its initialisation once its file types and
    // the default name are in.
    for (DWORD start = GetTickCount(); GetTickCount() - start < vt_test::kPatience; Sleep(10))
        if (SendMessageA(filter, CB_GETCOUNT, 0, 0) > 0 && GetWindowTextLengthA(name) > 0)
            break;
    const int count = int(SendMessageA(filter, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        SendMessageA(filter, CB_GETLBTEXT, i, LPARAM(text));
        user->filters.push_back(text);
    }
    char text[MAX_PATH] = {};
    GetWindowTextA(name, text, sizeof text);
    user->defaultName = text;
    if (SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof text, LPARAM(text)) > 0)
        user->folder = text;
    if (user->pressCancel) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    SendMessageA(filter, CB_SETCURSEL, user->filterToChoose - 1, 0);
    // As a choice in the list ends: selection made, then accepted.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELCHANGE), LPARAM(filter));
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK), LPARAM(filter));
    SetWindowTextA(name, user->nameToType.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return 0;
}

TEST_F(PhotoRoad, SaveDialogOffersTheFiltersAndTheChosenOneDecidesTheSize)
{
    OpenPhoto();
    doc->useDialog = true;
    DialogUser user;
    user.filterToChoose = 7;
    user.nameToType = dir.Path("from_dialog.jpg");
    HANDLE thread = CreateThread(nullptr, 0, PlayDialogUser, &user, 0, nullptr);
    EXPECT_TRUE(doc->ExportImage());
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    ASSERT_TRUE(user.found);
    EXPECT_EQ(user.filters, (std::vector<std::string>{
                                "JPG File (*.jpg)", "Portable Graphics (*.png)", "Windows Bitmap (*.bmp)",
                                "Tif File (*.tif)", "Targa File (*.tga)", "Half Size JPG ( 800 x 601 )",
                                "1/3 Size JPG ( 533 x 401 )"}));
    EXPECT_EQ(user.defaultName, "FreshFlower_vtrn");
    CRasterImage written;
    ASSERT_EQ(written.Load(user.nameToType.c_str()), ImageOk);
    EXPECT_EQ(written.GetWidth(), 533u);
    EXPECT_EQ(written.GetHeight(), 401u);
    EXPECT_EQ(app.GetProfileString("Document", "outPath", ""), CString(dir.Path().c_str()));

    // Cancel writes nothing and reports that nothing was written.
    DialogUser canceller;
    canceller.pressCancel = true;
    thread = CreateThread(nullptr, 0, PlayDialogUser, &canceller, 0, nullptr);
    EXPECT_FALSE(doc->ExportImage());
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_TRUE(canceller.found);
}

// The remembered export folder is outside input: a folder whose name the
// system reads as a device, one that is gone, one too long for the dialog
// or a bare device name. The dialog opens in the folder when it is one, with
// no initial folder otherwise, and a stored value that is none is dropped.
TEST_F(PhotoRoad, SaveDialogOpensSafelyWhateverFolderIsRemembered)
{
    OpenPhoto();
    doc->useDialog = true;
    const std::string tooLong = dir.Path(std::string(1200, 'x'));
    struct Case {
        std::string stored;
        std::string opensIn;  // "" when the stored value is no usable folder
    };
    std::vector<Case> cases;
    for (const char* name : {"aux", "con", "nul", "prn", "com1", "lpt1", "AUX"}) {
        if (name[0] != 'A')
            ASSERT_TRUE(vt_test::LinuxMakeFolder(dir.UnixPath(name))) << name;
        cases.push_back({dir.Path(name), dir.Path(name)});
    }
    cases.push_back({dir.Path() + "\\", dir.Path()});
    cases.push_back({dir.Path("gone"), ""});
    cases.push_back({tooLong, ""});
    cases.push_back({"CON", ""});
    cases.push_back({"relative", ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.substr(0, 120));
        app.WriteProfileString("Document", "outPath", c.stored.c_str());
        DialogUser canceller;
        canceller.pressCancel = true;
        HANDLE thread = CreateThread(nullptr, 0, PlayDialogUser, &canceller, 0, nullptr);
        EXPECT_FALSE(doc->ExportImage());
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        EXPECT_TRUE(canceller.found);
        if (!c.opensIn.empty()) {
            EXPECT_STRCASEEQ(DropTrailingBackslash(canceller.folder.c_str()), c.opensIn.c_str());
            EXPECT_EQ(app.GetProfileString("Document", "outPath", ""), CString(c.stored.c_str()));
        } else {
            EXPECT_EQ(app.GetProfileString("Document", "outPath", "?"), CString());
        }
    }
}

// Only a folder an export was written into is where the next export starts.
TEST_F(PhotoRoad, AFailedExportLeavesTheRememberedFolder)
{
    OpenPhoto();
    app.WriteProfileString("Document", "outPath", dir.Path().c_str());
    doc->path = dir.Path("no such folder\\out.jpg").c_str();
    EXPECT_FALSE(doc->ExportImage());
    ASSERT_EQ(app.prompts.size(), 1u);
    EXPECT_EQ(app.GetProfileString("Document", "outPath", ""), CString(dir.Path().c_str()));

    vt_test::ScratchDir other;
    doc->path = other.Path("written.png").c_str();
    doc->filterIndex = 2;
    EXPECT_TRUE(doc->ExportImage());
    EXPECT_EQ(app.GetProfileString("Document", "outPath", ""), CString(other.Path().c_str()));
}

TEST_F(PhotoRoad, SaveQuestionWithNothingOpenClosesWithoutExport)
{
    // With no photo, Ctrl+S and save-as offer no export dialog and write
    // nothing, and neither does the export itself.
    doc->path = dir.Path("nothing.png").c_str();
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    EXPECT_FALSE(doc->ExportImage());
    EXPECT_EQ(doc->dialogs, 0);
    EXPECT_TRUE(app.prompts.empty());
    EXPECT_EQ(DetectFileType(dir.Path("nothing.png").c_str()), FileTypeUndetermined);

    app.answer = IDYES;
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(doc->dialogs, 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(PhotoRoad, ExportOverAFileMarkedReadOnlyIsRefusedWithItsMessage)
{
    OpenPhoto();
    const std::string path = dir.Path("locked.jpg");
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "old", 3, &written, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY);

    doc->path = path.c_str();
    EXPECT_FALSE(doc->ExportImage());
    ASSERT_EQ(app.prompts.size(), 1u);
    EXPECT_EQ(app.prompts[0], "Could not write the image\n" + path);
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 3u);
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(PhotoRoad, ExportBeyondMemoryIsAFailureWithItsMessageAndTheProgramGoesOn)
{
    OpenPhoto();
    doc->path = dir.Path("big.png").c_str();
    doc->filterIndex = 2;
    {
        // The full-size working images of the photo do not fit beside what
        // the process holds now.
        vt_test::MemoryLimit limit(SIZE_T(8) << 20);
        ASSERT_TRUE(limit.Active());
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    }
    ASSERT_EQ(app.prompts.size(), 1u);
    EXPECT_EQ(app.prompts[0], "Could not write the image\n" + dir.Path("big.png"));
    EXPECT_EQ(GetFileAttributesA(dir.Path("big.png").c_str()), INVALID_FILE_ATTRIBUTES);
    // With the memory back, the same export is written.
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_EQ(app.prompts.size(), 1u);
    EXPECT_EQ(DetectFileType(dir.Path("big.png").c_str()), FileTypePng);
}

// A large photo opened with its working images held to a range of memory
// margins: any allocation of the open that fails (the decoding, the source
// bitmap, the visible region and its run) fails the open with the program's
// out-of-memory message, and the program goes on.
TEST_F(PhotoRoad, OpenBeyondMemoryIsAFailureWithItsMessageAndTheProgramGoesOn)
{
    OpenPhoto();
    const std::string large = vt_test::MatePhoto("abstract/Elephants_5640x3172.jpg");
    int failed = 0;
    for (std::size_t margin = 0; margin <= (std::size_t(200) << 20); margin += std::size_t(8) << 20) {
        SCOPED_TRACE(margin >> 20);
        // Each try starts from the small photo again.
        if (doc->GetSourceDib().GetWidth() != 1600)
            OpenPhoto();
        if (OpenWithinMargin(large, margin) == 0)
            ++failed;
    }
    EXPECT_GT(failed, 0);
    // With the memory back the photo opens and is shown.
    app.prompts.clear();
    EXPECT_EQ(doc->OpenImage(large.c_str()), 1);
    EXPECT_EQ(doc->GetSourceDib().GetWidth(), 5640);
    EXPECT_TRUE(doc->GetVisibleDib().IsValid());
    EXPECT_TRUE(app.prompts.empty());
}

// A small photo fitted to the view is read with little memory, and most of
// what its open needs goes to rendering the view-sized region (the
// resampling and the tone engine, which report memory that ran out as
// std::bad_alloc). Held to margins a megabyte apart, the open fails there
// too: always with the out-of-memory message, and the status bar names the
// photo the document then holds.
TEST_F(PhotoRoad, OpenWhoseRenderingRunsOutOfMemoryGivesTheMessage)
{
    const auto write = [&](const char* name, int width, int height) {
        CRasterImage image;
        ASSERT_EQ(image.Create(width, height, 24), ImageOk);
        image.Fill(RGB(120, 160, 200));
        ASSERT_EQ(image.Save(dir.Path(name).c_str()), ImageOk);
    };
    write("small.png", 160, 120);
    write("other.png", 90, 200);
    const std::string path = dir.Path("small.png");
    int failedWhileRendering = 0;
    for (std::size_t margin = 0; margin <= (std::size_t(64) << 20); margin += std::size_t(1) << 20) {
        SCOPED_TRACE(margin >> 20);
        // Each try starts from a photo of another size, whose bitmaps the
        // open cannot take over.
        ASSERT_EQ(doc->OpenImage(dir.Path("other.png").c_str()), 1);
        if (OpenWithinMargin(path, margin) != 0)
            continue;
        if (doc->GetSourceDib().GetWidth() == 160)
            ++failedWhileRendering;
        if (doc->GetSourceDib().IsValid())
            EXPECT_EQ(StatusText(), PhotoStatusText(doc->GetSourcePath(), doc->GetSourceDib().GetWidth(),
                                                    doc->GetSourceDib().GetHeight())
                                        .str());
    }
    EXPECT_GT(failedWhileRendering, 0);
}

TEST_F(PhotoRoad, SaveQuestionClosesOnlyWhenTheExportWroteAFile)
{
    app.answer = IDYES;
    OpenPhoto();
    frame->SendMessage(WM_COMMAND, ID_ROTATE_RIGHT);
    doc->cancel = true;
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(app.m_pMainWnd, frame);
    EXPECT_EQ(doc->dialogs, 1);

    // A write that fails is reported, and the program stays.
    doc->cancel = false;
    doc->path = dir.Path("no such folder\\out.jpg").c_str();
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(app.m_pMainWnd, frame);
    ASSERT_EQ(app.prompts.size(), 3u);
    EXPECT_EQ(app.prompts[0], "Сохранить изменения в Без названия?");
    EXPECT_EQ(app.prompts[2], "Could not write the image\n" + dir.Path("no such folder\\out.jpg"));
    // An extension no writer knows is a failure too.
    doc->path = dir.Path("out.xyz").c_str();
    EXPECT_FALSE(doc->ExportImage());
    EXPECT_EQ(app.prompts.size(), 4u);

    // Ctrl+S and save-as both export.
    doc->filterIndex = 2;
    doc->path = dir.Path("ctrl_s.png").c_str();
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    doc->path = dir.Path("save_as.png").c_str();
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    EXPECT_EQ(DetectFileType(dir.Path("ctrl_s.png").c_str()), FileTypePng);
    EXPECT_EQ(DetectFileType(dir.Path("save_as.png").c_str()), FileTypePng);

    // Exported, the turn is saved; another change is asked about, and Yes
    // and a written export close the program.
    EXPECT_FALSE(doc->IsModified());
    frame->SendMessage(WM_COMMAND, ID_ROTATE_LEFT);
    doc->path = dir.Path("closing.png").c_str();
    doc->filterIndex = 2;
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(DetectFileType(dir.Path("closing.png").c_str()), FileTypePng);
}

TEST_F(PhotoRoad, TinyPhotosAndEmptyRegionsNeverMakeEmptyImages)
{
    CRasterImage tiny;
    ASSERT_EQ(tiny.Create(2, 1, 24), ImageOk);
    tiny.GetPixels()[0] = 200;
    ASSERT_EQ(tiny.Save(dir.Path("tiny.png").c_str()), ImageOk);
    ASSERT_EQ(doc->OpenImage(dir.Path("tiny.png").c_str()), 1);
    EXPECT_TRUE(doc->GetVisibleDib().IsValid());

    doc->path = dir.Path("tiny_third.jpg").c_str();
    doc->filterIndex = 7;
    ASSERT_TRUE(doc->ExportImage());
    CRasterImage written;
    ASSERT_EQ(written.Load(dir.Path("tiny_third.jpg").c_str()), ImageOk);
    EXPECT_EQ(written.GetWidth(), 1u);
    EXPECT_EQ(written.GetHeight(), 1u);

    // A region outside the photo's right edge is clamped to its last column.
    doc->SetVisibleRegionAndProcess(5, 0, 9, 1, 1.0);
    EXPECT_EQ(doc->GetVisibleDib().GetWidth(), 1);
    // A region cut to nothing leaves nothing to run or draw.
    doc->SetVisibleRegionAndProcess(1, 0, 1, 1, 1.0);
    EXPECT_FALSE(doc->IsProcessed());
    EXPECT_FALSE(doc->GetVisibleDib().IsValid());
    doc->ProcessVisible();
    doc->ProcessQuickPreview();
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // A zoom that shrinks the region below a pixel keeps one.
    doc->SetVisibleRegionAndProcess(0, 0, 2, 1, 0.01);
    EXPECT_EQ(doc->GetVisibleDib().GetWidth(), 1);
    EXPECT_EQ(doc->GetQuickPreviewDib().GetWidth(), 1);
    EXPECT_TRUE(doc->IsProcessed());
}

// Reading a raw file holds the open, not the window: while the raw helper's
// worker reads a file (one that makes LibRaw loop until the limit of
// identifying a file ends it), a part of the view that needs painting is
// painted before the worker lets the file go.
TEST_F(PhotoRoad, TheViewPaintsWhileARawFileIsRead)
{
    OpenPhoto();
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    ASSERT_TRUE(vt_test::WriteLoopingRiff(dir.UnixPath("loop.nef")));
    const HWND viewWindow = view->GetSafeHwnd();
    // Whether the helper's worker holds the file.
    const auto reading = [] {
        for (int pid : vt_test::GrandchildProcessIds()) {
            vt_test::ProcessView worker;
            if (vt_test::ViewProcess(pid, worker))
                for (const auto& descriptor : worker.descriptors)
                    if (descriptor.second.size() > 9 &&
                        descriptor.second.compare(descriptor.second.size() - 9, 9, "/loop.nef") == 0)
                        return true;
        }
        return false;
    };
    std::atomic<bool> opening{true}, invalidated{false}, paintedWhileReading{false};
    {
        vt_test::OwnThread watcher([&] {
            while (opening && !reading()) {
            }
            if (!opening)
                return;
            invalidated = InvalidateRect(viewWindow, nullptr, FALSE) != FALSE;
            while (opening && GetUpdateRect(viewWindow, nullptr, FALSE)) {
            }
            paintedWhileReading = opening && reading();
        });
        EXPECT_EQ(doc->OpenImage(dir.Path("loop.nef").c_str()), 0);
        opening = false;
    }
    EXPECT_TRUE(invalidated);
    EXPECT_TRUE(paintedWhileReading);
    EXPECT_EQ(doc->GetSourcePath(), CString(vt_test::MatePhoto(kPhoto).c_str()));
}

TEST_F(PhotoRoad, FailedOpenKeepsThePhotoAndRotationsComeBackRound)
{
    OpenPhoto();
    const std::vector<BYTE> photo = Pixels(doc->GetSourceDib());
    EXPECT_EQ(doc->OpenImage(dir.Path("missing.jpg").c_str()), 0);
    std::string notRaw = dir.UnixPath("broken.nef");
    FILE* f = fopen(notRaw.c_str(), "wb");
    fputs("no raw photo", f);
    fclose(f);
    EXPECT_EQ(doc->OpenImage(dir.Path("broken.nef").c_str()), 0);
    // A raw file whose data cannot hold the pixels it declares (16000 x
    // 16000 in 4 KB) is refused as a damaged file is, not as one too large.
    vt_test::DngSpec bomb;
    bomb.data = vt_test::DngData::LosslessJpeg;
    bomb.rawWidth = bomb.rawHeight = 16000;
    bomb.dataBytes = 4096;
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("bomb.dng"), bomb));
    app.prompts.clear();
    EXPECT_EQ(doc->OpenImage(dir.Path("bomb.dng").c_str()), 0);
    ASSERT_EQ(app.prompts.size(), 1u);
    EXPECT_EQ(app.prompts[0], "Could not open the image\n" + dir.Path("bomb.dng"));
    EXPECT_EQ(doc->GetSourcePath(), CString(vt_test::MatePhoto(kPhoto).c_str()));
    EXPECT_EQ(Pixels(doc->GetSourceDib()), photo);
    EXPECT_EQ(StatusText(), "FreshFlower.jpg : 1600 x 1203");

    // A camera raw file opens through the raw decoder.
    ASSERT_TRUE(vt_test::WriteDng(dir.UnixPath("shot.dng"), vt_test::DngSpec()));
    ASSERT_EQ(doc->OpenImage(dir.Path("shot.dng").c_str()), 1);
    int width = 0, height = 0;
    delete[] DecodeRawToRgb(dir.Path("shot.dng").c_str(), &width, &height);
    EXPECT_EQ(doc->GetSourceDib().GetWidth(), width);
    EXPECT_EQ(StatusText(), "shot.dng : " + std::to_string(width) + " x " + std::to_string(height));
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    EXPECT_EQ(Pixels(doc->GetSourceDib()), photo);
    EXPECT_EQ(StatusText(), "FreshFlower.jpg : 1600 x 1203");

    const COLORREF bottomLeft = DibPixel(doc->GetSourceDib(), 0, 1202);
    const COLORREF topRight = DibPixel(doc->GetSourceDib(), 1599, 0);
    frame->SendMessage(WM_COMMAND, ID_ROTATE_RIGHT);
    // A quarter turn clockwise: the bottom-left corner comes to the top-left.
    EXPECT_EQ(DibPixel(doc->GetSourceDib(), 0, 0), bottomLeft);
    frame->SendMessage(WM_COMMAND, ID_ROTATE_LEFT);
    frame->SendMessage(WM_COMMAND, ID_ROTATE_LEFT);
    // A quarter turn the other way: the top-right corner comes to the top-left.
    EXPECT_EQ(DibPixel(doc->GetSourceDib(), 0, 0), topRight);
    EXPECT_EQ(doc->GetSourceDib().GetWidth(), 1203);
    EXPECT_EQ(doc->GetSourceDib().GetHeight(), 1600);
    ExpectVisibleIsEngineAt(view->GetZoom());
    frame->SendMessage(WM_COMMAND, ID_ROTATE_LEFT);
    frame->SendMessage(WM_COMMAND, ID_ROTATE_RIGHT);
    frame->SendMessage(WM_COMMAND, ID_ROTATE_RIGHT);
    EXPECT_EQ(Pixels(doc->GetSourceDib()), photo);
}

TEST_F(PhotoRoad, NewDocumentKeepsThePhotoAndEveryRoadOpensThroughOpenImage)
{
    // Nothing to save until a photo is open and changed.
    EXPECT_FALSE(doc->IsModified());
    OpenPhoto();
    EXPECT_FALSE(doc->IsModified());
    ToneSettings changed = doc->GetToneSettings();
    changed.exposure = 1.3f;
    doc->SetToneSettings(changed);
    EXPECT_TRUE(doc->IsModified());
    const std::vector<BYTE> photo = Pixels(doc->GetSourceDib());
    app.answer = IDNO;
    app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(app.prompts.size(), 1u);
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    // The photo and its change stay, and so does the question.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetToneSettings().exposure, 1.3f);
    EXPECT_EQ(Pixels(doc->GetSourceDib()), photo);

    // Dropped files: the first is opened.
    CStringArray dropped;
    dropped.Add(vt_test::MatePhoto("nature/Aqua.jpg").c_str());
    dropped.Add(vt_test::MatePhoto(kPhoto).c_str());
    doc->OpenDroppedFiles(dropped);
    EXPECT_EQ(doc->GetSourceDib().GetWidth(), 2560);
    EXPECT_EQ(StatusText(), "Aqua.jpg : 2560 x 1600");
    doc->OpenDroppedFiles(CStringArray());
    EXPECT_EQ(doc->GetSourceDib().GetWidth(), 2560);
    // The quick guide's sample link opens the sample photo of the program's
    // folder (here the test's); other links open nothing.
    {
        char module[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, module, sizeof module);
        const CString samples = FolderOf(module) + "\\Samples";
        const CString backdrop = samples + "\\backdrop.jpg";
        CreateDirectoryA(samples, nullptr);
        ASSERT_TRUE(CopyFileA(vt_test::MatePhoto(kPhoto).c_str(), backdrop, FALSE));
        frame->OnSampleLink("Something");
        EXPECT_EQ(StatusText(), "Aqua.jpg : 2560 x 1600");
        frame->OnSampleLink("LoadImage");
        EXPECT_EQ(StatusText(), "backdrop.jpg : 1600 x 1203");
        DeleteFileA(backdrop);
        RemoveDirectoryA(samples);
    }

    doc->SetHelpPage("sourcebrowser");
    EXPECT_EQ(doc->GetHelpPage(), "sourcebrowser.htm");
}

TEST_F(PhotoRoad, APhotoWhosePathPassesMaxPathShowsItsThumbnailAndOpens)
{
    // A folder the ANSI calls still reach, holding a name that takes the
    // whole path past MAX_PATH characters.
    const std::string folder = dir.Path(std::string(150, 'f'));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string name = "снимок " + std::string(120, 'x') + ".jpg";
    const std::string path = folder + "\\" + name;
    WCHAR from[MAX_PATH], to[1024];
    MultiByteToWideChar(CP_UTF8, 0, vt_test::MatePhoto(kPhoto).c_str(), -1, from, MAX_PATH);
    ASSERT_GT(MultiByteToWideChar(CP_UTF8, 0, ("\\\\?\\" + path).c_str(), -1, to, 1024), MAX_PATH + 4);
    ASSERT_TRUE(CopyFileW(from, to, FALSE));

    CRasterImage thumb;
    ASSERT_TRUE(LoadFittedThumbnail(path.c_str(), 160, 120, 160, 120, thumb));
    EXPECT_TRUE(thumb.HasPixels());
    ASSERT_EQ(doc->OpenImage(path.c_str()), 1);
    EXPECT_EQ(StatusText(), name + " : 1600 x 1203");
    EXPECT_EQ(doc->GetSourceDib().GetWidth(), 1600);
}

TEST_F(PhotoRoad, ProjectFileHoldsOneMarker)
{
    const std::string stored = dir.Path("stored.tsy");
    {
        CFile file(stored.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        doc->Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(FileBytes(stored), (std::vector<BYTE>{0x91, 0xD5, 0x12, 0x00}));

    OpenPhoto();
    // A change of the photo's, which no project open takes away.
    ToneSettings changed = doc->GetToneSettings();
    changed.exposure = 1.3f;
    doc->SetToneSettings(changed);
    view->SetZoom(2.0);
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        BOOL opened;
        const char* message;
        bool refits;
    } cases[] = {
        {"good.tsy", {0x91, 0xD5, 0x12, 0x00}, TRUE, nullptr, true},
        {"zeros.tsy", {0, 0, 0, 0}, FALSE, "Error opening file\nThis isn't Veltrane Project file", false},
        {"empty.tsy", {}, FALSE, "Error opening file\nThis isn't Veltrane Project file", false},
        {"short.tsy", {0x91, 0xD5}, FALSE, "Неожиданный формат файла.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Path(c.name);
        {
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            if (!c.bytes.empty())
                file.Write(c.bytes.data(), UINT(c.bytes.size()));
        }
        view->SetZoom(2.0);
        app.prompts.clear();
        EXPECT_EQ(doc->OnOpenDocument(path.c_str()), c.opened);
        EXPECT_TRUE(doc->IsModified());
        ASSERT_EQ(app.prompts.size(), c.message ? 1u : 0u);
        if (c.message)
            EXPECT_EQ(app.prompts[0], c.message);
        EXPECT_EQ(view->GetZoom() != 2.0, c.refits);
    }
    app.prompts.clear();
    EXPECT_FALSE(doc->OnOpenDocument(dir.Path("missing.tsy").c_str()));
    EXPECT_TRUE(app.prompts.empty());

    // Through the framework (Ctrl+O): the save question first, then the
    // project's name as the title; the document still counts as modified
    // and the photo stays.
    app.answer = IDNO;
    view->SetZoom(2.0);
    app.LoadStdProfileSettings(4);
    EXPECT_EQ(app.OpenDocumentFile(dir.Path("good.tsy").c_str()), doc);
    ASSERT_EQ(app.prompts.size(), 1u);
    EXPECT_EQ(doc->GetTitle(), "good.tsy");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(view->GetZoom(), 2.0);
    EXPECT_EQ(doc->GetSourceDib().GetWidth(), 1600);
    auto recentFiles = [&] {
        std::vector<std::string> files;
        for (int i = 0; i < app.m_pRecentFileList->GetSize(); ++i)
            if (!(*app.m_pRecentFileList)[i].IsEmpty())
                files.push_back(std::string((*app.m_pRecentFileList)[i]));
        return files;
    };
    ASSERT_EQ(recentFiles().size(), 1u);
    const std::vector<std::string> recentBefore = recentFiles();
    const CString good = doc->GetPathName();

    // A file that is not a project file, by Ctrl+O or from the recent
    // files: its message, and the document stays as it was (photo, tone
    // settings, path, title) with nothing added to the recent files.
    ToneSettings settings = doc->GetToneSettings();
    settings.strength = 0.77f;
    doc->SetToneSettings(settings);
    const std::vector<BYTE> photo = Pixels(doc->GetSourceDib());
    for (const char* name : {"zeros.tsy", "short.tsy"}) {
        SCOPED_TRACE(name);
        for (bool recent : {false, true}) {
            app.prompts.clear();
            if (recent) {
                app.AddToRecentFileList(dir.Path(name).c_str());
                app.OnCmdMsg(ID_FILE_MRU_FILE1, CN_COMMAND, nullptr, nullptr);
            } else {
                EXPECT_EQ(app.OpenDocumentFile(dir.Path(name).c_str()), nullptr);
            }
            ASSERT_EQ(app.prompts.size(), 2u);   // the save question, then the file's message
            EXPECT_EQ(doc->GetTitle(), "good.tsy");
            EXPECT_EQ(doc->GetPathName(), good);
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(doc->GetToneSettings().strength, 0.77f);
            EXPECT_EQ(Pixels(doc->GetSourceDib()), photo);
            EXPECT_EQ(frame->GetActiveDocument(), doc);
            EXPECT_EQ(recentFiles(), recentBefore);
        }
    }
}

}  // namespace
