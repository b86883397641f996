// The per-user content folder in a scratch folder standing for My Documents
// and the program's folder: first use, version top-ups that never overwrite,
// listings sorted without regard to case, and a system without a documents
// folder.
#include <windows.h>

#include <string>
#include <vector>

#include "UserContentFolder.h"
#include "app_fixtures.h"
#include "gtest_wine.h"
#include "platform/framework/app.h"
#include "rules/SystemFolders.h"
#include "test_paths.h"

namespace {

// The app's profile lives under this key; the tree is removed before each test and again when the
// app object is destroyed, so no test sees a content version recorded by another.
const char kProfileKey[] = "Software\\VeltraneContentTest";

class TestApp : public CWinApp {
public:
    // Pointing the profile at the key above makes the sync record that CUserContentFolder reads
    // and writes land there, where SyncValue and the tests can reach it.
    TestApp() : CWinApp("Veltrane") { SetRegistryKey("VeltraneContentTest"); }
    ~TestApp() override { RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey); }
};

TestApp theApp;

// The content folder with My Documents and the program's folder in scratch.
class ScratchContentFolder : public CUserContentFolder {
public:
    // Both folder lookups are overridden, so the base class copies from and lists into scratch
    // folders; an empty documents path gives the case of a system with no documents folder.
    ScratchContentFolder(const std::string& documents, const std::string& program, int version)
        : CUserContentFolder("Veltrane", version), m_documents(documents.c_str()), m_program(program.c_str())
    {
    }
    CString GetDocumentsFolder() const override { return m_documents; }
    CString GetShippedContentFolder() const override { return m_program; }

private:
    CString m_documents;
    CString m_program;
};

void WriteText(const std::string& path, const std::string& text)
{
    // CREATE_ALWAYS truncates an existing file, so the same helper seeds the shipped defaults and
    // writes a user's edit over a copied preset.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    ::WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::string ReadText(const std::string& path)
{
    const std::vector<BYTE> bytes = vt_test::FileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Only the part after the last backslash is kept; with no backslash rfind gives npos, npos + 1
// wraps to 0, and the whole path is returned.
std::vector<std::string> Names(const CStringArray& files)
{
    std::vector<std::string> names;
    for (int i = 0; i < files.GetSize(); ++i) {
        const std::string path = files[i].str();
        names.push_back(path.substr(path.rfind('\\') + 1));
    }
    return names;
}

int SyncValue()
{
    // The content version last copied for Presets; 0 means nothing has been recorded yet.
    return int(theApp.GetProfileInt("Sync", "Presets", 0));
}

class ContentFolder : public testing::Test {
protected:
    // Each test starts from an empty profile, an empty documents folder and a program folder
    // holding three presets with mixed-case names and extensions, a preview image and a directory
    // named like a preset.
    void SetUp() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
        documents = scratch.Path("docs");
        program = scratch.Path("program");
        CreateDirectoryA(documents.c_str(), nullptr);
        CreateDirectoryA(program.c_str(), nullptr);
        CreateDirectoryA((program + "\\Presets").c_str(), nullptr);
        WriteText(program + "\\Presets\\b.prs", "default b");
        WriteText(program + "\\Presets\\A.prs", "default A");
        WriteText(program + "\\Presets\\c.jpg", "preview");
        WriteText(program + "\\Presets\\Zeta.PRS", "default Zeta");
        // A directory whose name looks like a preset is never listed.
        CreateDirectoryA((program + "\\Presets\\folder.prs").c_str(), nullptr);
        // Where the listing is expected to put the user's copy: the documents folder, then the
        // program name, then the content name.
        presets = documents + "\\Veltrane\\Presets";
    }

    CStringArray List(int version)
    {
        // A fresh object for each call, so every listing runs the version check against the
        // profile again.
        ScratchContentFolder folder(documents, program, version);
        CStringArray files;
        EXPECT_STREQ(folder.ListFiles("Presets", "prs", files), presets.c_str());
        return files;
    }

    vt_test::ScratchDir scratch;
    std::string documents, program, presets;
};

TEST_F(ContentFolder, FirstUseCreatesFillsRecordsAndListsSorted)
{
    const CStringArray files = List(1);
    EXPECT_EQ(Names(files), (std::vector<std::string>{"A.prs", "b.prs", "Zeta.PRS"}));
    EXPECT_EQ(files[0].str(), presets + "\\A.prs");
    // The preview is copied though it is not listed: the copy takes the whole folder, the listing
    // only the requested extension.
    EXPECT_EQ(ReadText(presets + "\\c.jpg"), "preview");
    EXPECT_EQ(SyncValue(), 1);
}

TEST_F(ContentFolder, TopUpsKeepUserEditsAndBringBackDeletedDefaultsOncePerVersion)
{
    List(1);
    WriteText(presets + "\\A.prs", "edited by the user");
    ASSERT_TRUE(DeleteFileA((presets + "\\b.prs").c_str()));

    // The same version again: nothing is copied.
    EXPECT_EQ(Names(List(1)), (std::vector<std::string>{"A.prs", "Zeta.PRS"}));

    // A new content version tops up once: the deleted default is back, the
    // edit stays.
    EXPECT_EQ(Names(List(2)), (std::vector<std::string>{"A.prs", "b.prs", "Zeta.PRS"}));
    EXPECT_EQ(ReadText(presets + "\\A.prs"), "edited by the user");
    EXPECT_EQ(SyncValue(), 2);
    // Deleted again after version 2 was recorded, the default stays gone, since the top-up runs
    // once for each version.
    ASSERT_TRUE(DeleteFileA((presets + "\\b.prs").c_str()));
    EXPECT_EQ(Names(List(2)), (std::vector<std::string>{"A.prs", "Zeta.PRS"}));
}

TEST_F(ContentFolder, ExistingEmptyFolderWithVersionRecordedStaysEmpty)
{
    // The folder exists and version 1 is recorded, so nothing is copied; the record, not whether
    // the folder is empty, decides.
    CreateDirectoryA((documents + "\\Veltrane").c_str(), nullptr);
    CreateDirectoryA(presets.c_str(), nullptr);
    theApp.WriteProfileInt("Sync", "Presets", 1);
    EXPECT_EQ(List(1).GetSize(), 0);
    EXPECT_FALSE(Exists(presets + "\\A.prs"));
}

TEST_F(ContentFolder, WithoutDocumentsFolderNothingIsCreatedOrRecorded)
{
    // With no documents path, both listing and lookup return an empty path, and the version record
    // stays 0.
    ScratchContentFolder folder("", program, 1);
    CStringArray files;
    EXPECT_STREQ(folder.ListFiles("Presets", "prs", files), "");
    EXPECT_EQ(files.GetSize(), 0);
    EXPECT_STREQ(folder.GetContentFolder("Presets", TRUE), "");
    EXPECT_EQ(SyncValue(), 0);
    // Once the folder is there, the first listing fills it.
    EXPECT_EQ(List(1).GetSize(), 3);
}

TEST_F(ContentFolder, ListingAppendsAfterExistingEntriesAndSortsTheWhole)
{
    // Whole paths are compared: entries of other folders sort by their folder.
    CStringArray files;
    files.Add((program + "\\Presets\\m.prs").c_str());
    files.Add("A:\\first.prs");
    // The three shipped presets are appended after the two entries already there; "A:\first.prs"
    // sorts first because its folder sorts before the program folder's path.
    CUserContentFolder::ListFolderFiles(CString(program.c_str()) + "\\Presets\\", "prs", files, TRUE);
    EXPECT_EQ(Names(files), (std::vector<std::string>{"first.prs", "A.prs", "b.prs", "m.prs", "Zeta.PRS"}));
}

TEST(ShellFolders, LaterSourcesAnswerWhenEarlierOnesFail)
{
    // Each source pairs a library with a folder id, tried in order until one yields a path.
    const ShellFolderSource missingThenShell32[] = {{"nosuchlib.dll", 5}, {"shell32.dll", 5}};
    const CString documents = GetShellFolderPath(missingThenShell32, 2);
    EXPECT_FALSE(documents.IsEmpty());
    // A source that fails (an unknown folder id) hands over too.
    const ShellFolderSource failingThenShell32[] = {{"shell32.dll", 0x7F}, {"shell32.dll", 5}};
    EXPECT_STREQ(GetShellFolderPath(failingThenShell32, 2), documents);
    const ShellFolderSource none[] = {{"nosuchlib.dll", 5}, {"shell32.dll", 0x7F}};
    // Every source fails here, so the result is empty rather than any fallback path.
    EXPECT_STREQ(GetShellFolderPath(none, 2), "");
    // The real documents folder is found, never the drive root.
    CUserContentFolder folder("Veltrane", 1);
    EXPECT_STREQ(folder.GetDocumentsFolder(), documents);
    EXPECT_STRNE(folder.GetDocumentsFolder(), "C:\\");
}

TEST(ShellFolders, SystemLibrariesComeFromTheSystemFolder)
{
    HMODULE shell = LoadSystemLibrary("shell32.dll");
    ASSERT_NE(shell, nullptr);
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, sizeof system);
    const std::string path = GetModulePath(shell).str();
    // The loaded module's path must begin with the system directory, compared without regard to
    // case.
    EXPECT_EQ(lstrcmpiA(path.substr(0, strlen(system)).c_str(), system), 0) << path;
    FreeLibrary(shell);
    EXPECT_EQ(LoadSystemLibrary("nosuchlib.dll"), nullptr);
    // The program folder carries no trailing backslash and is the leading part of the module's own
    // path.
    EXPECT_EQ(GetProgramFolder().str() + "\\", GetModulePath().str().substr(0, GetProgramFolder().GetLength() + 1));
}

}  // namespace
