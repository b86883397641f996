// The check a remembered folder passes before a dialog opens in it, over a
// table of stored values: folders Windows would read as devices, folders
// that are gone, files, relative and over-long paths.
#include <windows.h>

#include <string>

#include "gtest_wine.h"
#include "linux_files.h"
#include "rules/StartFolder.h"
#include "test_paths.h"

namespace {

TEST(StartFolder, OnlyAnExistingFullFolderPathIsHandedOverWithItsBackslash)
{
    vt_test::ScratchDir dir;
    for (const char* name : {"aux", "con", "nul", "prn", "com1", "lpt1", "con.txt"})
        ASSERT_TRUE(vt_test::LinuxMakeFolder(dir.UnixPath(name))) << name;
    CloseHandle(CreateFileA(dir.Path("file.jpg").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    // The longest folder path a dialog gets, with its backslash: MAX_PATH - 1.
    const std::string longest = dir.Path(std::string(MAX_PATH - 2 - dir.Path().size() - 1, 'l'));
    ASSERT_TRUE(CreateDirectoryA(longest.c_str(), nullptr));

    const struct {
        std::string stored;
        std::string handed;
    } cases[] = {
        {dir.Path(), dir.Path() + "\\"},
        {dir.Path() + "\\", dir.Path() + "\\"},
        {dir.Path("aux"), dir.Path("aux\\")},
        {dir.Path("con"), dir.Path("con\\")},
        {dir.Path("NUL"), dir.Path("NUL\\")},
        {dir.Path("prn"), dir.Path("prn\\")},
        {dir.Path("com1"), dir.Path("com1\\")},
        {dir.Path("lpt1\\"), dir.Path("lpt1\\")},
        {dir.Path("con.txt"), dir.Path("con.txt\\")},
        {longest, longest + "\\"},
        {"C:\\", "C:\\"},
        {"c:\\windows", "c:\\windows\\"},
        // Not a folder, or none that exists.
        {dir.Path("gone"), ""},
        {dir.Path("file.jpg"), ""},
        {dir.Path("com2"), ""},
        {longest + "l", ""},
        {dir.Path(std::string(1200, 'x')), ""},
        // Not a full path: it would depend on the current folder or drive.
        {"CON", ""},
        {"aux", ""},
        {"windows", ""},
        {"\\windows", ""},
        {"C:windows", ""},
        {"\\\\", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(UsableStartFolder(c.stored.c_str()), c.handed.c_str()) << c.stored;
}

}  // namespace
