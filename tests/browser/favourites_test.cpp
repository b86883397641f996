// Favourites in the browser: the file they live in, adding, blinking,
// removing, and saving where the folder is unknown or cannot be written.
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "browser/FavouritesFile.h"
#include "browser/FavouritesStore.h"
#include "browser/ThumbBrowser.h"
#include "file_size_limit.h"
#include "gtest_wine.h"
#include "memory_limit.h"
#include "recording_app.h"
#include "test_paths.h"

namespace {

using vt_test::ScratchDir;

std::vector<unsigned char> FileBytes(const ScratchDir& dir, const std::string& name)
{
    std::ifstream in(dir.UnixPath(name), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FavouritesTest : public ::testing::Test {
protected:
    void SetUp() override { TheApp().Reset(); }
    ScratchDir m_dir;
};

TEST_F(FavouritesTest, AddingWritesTheArchiveBytes)
{
    const std::string three = "C:\\", long259 = "C:\\" + std::string(256, 'f');
    {
        CThumbBrowser browser(m_dir.Path().c_str());
        EXPECT_EQ(browser.GetFavouritesPath().str(), m_dir.Path("browseravg.fav"));
        browser.AddFavourite(three.c_str(), POINT{0, 0});
        browser.AddFavourite(long259.c_str(), POINT{0, 0});
        // The same path again is not stored twice; another case is another folder.
        browser.AddFavourite(three.c_str(), POINT{0, 0});
        EXPECT_EQ(browser.GetFavourites().GetSize(), 2);
        EXPECT_TRUE(browser.IsFavourite(three.c_str()));
        EXPECT_FALSE(browser.IsFavourite("c:\\"));
    }
    std::vector<unsigned char> expected = {2, 0, 0, 0, 3, 'C', ':', '\\', 0xFF, 0x03, 0x01};
    expected.insert(expected.end(), long259.begin(), long259.end());
    EXPECT_EQ(FileBytes(m_dir, "browseravg.fav"), expected);

    // A new browser reads them back.
    CThumbBrowser again(m_dir.Path().c_str());
    ASSERT_EQ(again.GetFavourites().GetSize(), 2);
    EXPECT_EQ(again.GetFavourites()[1].str(), long259);
    EXPECT_TRUE(TheApp().prompts.empty());
}

TEST_F(FavouritesTest, DamagedFileGivesNoFavourites)
{
    std::ofstream(m_dir.UnixPath("browseravg.fav"), std::ios::binary).write("\xFF\xFF\xFF\x7F\x01x", 6);
    CThumbBrowser browser(m_dir.Path().c_str());
    EXPECT_EQ(browser.GetFavourites().GetSize(), 0);
    CStringArray list;
    list.Add("left over");
    EXPECT_FALSE(ReadFavouritesFile(m_dir.Path("browseravg.fav").c_str(), list));
    EXPECT_EQ(list.GetSize(), 0);
}

// A 50 MB file of empty entries gives an empty list at once (only its first
// entries are read), and the list stays usable: an added favourite replaces
// the file.
TEST_F(FavouritesTest, HugeFileOfEmptyEntriesLeavesAUsableList)
{
    {
        std::ofstream out(m_dir.UnixPath("browseravg.fav"), std::ios::binary);
        const std::uint32_t count = 50000000;
        out.write(reinterpret_cast<const char*>(&count), 4);
        const std::vector<char> empties(1 << 20, 0);
        for (int i = 0; i < 50; ++i)
            out.write(empties.data(), std::streamsize(empties.size()));
    }
    CThumbBrowser browser(m_dir.Path().c_str());
    EXPECT_EQ(browser.GetFavourites().GetSize(), 0);
    browser.AddFavourite("C:\\", POINT{0, 0});
    EXPECT_EQ(FileBytes(m_dir, "browseravg.fav"), (std::vector<unsigned char>{1, 0, 0, 0, 3, 'C', ':', '\\'}));
    EXPECT_TRUE(TheApp().prompts.empty());
}

// Only what the file would give back is added: no empty folder (the drive
// list's), no path over MAX_PATH characters, no more than kMaxFavourites.
TEST_F(FavouritesTest, OnlyPathsTheFileKeepsAreAdded)
{
    CThumbBrowser browser(m_dir.Path().c_str());
    browser.AddFavourite("", POINT{0, 0});
    browser.AddFavourite(("C:\\" + std::string(258, 'x')).c_str(), POINT{0, 0});
    EXPECT_EQ(browser.GetFavourites().GetSize(), 0);
    EXPECT_EQ(GetFileAttributesA(m_dir.Path("browseravg.fav").c_str()), INVALID_FILE_ATTRIBUTES);
    for (size_t i = 0; i <= kMaxFavourites; ++i)
        browser.AddFavourite(("C:\\" + std::to_string(i)).c_str(), POINT{0, 0});
    EXPECT_EQ(size_t(browser.GetFavourites().GetSize()), kMaxFavourites);
    CThumbBrowser again(m_dir.Path().c_str());
    EXPECT_EQ(size_t(again.GetFavourites().GetSize()), kMaxFavourites);
    EXPECT_FALSE(again.IsFavourite(("C:\\" + std::to_string(kMaxFavourites)).c_str()));
}

TEST_F(FavouritesTest, UnknownFolderKeepsNoFile)
{
    CThumbBrowser browser("");
    EXPECT_EQ(browser.GetFavouritesPath().str(), "");
    browser.AddFavourite("C:\\", POINT{0, 0});
    EXPECT_EQ(browser.GetFavourites().GetSize(), 1);
    EXPECT_EQ(GetFileAttributesA("\\browseravg.fav"), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(TheApp().prompts.empty());
}

TEST_F(FavouritesTest, FailedSaveIsReportedOnce)
{
    CThumbBrowser browser(m_dir.Path("no such folder").c_str());
    browser.AddFavourite("C:\\", POINT{0, 0});
    browser.AddFavourite("D:\\", POINT{0, 0});
    ASSERT_EQ(TheApp().prompts.size(), 1u);
    EXPECT_EQ(TheApp().prompts[0], "The favourites file:\n\n" + m_dir.Path("no such folder\\browseravg.fav") +
                                       "\n\ncan not be written.");
}

// On a full disk adding a favourite says so and leaves the file byte for
// byte as it was, with no side file beside it; the next save that fits
// writes the whole list.
TEST_F(FavouritesTest, AFullDiskLeavesTheFileAsItWas)
{
    const std::string long259 = "C:\\" + std::string(256, 'f');
    CThumbBrowser browser(m_dir.Path().c_str());
    for (int i = 0; i < 20; ++i)
        browser.AddFavourite(("C:\\folder " + std::to_string(i)).c_str(), POINT{0, 0});
    const std::vector<unsigned char> old = FileBytes(m_dir, "browseravg.fav");
    ASSERT_GT(old.size(), 200u);
    {
        vt_test::FileSizeLimit full(64);
        ASSERT_TRUE(full.Active());
        browser.AddFavourite(long259.c_str(), POINT{0, 0});
    }
    ASSERT_EQ(TheApp().prompts.size(), 1u);
    EXPECT_EQ(TheApp().prompts[0], "The favourites file:\n\n" + m_dir.Path("browseravg.fav") + "\n\ncan not be written.");
    EXPECT_EQ(FileBytes(m_dir, "browseravg.fav"), old);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(m_dir.Path("*.part").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);

    browser.AddFavourite("D:\\", POINT{0, 0});
    CThumbBrowser again(m_dir.Path().c_str());
    EXPECT_EQ(again.GetFavourites().GetSize(), 22);
    EXPECT_TRUE(again.IsFavourite(long259.c_str()));
}

// Only the first kFavouritesReadLimit bytes of a file are read, however
// large it is: a gigabyte-long file reads in the memory of its entries.
TEST_F(FavouritesTest, OnlyTheReadLimitOfAHugeFileIsRead)
{
    const std::string path = m_dir.Path("browseravg.fav");
    CStringArray list;
    list.Add("C:\\");
    ASSERT_TRUE(WriteFavouritesFile(path.c_str(), list));
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = LONGLONG(1) << 30;
    EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);
    list.RemoveAll();
    {
        vt_test::MemoryLimit limit(size_t(256) << 20);
        ASSERT_TRUE(limit.Active());
        EXPECT_TRUE(ReadFavouritesFile(path.c_str(), list));
    }
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0].str(), "C:\\");
}

TEST_F(FavouritesTest, RemovalNeedsATabUnderThePoint)
{
    CThumbBrowser browser(m_dir.Path().c_str());
    // Without a window the client is empty: the tabs take the 16 rows
    // above its bottom, y from -16.
    EXPECT_FALSE(browser.StartFavouriteRemoval(10, 0));
    browser.AddFavourite("C:\\", POINT{0, 0});
    browser.AddFavourite("D:\\", POINT{0, 0});
    EXPECT_FALSE(browser.StartFavouriteRemoval(10, -17));
    EXPECT_FALSE(browser.StartFavouriteRemoval(160, 0));
    EXPECT_FALSE(browser.StartFavouriteRemoval(-5, 0));
    EXPECT_TRUE(browser.StartFavouriteRemoval(85, 0));
    EXPECT_TRUE(browser.StartFavouriteRemoval(10, -16));
}

}  // namespace
