// The navigator: thumbnail sizes and pointer positions as numbers, and the
// panel window under Wine with a recording view: frames, presses and drags.
#include <windows.h>

#include <vector>

#include "Dib32.h"
#include "NavigatorWnd.h"
#include "VeltraneView.h"
#include "dib_fixture.h"
#include "gtest_wine.h"
#include "tests/controls/window_fixture.h"

namespace {

// Each case is traced against the fit. For 3000 x 2000 in 166 x 116, the width limit gives
// 2000*166/3000 = 110.67, which drops to 110. For 2000 x 3000, 2000*116/3000 = 77.33 gives 77, so
// fractions are cut off rather than rounded.
TEST(NavigatorGeometry, ThumbnailFitsThePanelAndKeepsAPixel)
{
    struct Case {
        int width, height, availableWidth, availableHeight;
        // The last two fields are the expected thumbnail width and height.
        int tw, th;
    } const cases[] = {
        {3000, 2000, 166, 116, 166, 110},   // wide: the full width
        {2000, 3000, 166, 116, 77, 116},    // tall: the full height
        {1000, 1000, 166, 116, 116, 116},
        {166, 116, 166, 116, 166, 116},
        // Extremes: at least one pixel each way.
        {100000, 10, 166, 116, 166, 1},
        {10, 100000, 166, 116, 1, 116},
        {3000, 2000, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // A width or height that would scale below one pixel is raised to 1, even when the
        // available area is 0 x 0.
        const CSize size = CNavigatorWnd::ThumbnailSize(c.width, c.height, c.availableWidth,
                                                        c.availableHeight);
        EXPECT_EQ(size, CSize(c.tw, c.th)) << c.width << " x " << c.height;
    }
}

TEST(NavigatorGeometry, PointerPositionsRelativeToThePhotosCentre)
{
    // The 167 x 117 client holds a 166 x 110 thumbnail, offset by (167-166)/2 = 0 across and
    // (117-110)/2 = 3 down.
    const CSize client(167, 117), thumbnail(166, 110);  // drawn at (0, 3)
    struct Case {
        POINT point;
        double x, y;
    } const cases[] = {
        {{83, 58}, 0.0, 0.0},
        {{0, 3}, -0.5, -0.5},
        {{166, 113}, 0.5, 0.5},
        {{-83, 3}, -1.0, -0.5},  // outside: passed on as it is
    };
    for (const Case& c : cases) {
        double x, y;
        // The result is the offset from the thumbnail's centre as a fraction of its size. For
        // (166, 113): 166/166 - 0.5 = 0.5 and (113-3)/110 - 0.5 = 0.5. For (-83, 3): -83/166 - 0.5
        // = -1.0, with no clamping.
        CNavigatorWnd::PhotoPoint(c.point, client, thumbnail, &x, &y);
        EXPECT_DOUBLE_EQ(x, c.x) << c.point.x;
        EXPECT_DOUBLE_EQ(y, c.y) << c.point.y;
    }
}

// This view records CenterOn and Reprocess calls instead of acting on them, so the tests can count
// and inspect what the navigator asked for.
class RecordingView : public CVeltraneView {
public:
    void CenterOn(double fx, double fy) override { centred.push_back({fx, fy}); }
    void Reprocess() override { ++reprocessed; }

    struct Point {
        double x, y;
    };
    std::vector<Point> centred;
    int reprocessed = 0;
};

class NavigatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "Pane", WS_POPUP | WS_VISIBLE, 1000,
                                    300, 200, 140, nullptr, nullptr));
        ASSERT_TRUE(placeholder.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 177, 127),
                                       &parent, 206));
        // The placeholder's 167 x 117 rectangle sets the navigator's client size, which all the
        // later pixel and pointer coordinates assume.
        ASSERT_TRUE(navigator.CreateOver(&parent, &placeholder));
        photo.Create(300, 200);
        // Left half red, right half blue.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                photo.GetBits()[(y * 300 + x) * 4 + (x < 150 ? 2 : 0)] = 255;
        // The result is dropped so that later TakeHScrolls calls see only what each test itself
        // caused.
        TakeHScrolls(parent.m_hWnd);
    }
    void TearDown() override
    {
        // The child is destroyed before its parent, then the queue is pumped.
        navigator.DestroyWindow();
        parent.DestroyWindow();
        Pump();
    }
    // SendMessage is synchronous, so the navigator has handled each press, move or release by the
    // time this returns. The coordinates are in the navigator's client space.
    void Mouse(UINT message, int x, int y) { navigator.SendMessage(message, MK_LBUTTON, MAKELPARAM(x, y)); }

    CWnd parent;
    CWnd placeholder;
    CNavigatorWnd navigator;
    CDib32 photo;
    RecordingView view;
};

TEST_F(NavigatorTest, ShowsTheFittedPhotoAndFramesTheVisiblePart)
{
    // The available size is one pixel less each way than the 167 x 117 placeholder.
    EXPECT_EQ(navigator.GetAvailableSize(), CSize(166, 116));
    navigator.SetImage(&photo);
    // ASSERT rather than EXPECT, because every pixel check below depends on this size.
    ASSERT_EQ(CSize(navigator.GetThumbnail().GetWidth(), navigator.GetThumbnail().GetHeight()),
              CSize(166, 110));
    navigator.SetVisibleRect(&view, 0, 0, 1, 1);
    EXPECT_EQ(navigator.GetVisibleRect(), CRect(0, 0, 166, 110));

    DibFixture dib(167, 117);
    // The thumbnail spans columns 0..165 and rows 3..112 of the fixture.
    navigator.Paint(&dib.dc);
    // Thumbnail at (0, 3); the frame on its border, a lighter one inside.
    EXPECT_EQ(dib.At(0, 0), RGB(16, 16, 16));
    EXPECT_EQ(dib.At(0, 3), RGB(142, 85, 86));
    EXPECT_EQ(dib.At(165, 112), RGB(142, 85, 86));
    EXPECT_EQ(dib.At(1, 4), RGB(222, 165, 166));
    EXPECT_EQ(dib.At(20, 50), RGB(255, 0, 0));
    EXPECT_EQ(dib.At(140, 50), RGB(0, 0, 255));
    // Column 166 is just past the thumbnail's right edge, so it shows the dark background.
    EXPECT_EQ(dib.At(166, 50), RGB(16, 16, 16));

    // A part: a quarter in the middle.
    navigator.SetVisibleRect(&view, 0.25, 0.25, 0.75, 0.75);
    // Fractions of 166 x 110 are truncated: 0.25*166 = 41.5 gives 41, 0.25*110 = 27.5 gives 27,
    // 0.75*166 = 124.5 gives 124, and 0.75*110 = 82.5 gives 82.
    EXPECT_EQ(navigator.GetVisibleRect(), CRect(41, 27, 124, 82));
    navigator.Paint(&dib.dc);
    // Thumbnail row 27 plus the 3-row offset is fixture row 30. Column 41 is the frame's left
    // edge, and column 40 is plain photo.
    EXPECT_EQ(dib.At(41, 30), RGB(142, 85, 86));
    EXPECT_EQ(dib.At(40, 30), RGB(255, 0, 0));

    // Any side outside 0..1 hides the frame.
    navigator.SetVisibleRect(&view, -0.1, 0, 1, 1);
    EXPECT_TRUE(navigator.GetVisibleRect().IsRectEmpty());
    navigator.Paint(&dib.dc);
    EXPECT_EQ(dib.At(0, 3), RGB(255, 0, 0));

    // Without a photo the panel is dark, and a report changes nothing.
    navigator.SetVisibleRect(&view, 0, 0, 1, 1);
    navigator.SetImage(nullptr);
    EXPECT_FALSE(navigator.GetThumbnail().IsValid());
    navigator.SetVisibleRect(&view, 0.5, 0.5, 1, 1);
    // After SetImage(nullptr) the report is ignored, and the rectangle from the earlier full
    // report stays.
    EXPECT_EQ(navigator.GetVisibleRect(), CRect(0, 0, 166, 110));
}

TEST_F(NavigatorTest, DragCentresTheViewAndReleaseReprocesses)
{
    navigator.SetImage(&photo);
    navigator.SetVisibleRect(&view, 0.25, 0.25, 0.75, 0.75);
    Mouse(WM_LBUTTONDOWN, 83, 58);
    EXPECT_EQ(::GetCapture(), navigator.m_hWnd);
    Mouse(WM_MOUSEMOVE, 0, 3);
    // Releasing at the same point adds no third centring; it reprocesses once and releases
    // capture.
    Mouse(WM_LBUTTONUP, 0, 3);
    Mouse(WM_MOUSEMOVE, 100, 100);  // released: nothing more
    ASSERT_EQ(view.centred.size(), 2u);
    EXPECT_DOUBLE_EQ(view.centred[0].x, 0.0);
    EXPECT_DOUBLE_EQ(view.centred[0].y, 0.0);
    EXPECT_DOUBLE_EQ(view.centred[1].x, -0.5);
    EXPECT_DOUBLE_EQ(view.centred[1].y, -0.5);
    EXPECT_EQ(view.reprocessed, 1);
    EXPECT_EQ(::GetCapture(), nullptr);
    // The release posts exactly one SB_ENDSCROLL to the parent, carrying the navigator's handle.
    EXPECT_EQ(TakeHScrolls(parent.m_hWnd),
              (std::vector<Posted>{{SB_ENDSCROLL, 0, navigator.m_hWnd}}));
}

TEST_F(NavigatorTest, PressWithoutAPhotoOrAReportMovesNothingButStillPosts)
{
    // No report yet.
    navigator.SetImage(&photo);
    // Without any SetVisibleRect report, the press has no view to centre.
    Mouse(WM_LBUTTONDOWN, 83, 58);
    Mouse(WM_LBUTTONUP, 83, 58);
    // A report, then the photo gone: the old frame stays but cannot be used.
    navigator.SetVisibleRect(&view, 0, 0, 1, 1);
    navigator.SetImage(nullptr);
    Mouse(WM_LBUTTONDOWN, 83, 58);
    Mouse(WM_MOUSEMOVE, 90, 58);
    Mouse(WM_LBUTTONUP, 90, 58);
    EXPECT_TRUE(view.centred.empty());
    EXPECT_EQ(view.reprocessed, 0);
    // Each of the two presses still posts one scroll message to the parent, even though nothing
    // was centred or reprocessed.
    EXPECT_EQ(TakeHScrolls(parent.m_hWnd).size(), 2u);
}

}  // namespace
