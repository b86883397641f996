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

// A drive "1:" of the prefix the test runs in, for as long as the object
// lives: Wine takes any link among the prefix's devices as a drive, a digit
// for a letter included, so "1:\" can be an existing folder.
class DigitDrive {
public:
    explicit DigitDrive(const std::string& unixTarget)
    {
        // "C:\" is the prefix's "dosdevices/c:/" or "drive_c/".
        std::string devices = vt_test::UnixPath("C:\\");
        const size_t at = devices.rfind("/dosdevices/");
        devices = at != std::string::npos ? devices.substr(0, at) : devices.substr(0, devices.rfind("/drive_c"));
        m_link = devices + "/dosdevices/1:";
        m_made = vt_test::LinuxMakeLink(unixTarget, m_link);
    }
    ~DigitDrive()
    {
        if (m_made)
            vt_test::LinuxRemoveTree(m_link);
    }
    DigitDrive(const DigitDrive&) = delete;
    DigitDrive& operator=(const DigitDrive&) = delete;

private:
    std::string m_link;
    bool m_made = false;
};

// At the edges of what is refused: a folder that exists but whose path is
// one character past the longest (MAX_PATH with its backslash), and a
// folder that exists on a drive named by a digit, which is no full path.
TEST(StartFolder, AnExistingFolderPastTheLimitsIsNotHandedOver)
{
    vt_test::ScratchDir dir;
    const std::string name(MAX_PATH - 1 - dir.Path().size() - 1, 'l');
    ASSERT_TRUE(vt_test::LinuxMakeFolder(dir.UnixPath(name)));
    ASSERT_TRUE(vt_test::LinuxMakeFolder(dir.UnixPath("x")));
    const std::string tooLong = dir.Path(name);
    ASSERT_EQ(tooLong.size(), size_t(MAX_PATH - 1));
    DigitDrive drive(dir.UnixPath());
    const DWORD onDrive = GetFileAttributesA("1:\\x\\");
    ASSERT_NE(onDrive, INVALID_FILE_ATTRIBUTES) << "the drive 1: must work for this test";
    ASSERT_TRUE(onDrive & FILE_ATTRIBUTE_DIRECTORY);
    for (const std::string& stored : {tooLong, tooLong + "\\", std::string("1:\\x"), std::string("1:\\x\\"),
                                      std::string("1:\\")})
        EXPECT_STREQ(UsableStartFolder(stored.c_str()), "") << stored;
}

}  // namespace
