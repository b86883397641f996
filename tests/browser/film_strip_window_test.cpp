// The film strip as a window over real photos: what it posts to its parent
// for clicks, drags and arrow presses, the wheel, the dimmed mode, selection
// by path and across new lists, the thumbnails its loader brings (a grey
// cell for an unreadable file, the badge of a camera raw file), a loader
// that dies in a thumbnail, and its end while the loader works.
#include <windows.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "browser/FilmStrip.h"
#include "dng_fixture.h"
#include "dying_loader.h"
#include "gtest_wine.h"
#include "posted_scrolls.h"
#include "recording_app.h"
#include "screen_shot.h"
#include "test_paths.h"

namespace {

using vt_test::MatePhoto;
using vt_test::ScratchDir;

const char* const kNature[] = {"Aqua.jpg",   "Blinds.jpg",      "Dune.jpg",     "FreshFlower.jpg",
                               "Garden.jpg", "GreenMeadow.jpg", "LadyBird.jpg", "RainDrops.jpg",
                               "Storm.jpg",  "TwoWings.jpg",    "Wood.jpg",     "YellowFlower.jpg"};

// A strip 600 x 80 (cells 106 wide, limit 600 - 12 x 106 = -672) over the
// twelve nature photos.
class FilmStripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kNature)
            m_files.Add(MatePhoto(std::string("nature/") + name).c_str());
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 600, 80, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        RECT r = {0, 0, 600, 80};
        ASSERT_TRUE(m_strip->Create(r, CWnd::FromHandle(m_parent)));
    }

    void TearDown() override
    {
        m_strip.reset();
        DestroyWindow(m_parent);
    }

    HWND Strip() const { return m_strip->GetSafeHwnd(); }
    void Press(int x) { SendMessageA(Strip(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 40)); }
    void Move(int x) { SendMessageA(Strip(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 40)); }
    void Release(int x) { SendMessageA(Strip(), WM_LBUTTONUP, 0, MAKELPARAM(x, 40)); }
    void Click(int x)
    {
        Press(x);
        Release(x);
    }
    // Paints until the loader has brought every thumbnail the strip draws.
    void WaitForThumbnails()
    {
        const DWORD start = GetTickCount();
        do {
            UpdateWindow(Strip());
            Pump(m_parent, 50);
        } while (m_strip->GetSlots().PendingCount() > 0 && GetTickCount() - start < 20000);
        InvalidateRect(Strip(), nullptr, FALSE);
        UpdateWindow(Strip());
        ASSERT_EQ(m_strip->GetSlots().PendingCount(), 0);
    }

    std::unique_ptr<CFilmStrip> m_strip = std::make_unique<CFilmStrip>();
    CStringArray m_files;
    HWND m_parent = nullptr;
};

TEST_F(FilmStripTest, ClickPostsEightAndADragPostsNothing)
{
    m_strip->SetFileList(m_files);
    Pump(m_parent, 20);
    EXPECT_EQ(m_strip->GetCellWidth(), 106);
    Click(159);
    std::vector<Posted> posted = Pump(m_parent, 20);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, 8u);
    EXPECT_EQ(posted[0].index, 1u);
    EXPECT_EQ(m_strip->GetSelectedPath().str(), m_files[1].str());

    // Within 4 pixels a press stays a click.
    Press(300);
    Move(304);
    EXPECT_EQ(m_strip->GetScrollOffset(), 0);
    Release(304);
    posted = Pump(m_parent, 20);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].index, 2u);

    // A drag scrolls by the pointer's travel since its last move, chooses
    // nothing and gives back the selection held before the press.
    Press(300);
    Move(250);
    EXPECT_EQ(m_strip->GetScrollOffset(), -50);
    EXPECT_EQ(m_strip->GetSelected(), -1);
    Move(200);
    Move(220);
    EXPECT_EQ(m_strip->GetScrollOffset(), -80);
    Move(-2000);
    EXPECT_EQ(m_strip->GetScrollOffset(), -672);
    Release(-2000);
    EXPECT_TRUE(Pump(m_parent, 20).empty());
    EXPECT_EQ(m_strip->GetSelected(), 2);
}

// The last cell, partly hidden at the right edge, scrolls fully into view
// and is then reported; a press in the left arrow zone at offset 0 does
// nothing at all.
TEST_F(FilmStripTest, EdgeCellsAndArrowZones)
{
    m_strip->SetFileList(m_files);
    UpdateWindow(Strip());
    Click(560);
    std::vector<Posted> posted = Pump(m_parent, 20);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].index, 5u);
    EXPECT_EQ(m_strip->GetScrollOffset(), 600 - 6 * 106);

    m_strip->SetFileList(m_files);
    m_strip->ResetSelection();
    m_strip->SetFileList(m_files);
    UpdateWindow(Strip());
    Click(3);
    EXPECT_EQ(m_strip->GetScrollOffset(), 0);
    EXPECT_EQ(m_strip->GetSelected(), -1);
    EXPECT_TRUE(Pump(m_parent, 20).empty());

    // The right zone moves half a cell at the press and a cell every 100 ms
    // while held; the release stops it and chooses nothing.
    Press(595);
    EXPECT_EQ(m_strip->GetScrollOffset(), -53);
    EXPECT_TRUE(Pump(m_parent, 600).empty());
    const int held = m_strip->GetScrollOffset();
    EXPECT_LE(held, -53 - 2 * 106);
    Release(595);
    Pump(m_parent, 250);
    EXPECT_EQ(m_strip->GetScrollOffset(), held);
    EXPECT_EQ(m_strip->GetSelected(), -1);
    // The left zone scrolls back by half a cell.
    Click(3);
    EXPECT_EQ(m_strip->GetScrollOffset(), held + 53);
    EXPECT_TRUE(Pump(m_parent, 20).empty());
}

TEST_F(FilmStripTest, WheelScrollsHalfACellWhileThePointerIsOverIt)
{
    m_strip->SetFileList(m_files);
    UpdateWindow(Strip());
    POINT inside = {300, 40}, outside = {300, 120};
    ClientToScreen(Strip(), &inside);
    ClientToScreen(Strip(), &outside);
    EXPECT_TRUE(m_strip->HandleMouseWheel(0, -120, inside.x, inside.y));
    EXPECT_EQ(m_strip->GetScrollOffset(), -53);
    EXPECT_TRUE(m_strip->HandleMouseWheel(0, 240, inside.x, inside.y));
    EXPECT_EQ(m_strip->GetScrollOffset(), 0);
    EXPECT_FALSE(m_strip->HandleMouseWheel(0, -120, outside.x, outside.y));
    EXPECT_EQ(m_strip->GetScrollOffset(), 0);
}

// While the file browser is open the strip takes no clicks, drags, arrow
// presses or wheel steps, and a press under way when it dims still lets
// the mouse go at its release.
TEST_F(FilmStripTest, DimmedStripIgnoresTheMouse)
{
    m_strip->SetFileList(m_files);
    UpdateWindow(Strip());
    m_strip->SetDimmed(TRUE);
    UpdateWindow(Strip());
    Click(159);
    Press(300);
    Move(100);
    Release(100);
    Click(595);
    POINT inside = {300, 40};
    ClientToScreen(Strip(), &inside);
    EXPECT_FALSE(m_strip->HandleMouseWheel(0, -120, inside.x, inside.y));
    EXPECT_TRUE(Pump(m_parent, 20).empty());
    EXPECT_EQ(m_strip->GetSelected(), -1);
    EXPECT_EQ(m_strip->GetScrollOffset(), 0);

    m_strip->SetDimmed(FALSE);
    Press(159);
    EXPECT_EQ(GetCapture(), Strip());
    m_strip->SetDimmed(TRUE);
    Release(159);
    EXPECT_NE(GetCapture(), Strip());
    EXPECT_TRUE(Pump(m_parent, 20).empty());
}

// Selection follows the document: a path in another case selects its file,
// an unknown or empty one changes nothing; a selected cell out of view comes
// back as the second cell from the left, or one cell before the right edge.
TEST_F(FilmStripTest, SelectingByPathAndShowingTheSelection)
{
    m_strip->SetFileList(m_files);
    CString upper = m_files[7];
    upper.MakeUpper();
    EXPECT_TRUE(m_strip->SelectFile(upper));
    EXPECT_EQ(m_strip->GetSelected(), 7);
    EXPECT_FALSE(m_strip->SelectFile("Z:\\nowhere\\x.jpg"));
    EXPECT_FALSE(m_strip->SelectFile(""));
    EXPECT_EQ(m_strip->GetSelected(), 7);
    m_strip->ShowSelected();
    EXPECT_EQ(m_strip->GetScrollOffset(), -6 * 106);
    ASSERT_TRUE(m_strip->SelectFile(m_files[11]));
    m_strip->ShowSelected();
    EXPECT_EQ(m_strip->GetScrollOffset(), -672);
    ASSERT_TRUE(m_strip->SelectFile(m_files[5]));
    m_strip->ShowSelected();
    EXPECT_EQ(m_strip->GetScrollOffset(), 600 - 7 * 106);
    // A new list keeps the selection in view.
    ASSERT_TRUE(m_strip->SelectFile(m_files[11]));
    m_strip->SetFileList(m_files);
    EXPECT_EQ(m_strip->GetScrollOffset(), -672);
}

// Thumbnails from the loader: photos, an unreadable JPEG as a grey cell
// without a badge, and a camera raw file with its embedded preview and the
// red corner square.
TEST_F(FilmStripTest, ThumbnailsGreyCellsAndTheRawBadge)
{
    ScratchDir scratch;
    std::ifstream whole(vt_test::UnixPath(MatePhoto("nature/LadyBird.jpg")), std::ios::binary);
    std::vector<char> head(4000);
    whole.read(head.data(), std::streamsize(head.size()));
    std::ofstream(scratch.UnixPath("Broken.jpg"), std::ios::binary).write(head.data(), std::streamsize(head.size()));
    vt_test::DngSpec spec;
    spec.rawWidth = 480;
    spec.rawHeight = 320;
    ASSERT_TRUE(vt_test::WriteDng(scratch.UnixPath("Camera.nef"), spec));
    CStringArray files;
    files.Add(m_files[0]);
    files.Add(scratch.Path("Broken.jpg").c_str());
    files.Add(scratch.Path("Camera.nef").c_str());
    files.Add(m_files[4]);
    m_strip->SetFileList(files);
    WaitForThumbnails();

    RECT r;
    GetWindowRect(Strip(), &r);
    // Photos: neither the black of a missing cell nor the loading fill.
    const auto darkIn = [&](const ScreenShot& picture, int cell) {
        int dark = 0;
        for (int y = 10; y < 70; ++y) {
            const COLORREF c = picture.At(r.left + cell * 106 + 53, r.top + y);
            dark += c == RGB(0, 0, 0) || c == RGB(16, 16, 16);
        }
        return dark;
    };
    // What the strip painted reaches the display a little later.
    const ScreenShot shot =
        ScreenShotWhen(r, [&](const ScreenShot& picture) { return !darkIn(picture, 0) && !darkIn(picture, 3); });
    shot.Save("film_strip.bmp");
    auto at = [&](int x, int y) { return shot.At(r.left + x, r.top + y); };
    for (int cell : {0, 3})
        EXPECT_EQ(darkIn(shot, cell), 0) << cell;
    // The broken file: grey, no badge.
    EXPECT_EQ(at(106 + 53, 40), RGB(128, 128, 128));
    EXPECT_NE(at(106 + 4, 3), RGB(223, 0, 0));
    // The raw file: badge 2 pixels in and 1 down, 6 x 6, and a preview.
    int badge = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 212; x < 224; ++x)
            badge += at(x, y) == RGB(223, 0, 0);
    EXPECT_EQ(badge, 36);
    EXPECT_NE(at(212 + 53, 40), RGB(128, 128, 128));
    EXPECT_NE(at(212 + 53, 40), RGB(16, 16, 16));
}

using DyingStrip = DyingLoader<CFilmStrip>;

// A loader that dies in a thumbnail costs that file only: it shows as a
// grey cell, and a new loader brings the others, once each.
TEST_F(FilmStripTest, ALoaderThatDiesLeavesAGreyCellAndTheOthersLoad)
{
    for (bool exitThread : {true, false}) {
        SCOPED_TRACE(exitThread ? "ExitThread" : "exception");
        m_strip = std::make_unique<DyingStrip>(exitThread);
        RECT r = {0, 0, 600, 80};
        ASSERT_TRUE(m_strip->Create(r, CWnd::FromHandle(m_parent)));
        ScratchDir scratch;
        ASSERT_TRUE(CopyFileA(m_files[2], scratch.Path("Dies.jpg").c_str(), FALSE));
        CStringArray files;
        files.Add(m_files[0]);
        files.Add(scratch.Path("Dies.jpg").c_str());
        files.Add(m_files[4]);
        files.Add(m_files[6]);
        m_strip->SetFileList(files);
        WaitForThumbnails();
        EXPECT_EQ(static_cast<DyingStrip*>(m_strip.get())->deaths, 1);
        EXPECT_TRUE(m_strip->IsRunning());

        RECT window;
        GetWindowRect(Strip(), &window);
        const auto centre = [&](const ScreenShot& picture, int cell) {
            return picture.At(window.left + cell * 106 + 53, window.top + 40);
        };
        const auto photo = [](COLORREF c) {
            return c != RGB(128, 128, 128) && c != RGB(16, 16, 16) && c != RGB(0, 0, 0);
        };
        // What the strip painted reaches the display a little later.
        const ScreenShot shot = ScreenShotWhen(window, [&](const ScreenShot& picture) {
            return centre(picture, 1) == RGB(128, 128, 128) && photo(centre(picture, 0)) &&
                   photo(centre(picture, 2)) && photo(centre(picture, 3));
        });
        EXPECT_EQ(centre(shot, 1), RGB(128, 128, 128));
        for (int cell : {0, 2, 3}) {
            EXPECT_NE(centre(shot, cell), RGB(128, 128, 128)) << cell;
            EXPECT_NE(centre(shot, cell), RGB(16, 16, 16)) << cell;
            EXPECT_NE(centre(shot, cell), RGB(0, 0, 0)) << cell;
        }
        m_strip->DestroyWindow();
    }
}

// A new list keeps the selected file selected where it now stands, and
// selects nothing when it no longer holds the file.
TEST_F(FilmStripTest, TheSelectionFollowsItsFileIntoANewList)
{
    CStringArray files;
    for (int i : {0, 2, 4, 6})
        files.Add(m_files[i]);
    m_strip->SetFileList(files);
    ASSERT_TRUE(m_strip->SelectFile(m_files[4]));
    ASSERT_EQ(m_strip->GetSelected(), 2);

    struct Case {
        const char* what;
        std::vector<int> list;  // indexes into the nature photos
        int selected;
    } const cases[] = {
        {"a file added before it", {0, 1, 2, 4, 6}, 3},
        {"a file removed before it", {0, 4, 6}, 1},
        {"the same list", {0, 4, 6}, 1},
        {"itself removed", {0, 2, 6}, -1},
        {"back again, but nothing was selected", {0, 2, 4, 6}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CStringArray next;
        for (int i : c.list)
            next.Add(m_files[i]);
        m_strip->SetFileList(next);
        EXPECT_EQ(m_strip->GetSelected(), c.selected);
        EXPECT_EQ(m_strip->GetSelectedPath().str(), c.selected < 0 ? std::string() : m_files[4].str());
    }
}

// The strip goes while its loader decodes the largest photos: the loader
// ends first, nothing is dispatched meanwhile (a message already queued for
// the pane around it stays queued), and the object goes after it.
TEST_F(FilmStripTest, DestroyedWhileLoading)
{
    CStringArray files;
    for (const char* name : {"Elephants_5640x3172.jpg", "Elephants_3840x2160.jpg", "Elephants.jpg"})
        files.Add(MatePhoto(std::string("abstract/") + name).c_str());
    m_strip->SetFileList(files);
    UpdateWindow(Strip());
    Pump(m_parent, 30);
    EXPECT_TRUE(m_strip->IsRunning());
    EXPECT_GT(m_strip->GetSlots().PendingCount(), 0);
    const UINT marker = WM_APP + 17;
    PostMessageA(m_parent, marker, 0, 0);
    m_strip->DestroyWindow();
    EXPECT_FALSE(m_strip->IsRunning());
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, m_parent, marker, marker, PM_REMOVE));
    m_strip.reset();
    Pump(m_parent, 20);
}

}  // namespace
