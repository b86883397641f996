// The browser's listing without a window: accepted files, sort order, the
// parent item, searching, drives, and listings of a temporary tree.
#include <windows.h>

#include <string>
#include <vector>

#include "browser/BrowserListing.h"
#include "browser/ThumbBrowser.h"
#include "gtest_wine.h"
#include "test_paths.h"

namespace {

using vt_test::ScratchDir;

// CREATE_ALWAYS creates the file or truncates an existing one, leaving an empty file either way.
void Touch(const std::string& path)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(f);
}

// Items are rendered as their paths with "[d] " before folders, so one vector comparison checks
// kind, path and order together.
std::vector<std::string> Items(const CThumbBrowser& b)
{
    std::vector<std::string> out;
    for (int i = 0; i < b.GetItemCount(); ++i)
        out.push_back((b.GetItem(i).folder ? "[d] " : "") + b.GetItem(i).path.str());
    return out;
}

std::vector<std::string> Strings(const CStringArray& a)
{
    std::vector<std::string> out;
    for (int i = 0; i < a.GetSize(); ++i)
        out.push_back(a[i].str());
    return out;
}

// Matching ignores case but needs the exact extension: "jpeg" and "tiff" are refused, "x.jpg.txt"
// is judged by its last extension, and "nef" with no dot is refused.
TEST(Listing, AcceptedFilesAndRawExtensions)
{
    struct Case {
        const char* path;
        BOOL accepted;
        BOOL raw;
    } cases[] = {
        {"x.jpg", TRUE, FALSE},  {"x.JPG", TRUE, FALSE},  {"x.Png", TRUE, FALSE},   {"x.bmp", TRUE, FALSE},
        {"x.psd", TRUE, FALSE},  {"x.TIF", TRUE, FALSE},  {"x.NEF", TRUE, TRUE},    {"a.b\\x.cr2", TRUE, TRUE},
        {"x.dng", TRUE, TRUE},   {"x.bay", TRUE, TRUE},   {"x.arw", TRUE, TRUE},    {"x.jpeg", FALSE, FALSE},
        {"x.tiff", FALSE, FALSE}, {"x.gif", FALSE, FALSE}, {"x.tga", FALSE, FALSE}, {"x.pcx", FALSE, FALSE},
        {"x.hdr", FALSE, FALSE}, {"nef", FALSE, FALSE},   {"x.jpg.txt", FALSE, FALSE}, {"", FALSE, FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CThumbBrowser::IsAcceptedFile(c.path), c.accepted) << c.path;
        EXPECT_EQ(IsRawExtension(c.path), c.raw) << c.path;
    }
}

TEST(Listing, SortIgnoresCaseAndKeepsEqualNamesInOrder)
{
    CStringArray paths;
    for (const char* p : {"img_3.JPG", "IMG_2.jpg", "Img_1.png", "b", "B", "a_", "a.", "A", "b"})
        paths.Add(p);
    SortPaths(paths);
    // By byte: "a" < "a." < "a_"; "b", "B" and "b" compare equal and stay put.
    EXPECT_EQ(Strings(paths),
              (std::vector<std::string>{"A", "a.", "a_", "b", "B", "b", "Img_1.png", "IMG_2.jpg", "img_3.JPG"}));
}

// A trailing ".." drops the last folder, and "C:\\.." gives the empty path that stands for the
// drive list; paths without a trailing ".." come back unchanged.
TEST(Listing, ParentPaths)
{
    struct Case {
        const char* path;
        const char* result;
    } cases[] = {
        {"C:\\Pictures\\..", "C:"},
        {"C:\\Pictures\\2024\\..", "C:\\Pictures"},
        {"C:\\..", ""},
        {"C:\\Pictures\\", "C:\\Pictures\\"},
        {"..", ".."},
        {"\\..", ""},
        {"D:\\", "D:\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveParentPath(c.path).str(), c.result) << c.path;
}

// Four subfolders, one of them dot-named, and eight files, of which only ABC.jpg, x.JPG, x.NEF and
// b.png have accepted extensions.
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* d : {"Cabinet", ".git", "zeta", "Alpha"})
            CreateDirectoryA(m_dir.Path(d).c_str(), nullptr);
        for (const char* f : {"ABC.jpg", "x.JPG", "x.jpeg", "x.tiff", "x.hdr", "x.NEF", "b.png", "notes.txt"})
            Touch(m_dir.Path(f));
    }
    ScratchDir m_dir;
    // D and F build expected entries in the format Items produces.
    std::string D(const char* name) { return "[d] " + m_dir.Path(name); }
    std::string F(const char* name) { return m_dir.Path(name); }
};

TEST_F(TreeTest, FoldersFirstThenFilesWithTheParentItem)
{
    CThumbBrowser browser("");
    CStringArray output;
    browser.m_fileOutput = &output;
    browser.SetFolder(m_dir.Path().c_str(), FALSE);
    // The parent item comes first, then folders, then files, each sorted without regard to case;
    // ".git" is not listed.
    const std::vector<std::string> expected = {
        "[d] " + m_dir.Path() + "\\..", D("Alpha"), D("Cabinet"), D("zeta"),
        F("ABC.jpg"), F("b.png"), F("x.JPG"), F("x.NEF")};
    EXPECT_EQ(Items(browser), expected);
    EXPECT_EQ(browser.m_currentFolder.str(), m_dir.Path() + "\\");
    // The output array gets only the accepted files, not folders or the parent item.
    EXPECT_EQ(Strings(output), (std::vector<std::string>{F("ABC.jpg"), F("b.png"), F("x.JPG"), F("x.NEF")}));
    // With and without the trailing backslash the listing is the same.
    browser.SetFolder((m_dir.Path() + "\\").c_str(), FALSE);
    EXPECT_EQ(Items(browser), expected);
    // The parent item leads to the folder above.
    browser.SetFolder(browser.GetItem(0).path, TRUE);
    // The folder above is expected with a trailing backslash.
    EXPECT_EQ(browser.m_currentFolder.str(), m_dir.Path().substr(0, m_dir.Path().rfind('\\') + 1));
}

TEST_F(TreeTest, SearchTextFiltersNamesAndDropsTheParentItem)
{
    CThumbBrowser browser("");
    browser.SetFolder(m_dir.Path().c_str(), FALSE);
    browser.m_searchText = "AB";
    // Setting m_searchText alone changes nothing; Refilter applies it. "AB" matches "Cabinet" and
    // "ABC.jpg" regardless of case.
    browser.Refilter();
    EXPECT_EQ(Items(browser), (std::vector<std::string>{D("Cabinet"), F("ABC.jpg")}));
    browser.m_searchText.Empty();
    browser.Refilter();
    // Eight items are back: the parent, three folders and four files.
    EXPECT_EQ(browser.GetItemCount(), 8);
}

TEST_F(TreeTest, ManyFilesGiveASecondParentItem)
{
    ScratchDir many;
    CThumbBrowser browser("");
    for (int i = 0; i < 51; ++i) {
        // Listing after 50 files, before the 51st is made: 51 items, with only the leading parent
        // item.
        if (i == 50) {
            browser.SetFolder(many.Path().c_str(), FALSE);
            EXPECT_EQ(browser.GetItemCount(), 51);
            EXPECT_TRUE(browser.GetItem(0).folder);
            EXPECT_FALSE(browser.GetItem(50).folder);
        }
        Touch(many.Path("p" + std::to_string(100 + i) + ".jpg"));
    }
    browser.SetFolder(many.Path().c_str(), FALSE);
    // With 51 files a copy of the parent item is appended at the end: 1 + 51 + 1 = 53.
    ASSERT_EQ(browser.GetItemCount(), 53);
    EXPECT_EQ(browser.GetItem(52).path, browser.GetItem(0).path);
    EXPECT_TRUE(browser.GetItem(52).folder);
}

TEST_F(TreeTest, MissingFolderListsOnlyItsParentItemAndEmptiesTheOutput)
{
    CThumbBrowser browser("");
    CStringArray output;
    output.Add("stale.jpg");
    browser.m_fileOutput = &output;
    browser.SetFolder(m_dir.Path("missing").c_str(), FALSE);
    EXPECT_EQ(Items(browser), (std::vector<std::string>{"[d] " + m_dir.Path("missing") + "\\.."}));
    // The stale entry is cleared even though nothing was found.
    EXPECT_EQ(output.GetSize(), 0);
}

TEST_F(TreeTest, FolderFilesAppendToTheOutput)
{
    CThumbBrowser browser("");
    CStringArray output;
    output.Add("first.jpg");
    browser.m_fileOutput = &output;
    browser.ListFolderFiles(m_dir.Path().c_str());
    EXPECT_EQ(Strings(output),
              (std::vector<std::string>{"first.jpg", F("ABC.jpg"), F("b.png"), F("x.JPG"), F("x.NEF")}));
    // ListFolderFiles only appends to the output; the items and the current folder stay empty.
    EXPECT_EQ(browser.GetItemCount(), 0);
    EXPECT_EQ(browser.m_currentFolder.str(), "");
}

// The drive list follows what the system reports, whatever drives Wine has.
TEST(Listing, DriveListFollowsTheSystem)
{
    std::vector<std::string> expected;
    for (char c = 'A'; c <= 'Z'; ++c) {
        std::string root = std::string(1, c) + ":\\";
        UINT type = GetDriveTypeA(root.c_str());
        // CD-ROM drives, RAM disks and invalid roots are left out of the expected list.
        if (type == DRIVE_REMOVABLE || type == DRIVE_FIXED || type == DRIVE_REMOTE)
            expected.push_back("[d] " + root);
    }
    ASSERT_FALSE(expected.empty());
    CThumbBrowser browser("");
    // "C:\\.." resolves to the empty path, which shows the drives and leaves no current folder.
    browser.SetFolder("C:\\..", FALSE);
    EXPECT_EQ(Items(browser), expected);
    EXPECT_EQ(browser.m_currentFolder.str(), "");
    // Listing again while the drives are shown lists the last folder listed.
    browser.SetFolder("C:\\", FALSE);
    browser.SetFolder("C:\\..", FALSE);
    // Refresh relists C:\, the last folder listed, so its parent item "C:\\.." comes first again.
    browser.Refresh();
    EXPECT_EQ(browser.m_currentFolder.str(), "C:\\");
    EXPECT_EQ(browser.GetItem(0).path.str(), "C:\\..");
}

}  // namespace
