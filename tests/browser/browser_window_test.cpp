// The thumbnail browser as a window over a folder of real photos: what it
// posts to its parent, double-clicks, type-to-search by real key presses and
// typed characters of any script, thumbnails from the
// loaders (the failure image included, also for a file a loader died in),
// the selection kept on its file when the folder is listed again, and a
// favourites tab removed by a right click.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "browser/BrowserDrawing.h"
#include "browser/ThumbBrowser.h"
#include "dng_fixture.h"
#include "dying_loader.h"
#include "gtest_wine.h"
#include "posted_scrolls.h"
#include "recording_app.h"
#include "screen_shot.h"
#include "test_paths.h"
#include "text_ink.h"
#include "user_input.h"

namespace {

using vt_test::MatePhoto;
using vt_test::ScratchDir;

// Pumps until done() holds or at most milliseconds have passed: animations
// driven by window timers take longer on a busy machine.
template <class Done>
bool PumpUntil(HWND parent, Done done, DWORD milliseconds = 10000)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start >= milliseconds)
            return false;
        Pump(parent, 10);
    }
    return true;
}

COLORREF ScreenPixel(HWND h, int x, int y)
{
    POINT p = {x, y};
    ClientToScreen(h, &p);
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return c;
}

class BrowserWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TheApp().Reset();
        for (const char* name : {"Aqua.jpg", "Dune.jpg", "Garden.jpg", "Storm.jpg", "TwoWings.jpg"})
            CopyFileA(MatePhoto(std::string("nature/") + name).c_str(), m_photos.Path(name).c_str(), FALSE);
        // A JPEG cut after its first 4000 bytes cannot be decoded.
        std::ifstream whole(vt_test::UnixPath(MatePhoto("nature/LadyBird.jpg")), std::ios::binary);
        std::vector<char> head(4000);
        whole.read(head.data(), head.size());
        std::ofstream(m_photos.UnixPath("Broken.jpg"), std::ios::binary).write(head.data(), head.size());
        CreateDirectoryA(m_photos.Path("Sub folder").c_str(), nullptr);

        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 930, 640, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        m_placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 930, 640, m_parent, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
        CWnd* parent = CWnd::FromHandle(m_parent);
        ASSERT_TRUE(m_browser.CreateOver(parent, CWnd::FromHandle(m_placeholder), 0));
        m_browser.m_fileOutput = &m_files;
        m_browser.LoadIcons();
    }

    void TearDown() override
    {
        m_browser.DestroyWindow();
        DestroyWindow(m_parent);
    }

    POINT CellCentre(int index)
    {
        BrowserGrid g = MakeGrid(930, 6, 0.75f);
        return POINT{(index % 6) * g.cellWidth + g.cellWidth / 2, (index / 6) * g.rowHeight + g.rowHeight / 2};
    }

    void Click(UINT down, UINT up, POINT p)
    {
        SendMessageA(m_browser.m_hWnd, down, 0, MAKELPARAM(p.x, p.y));
        if (up)
            SendMessageA(m_browser.m_hWnd, up, 0, MAKELPARAM(p.x, p.y));
    }

    // Lists the photos, gives the browser the keyboard focus and puts the
    // pointer over it; its window rectangle is returned.
    RECT ListForTyping()
    {
        m_browser.SetFolder(m_photos.Path().c_str(), FALSE);
        Pump(m_parent, 50);
        vt_test::FocusForTyping(m_browser.m_hWnd);
        RECT r;
        GetWindowRect(m_browser.m_hWnd, &r);
        SetCursorPos(r.left + 300, r.top + 300);
        return r;
    }
    // Runs the loop until the search text reads text (failing after a
    // generous wait), keeping what the browser posts in m_posted; the key presses
    // and characters that reached a window procedure are returned.
    std::vector<UINT> SearchReads(const std::string& text)
    {
        std::vector<UINT> keys;
        EXPECT_TRUE(PumpUntil(m_parent, [&] { return m_browser.m_searchText.str() == text; }, m_posted, keys))
            << "search text \"" << m_browser.m_searchText.str() << "\", wanted \"" << text << "\"";
        return keys;
    }
    // Paints until the loaders have brought every thumbnail the browser
    // draws; then the picture of its window once the display shows one that
    // ready() accepts (or the last one taken when patience runs out).
    ScreenShot LoadedPicture(const std::function<bool(const ScreenShot&)>& ready)
    {
        EXPECT_TRUE(PumpUntil(m_parent, [&] {
            UpdateWindow(m_browser.m_hWnd);
            return m_browser.GetSlots().PendingCount() == 0;
        }, vt_test::kPatience));
        InvalidateRect(m_browser.m_hWnd, nullptr, FALSE);
        UpdateWindow(m_browser.m_hWnd);
        RECT r;
        GetWindowRect(m_browser.m_hWnd, &r);
        return ScreenShotWhen(r, ready);
    }
    std::vector<std::string> ListedNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_browser.GetItemCount(); ++i) {
            const std::string path = m_browser.GetItem(i).path.str();
            names.push_back(path.substr(path.rfind('\\') + 1));
        }
        return names;
    }

    ScratchDir m_photos;
    ScratchDir m_favourites;
    CThumbBrowser m_browser{m_favourites.Path().c_str()};
    CStringArray m_files;
    HWND m_parent = nullptr;
    HWND m_placeholder = nullptr;
    std::vector<Posted> m_posted;
};

TEST_F(BrowserWindowTest, ListingPostsFourAndDoubleClickPostsEight)
{
    m_browser.SetFolder(m_photos.Path().c_str(), FALSE);
    std::vector<Posted> posted = Pump(m_parent, 100);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, 4u);
    EXPECT_EQ(posted[0].index, 0u);
    ASSERT_EQ(m_files.GetSize(), 6);
    // Items: "..", "Sub folder", then Aqua, Broken, Dune, Garden, Storm, TwoWings.
    ASSERT_EQ(m_browser.GetItemCount(), 8);
    POINT dune = CellCentre(4);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, dune);
    Click(WM_LBUTTONDBLCLK, WM_LBUTTONUP, dune);
    posted = Pump(m_parent, 100);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, 8u);
    EXPECT_EQ(posted[0].index, 4u);
    EXPECT_EQ(m_browser.m_doubleClick, 1);
    CStringArray chosen;
    m_browser.GetSelectedFiles(chosen);
    ASSERT_EQ(chosen.GetSize(), 1);
    EXPECT_EQ(chosen[0].str(), m_photos.Path("Dune.jpg"));

    // A double-click on the folder lists it (and posts 4 again).
    POINT sub = CellCentre(1);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, sub);
    Click(WM_LBUTTONDBLCLK, WM_LBUTTONUP, sub);
    posted = Pump(m_parent, 100);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, 4u);
    EXPECT_EQ(m_browser.m_currentFolder.str(), m_photos.Path("Sub folder") + "\\");
    // A double-click below the last item sets the flag and does nothing more.
    POINT empty = CellCentre(5);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, empty);
    m_browser.m_doubleClick = 0;
    Click(WM_LBUTTONDBLCLK, WM_LBUTTONUP, empty);
    EXPECT_EQ(m_browser.m_doubleClick, 1);
    EXPECT_TRUE(Pump(m_parent, 50).empty());
}

TEST_F(BrowserWindowTest, TypedKeysRefilterWhileThePointerIsOverTheGrid)
{
    const std::vector<UINT> none;
    const RECT r = ListForTyping();
    vt_test::PressKey('D');
    vt_test::PressKey('U');
    EXPECT_EQ(SearchReads("du"), none);
    ASSERT_EQ(m_browser.GetItemCount(), 1);
    EXPECT_EQ(m_browser.GetItem(0).path.str(), m_photos.Path("Dune.jpg"));
    EXPECT_EQ(m_posted.size(), 2u);  // every refiltering keystroke lists again
    EXPECT_EQ(m_files.GetSize(), 1);
    // Keys that type no letter or digit are swallowed and change nothing;
    // Esc restores the listing.
    vt_test::PressKey(VK_LEFT);
    vt_test::PressKey(VK_OEM_MINUS);
    vt_test::PressKey('N');
    EXPECT_EQ(SearchReads("dun"), none);
    EXPECT_EQ(m_browser.GetItemCount(), 1);
    vt_test::PressKey(VK_ESCAPE);
    EXPECT_EQ(SearchReads(""), none);
    EXPECT_EQ(m_browser.GetItemCount(), 8);
    for (WORD k : {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'})
        vt_test::PressKey(k);
    EXPECT_EQ(SearchReads("abcdefghijk"), none);
    // With the pointer elsewhere, keys pass by.
    SetCursorPos(r.right + 20, r.bottom + 20);
    vt_test::PressKey('X');
    std::vector<UINT> keys;
    EXPECT_TRUE(PumpUntil(m_parent, [&] { return keys.size() >= 2; }, m_posted, keys));
    EXPECT_EQ(keys, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    EXPECT_EQ(m_browser.m_searchText.str(), "abcdefghijk");
}

TEST_F(BrowserWindowTest, TypedCharactersOfAnyScriptFindFileNamesWhateverTheirCase)
{
    for (const char* name : {"Зимний Пейзаж.jpg", "Ёлка у дома.jpg"})
        ASSERT_TRUE(CopyFileA(m_photos.Path("Dune.jpg").c_str(), m_photos.Path(name).c_str(), FALSE)) << name;
    ASSERT_TRUE(CreateDirectoryA(m_photos.Path("Зима 2024").c_str(), nullptr));
    const RECT r = ListForTyping();
    // Characters as a Russian layout or an input method delivers them.
    const struct {
        const char* typed;
        const char* search;
        std::vector<std::string> listed;
    } cases[] = {
        {"зим", "зим", {"Зима 2024", "Зимний Пейзаж.jpg"}},
        {"ПЕЙЗ", "пейз", {"Зимний Пейзаж.jpg"}},
        {"ёЛКа", "ёлка", {"Ёлка у дома.jpg"}},
        {"2024", "2024", {"Зима 2024"}},
        {"Storm", "storm", {"Storm.jpg"}},
    };
    for (const auto& c : cases) {
        vt_test::PressKey(VK_ESCAPE);
        EXPECT_EQ(SearchReads(""), std::vector<UINT>()) << c.typed;
        vt_test::TypeText(c.typed);
        EXPECT_EQ(SearchReads(c.search), std::vector<UINT>()) << c.typed;
        EXPECT_EQ(ListedNames(), c.listed) << c.typed;
    }
    // Backspace takes one whole character; the limit counts characters.
    vt_test::PressKey(VK_ESCAPE);
    vt_test::TypeText("пейзажзимний");
    EXPECT_EQ(SearchReads("пейзажзимни"), std::vector<UINT>());
    vt_test::PressKey(VK_BACK);
    EXPECT_EQ(SearchReads("пейзажзимн"), std::vector<UINT>());
}

TEST_F(BrowserWindowTest, LoaderFillsThumbnailsAndMarksBrokenFiles)
{
    m_browser.SetFolder(m_photos.Path().c_str(), FALSE);
    RECT r;
    GetWindowRect(m_browser.m_hWnd, &r);
    BrowserGrid g = MakeGrid(930, 6, 0.75f);
    // The broken file's cell (item 3): the grey failure image with its red
    // cross; a photo's cell (Garden, item 5): a picture, no spinner.
    const int left = r.left + 3 * g.cellWidth, top = r.top;
    int grey = 0, red = 0, black = 0;
    const auto count = [&](const ScreenShot& shot) {
        grey = red = black = 0;
        for (int y = top + 10; y < top + g.rowHeight - 20; ++y)
            for (int x = left + 10; x < left + g.cellWidth - 10; ++x) {
                COLORREF c = shot.At(x, y);
                grey += c == RGB(128, 128, 128);
                red += c == RGB(255, 0, 0);
            }
        for (int y = top + 20; y < top + g.rowHeight - 30; ++y)
            black += shot.At(r.left + 5 * g.cellWidth + g.cellWidth / 2, y) == RGB(16, 16, 16);
        return grey > 1000 && red > 50 && black == 0;
    };
    LoadedPicture(count).Save("browser_window.bmp");
    EXPECT_GT(grey, 1000);
    EXPECT_GT(red, 50);
    EXPECT_EQ(black, 0);
}

// The browser's loading with loaders that die; stopped before the part that
// loads goes.
class DyingLoading : public DyingLoader<CThumbLoading> {
public:
    using DyingLoader::DyingLoader;
    ~DyingLoading() override { Stop(); }
};

// The window the loaders repaint, which sees to them as the browser does.
LRESULT CALLBACK LoadingWindowProc(HWND h, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_WORKER_ENDED) {
        reinterpret_cast<CThumbLoading*>(GetWindowLongPtrA(h, GWLP_USERDATA))->SeeToEndedLoaders();
        return 0;
    }
    return DefWindowProcA(h, message, wp, lp);
}

// Pixels of the failure image's grey and of its red cross (in either byte
// order).
void CountFailureColours(const CRasterImage& image, int& grey, int& red)
{
    grey = red = 0;
    if (image.GetBitsPerPixel() != 24)
        return;
    for (UINT y = 0; y < image.GetHeight(); ++y) {
        const BYTE* row = image.GetPixels() + size_t(y) * image.GetRowBytes();
        for (UINT x = 0; x < image.GetWidth(); ++x) {
            const BYTE* p = row + 3 * x;
            grey += p[0] == 128 && p[1] == 128 && p[2] == 128;
            red += p[1] == 0 && ((p[0] == 255 && p[2] == 0) || (p[0] == 0 && p[2] == 255));
        }
    }
}

// Loaders that die in thumbnails cost those files only: each gets the
// failure image, and new loaders bring the others, once each.
TEST(ThumbLoading, ALoaderThatDiesLeavesTheFailureImageAndTheOthersLoad)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = LoadingWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VtLoadingTestWindow";
    RegisterClassA(&wc);
    for (bool exitThread : {true, false}) {
        SCOPED_TRACE(exitThread ? "ExitThread" : "exception");
        ScratchDir photos;
        std::vector<std::string> paths;
        for (const char* name : {"Aqua.jpg", "Dies1.jpg", "Dune.jpg", "Dies2.jpg", "Garden.jpg", "Storm.jpg"}) {
            const char* source = name[0] == 'D' && name[1] == 'i' ? "Wood.jpg" : name;
            ASSERT_TRUE(CopyFileA(MatePhoto(std::string("nature/") + source).c_str(), photos.Path(name).c_str(), FALSE));
            paths.push_back(photos.Path(name));
        }
        DyingLoading loading(exitThread);
        HWND window = CreateWindowA("VtLoadingTestWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    wc.hInstance, nullptr);
        ASSERT_TRUE(window);
        SetWindowLongPtrA(window, GWLP_USERDATA, LONG_PTR(&loading));
        ThumbSlots<CRasterImage>& slots = loading.GetSlots();
        slots.SetThumbSize(120, 90);
        loading.Start(window);
        slots.BeginPaint();
        for (const std::string& path : paths)
            slots.Request(path);
        slots.EndPaint();
        EXPECT_TRUE(PumpUntil(window, [&] { return slots.PendingCount() == 0; }, vt_test::kPatience));
        EXPECT_EQ(loading.deaths, 2);
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            int grey = -1, red = -1;
            const ThumbState state = slots.Use(path, [&](const CRasterImage* image) {
                if (image)
                    CountFailureColours(*image, grey, red);
            });
            ASSERT_EQ(state, ThumbState::Loaded);
            if (path.find("Dies") != std::string::npos) {
                EXPECT_GT(grey, 120 * 90 / 2);
                EXPECT_GT(red, 90);
            } else {
                EXPECT_LT(grey, 120 * 90 / 2);
            }
        }
        loading.Stop();
        DestroyWindow(window);
    }
}

// Listing a folder again starts from no thumbnails: a photo replaced since
// (Garden, item 5, now cut short) shows as it is now, not as it was.
TEST_F(BrowserWindowTest, ListingAgainShowsPhotosAsTheyAreNow)
{
    const BrowserGrid g = MakeGrid(930, 6, 0.75f);
    RECT r;
    GetWindowRect(m_browser.m_hWnd, &r);
    // The grey pixels and the spinner's dark ones in Garden's picture.
    int grey = 0, dark = 0;
    const auto countGarden = [&](const ScreenShot& shot) {
        grey = dark = 0;
        for (int y = r.top + 10; y < r.top + g.rowHeight - 20; ++y)
            for (int x = r.left + 5 * g.cellWidth + 10; x < r.left + 6 * g.cellWidth - 10; ++x) {
                grey += shot.At(x, y) == RGB(128, 128, 128);
                dark += shot.At(x, y) == RGB(16, 16, 16);
            }
    };
    m_browser.SetFolder(m_photos.Path().c_str(), FALSE);
    // Garden shows its picture: neither grey nor the spinner's fill.
    LoadedPicture([&](const ScreenShot& shot) {
        countGarden(shot);
        return grey < 1000 && dark == 0;
    });
    ASSERT_LT(grey, 1000);
    ASSERT_EQ(dark, 0);
    CopyFileA(m_photos.Path("Broken.jpg").c_str(), m_photos.Path("Garden.jpg").c_str(), FALSE);
    m_browser.SetFolder(m_photos.Path().c_str(), FALSE);
    EXPECT_TRUE(PumpUntil(m_parent, [&] {
        UpdateWindow(m_browser.m_hWnd);
        countGarden(ScreenShot(r));
        return grey > 1000;
    }));
}

// Listing the folder again keeps the selection on its file, not on its
// place: a file sorted before it does not move the highlight onto its
// neighbour, and once the file is gone nothing is highlighted.
TEST_F(BrowserWindowTest, ListingAgainKeepsTheSelectionOnItsFile)
{
    m_browser.SetFolder(m_photos.Path().c_str(), FALSE);
    m_browser.SelectItem(m_photos.Path("dune.JPG").c_str());
    ASSERT_EQ(m_browser.GetSelectedPath().str(), m_photos.Path("Dune.jpg"));
    ASSERT_TRUE(CopyFileA(m_photos.Path("Aqua.jpg").c_str(), m_photos.Path("Bark.jpg").c_str(), FALSE));
    m_browser.Refresh();
    EXPECT_EQ(ListedNames()[size_t(m_browser.m_selection)], "Dune.jpg");
    // Going to the same folder again keeps it too, after another file came
    // before it.
    ASSERT_TRUE(CopyFileA(m_photos.Path("Aqua.jpg").c_str(), m_photos.Path("Cave.jpg").c_str(), FALSE));
    m_browser.SetFolder(m_photos.Path().c_str(), FALSE);
    EXPECT_EQ(m_browser.GetSelectedPath().str(), m_photos.Path("Dune.jpg"));
    ASSERT_TRUE(DeleteFileA(m_photos.Path("Dune.jpg").c_str()));
    m_browser.Refresh();
    EXPECT_EQ(m_browser.m_selection, -1);
}

// A name wider than its cell is drawn inside the cell and ends with an
// ellipsis: the captions of the first row look beside it as they do beside
// a short name, everywhere outside its cell.
TEST_F(BrowserWindowTest, ALongNameStaysInItsCellAndEndsWithAnEllipsis)
{
    vt_test::MoveTo(POINT{0, 0});  // no cell is highlighted
    const BrowserGrid g = MakeGrid(930, 6, 0.75f);
    RECT window;
    GetWindowRect(m_browser.m_hWnd, &window);
    // The caption rows of the first row of cells, and the fourth cell's.
    const RECT captions = {window.left, window.top + g.rowHeight - 12, window.left + 6 * g.cellWidth + 1,
                           window.top + g.rowHeight};
    const RECT cell = {window.left + 3 * g.cellWidth, captions.top, window.left + 4 * g.cellWidth + 1, captions.bottom};
    const RECT inside = {cell.left + 1, cell.top, cell.right - 1, cell.bottom};  // within the frame
    CFont font;
    CreateMenuFont(font, -10);
    const struct {
        const char* what;
        bool folder;
        std::string name;
    } cases[] = {
        {"a photo", false, "3 Summer holiday by the sea with the whole family.jpg"},
        {"a photo with a Russian name", false, "3 Летний отдых на море всей семьёй.jpg"},
        {"a folder with a Russian name", true, "3 Фотографии из поездки по Золотому кольцу"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Items: "..", 1, 2, the name, 4 and 5, all in the first row.
        ScratchDir dir;
        const std::string ext = c.folder ? "" : ".jpg";
        for (const char* name : {"1", "2", "3", "4", "5"}) {
            const std::string path = dir.Path(name + ext);
            ASSERT_TRUE(c.folder ? CreateDirectoryA(path.c_str(), nullptr)
                                 : CopyFileA(MatePhoto("nature/Aqua.jpg").c_str(), path.c_str(), FALSE));
        }
        // The fill beside the name, read left of the cell's frame: ink on
        // the cell's first column within the frame shows too.
        const int fill = cell.left - 1;
        const auto caption = [&](const ScreenShot& shot) { return InkBounds(shot, inside, fill); };
        m_browser.SetFolder(dir.Path().c_str(), FALSE);
        UpdateWindow(m_browser.m_hWnd);
        const int shortWidth = InkWidthOfText(font, "3" + ext, false);
        const ScreenShot beside = ScreenShotWhen(captions, [&](const ScreenShot& shot) {
            const RECT ink = caption(shot);
            return std::abs(int(ink.right - ink.left) - shortWidth) <= 1;
        });
        ASSERT_TRUE(MoveFileA(dir.Path("3" + ext).c_str(), dir.Path(c.name).c_str()));
        m_browser.SetFolder(dir.Path().c_str(), FALSE);
        ASSERT_EQ(ListedNames()[3], c.name);
        UpdateWindow(m_browser.m_hWnd);
        const ScreenShot shot = ScreenShotWhen(captions, [&](const ScreenShot& s) {
            const RECT ink = caption(s);
            return ink.right - ink.left > shortWidth + 20;
        });
        shot.Save("browser_long_name.bmp");
        int changed = 0;
        for (int y = captions.top; y < captions.bottom; ++y)
            for (int x = captions.left; x < captions.right; ++x)
                changed += (x < cell.left || x >= cell.right) && shot.At(x, y) != beside.At(x, y);
        EXPECT_EQ(changed, 0) << "pixels outside the name's cell";
        const RECT ink = caption(shot);
        EXPECT_GE(ink.left, cell.left + 2);
        EXPECT_LE(ink.right, cell.right - 2);
        EXPECT_GT(ink.right - ink.left, g.cellWidth - 20) << "the cut name fills its cell";
        EXPECT_TRUE(InkEndsWithDots(shot, ink, fill)) << "ends with an ellipsis";
    }
}

TEST_F(BrowserWindowTest, RightClickOnATabRemovesItAfterItsTicks)
{
    m_browser.SetFolder(m_photos.Path().c_str(), FALSE);
    m_browser.AddFavourite("C:\\", POINT{0, 0});
    m_browser.AddFavourite((m_photos.Path() + "\\").c_str(), POINT{0, 0});
    Pump(m_parent, 600);
    RECT c;
    GetClientRect(m_browser.m_hWnd, &c);
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, POINT{85, c.bottom - 5});
    EXPECT_EQ(m_browser.GetFavourites().GetSize(), 2);  // still sliding down
    PumpUntil(m_parent, [&] { return m_browser.GetFavourites().GetSize() < 2; });
    ASSERT_EQ(m_browser.GetFavourites().GetSize(), 1);
    EXPECT_EQ(m_browser.GetFavourites()[0].str(), "C:\\");
    std::ifstream in(m_favourites.UnixPath("browseravg.fav"), std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 0, 0, 0, 3, 'C', ':', '\\'}));
    // A left click on the remaining tab goes to its folder.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, POINT{20, c.bottom - 5});
    EXPECT_EQ(m_browser.m_currentFolder.str(), "C:\\");
}

TEST_F(BrowserWindowTest, DragPastTheTopSpringsBackAndChoosesNothing)
{
    m_browser.SetFolder(m_photos.Path().c_str(), FALSE);
    Pump(m_parent, 50);
    POINT p = CellCentre(2);
    SendMessageA(m_browser.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
    SendMessageA(m_browser.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y + 3));
    EXPECT_EQ(m_browser.m_scrollOffset, 0);  // within 4 pixels nothing moves
    SendMessageA(m_browser.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y + 60));
    EXPECT_EQ(m_browser.m_scrollOffset, 60);
    // Reversing scrolls by the move since the last one, not since the press.
    SendMessageA(m_browser.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y + 20));
    EXPECT_EQ(m_browser.m_scrollOffset, 20);
    SendMessageA(m_browser.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y + 100));
    EXPECT_EQ(m_browser.m_scrollOffset, 100);
    SendMessageA(m_browser.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y + 100));
    EXPECT_EQ(m_browser.GetCurrentItem(), -1);
    PumpUntil(m_parent, [&] { return m_browser.m_scrollOffset <= 0; });
    EXPECT_EQ(m_browser.m_scrollOffset, 0);
    EXPECT_TRUE(Pump(m_parent, 20).empty());
}

// A camera raw file: an orange cell with a RAW badge, and the preview
// embedded in the file as its thumbnail.
TEST_F(BrowserWindowTest, RawFileShowsItsEmbeddedPreviewWithABadge)
{
    ScratchDir raw;
    vt_test::DngSpec spec;
    spec.rawWidth = 480;
    spec.rawHeight = 320;
    ASSERT_TRUE(vt_test::WriteDng(raw.UnixPath("Camera.dng"), spec));
    m_browser.SetFolder(raw.Path().c_str(), FALSE);
    ASSERT_EQ(m_browser.GetItemCount(), 2);
    RECT r;
    GetWindowRect(m_browser.m_hWnd, &r);
    BrowserGrid g = MakeGrid(930, 6, 0.75f);
    int orange = 0, badge = 0, spinner = 0, other = 0;
    const auto count = [&](const ScreenShot& shot) {
        orange = badge = spinner = other = 0;
        for (int y = r.top; y < r.top + g.rowHeight; ++y)
            for (int x = r.left + g.cellWidth + 1; x < r.left + 2 * g.cellWidth; ++x) {
                COLORREF c = shot.At(x, y);
                orange += c == RGB(193, 122, 56) || c == RGB(213, 142, 76);
                badge += c == RGB(223, 0, 0);
                spinner += c == RGB(16, 16, 16);
                other += c != RGB(193, 122, 56) && c != RGB(213, 142, 76) && c != RGB(223, 0, 0);
            }
        return orange > 1000 && badge > 200 && spinner == 0 && other > 1000;
    };
    LoadedPicture(count).Save("browser_raw.bmp");
    EXPECT_GT(orange, 1000);
    EXPECT_GT(badge, 200);
    EXPECT_EQ(spinner, 0);
    EXPECT_GT(other, 1000);  // the small preview, drawn unscaled, and the name
}

// In a browser 150 pixels high the two rows of 114 overflow: limit -78,
// thumb 72 long, range 78.
TEST_F(BrowserWindowTest, ScrollBarPressJumpsAndTheThumbFollowsTheDrag)
{
    m_browser.SetFolder(m_photos.Path().c_str(), FALSE);
    m_browser.MoveWindow(0, 0, 930, 150);
    UpdateWindow(m_browser.m_hWnd);
    Pump(m_parent, 50);
    auto press = [&](int y) { SendMessageA(m_browser.m_hWnd, WM_LBUTTONDOWN, 0, MAKELPARAM(925, y)); };
    auto release = [&](int y) { SendMessageA(m_browser.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(925, y)); };
    // A press in the track away from the thumb puts the thumb's middle there.
    press(140);
    EXPECT_EQ(m_browser.m_scrollOffset, -78);
    release(140);
    UpdateWindow(m_browser.m_hWnd);
    press(10);
    EXPECT_EQ(m_browser.m_scrollOffset, 0);
    release(10);
    UpdateWindow(m_browser.m_hWnd);
    // Dragging the thumb keeps the grabbed point under the pointer.
    press(40);
    EXPECT_EQ(m_browser.m_scrollOffset, 0);
    SendMessageA(m_browser.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(925, 80));
    EXPECT_EQ(m_browser.m_scrollOffset, -40);
    release(80);
    EXPECT_EQ(m_browser.GetCurrentItem(), -1);
    EXPECT_TRUE(Pump(m_parent, 50).empty());
}

TEST_F(BrowserWindowTest, RightClickShowsALargePreviewInAWideBrowser)
{
    m_browser.SetFolder(m_photos.Path().c_str(), FALSE);
    Pump(m_parent, 50);
    POINT garden = CellCentre(5);
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, garden);
    ASSERT_TRUE(m_browser.IsPreviewShown());
    Pump(m_parent, 100);
    RECT r;
    GetWindowRect(m_parent, &r);
    ScreenShot(r).Save("browser_preview.bmp");
    // A left click anywhere closes it; a folder has no preview.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, POINT{5, 5});
    EXPECT_FALSE(m_browser.IsPreviewShown());
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, CellCentre(1));
    EXPECT_FALSE(m_browser.IsPreviewShown());
    // A browser narrower than 300 pixels shows none.
    m_browser.MoveWindow(0, 0, 290, 640);
    ASSERT_FALSE(m_browser.GetItem(2).folder);
    Click(WM_RBUTTONDOWN, WM_RBUTTONUP, POINT{200, 2 * 210 + 50});
    EXPECT_FALSE(m_browser.IsPreviewShown());
}


// A new tab flies in from the click point; adding it again blinks its star
// between the two images and stores nothing.
TEST_F(BrowserWindowTest, NewTabFliesInAndAnExistingOneBlinks)
{
    vt_test::MoveTo(POINT{0, 0});  // the tab is not hovered
    m_browser.SetFolder(m_photos.Path().c_str(), FALSE);
    Pump(m_parent, 50);
    RECT c;
    GetClientRect(m_browser.m_hWnd, &c);
    POINT click = {500, 300};
    ClientToScreen(m_browser.m_hWnd, &click);
    m_browser.AddFavourite("C:\\", click);
    UpdateWindow(m_browser.m_hWnd);
    RECT area = c;
    MapWindowPoints(m_browser.m_hWnd, nullptr, reinterpret_cast<POINT*>(&area), 2);
    const auto at = [&](const ScreenShot& shot, int x, int y) { return shot.At(area.left + x, area.top + y); };

    // At first the tab is 200 pixels wide with its bottom at the click point
    // (no timer tick is dispatched while the display is read).
    const COLORREF tabTop = RGB(169, 202, 243);
    const ScreenShot first = ScreenShotWhen(area, [&](const ScreenShot& shot) {
        return at(shot, 500 + 150, 300 - 15) != RGB(132, 137, 150);
    });
    EXPECT_NE(at(first, 500 + 150, 300 - 15), RGB(132, 137, 150));
    EXPECT_NE(at(first, 40, c.bottom - 16), tabTop);
    // It lands in its place: its top row right under the bar's frame, 78
    // pixels wide from the bar's second column.
    ScreenShot landed(area);
    EXPECT_TRUE(PumpUntil(m_parent, [&] {
        landed = ScreenShot(area);
        return at(landed, 40, c.bottom - 16) == tabTop && at(landed, 40, c.bottom - 17) != tabTop &&
               at(landed, 1, c.bottom - 16) == tabTop && at(landed, 79, c.bottom - 16) != tabTop;
    }, vt_test::kPatience));

    const COLORREF gold = at(landed, 68, c.bottom - 8);
    m_browser.AddFavourite("C:\\", POINT{0, 0});
    std::vector<COLORREF> seen;
    // At least 2.6 s, then until the star has kept one colour for
    // 0.8 s (at most 10 s): the blink has ended.
    DWORD start = GetTickCount(), changed = start;
    while (GetTickCount() - start < 10000 && (GetTickCount() - start < 2600 || GetTickCount() - changed < 800)) {
        Pump(m_parent, 20);
        COLORREF now = ScreenPixel(m_browser.m_hWnd, 68, c.bottom - 8);
        if (seen.empty() || seen.back() != now) {
            seen.push_back(now);
            changed = GetTickCount();
        }
    }
    EXPECT_GE(seen.size(), 5u);  // gold, grey, gold, ... while it blinks
    EXPECT_EQ(seen.back(), gold);
    EXPECT_EQ(m_browser.GetFavourites().GetSize(), 1);
}

}  // namespace
