// Folder names and paths: which are valid, which get created, and what the
// user is told or asked.
#include <windows.h>

#include <string>

#include "browser/FolderChecks.h"
#include "gtest_wine.h"
#include "linux_files.h"
#include "recording_app.h"
#include "test_paths.h"

namespace {

using vt_test::ScratchDir;

// True only when the path exists and its attributes carry the directory bit, so a missing path or
// a plain file both give false.
bool IsFolder(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(FolderChecks, PathComponents)
{
    struct Case {
        const char* name;
        BOOL valid;
    } cases[] = {
        {"Photos", TRUE},     {"a b", TRUE},      {"x.y", TRUE},     {"Фото", TRUE},
        {"", FALSE},          {" lead", FALSE},   {"trail ", FALSE}, {"\tx", FALSE},
        {"x.", FALSE},        {".git", FALSE},    {".", FALSE},      {"..", FALSE},
        {"a?b", FALSE},       {"a*", FALSE},      {"a\"b", FALSE},   {"a/b", FALSE},
        {"a:b", FALSE},       {"a<b", FALSE},     {"a>b", FALSE},    {"a\\b", FALSE},
        {"a|b", FALSE},
    };
    // The brackets in the failure message make leading or trailing blanks and tabs visible.
    for (const Case& c : cases)
        EXPECT_EQ(IsValidPathComponent(c.name), c.valid) << "[" << c.name << "]";
    EXPECT_FALSE(IsValidPathComponent(nullptr));
}

TEST(FolderChecks, PathsCheckedWithoutCreating)
{
    // Three characters of "C:\" plus 300 letters make 303, which is more than MAX_PATH (260).
    const std::string longPath = "C:\\" + std::string(300, 'a');
    struct Case {
        const char* path;
        int code;
    } cases[] = {
        {"C:\\", FolderPathValid},
        {"q:\\", FolderPathValid},            // a drive root is only checked for its form
        {"C:\\Photos\\2024", FolderPathValid},
        {"\\\\server\\share", FolderPathValid},
        {"C:\\Photos\\", FolderPathInvalid},  // a trailing backslash
        {"C:\\Photos\\\\x", FolderPathInvalid},
        {"C:\\Photos\\x.", FolderPathInvalid},
        {"C:\\Pho?tos", FolderPathInvalid},
        {"C:\\a\\..\\b", FolderPathInvalid},
        {"Photos\\2024", FolderPathInvalid},  // relative: a backslash second is no root
        {"a\\b", FolderPathInvalid},
        {"C:Photos", FolderPathInvalid},
        {"C:", FolderPathInvalid},
        {"\\", FolderPathInvalid},
        {"", FolderPathInvalid},
        {longPath.c_str(), FolderPathInvalid},  // refused, never cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeFolderPath(c.path, TRUE), c.code) << c.path;
    EXPECT_EQ(MakeFolderPath(nullptr, TRUE), FolderPathInvalid);
}

TEST(FolderChecks, MakeFolderPathCreatesEveryLevel)
{
    ScratchDir dir;
    const std::string deep = dir.Path("a\\b b\\c");
    // With FALSE every missing level is made in turn: a, then "a\b b", then c.
    EXPECT_EQ(MakeFolderPath(deep.c_str(), FALSE), FolderPathValid);
    EXPECT_TRUE(IsFolder(deep));
    // A level that cannot be made (a file is in its place) stops the walk.
    HANDLE file = CreateFileA(dir.Path("file").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    // Closing the handle leaves an empty file that blocks the folder of the same name.
    CloseHandle(file);
    EXPECT_EQ(MakeFolderPath(dir.Path("file\\sub").c_str(), FALSE), FolderPathNotCreated);
    // A drive letter that does not exist.
    char root[] = "?:\\";
    for (char c = 'Z'; c >= 'D'; --c) {
        root[0] = c;
        if (GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR)
            break;
    }
    ASSERT_EQ(GetDriveTypeA(root), UINT(DRIVE_NO_ROOT_DIR));
    // The same kind of root that the form check accepts cannot be created, nor can a folder below
    // it.
    EXPECT_EQ(MakeFolderPath(root, FALSE), FolderPathNotCreated);
    EXPECT_EQ(MakeFolderPath((std::string(root) + "x").c_str(), FALSE), FolderPathNotCreated);
}

class ValidateFolderTest : public ::testing::Test {
protected:
    // Reset clears the recorded prompts, types and queued answers so each test sees only its own.
    void SetUp() override { TheApp().Reset(); }
    ScratchDir m_dir;
};

TEST_F(ValidateFolderTest, ExistingFolderPassesSilently)
{
    EXPECT_EQ(ValidateFolder(m_dir.Path().c_str(), TRUE), 0);
    EXPECT_TRUE(TheApp().prompts.empty());
}

TEST_F(ValidateFolderTest, MissingFolderIsCreatedOnYesAndKeptOnNo)
{
    const std::string path = m_dir.Path("new\\level");
    // The queued IDNO answers the creation question, so -1 comes back and not even the first level
    // "new" is made.
    TheApp().answers = {IDNO};
    EXPECT_EQ(ValidateFolder(path.c_str(), TRUE), -1);
    EXPECT_FALSE(IsFolder(m_dir.Path("new")));
    ASSERT_EQ(TheApp().prompts.size(), 1u);
    EXPECT_EQ(TheApp().prompts[0],
              "The folder:\n\n" + path + "\n\ndoes not exist. Do you want the folder to be created?");
    EXPECT_EQ(TheApp().types[0], UINT(MB_YESNO | MB_ICONQUESTION));

    TheApp().answers = {IDYES};
    EXPECT_EQ(ValidateFolder(path.c_str(), TRUE), 0);
    EXPECT_TRUE(IsFolder(path));
    // The second call asks again before creating both levels, so two prompts are recorded in all.
    EXPECT_EQ(TheApp().prompts.size(), 2u);
}

TEST_F(ValidateFolderTest, RefusalsAreExplained)
{
    // The file gives a path that exists but is not a folder.
    HANDLE file = CreateFileA(m_dir.Path("photo.jpg").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    CloseHandle(file);
    struct Case {
        std::string path;
        int code;
        const char* ending;
    } cases[] = {
        {m_dir.Path("x\\"), FolderPathInvalid, "is invalid. Please reenter."},
        {m_dir.Path("bad?"), FolderPathInvalid, "is invalid. Please reenter."},
        // A file is not a folder: nothing is asked and the check fails.
        {m_dir.Path("photo.jpg"), FolderPathNotCreated, "can not be created. Please double check."},
    };
    for (const Case& c : cases) {
        // Reset per case keeps prompts[0] as this case's own message.
        TheApp().Reset();
        EXPECT_EQ(ValidateFolder(c.path.c_str(), TRUE), c.code) << c.path;
        ASSERT_EQ(TheApp().prompts.size(), 1u) << c.path;
        EXPECT_EQ(TheApp().prompts[0], "The folder:\n\n" + c.path + "\n\n" + c.ending);
        // Refusals use an OK box with a warning icon, not the yes/no question.
        EXPECT_EQ(TheApp().types[0], UINT(MB_OK | MB_ICONWARNING));
    }
}

TEST_F(ValidateFolderTest, OutputFoldersAreCreatedWithoutAsking)
{
    const std::string path = m_dir.Path("out\\jpeg");
    // The trailing backslash is accepted here, although MakeFolderPath refuses it, and the missing
    // levels are made without a prompt.
    EXPECT_EQ(CheckOutputFolder((path + "\\").c_str()), 0);
    EXPECT_TRUE(IsFolder(path));
    EXPECT_TRUE(TheApp().prompts.empty());
    // An empty folder is no folder; a bare drive is its root.
    EXPECT_EQ(CheckOutputFolder(""), FolderPathInvalid);
    EXPECT_EQ(TheApp().prompts.size(), 1u);
    TheApp().Reset();
    // A bare drive counts as its root, so it passes with no warning.
    EXPECT_EQ(CheckOutputFolder("C:"), 0);
    EXPECT_TRUE(TheApp().prompts.empty());
}

}  // namespace
