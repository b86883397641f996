// The folder list: rows rebuilt for a path on a temporary tree, and the list
// as a window beside a thumbnail browser (clicks, folding, favourites, wheel).
#include <windows.h>

#include <string>
#include <vector>

#include "browser/BrowserListing.h"
#include "browser/FolderList.h"
#include "gtest_wine.h"
#include "recording_app.h"
#include "screen_shot.h"
#include "test_paths.h"

namespace {

using vt_test::ScratchDir;

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(tolower(static_cast<unsigned char>(c)));
    return s;
}

class FolderListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TheApp().Reset();
        for (const char* d : {"Holiday", "Holiday\\Day 1", "Holiday\\.svn", "Holiday\\$RECYCLE.BIN", "Holiday\\beach",
                              "Work", "Attic"})
            CreateDirectoryA(m_dir.Path(d).c_str(), nullptr);
        // Rows below a drive carry their parents in lower case.
        m_base = Lower(m_dir.Path()) + "\\";
        m_leaf = m_dir.Path().substr(m_dir.Path().rfind('\\') + 1);
        m_parent = Lower(m_dir.Path().substr(0, m_dir.Path().rfind('\\') + 1));
    }

    std::vector<std::string> Rows(const CFolderList& list)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetRowCount(); ++i)
            rows.push_back(list.GetRow(i).str());
        return rows;
    }

    int Find(const CFolderList& list, const std::string& row)
    {
        for (int i = 0; i < list.GetRowCount(); ++i)
            if (list.GetRow(i).str() == row)
                return i;
        return -1;
    }

    ScratchDir m_dir;
    std::string m_base, m_leaf, m_parent;
};

TEST_F(FolderListTest, RebuildUnfoldsEveryLevelOfThePath)
{
    CFolderList list;
    list.Rebuild((m_dir.Path("Holiday")).c_str());
    CStringArray drives;
    ListDrives('C', 'Z', drives);
    // The drives, in order, are the rows of depth 0 (A: and B: never).
    std::vector<std::string> roots, expectedRoots;
    for (int i = 0; i < list.GetRowCount(); ++i)
        if (CFolderList::GetDepth(list.GetRow(i)) == 0)
            roots.push_back(list.GetRow(i).str());
    for (int i = 0; i < drives.GetSize(); ++i)
        expectedRoots.push_back(drives[i].str());
    EXPECT_EQ(roots, expectedRoots);

    const int scratch = Find(list, m_parent + m_leaf + "\\");
    const int holiday = Find(list, m_base + "Holiday\\");
    ASSERT_GE(scratch, 0);
    ASSERT_GE(holiday, 0);
    EXPECT_EQ(list.GetSelectedRow(), holiday);
    // The scratch folder's sub-folders, sorted, right below it; the selected
    // folder's own ones below it, without .svn and $RECYCLE.BIN.
    std::vector<std::string> rows = Rows(list);
    EXPECT_EQ(std::vector<std::string>(rows.begin() + scratch + 1, rows.begin() + scratch + 7),
              (std::vector<std::string>{m_base + "Attic\\", m_base + "Holiday\\", m_base + "holiday\\beach\\",
                                        m_base + "holiday\\Day 1\\", m_base + "Work\\", rows[size_t(scratch) + 6]}));
    EXPECT_EQ(CFolderList::GetDepth(rows[size_t(holiday) + 1].c_str()), CFolderList::GetDepth(rows[size_t(holiday)].c_str()) + 1);
    EXPECT_EQ(CFolderList::GetDepth("C:\\"), 0);
    EXPECT_EQ(CFolderList::GetDepth("c:\\a\\"), 1);

    // Folded: the last level keeps its row selected but shows no sub-folders.
    list.m_expanded = 0;
    list.Rebuild((m_base + "Holiday\\").c_str());
    EXPECT_EQ(list.GetRow(list.GetSelectedRow()).str(), m_base + "Holiday\\");
    EXPECT_EQ(Find(list, m_base + "holiday\\beach\\"), -1);
    // Given with its parents' own case the last level matches no row, so the
    // level above stays selected.
    list.Rebuild((m_dir.Path("Holiday") + "\\").c_str());
    EXPECT_EQ(list.GetRow(list.GetSelectedRow()).str(), m_parent + m_leaf + "\\");
    // A network path selects nothing new.
    const int before = list.GetSelectedRow();
    list.Rebuild("\\\\server\\share");
    EXPECT_EQ(list.GetSelectedRow(), before);
}

class FolderListWindowTest : public FolderListTest {
protected:
    void SetUp() override
    {
        FolderListTest::SetUp();
        m_host = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 900, 300, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        m_listPlace = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 200, 300, m_host, nullptr, nullptr, nullptr);
        m_gridPlace = CreateWindowExA(0, "STATIC", "", WS_CHILD, 200, 0, 700, 300, m_host, nullptr, nullptr, nullptr);
        CWnd* host = CWnd::FromHandle(m_host);
        ASSERT_TRUE(m_list.CreateOver(host, CWnd::FromHandle(m_listPlace), 0));
        ASSERT_TRUE(m_browser.CreateOver(host, CWnd::FromHandle(m_gridPlace), 0));
        m_list.m_browser = &m_browser;
        m_browser.m_folderList = &m_list;
        m_list.LoadStars();
        m_list.SetPath(m_dir.Path("Holiday").c_str());
        m_browser.SetFolder(m_dir.Path("Holiday").c_str(), FALSE);
        Pump();
    }
    void TearDown() override
    {
        m_browser.DestroyWindow();
        m_list.DestroyWindow();
        DestroyWindow(m_host);
    }
    void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        UpdateWindow(m_host);
    }
    POINT RowPoint(int row) { return POINT{60, m_list.GetScrollOffset() + 16 * row + 8}; }
    void Click(UINT down, UINT up, POINT p)
    {
        SendMessageA(m_list.m_hWnd, down, 0, MAKELPARAM(p.x, p.y));
        if (up)
            SendMessageA(m_list.m_hWnd, up, 0, MAKELPARAM(p.x, p.y));
    }

    ScratchDir m_favourites;
    CFolderList m_list;
    CThumbBrowser m_browser{m_favourites.Path().c_str()};
    HWND m_host = nullptr, m_listPlace = nullptr, m_gridPlace = nullptr;
};

TEST_F(FolderListWindowTest, ClickListsARowAndKeepsItUnderThePointer)
{
    const int work = Find(m_list, m_base + "Work\\");
    ASSERT_GE(work, 0);
    const POINT p = RowPoint(work);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, p);
    EXPECT_EQ(m_browser.m_currentFolder.str(), m_base + "Work\\");
    ASSERT_EQ(m_list.GetRow(m_list.GetSelectedRow()).str(), m_base + "Work\\");
    EXPECT_EQ(m_list.GetScrollOffset() + 16 * m_list.GetSelectedRow() + 8, p.y);

    // The selected row folds and unfolds its sub-folders, listing nothing.
    const int holiday = Find(m_list, m_base + "Holiday\\");
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, RowPoint(holiday));
    const int rows = m_list.GetRowCount();
    m_browser.SetFolder("C:\\", FALSE);
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, RowPoint(m_list.GetSelectedRow()));
    EXPECT_EQ(m_list.GetRowCount(), rows - 2);
    EXPECT_EQ(m_browser.m_currentFolder.str(), "C:\\");
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, RowPoint(m_list.GetSelectedRow()));
    EXPECT_EQ(m_list.GetRowCount(), rows);
    // A release below the last row selects nothing, and keeps no index past
    // the rows for the star or a right click to use.
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, POINT{60, m_list.GetScrollOffset() + 16 * (rows + 3)});
    EXPECT_EQ(m_list.GetSelectedRow(), -1);
    EXPECT_EQ(m_list.GetRowCount(), rows);
    Click(WM_RBUTTONDOWN, 0, POINT{60, m_list.GetScrollOffset() + 16 * (rows + 3)});
    EXPECT_EQ(m_browser.GetFavourites().GetSize(), 0);
}

TEST_F(FolderListWindowTest, RightClickOnTheSelectedRowAddsAFavourite)
{
    const int selected = m_list.GetSelectedRow();
    ASSERT_GE(selected, 1);
    Click(WM_RBUTTONDOWN, 0, RowPoint(selected - 1));
    EXPECT_EQ(m_browser.GetFavourites().GetSize(), 0);
    Click(WM_RBUTTONDOWN, 0, RowPoint(selected));
    ASSERT_EQ(m_browser.GetFavourites().GetSize(), 1);
    EXPECT_EQ(m_browser.GetFavourites()[0], m_list.GetRow(selected));
    EXPECT_TRUE(m_browser.IsFavourite(m_list.GetRow(selected)));

    // The list and the browser together, with the tab, for looking at.
    m_browser.AddFavourite("C:\\", POINT{0, 0});
    m_browser.LoadIcons();
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 1500) {
        Pump();
        Sleep(10);
    }
    RECT r;
    GetWindowRect(m_host, &r);
    ScreenShot(r).Save("folder_list.bmp");
}

// A folder the browser lists (with the list in step) brings its row into
// view: a row below the list comes to the third row, one above it to the top.
TEST_F(FolderListWindowTest, ListedFolderScrollsItsRowIntoView)
{
    for (int i = 0; i < 40; ++i)
        CreateDirectoryA(m_dir.Path("Work\\f" + std::to_string(10 + i)).c_str(), nullptr);
    RECT r;
    GetWindowRect(m_list.m_hWnd, &r);
    struct Case {
        const char* what;
        std::string folder;  // with its trailing backslash
        int wheelNotches;    // turned towards the end of the list first
        int rowTop;          // where the selected row lands
    } cases[] = {
        {"below the list", m_dir.Path("Work\\f49\\"), 0, 48},
        {"above the list", "C:\\", 500, 0},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.wheelNotches; ++i)
            m_list.HandleMouseWheel(0, -120, r.left + 10, r.top + 10);
        const int before = m_list.GetScrollOffset();
        m_browser.SetFolder(c.folder.c_str(), TRUE);
        ASSERT_GE(m_list.GetSelectedRow(), 0) << c.what;
        EXPECT_EQ(Lower(m_list.GetRow(m_list.GetSelectedRow()).str()), Lower(c.folder)) << c.what;
        EXPECT_NE(m_list.GetScrollOffset(), before) << c.what;
        EXPECT_EQ(m_list.GetScrollOffset() + 16 * m_list.GetSelectedRow(), c.rowTop) << c.what;
    }
}

TEST_F(FolderListWindowTest, WheelMovesTwentyPixelsWithinTheLimits)
{
    RECT r;
    GetWindowRect(m_list.m_hWnd, &r);
    for (int i = 0; i < 40; ++i)
        CreateDirectoryA(m_dir.Path("Work\\f" + std::to_string(10 + i)).c_str(), nullptr);
    m_list.SetPath(m_dir.Path("Work\\f49").c_str());
    Pump();
    for (int i = 0; i < 500; ++i)
        m_list.HandleMouseWheel(0, 120, r.left + 10, r.top + 10);
    EXPECT_EQ(m_list.GetScrollOffset(), 0);
    m_list.HandleMouseWheel(0, -1, r.left + 10, r.top + 10);
    EXPECT_EQ(m_list.GetScrollOffset(), -20);
    m_list.HandleMouseWheel(0, 0, r.left + 10, r.top + 10);
    EXPECT_EQ(m_list.GetScrollOffset(), -20);
    for (int i = 0; i < 500; ++i)
        m_list.HandleMouseWheel(0, -120, r.left + 10, r.top + 10);
    RECT c;
    GetClientRect(m_list.m_hWnd, &c);
    EXPECT_EQ(m_list.GetScrollOffset(), c.bottom - 16 * m_list.GetRowCount());
    EXPECT_FALSE(CFolderList().HandleMouseWheel(0, 120, 0, 0));
}

}  // namespace
