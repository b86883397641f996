// The rules on path and command-line text, one table of paths.
#include "gtest_wine.h"
#include "rules/PathText.h"

namespace {

// Each row pairs a path with the expected result of all four functions. Extensions are expected in
// lower case without their dot, and a trailing backslash means an empty name. The folder of
// "C:\.hidden" is "C:" with no backslash, while "C:\\" yields "C:\".
TEST(PathText, NameFolderExtensionAndTrailingBackslash)
{
    const struct {
        const char* path;
        const char* name;
        const char* folder;
        const char* extension;
        const char* dropped;  // without one trailing backslash
    } cases[] = {
        {"C:\\Photos\\IMG_0001.JPG", "IMG_0001.JPG", "C:\\Photos", "jpg", "C:\\Photos\\IMG_0001.JPG"},
        {"C:\\a.b\\noext", "noext", "C:\\a.b", "", "C:\\a.b\\noext"},
        {"C:\\a\\B.tar.JPEG", "B.tar.JPEG", "C:\\a", "jpeg", "C:\\a\\B.tar.JPEG"},
        {"out.Tif", "out.Tif", "", "tif", "out.Tif"},
        {"\\photo.jpg", "photo.jpg", "", "jpg", "\\photo.jpg"},
        {"C:\\Docs\\", "", "C:\\Docs", "", "C:\\Docs"},
        {"C:\\\\", "", "C:\\", "", "C:\\"},
        {"C:\\.hidden", ".hidden", "C:", "hidden", "C:\\.hidden"},
        {"\\\\server\\share\\a.png", "a.png", "\\\\server\\share", "png", "\\\\server\\share\\a.png"},
        {"", "", "", "", ""},
    };
    // Each check streams its path, so a failure names its row.
    for (const auto& c : cases) {
        EXPECT_STREQ(FileNameOf(c.path), c.name) << c.path;
        EXPECT_STREQ(FolderOf(c.path), c.folder) << c.path;
        EXPECT_STREQ(FileExtension(c.path), c.extension) << c.path;
        EXPECT_STREQ(DropTrailingBackslash(c.path), c.dropped) << c.path;
    }
}

// Quotes are expected to come off each end even when unpaired ("a.tsy) and when doubled, while
// quotes inside stay, as the two-path row shows.
TEST(PathText, QuotesStrippedFromBothEndsOnly)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\"C:\\My Projects\\a.tsy\"", "C:\\My Projects\\a.tsy"},
        {"C:\\a.tsy", "C:\\a.tsy"},
        {"\"\"C:\\a.tsy\"\"", "C:\\a.tsy"},
        {"\"C:\\a.tsy\" \"D:\\b.tsy\"", "C:\\a.tsy\" \"D:\\b.tsy"},
        {"\"a.tsy", "a.tsy"},
        {"\"\"", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(StripOuterQuotes(c.in), c.out) << c.in;
}

}  // namespace
