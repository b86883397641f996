// The preset pane inside the running shell, on a real photo: the default
// presets listed from a per-user folder seeded from the build's program
// folder, applying (a dynamic preset shows its range on the adjust pane;
// damaged files and a missing document change nothing), saving (the 52
// bytes and the preview, refused names, the overwrite question, an
// unwritable file), deleting down to the empty-folder question, the
// command buttons, and the frame's forwarding of input files, navigator
// and wheel.
#include <windows.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "AdjustPane.h"
#include "AdjustSliders.h"
#include "MainFrame.h"
#include "PresetPane.h"
#include "UserContentFolder.h"
#include "VeltraneApp.h"
#include "VeltraneDoc.h"
#include "VeltraneView.h"
#include "app_fixtures.h"
#include "browser/PresetFile.h"
#include "driven_ticks.h"
#include "file_size_limit.h"
#include "gtest_wine.h"
#include "linux_files.h"
#include "res/resource.h"
#include "test_paths.h"
#include "user_input.h"

namespace {

using vt_test::ScratchDir;

const char kPhoto[] = "nature/FreshFlower.jpg";

// The program's application object with scripted message boxes.
class PaneApp : public CVeltraneApp {
public:
    std::vector<std::string> prompts;
    std::deque<int> answers;

    int DoMessageBox(LPCSTR prompt, UINT, UINT) override
    {
        prompts.push_back(prompt);
        if (answers.empty())
            return IDNO;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

PaneApp theApp;

// The content folder with My Documents and the program's folder in scratch.
class ScratchContentFolder : public CUserContentFolder {
public:
    ScratchContentFolder(const CString& documents, const CString& program)
        : CUserContentFolder("Veltrane", 1), m_documents(documents), m_program(program)
    {
    }
    CString GetDocumentsFolder() const override { return m_documents; }
    CString GetShippedContentFolder() const override { return m_program; }

private:
    CString m_documents;
    CString m_program;
};

// The pane with its presets under scratch folders and the name dialog
// answered by the test.
class TestPresetPane : public CPresetPane {
public:
    CString documents, program;
    std::vector<std::string> offered;  // names the dialog was opened with
    std::string typed;                 // what the user types
    bool ok = true;
    bool realDialog = false;           // the program's own name dialog asks

    using CPresetPane::OnHScroll;

protected:
    std::unique_ptr<CUserContentFolder> NewContentFolder() const override
    {
        return std::make_unique<ScratchContentFolder>(documents, program);
    }
    BOOL AskPresetName(CString& name) override
    {
        if (realDialog)
            return CPresetPane::AskPresetName(name);
        offered.push_back(name.str());
        name = typed.c_str();
        return ok;
    }
};

// The settings' bytes, derived fields included.
std::vector<BYTE> Raw(const ToneSettings& s)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(&s);
    return std::vector<BYTE>(p, p + sizeof s);
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

int CountFiles(const std::string& folder)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    int count = 0;
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++count;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}

class PresetPaneTest : public testing::Test {
protected:
    void SetUp() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orvendel");
        vt_test::KeepQuickGuideClosedAtStart();
        m_commandLine = "";
        theApp.m_pszAppName = "Veltrane";
        theApp.m_lpCmdLine = &m_commandLine[0];
        theApp.m_hInstance = GetModuleHandleA(nullptr);
        ASSERT_TRUE(theApp.InitInstance());
        frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<CVeltraneView*>(frame->GetActiveView());
        doc = dynamic_cast<CVeltraneDoc*>(frame->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        // The frame's own pane lists the prefix's real preset folder; when
        // that is empty its question a second later is not this test's.
        frame->GetPresetPane().KillTimer(CPresetPane::kEmptyFolderTimer);
        vt_test::RunMessages(100);

        const std::string exe = vt_test::ProgramFile("veltrane.exe");
        pane.program = exe.substr(0, exe.rfind('\\')).c_str();
        pane.documents = m_documents.Path().c_str();
        folder = m_documents.Path("Veltrane\\Presets");
        pane.SetDocument(doc);
        ASSERT_TRUE(pane.Create(frame));
        pane.SetWindowPos(nullptr, 300, 100, 200, 620, SWP_NOZORDER | SWP_SHOWWINDOW);
        vt_test::RunMessages(50);
        theApp.prompts.clear();
        theApp.answers.clear();
    }
    void TearDown() override
    {
        pane.DestroyWindow();
        theApp.answers.clear();
        if (theApp.m_pMainWnd) {
            theApp.m_pMainWnd->SendMessage(WM_CLOSE);
            vt_test::RunMessages(50);
        }
        theApp.ExitInstance();
    }
    int IndexOf(const std::string& name)
    {
        for (int i = 0; i < pane.GetGrid().GetCount(); ++i)
            if (pane.GetGrid().GetItemName(i).str() == name)
                return i;
        return -1;
    }
    // The grid's notification, as the pane gets it.
    void Choose(int index)
    {
        pane.SendMessage(WM_HSCROLL, MAKEWPARAM(8, index), LPARAM(pane.GetGrid().m_hWnd));
    }
    void Press(int id)
    {
        pane.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(pane.GetDlgItem(id)->m_hWnd));
    }
    std::string Preset(const std::string& name) const { return folder + "\\" + name; }

    std::string m_commandLine;
    ScratchDir m_documents;
    std::string folder;
    CMainFrame* frame = nullptr;
    CVeltraneView* view = nullptr;
    CVeltraneDoc* doc = nullptr;
    TestPresetPane pane;
};

TEST_F(PresetPaneTest, TheDefaultPresetsSeedTheUserFolderAndListByTheirNames)
{
    const std::vector<std::string> expected = {"Colourless", "Monochrome", "Natural", "Soft",  "Landscape",
                                               "Portrait",   "Strong",     "Vivid",   "Detail", "Dramatic",
                                               "Night",      "Extreme",    "Grunge"};
    std::vector<std::string> names;
    for (int i = 0; i < pane.GetGrid().GetCount(); ++i)
        names.push_back(pane.GetGrid().GetItemName(i).str());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(pane.GetGrid().GetSelectedIndex(), 0);
    // Every preset came with its preview, and the stand-in preview too.
    EXPECT_EQ(CountFiles(folder), 2 * 13 + 1);
    EXPECT_TRUE(Exists(Preset("_default_.jpg")));
    // Each default preset reads as a whole preset of its tone mode.
    for (int i = 0; i < pane.GetGrid().GetCount(); ++i) {
        ToneSettings s;
        const CString path = pane.GetGrid().GetItemPath(i);
        ASSERT_EQ(ReadPresetFile(path, s), PresetReadResult::Ok) << path;
        EXPECT_EQ(s.toneMode, path[path.ReverseFind('\\') + 1] - '1') << path;
    }
    // The hidden folder button stays hidden.
    EXPECT_FALSE(pane.GetDlgItem(IDC_PRESET_OPEN_FOLDER)->IsWindowVisible());
    EXPECT_FALSE(pane.GetDlgItem(IDC_PRESET_GRID_FRAME)->IsWindowVisible());
}

TEST_F(PresetPaneTest, ADynamicPresetShowsItsRangeOnTheAdjustPaneAndRendersAgain)
{
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    CAdjustPane& adjust = frame->GetAdjustPane();
    ASSERT_FALSE(adjust.GetControl(IDC_SLIDER_DYNAMIC_RANGE)->IsWindowVisible());
    const std::vector<BYTE> before(doc->GetVisibleDib().GetBits(), doc->GetVisibleDib().GetBits() + 64);

    Choose(IndexOf("Dramatic"));  // 3dramatic.prs: tone mode 2, dynamic range 0.8
    EXPECT_EQ(doc->GetToneSettings().toneMode, ToneModeDynamic);
    EXPECT_EQ(doc->GetToneSettings().dynamicRange, 0.8f);
    EXPECT_EQ(adjust.GetToneMode(), ToneModeDynamic);
    EXPECT_EQ(adjust.GetSliderPos(IDC_SLIDER_DYNAMIC_RANGE), 800);
    EXPECT_TRUE(adjust.GetControl(IDC_SLIDER_DYNAMIC_RANGE)->IsWindowVisible());
    EXPECT_TRUE(doc->IsProcessed());
    EXPECT_NE(std::vector<BYTE>(doc->GetVisibleDib().GetBits(), doc->GetVisibleDib().GetBits() + 64), before);
    EXPECT_EQ(pane.GetCurrentPresetName().str(), "3dramatic");
    EXPECT_TRUE(theApp.prompts.empty());
    // The next save offers "new preset": the current name starts with a digit.
    pane.ok = false;
    Press(IDC_PRESET_ADD);
    EXPECT_EQ(pane.offered, (std::vector<std::string>{"new preset"}));
}

TEST_F(PresetPaneTest, DamagedOrVanishedPresetsChangeNoSetting)
{
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    std::vector<BYTE> good(52);
    ToneSettings wild;
    wild.toneMode = ToneModeExtreme;
    wild.strength = 0.2f;
    EncodePresetRecord(wild, good.data());
    std::vector<BYTE> badMode = good, notANumber = good;
    badMode[0] = 7;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(&notANumber[4 * 6], &nan, 4);
    const struct {
        const char* file;
        std::vector<BYTE> bytes;
        bool message;
    } cases[] = {
        {"0short.prs", std::vector<BYTE>(good.begin(), good.begin() + 51), true},
        {"0mode.prs", badMode, true},
        {"0nan.prs", notANumber, true},
    };
    for (const auto& c : cases)
        WriteBytes(Preset(c.file), c.bytes);
    pane.LoadPresets();
    const std::vector<BYTE> settings = Raw(doc->GetToneSettings());
    const int modeShown = frame->GetAdjustPane().GetToneMode();
    for (const auto& c : cases) {
        theApp.prompts.clear();
        const int index = IndexOf(PresetDisplayName(Preset(c.file).c_str()).str());
        ASSERT_GE(index, 0) << c.file;
        Choose(index);
        EXPECT_EQ(Raw(doc->GetToneSettings()), settings) << c.file;
        EXPECT_EQ(frame->GetAdjustPane().GetToneMode(), modeShown) << c.file;
        ASSERT_EQ(theApp.prompts.size(), 1u) << c.file;
        EXPECT_NE(theApp.prompts[0].find("was not applied"), std::string::npos) << theApp.prompts[0];
        EXPECT_EQ(pane.GetCurrentPresetName().str(), "new preset");
    }
    // Removed behind the program's back: nothing, not even a message.
    theApp.prompts.clear();
    const int soft = IndexOf("Soft");
    DeleteFileA(pane.GetGrid().GetItemPath(soft));
    EXPECT_EQ(pane.ApplyPreset(soft), pane.GetGrid().GetItemPath(soft));
    EXPECT_EQ(Raw(doc->GetToneSettings()), settings);
    EXPECT_TRUE(theApp.prompts.empty());
}

TEST_F(PresetPaneTest, AWildPresetRendersWhatTheSlidersShow)
{
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    // Tone mode 2 shows every slider; each float word the largest float.
    std::vector<BYTE> wild(52, 0);
    wild[0] = ToneModeDynamic;
    const float huge = std::numeric_limits<float>::max();
    for (int word = 1; word <= 11; ++word)
        std::memcpy(&wild[4 * word], &huge, 4);
    WriteBytes(Preset("0wild.prs"), wild);
    pane.LoadPresets();
    const int index = IndexOf("Wild");
    ASSERT_GE(index, 0);
    Choose(index);
    EXPECT_TRUE(theApp.prompts.empty());

    // Each slider sits at its end, and the setting is the value that end
    // stands for.
    CAdjustPane& adjust = frame->GetAdjustPane();
    for (const AdjustSlider& slider : kAdjustSliders) {
        SCOPED_TRACE(slider.id);
        EXPECT_EQ(adjust.GetSliderPos(slider.id), slider.maximum);
        EXPECT_EQ(doc->GetToneSettings().*slider.field, FieldFromSlider(slider, slider.maximum));
    }
    EXPECT_EQ(doc->GetToneSettings().channelBlur, 100.0f);

    // The photo still shows: most of its pixels are not black.
    const CDib32& shown = doc->GetVisibleDib();
    const size_t pixels = size_t(shown.GetWidth()) * size_t(shown.GetHeight());
    ASSERT_GT(pixels, 0u);
    const BYTE* bits = shown.GetBits();
    size_t lit = 0;
    for (size_t i = 0; i < pixels; ++i)
        lit += bits[4 * i] + bits[4 * i + 1] + bits[4 * i + 2] > 3 * 16;
    EXPECT_GT(lit, pixels / 2);
}

TEST_F(PresetPaneTest, WithoutADocumentNothingIsAppliedOrSaved)
{
    const std::vector<BYTE> settings = Raw(doc->GetToneSettings());
    pane.SetDocument(nullptr);
    ASSERT_GT(pane.GetGrid().GetCount(), 1);
    EXPECT_STREQ(pane.ApplyPreset(0), "");
    Choose(1);
    Press(IDC_PRESET_ADD);
    EXPECT_TRUE(pane.offered.empty());
    EXPECT_FALSE(pane.WritePreset(Preset("x.prs").c_str()));
    EXPECT_FALSE(Exists(Preset("x.prs")));
    pane.UpdateNavigator();
    EXPECT_EQ(Raw(doc->GetToneSettings()), settings);
    EXPECT_EQ(CountFiles(folder), 27);
    EXPECT_TRUE(theApp.prompts.empty());
    // No grid item at the index, or no window: nothing either.
    pane.SetDocument(doc);
    EXPECT_STREQ(pane.ApplyPreset(99), "");
    EXPECT_STREQ(pane.ApplyPreset(-1), "");
    EXPECT_EQ(Raw(doc->GetToneSettings()), settings);
}

TEST_F(PresetPaneTest, SavingWritesTheSettingsAndAPreviewAndSelectsThePreset)
{
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    ToneSettings s = doc->GetToneSettings();
    s.strength = 0.33f;
    s.toneMode = ToneModeNormalPlus;
    s.polarizer = 0.5f;
    doc->SetToneSettings(s);
    pane.typed = "My look";
    Press(IDC_PRESET_ADD);
    EXPECT_EQ(pane.offered, (std::vector<std::string>{"new preset"}));
    std::vector<BYTE> expected(52);
    EncodePresetRecord(doc->GetToneSettings(), expected.data());
    EXPECT_EQ(vt_test::FileBytes(vt_test::UnixPath(Preset("My look.prs"))), expected);
    CRasterImage preview;
    ASSERT_EQ(preview.Load(Preset("My look.jpg").c_str(), FileTypeJpeg), 0);
    EXPECT_EQ(preview.GetWidth(), 74u);
    EXPECT_EQ(preview.GetHeight(), 50u);
    const int index = IndexOf("My look");
    ASSERT_GE(index, 0);
    EXPECT_EQ(pane.GetGrid().GetSelectedIndex(), index);
    EXPECT_EQ(pane.GetCurrentPresetName().str(), "My look");
    EXPECT_TRUE(theApp.prompts.empty());
    // Saving again offers the name and asks before overwriting.
    pane.typed = "my LOOK";
    Press(IDC_PRESET_ADD);
    EXPECT_EQ(pane.offered.back(), "My look");
    ASSERT_EQ(theApp.prompts.size(), 1u);
    EXPECT_EQ(theApp.prompts[0], "Style already Exist\nDo you want to overwrite the existing style: 'my LOOK' ?");
}

TEST_F(PresetPaneTest, APresetSavedUnderATypedCyrillicNameIsThatFileAndListsAppliesAndDeletes)
{
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    ToneSettings saved = doc->GetToneSettings();
    saved.strength = 0.41f;
    saved.toneMode = ToneModeNormalPlus;
    doc->SetToneSettings(saved);
    pane.realDialog = true;
    vt_test::DialogTyping::Start(IDC_NAME_EDIT, "Мой пресет", IDOK);
    Press(IDC_PRESET_ADD);
    vt_test::DialogTyping::Stop();
    EXPECT_TRUE(vt_test::LinuxFileExists(vt_test::UnixPath(Preset("Мой пресет.prs"))));
    EXPECT_TRUE(vt_test::LinuxFileExists(vt_test::UnixPath(Preset("Мой пресет.jpg"))));
    const int index = IndexOf("Мой пресет");
    ASSERT_GE(index, 0);
    // Another preset, then this one again: its settings come back.
    Choose(IndexOf("Dramatic"));
    ASSERT_EQ(doc->GetToneSettings().toneMode, ToneModeDynamic);
    Choose(IndexOf("Мой пресет"));
    EXPECT_EQ(doc->GetToneSettings().toneMode, ToneModeNormalPlus);
    EXPECT_EQ(doc->GetToneSettings().strength, 0.41f);
    EXPECT_EQ(pane.GetCurrentPresetName().str(), "Мой пресет");
    pane.GetGrid().SelectIndex(IndexOf("Мой пресет"));
    theApp.answers = {IDYES};
    Press(IDC_PRESET_DELETE);
    EXPECT_FALSE(vt_test::LinuxFileExists(vt_test::UnixPath(Preset("Мой пресет.prs"))));
    EXPECT_EQ(IndexOf("Мой пресет"), -1);
}

TEST_F(PresetPaneTest, NamesThatCannotBePresetFilesAreRefusedAndNothingIsWritten)
{
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    for (const char* name : {"", "..\\..\\escape", "a/b", "x:y", "what?", "CON", "lpt3", "nul.txt", "_Default_",
                             "line\nbreak"}) {
        theApp.prompts.clear();
        pane.typed = name;
        Press(IDC_PRESET_ADD);
        ASSERT_EQ(theApp.prompts.size(), 1u) << name;
        EXPECT_EQ(theApp.prompts[0].rfind("Preset manager\n", 0), 0u) << name;
        EXPECT_EQ(CountFiles(folder), 27) << name;
    }
    EXPECT_EQ(CountFiles(m_documents.Path()), 0);
    EXPECT_EQ(CountFiles(m_documents.Path("Veltrane")), 0);
    // A name too long for the folder.
    theApp.prompts.clear();
    pane.typed = std::string(MAX_PATH, 'n');
    Press(IDC_PRESET_ADD);
    EXPECT_EQ(theApp.prompts.size(), 1u);
    EXPECT_EQ(CountFiles(folder), 27);
}

TEST_F(PresetPaneTest, OverwritingNeedsAYesForThePresetOrItsPreview)
{
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    const std::vector<BYTE> softBefore = vt_test::FileBytes(vt_test::UnixPath(Preset("1soft.prs")));
    const std::vector<BYTE> softPreview = vt_test::FileBytes(vt_test::UnixPath(Preset("1soft.jpg")));
    pane.typed = "1soft";
    theApp.answers = {IDNO};
    Press(IDC_PRESET_ADD);
    EXPECT_EQ(theApp.prompts.size(), 1u);
    EXPECT_EQ(vt_test::FileBytes(vt_test::UnixPath(Preset("1soft.prs"))), softBefore);
    EXPECT_EQ(vt_test::FileBytes(vt_test::UnixPath(Preset("1soft.jpg"))), softPreview);
    // The typed name is the current one even so.
    EXPECT_EQ(pane.GetCurrentPresetName().str(), "1soft");

    // A preview without its preset is not replaced without the question.
    WriteBytes(Preset("Orphan.jpg"), {1, 2, 3});
    theApp.prompts.clear();
    theApp.answers = {IDNO};
    pane.typed = "Orphan";
    Press(IDC_PRESET_ADD);
    EXPECT_EQ(theApp.prompts.size(), 1u);
    EXPECT_EQ(vt_test::FileBytes(vt_test::UnixPath(Preset("Orphan.jpg"))), (std::vector<BYTE>{1, 2, 3}));
    EXPECT_FALSE(Exists(Preset("Orphan.prs")));

    // Yes replaces both.
    theApp.prompts.clear();
    theApp.answers = {IDYES};
    pane.typed = "1soft";
    Press(IDC_PRESET_ADD);
    std::vector<BYTE> expected(52);
    EncodePresetRecord(doc->GetToneSettings(), expected.data());
    EXPECT_EQ(vt_test::FileBytes(vt_test::UnixPath(Preset("1soft.prs"))), expected);
    EXPECT_NE(vt_test::FileBytes(vt_test::UnixPath(Preset("1soft.jpg"))), softPreview);
}

TEST_F(PresetPaneTest, APresetThatCannotBeWrittenGetsNoPreviewAndSaysSo)
{
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    // A folder where the preset file would go.
    ASSERT_TRUE(CreateDirectoryA(Preset("Locked.prs").c_str(), nullptr));
    theApp.answers = {IDYES};
    pane.typed = "Locked";
    Press(IDC_PRESET_ADD);
    ASSERT_EQ(theApp.prompts.size(), 2u);  // the overwrite question, then the failure
    EXPECT_NE(theApp.prompts[1].find("could not be written"), std::string::npos) << theApp.prompts[1];
    EXPECT_FALSE(Exists(Preset("Locked.jpg")));
    RemoveDirectoryA(Preset("Locked.prs").c_str());
}

// Saving over a preset on a full disk says so and leaves its settings and
// its preview byte for byte as they were; a preview that cannot replace the
// old one is reported too.
TEST_F(PresetPaneTest, SavingOverAPresetThatCannotBeReplacedKeepsItAndSaysSo)
{
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    const std::vector<BYTE> softBefore = vt_test::FileBytes(vt_test::UnixPath(Preset("1soft.prs")));
    const std::vector<BYTE> softPreview = vt_test::FileBytes(vt_test::UnixPath(Preset("1soft.jpg")));
    ASSERT_EQ(softBefore.size(), 52u);
    theApp.answers = {IDYES};
    pane.typed = "1soft";
    {
        vt_test::FileSizeLimit full(20);
        ASSERT_TRUE(full.Active());
        Press(IDC_PRESET_ADD);
    }
    ASSERT_EQ(theApp.prompts.size(), 2u);  // the overwrite question, then the failure
    EXPECT_EQ(theApp.prompts[1], "Preset manager\nThe preset could not be written to " + Preset("1soft.prs") + ".");
    EXPECT_EQ(vt_test::FileBytes(vt_test::UnixPath(Preset("1soft.prs"))), softBefore);
    EXPECT_EQ(vt_test::FileBytes(vt_test::UnixPath(Preset("1soft.jpg"))), softPreview);
    EXPECT_EQ(CountFiles(folder), 27);

    // A folder where the preview would go: the settings are saved, the
    // preview's failure is told.
    ASSERT_TRUE(CreateDirectoryA(Preset("Shade.jpg").c_str(), nullptr));
    theApp.prompts.clear();
    theApp.answers = {IDYES};
    pane.typed = "Shade";
    Press(IDC_PRESET_ADD);
    ASSERT_EQ(theApp.prompts.size(), 2u);
    EXPECT_EQ(theApp.prompts[1],
              "Preset manager\nThe preset's preview could not be written to " + Preset("Shade.jpg") + ".");
    EXPECT_TRUE(Exists(Preset("Shade.prs")));
    RemoveDirectoryA(Preset("Shade.jpg").c_str());
}

TEST_F(PresetPaneTest, DeletingTheLastPresetBringsTheReloadQuestionASecondLater)
{
    // The delete question names the file with its first letter raised.
    pane.GetGrid().SelectIndex(IndexOf("Natural"));
    theApp.answers = {IDNO};
    Press(IDC_PRESET_DELETE);
    ASSERT_EQ(theApp.prompts.size(), 1u);
    EXPECT_EQ(theApp.prompts[0], "Delete Style\nDo you want to delete the  style: '1natural' ?");
    EXPECT_TRUE(Exists(Preset("1natural.prs")));

    while (pane.GetGrid().GetCount() > 0) {
        const std::string path = pane.GetGrid().GetItemPath(0).str();
        pane.GetGrid().SelectIndex(0);
        theApp.answers = {IDYES};
        Press(IDC_PRESET_DELETE);
        EXPECT_FALSE(Exists(path));
        EXPECT_FALSE(Exists(path.substr(0, path.size() - 3) + "jpg"));
    }
    EXPECT_EQ(CountFiles(folder), 1);  // only "_default_.jpg"
    theApp.prompts.clear();
    vt_test::RunMessages(600);
    EXPECT_TRUE(theApp.prompts.empty());
    theApp.answers = {IDYES};
    vt_test::RunMessages(700);
    ASSERT_EQ(theApp.prompts.size(), 1u);
    EXPECT_EQ(theApp.prompts[0],
              "Preset manager\nFor some reason your local presets are empty.\nPress YES to reload the default presets");
    // Yes copies the defaults back.
    EXPECT_EQ(pane.GetGrid().GetCount(), 13);
    vt_test::RunMessages(1200);
    EXPECT_EQ(theApp.prompts.size(), 1u);
}

TEST_F(PresetPaneTest, DeletingWhileTheListIsFilteredDeletesTheItemShown)
{
    RECT r;
    pane.GetGrid().GetWindowRect(&r);
    SetCursorPos(r.left + 60, r.top + 60);
    for (UINT vk : {'G', 'R'}) {
        MSG key = {pane.GetGrid().m_hWnd, WM_KEYDOWN, vk, 0, 0, {}};
        ASSERT_TRUE(pane.GetGrid().PreTranslateMessage(&key));
    }
    ASSERT_EQ(pane.GetGrid().ItemAt(0), IndexOf("Grunge"));
    ASSERT_EQ(pane.GetGrid().ItemAt(1), -1);
    pane.GetGrid().SelectByPath(Preset("4grunge.prs").c_str());
    ASSERT_EQ(pane.GetGrid().GetSelectedIndex(), 0);
    theApp.answers = {IDYES};
    Press(IDC_PRESET_DELETE);
    EXPECT_EQ(theApp.prompts, (std::vector<std::string>{"Delete Style\nDo you want to delete the  style: '4grunge' ?"}));
    EXPECT_FALSE(Exists(Preset("4grunge.prs")));
    EXPECT_TRUE(Exists(Preset("1colourless.prs")));
    EXPECT_EQ(pane.GetGrid().GetCount(), 12);
}

// Records the commands that reach it in place of the main window.
class CommandRecorder : public CWnd {
public:
    std::vector<std::pair<UINT, LPARAM>> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        if (message == WM_COMMAND)
            commands.push_back({LOWORD(wp), lp});
        return CWnd::WindowProc(message, wp, lp);
    }
};

TEST_F(PresetPaneTest, ButtonsSendTheirCommandsToTheMainWindowWithThePane)
{
    CommandRecorder recorder;
    ASSERT_TRUE(recorder.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CWnd* main = theApp.m_pMainWnd;
    theApp.m_pMainWnd = &recorder;
    for (int id : {IDC_PRESET_OPEN_FILES, IDC_PRESET_OPEN_FOLDER, IDC_PRESET_BATCH, IDC_PRESET_EXPORT})
        Press(id);
    theApp.m_pMainWnd = main;
    const LPARAM from = LPARAM(pane.m_hWnd);
    EXPECT_EQ(recorder.commands, (std::vector<std::pair<UINT, LPARAM>>{
                                     {32791, from}, {32812, from}, {32814, from}, {57603, from}}));
    recorder.DestroyWindow();
}

TEST_F(PresetPaneTest, TheFrameForwardsInputFilesNavigatorAndWheel)
{
    CPresetPane& framePane = frame->GetPresetPane();
    ASSERT_NE(framePane.GetSafeHwnd(), nullptr);
    CStringArray files;
    files.Add("C:\\a.jpg");
    files.Add("C:\\b.jpg");
    frame->SetInputFiles(&files, "C:\\a.jpg");
    EXPECT_EQ(framePane.IsCurrentFileChanged(), 1);
    frame->SetInputFiles(&files, "C:\\a.jpg");
    EXPECT_EQ(framePane.IsCurrentFileChanged(), 0);
    CStringArray out;
    out.Add("kept");
    frame->GetInputFiles(out);
    ASSERT_EQ(out.GetSize(), 3);
    EXPECT_STREQ(out[0], "kept");
    EXPECT_STREQ(out[2], "C:\\b.jpg");
    frame->SetInputFiles(nullptr, "C:\\b.jpg");
    EXPECT_EQ(framePane.GetFileList().GetSize(), 0);

    // Opening a photo gives the navigator its picture; the view's report
    // frames the part it shows.
    ASSERT_EQ(doc->OpenImage(vt_test::MatePhoto(kPhoto).c_str()), 1);
    EXPECT_TRUE(framePane.GetNavigator().GetThumbnail().IsValid());
    frame->SetNavigatorRect(view, 0.0, 0.0, 1.0, 1.0);
    EXPECT_FALSE(framePane.GetNavigator().GetVisibleRect().IsRectEmpty());

    // The frame's wheel reaches the preset grid under the pointer, the
    // first of a burst only: after a pause, a second message 20 ms after
    // the first is not passed on, a third 40 ms later is. The frame reads
    // the time from a clock the test drives.
    CPresetGrid& grid = framePane.GetGrid();
    CRasterImage none;
    grid.RemoveAll();
    for (int i = 0; i < 20; ++i)
        grid.AddItem(none, "item", "C:\\item.prs");
    grid.SetScrollOffset(0);
    RECT r;
    grid.GetWindowRect(&r);
    const LPARAM at = MAKELPARAM(r.left + 40, r.top + 40);
    {
        vt_test::DrivenTicks ticks;
        ASSERT_TRUE(ticks.Active());
        const struct {
            DWORD after;
            int offset;
        } steps[] = {{1000, -60}, {20, -60}, {40, -120}};
        for (const auto& step : steps) {
            ticks.Advance(step.after);
            frame->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), at);
            EXPECT_EQ(grid.GetScrollOffset(), step.offset) << step.after << " ms after the one before";
        }
    }
    // A hidden pane takes no wheel.
    pane.ShowWindow(SW_HIDE);
    EXPECT_EQ(pane.ForwardMouseWheel(0, -120, CPoint(r.left + 40, r.top + 40)), 0);
}

}  // namespace
