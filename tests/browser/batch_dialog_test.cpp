// The batch dialog on the desktop: which controls each choice enables, the
// checks of Start and their messages, Enter and Escape, and real runs over
// scratch folders of small photos, compared file by file with the
// document's own batch step.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/PhotoLoader.h"
#include "app/VeltraneDoc.h"
#include "app_fixtures.h"
#include "batch_test_app.h"
#include "browser/BatchDialog.h"
#include "browser/FolderPicker.h"
#include "controls/ColourScheme.h"
#include "controls/DialogFrame.h"
#include "dispatch_until.h"
#include "gtest_wine.h"
#include "linux_files.h"
#include "res/resource.h"
#include "rules/ExportRules.h"
#include "screen_shot.h"
#include "test_paths.h"
#include "text_ink.h"
#include "user_input.h"

BatchTestApp theApp("VeltraneBatchDialogTest");

BatchTestApp& TheBatchApp()
{
    return theApp;
}

namespace {

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Pump(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

// A dialog whose folder choices are scripted and whose thread can be made
// to fail to start.
class TestDialog : public CBatchDialog {
public:
    TestDialog() : CBatchDialog(nullptr) {}
    BOOL Start() override { return failStart ? FALSE : CBatchDialog::Start(); }
    BOOL PickFolder(const char*, const CString&, CString& folder) override
    {
        if (picked.empty())
            return FALSE;
        folder = picked.c_str();
        return TRUE;
    }
    BOOL failStart = FALSE;
    std::string picked;
};

// A document whose batch steps, on the run's worker thread, can be held:
// once holding, each step writes its file, then waits for the test's release
// and until it has taken at least a second, so that the run's labels carry
// whole seconds and the test sees the dialog with a file in hand.
class HeldDoc : public CVeltraneDoc {
public:
    using CVeltraneDoc::BatchProcessFile;

    HeldDoc() : m_released(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~HeldDoc() override { CloseHandle(m_released); }
    int BatchProcessFile(LPCSTR input, LPCSTR output, int width, int height, int sizeMode,
                         const ToneSettings& settings) override
    {
        if (death != Lives && strstr(input, "dies")) {
            // Held, it dies only once released.
            if (holding) {
                ++m_entered;
                WaitForSingleObject(m_released, 30000);
            }
            if (death == Exits)
                ExitThread(3);
            throw std::runtime_error("the step failed");
        }
        if (!holding)
            return CVeltraneDoc::BatchProcessFile(input, output, width, height, sizeMode, settings);
        const DWORD entry = GetTickCount();
        ++m_entered;
        const int result = CVeltraneDoc::BatchProcessFile(input, output, width, height, sizeMode, settings);
        // Bounded: a test that failed before its release ends its run all the same.
        WaitForSingleObject(m_released, 30000);
        while (GetTickCount() - entry < 1000)
            Sleep(10);
        std::lock_guard<std::mutex> lock(m_lock);
        m_steps.push_back({entry, GetTickCount()});
        return result;
    }
    void Release() { SetEvent(m_released); }
    // Holds the steps again after a release.
    void Hold() { ResetEvent(m_released); }
    int Entered() const { return m_entered; }
    // When each held step began and ended (GetTickCount).
    struct Step {
        DWORD entry, exit;
    };
    std::vector<Step> Steps()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_steps;
    }

    bool holding = false;
    // How the worker dies in the step of an input whose name holds "dies".
    enum Death { Lives, Exits, Throws } death = Lives;

private:
    HANDLE m_released;
    std::atomic<int> m_entered{0};
    std::mutex m_lock;
    std::vector<Step> m_steps;
};

// Records every text set on a window, with the time it was set, until it
// goes; the window keeps its own handling.
class TextRecorder {
public:
    struct Text {
        std::string text;
        DWORD at;
    };
    explicit TextRecorder(HWND window) : m_window(window)
    {
        SetPropA(window, kProp, this);
        m_previous = WNDPROC(SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(Proc)));
    }
    ~TextRecorder()
    {
        if (::IsWindow(m_window) && WNDPROC(GetWindowLongPtrA(m_window, GWLP_WNDPROC)) == Proc)
            SetWindowLongPtrA(m_window, GWLP_WNDPROC, LONG_PTR(m_previous));
        RemovePropA(m_window, kProp);
    }
    TextRecorder(const TextRecorder&) = delete;
    TextRecorder& operator=(const TextRecorder&) = delete;
    std::vector<std::string> Strings() const
    {
        std::vector<std::string> strings;
        for (const Text& t : texts)
            strings.push_back(t.text);
        return strings;
    }

    std::vector<Text> texts;

private:
    static constexpr const char* kProp = "vt_test_text_recorder";
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wp, LPARAM lp)
    {
        auto* self = static_cast<TextRecorder*>(GetPropA(window, kProp));
        if (message == WM_SETTEXT)
            self->texts.push_back({lp ? reinterpret_cast<const char*>(lp) : "", GetTickCount()});
        return CallWindowProcA(self->m_previous, window, message, wp, lp);
    }

    HWND m_window;
    WNDPROC m_previous = nullptr;
};

// The whole seconds of a "Remaining Time: m min s sec" text.
int RemainingSeconds(const std::string& text)
{
    int minutes = -1, seconds = -1;
    if (sscanf(text.c_str(), "Remaining Time: %d min %d sec", &minutes, &seconds) != 2)
        return -1;
    return minutes * 60 + seconds;
}

// Clears what an earlier test stored before the dialog reads it.
struct FreshProfile {
    FreshProfile()
    {
        TheBatchApp().ClearProfile();
        TheBatchApp().ClearPrompts();
    }
};

class BatchDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ToneSettings settings;
        settings.strength = 0.6f;
        settings.toneMode = ToneModeNormalPlus;
        settings.radius = 8.0f;
        doc.SetToneSettings(settings);
    }
    void TearDown() override
    {
        doc.Release();
        if (dialog.GetSafeHwnd())
            dialog.DestroyWindow();
    }

    void Open()
    {
        dialog.m_files = &files;
        dialog.m_document = &doc;
        ASSERT_TRUE(dialog.Create(IDD_BATCH, nullptr));
        dialog.ShowWindow(SW_SHOW);
        Pump(50);
    }
    HWND Item(int id) { return ::GetDlgItem(dialog.m_hWnd, id); }
    void Click(int id)
    {
        ::SendMessageA(Item(id), BM_CLICK, 0, 0);
        Pump(20);
    }
    std::string Text(int id)
    {
        char text[512] = "";
        ::GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    void SetText(int id, const std::string& text) { ::SetWindowTextA(Item(id), text.c_str()); }
    // Types text over the field's text on the keyboard; what the field then shows.
    std::string Type(int id, const std::string& text)
    {
        vt_test::FocusForTyping(Item(id));
        ::SendMessageW(Item(id), EM_SETSEL, 0, -1);
        vt_test::TypeText(text);
        for (int i = 0; i < 1000 && vt_test::WindowTextUtf8(Item(id)) != text; ++i)
            Pump(10);
        return vt_test::WindowTextUtf8(Item(id));
    }
    bool ReadOnly(int id) { return (::GetWindowLongA(Item(id), GWL_STYLE) & ES_READONLY) != 0; }
    bool Enabled(int id) { return ::IsWindowEnabled(Item(id)) != FALSE; }
    void WaitForEnd()
    {
        for (int i = 0; i < 6000 && dialog.IsBatchRunning(); ++i)
            Pump(10);
        ASSERT_FALSE(dialog.IsBatchRunning());
    }
    void Start()
    {
        Click(IDOK);
        WaitForEnd();
    }
    // Opens the dialog and starts a run whose steps are held; returns once
    // the first file is in hand.
    void StartHeld()
    {
        doc.holding = true;
        Open();
        Click(IDOK);
        ASSERT_TRUE(vt_test::DispatchUntil([&] { return doc.Entered() == 1; }));
    }

    FreshProfile fresh;
    HeldDoc doc;
    CStringArray files;
    TestDialog dialog;
};

// A small photo of the mate set, scaled to width x height and saved as path.
void MakePhoto(const std::string& path, int width, int height, const char* source = "nature/FreshFlower.jpg")
{
    CRasterImage image;
    ASSERT_EQ(LoadPhoto(vt_test::MatePhoto(source).c_str(), image), ImageOk);
    ASSERT_EQ(image.Resize(SIZE{width, height}, ResizeResampler, 0), ImageOk);
    ASSERT_EQ(image.Save(path.c_str()), ImageOk);
}

void WriteText(const std::string& unixPath, const char* text)
{
    FILE* f = fopen(unixPath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs(text, f);
    fclose(f);
}

// Small photos of these names in dir, each added to files.
void AddPhotos(CStringArray& files, vt_test::ScratchDir& dir, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        MakePhoto(dir.Path(name), 64, 48);
        files.Add(dir.Path(name).c_str());
    }
}

TEST_F(BatchDialogTest, EachChoiceEnablesItsControls)
{
    TheBatchApp().WriteProfileString("Batch", "TempOut", "C:\\Out");
    files.Add("C:\\Pics\\a.jpg");
    files.Add("b");
    Open();
    EXPECT_EQ(Text(IDC_BATCH_LIST_CAPTION), "2 files in Batch");
    // Type 0 and "as the original" are the defaults.
    EXPECT_EQ(Text(IDC_BATCH_PATH), "<same as original>");
    EXPECT_TRUE(ReadOnly(IDC_BATCH_PATH));
    EXPECT_FALSE(Enabled(IDC_BATCH_CHOOSE_FOLDER));
    EXPECT_TRUE(ReadOnly(IDC_BATCH_WIDTH));
    EXPECT_TRUE(ReadOnly(IDC_BATCH_HEIGHT));
    EXPECT_FALSE(ReadOnly(IDC_BATCH_PREFIX));
    EXPECT_FALSE(::IsWindowVisible(Item(IDC_BATCH_STOP)));

    struct Step {
        int radio;
        const char* path;
        bool pathEditable, chooser, sizeEditable;
    } steps[] = {
        {IDC_BATCH_OUTPUT_FOLDER, "C:\\Out", true, true, false},
        {IDC_BATCH_OUTPUT_SUBFOLDER, "Processed\\", true, true, false},
        {IDC_BATCH_SIZE_FIT, "Processed\\", true, true, true},
        {IDC_BATCH_SIZE_BOTH, "Processed\\", true, true, true},
        {IDC_BATCH_OUTPUT_NEXT, "<same as original>", false, false, true},
        {IDC_BATCH_SIZE_KEEP, "<same as original>", false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.radio);
        Click(s.radio);
        EXPECT_EQ(Text(IDC_BATCH_PATH), s.path);
        EXPECT_EQ(!ReadOnly(IDC_BATCH_PATH), s.pathEditable);
        EXPECT_EQ(Enabled(IDC_BATCH_CHOOSE_FOLDER), s.chooser);
        EXPECT_EQ(!ReadOnly(IDC_BATCH_WIDTH), s.sizeEditable);
        EXPECT_EQ(!ReadOnly(IDC_BATCH_HEIGHT), s.sizeEditable);
    }
    // What the dialog closes with is stored under "Batch".
    Click(IDC_BATCH_OUTPUT_SUBFOLDER);
    SetText(IDC_BATCH_PATH, "Done\\");
    Click(IDC_BATCH_SIZE_FIT);
    SetText(IDC_BATCH_WIDTH, "640");
    Click(IDCANCEL);
    dialog.DestroyWindow();
    EXPECT_EQ(TheBatchApp().GetProfileInt("Batch", "OutputType", -1), 2u);
    EXPECT_EQ(TheBatchApp().GetProfileInt("Batch", "SizeType", -1), 1u);
    EXPECT_EQ(TheBatchApp().GetProfileInt("Batch", "Width", -1), 640u);
    EXPECT_EQ(TheBatchApp().GetProfileString("Batch", "SubFolder", "").str(), "Done\\");
    EXPECT_TRUE(TheBatchApp().prompts.empty());
}

TEST_F(BatchDialogTest, StartRefusesWhatCannotRun)
{
    vt_test::ScratchDir dir;
    MakePhoto(dir.Path("p.jpg"), 64, 48);
    struct Case {
        int outputType;
        const char* path;
        const char* prefix;
        int sizeType;
        const char* width;
        const char* message;   // null: none
        const char* progress;  // the progress label afterwards
    } cases[] = {
        {IDC_BATCH_OUTPUT_SUBFOLDER, "a b", "", IDC_BATCH_SIZE_KEEP, "1200",
         "Error Sub-path\nSome of the characters in the sub path are invalid.", "Error"},
        {IDC_BATCH_OUTPUT_SUBFOLDER, "in\\ner", "", IDC_BATCH_SIZE_KEEP, "1200",
         "Error Sub-path\nSome of the characters in the sub path are invalid.", "Error"},
        {IDC_BATCH_OUTPUT_SUBFOLDER, "..", "", IDC_BATCH_SIZE_KEEP, "1200",
         "Error Sub-path\nSome of the characters in the sub path are invalid.", "Error"},
        {IDC_BATCH_OUTPUT_SUBFOLDER, "", "", IDC_BATCH_SIZE_KEEP, "1200", nullptr, "Error"},
        {IDC_BATCH_OUTPUT_FOLDER, "", "", IDC_BATCH_SIZE_KEEP, "1200",
         "Error Output Folder\nNo output folder defined", "Error"},
        {IDC_BATCH_OUTPUT_FOLDER, "relative\\out", "", IDC_BATCH_SIZE_KEEP, "1200",
         "The folder:\n\nrelative\\out\n\nis invalid. Please reenter.", "Error"},
        {IDC_BATCH_OUTPUT_NEXT, "", "..\\up_", IDC_BATCH_SIZE_KEEP, "1200",
         "Error Name\nThe prefix and the suffix can not hold \\ / : * ? \" < > |, control characters or \"..\".",
         "Error"},
        {IDC_BATCH_OUTPUT_NEXT, "", "", IDC_BATCH_SIZE_FIT, "70000",
         "Error Size\nThe width and the height must be whole numbers from 0 to 65500.", "Error"},
        // A width that is not a number is the framework's message, and
        // the start goes no further.
        {IDC_BATCH_OUTPUT_NEXT, "", "", IDC_BATCH_SIZE_FIT, "12a", "Введите целое число.", "Прогресс"},
    };
    files.Add(dir.Path("p.jpg").c_str());
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + std::string(" ") + c.prefix + " " + c.width);
        TheBatchApp().ClearPrompts();
        SetText(IDC_BATCH_PROGRESS_LABEL, "Прогресс");
        Click(c.outputType);
        Click(c.sizeType);
        if (c.outputType != IDC_BATCH_OUTPUT_NEXT)
            SetText(IDC_BATCH_PATH, c.path);
        SetText(IDC_BATCH_PREFIX, c.prefix);
        SetText(IDC_BATCH_WIDTH, c.width);
        Click(IDOK);
        EXPECT_FALSE(dialog.IsBatchRunning());
        if (c.message)
            EXPECT_EQ(TheBatchApp().prompts, std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(TheBatchApp().prompts.empty());
        EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), c.progress);
        SetText(IDC_BATCH_WIDTH, "1200");
    }
    EXPECT_FALSE(Exists(dir.Path("p_vtrn.jpg")));

    // A missing output folder is made without a question, and the run goes.
    TheBatchApp().ClearPrompts();
    SetText(IDC_BATCH_PREFIX, "");
    Click(IDC_BATCH_SIZE_KEEP);
    Click(IDC_BATCH_OUTPUT_FOLDER);
    SetText(IDC_BATCH_PATH, dir.Path("new\\out"));
    Start();
    EXPECT_TRUE(TheBatchApp().prompts.empty());
    EXPECT_TRUE(Exists(dir.Path("new\\out\\p_vtrn.jpg")));
    EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Finished");

    // Remove all, then Start: nothing to do, and nothing else is touched.
    Click(IDC_BATCH_REMOVE_ALL);
    EXPECT_EQ(files.GetSize(), 0);
    EXPECT_EQ(Text(IDC_BATCH_LIST_CAPTION), "0 files in Batch");
    Click(IDOK);
    EXPECT_EQ(TheBatchApp().prompts, std::vector<std::string>{"Error Input Files\nNo input files defined"});
    EXPECT_EQ(TheBatchApp().types, std::vector<UINT>{MB_OK});
    EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Finished");
    EXPECT_FALSE(dialog.IsBatchRunning());
}

TEST_F(BatchDialogTest, AddFolderAppendsItsImagesAndSelectsTheFirst)
{
    vt_test::ScratchDir dir;
    MakePhoto(dir.Path("b.png"), 40, 30);
    MakePhoto(dir.Path("A.jpg"), 30, 40);
    WriteText(dir.UnixPath("notes.txt"), "not an image");
    files.Add("C:\\x.jpg");
    Open();
    dialog.picked = dir.Path();
    Click(IDC_BATCH_ADD_FOLDER);
    ASSERT_EQ(files.GetSize(), 3);
    EXPECT_EQ(files[1].str(), dir.Path("A.jpg"));
    EXPECT_EQ(files[2].str(), dir.Path("b.png"));
    EXPECT_EQ(Text(IDC_BATCH_LIST_CAPTION), "3 files in Batch");
    EXPECT_EQ(TheBatchApp().GetProfileString("Batch", "addfolder", "").str(), dir.Path());
    // A click on a row shows its file, fitted into the panel.
    HWND list = Item(IDC_OWN_LIST);
    ASSERT_NE(list, nullptr);
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 2 * 16 + 8));
    ::SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(20, 2 * 16 + 8));
    Pump(100);
    RECT panel;
    ::GetClientRect(Item(IDC_OWN_PANEL), &panel);
    const CRasterImage& shown = dialog.GetPreview().GetImage();
    ASSERT_TRUE(shown.HasPixels());
    // 40 x 30 fitted and enlarged: it fills the panel's width or its height.
    const int w = int(shown.GetWidth()), h = int(shown.GetHeight());
    EXPECT_LE(w, panel.right);
    EXPECT_LE(h, panel.bottom);
    EXPECT_TRUE(w == panel.right || h == panel.bottom) << w << " x " << h;
    EXPECT_NEAR(double(w) / h, 40.0 / 30.0, 0.02);

    // A folder without images changes nothing but the caption.
    vt_test::ScratchDir empty;
    dialog.picked = empty.Path();
    Click(IDC_BATCH_ADD_FOLDER);
    EXPECT_EQ(files.GetSize(), 3);
}

// The output-folder and add-folder buttons open the system's folder dialog
// (answered by the test) in the remembered folder only when it is usable:
// a remembered value that is not (a device's bare name, a folder that is
// gone, a file) is dropped from the profile.
TEST_F(BatchDialogTest, FolderPickersOpenOnlyInAUsableRememberedFolder)
{
    vt_test::ScratchDir dir;
    ASSERT_TRUE(vt_test::LinuxMakeFolder(dir.UnixPath("aux")));
    WriteText(dir.UnixPath("file.jpg"), "not a folder");
    CBatchDialog real(nullptr);
    real.m_files = &files;
    real.m_document = &doc;
    ASSERT_TRUE(real.Create(IDD_BATCH, nullptr));
    real.ShowWindow(SW_SHOW);
    const auto click = [&](int id) { ::SendMessageA(::GetDlgItem(real.m_hWnd, id), BM_CLICK, 0, 0); };
    click(IDC_BATCH_OUTPUT_FOLDER);
    const struct {
        int button;
        const char* entry;
    } pickers[] = {{IDC_BATCH_CHOOSE_FOLDER, "TempOut"}, {IDC_BATCH_ADD_FOLDER, "addfolder"}};
    const struct {
        std::string stored;
        bool kept;
    } cases[] = {
        {dir.Path("aux"), true},
        {"CON", false},
        {dir.Path("gone"), false},
        {dir.Path("file.jpg"), false},
    };
    for (const auto& p : pickers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(p.entry) + " " + c.stored);
            TheBatchApp().WriteProfileString("Batch", p.entry, c.stored.c_str());
            vt_test::FileDialogAnswer::Start("", FolderPickerTree);
            click(p.button);
            vt_test::FileDialogAnswer::Stop();
            EXPECT_EQ(vt_test::FileDialogAnswer::answered, 1);
            EXPECT_EQ(vt_test::FileDialogAnswer::title, "Select Directory");
            EXPECT_EQ(TheBatchApp().GetProfileString("Batch", p.entry, "<none>").str(), c.kept ? c.stored : "");
        }
    }
    EXPECT_TRUE(TheBatchApp().prompts.empty());
    real.DestroyWindow();
}

TEST_F(BatchDialogTest, ARunWritesWhatTheStepWritesAndCountsTheFailure)
{
    vt_test::ScratchDir in, out, expected;
    const char* kinds[] = {".jpg", ".png", ".bmp", ".tif"};
    for (int i = 0; i < 12; ++i) {
        const std::string name = "p" + std::to_string(10 + i) + kinds[i % 4];
        MakePhoto(in.Path(name), 120 + 8 * i, 90 + 4 * i);
        files.Add(in.Path(name).c_str());
        if (i == 5) {
            WriteText(in.UnixPath("p15x.jpg"), "not a JPEG");
            files.Add(in.Path("p15x.jpg").c_str());
        }
    }
    Open();
    Click(IDC_BATCH_OUTPUT_FOLDER);
    SetText(IDC_BATCH_PATH, out.Path());
    SetText(IDC_BATCH_SUFFIX, "_b");
    ::SendMessageA(Item(IDC_BATCH_FORMAT), CB_SETCURSEL, 1, 0);
    Click(IDC_BATCH_SIZE_BOTH);
    SetText(IDC_BATCH_WIDTH, "100");
    SetText(IDC_BATCH_HEIGHT, "80");
    {
        RECT r;
        dialog.GetWindowRect(&r);
        ScreenShot(r).Save("batch_idle.bmp");
    }
    Click(IDOK);
    EXPECT_TRUE(dialog.IsBatchRunning());
    EXPECT_TRUE(::IsWindowVisible(Item(IDC_BATCH_STOP)));
    EXPECT_FALSE(Enabled(IDOK));
    EXPECT_FALSE(Enabled(IDCANCEL));
    EXPECT_FALSE(Enabled(IDC_BATCH_ADD_FOLDER));
    EXPECT_TRUE(ReadOnly(IDC_BATCH_PREFIX));
    // The close button and the close command do nothing while it runs.
    Click(IDCANCEL);
    dialog.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
    for (int i = 0; i < 3000 && Text(IDC_BATCH_INPUT_LABEL).rfind("Input: p12", 0) != 0 && dialog.IsBatchRunning(); ++i)
        Pump(10);
    {
        RECT r;
        dialog.GetWindowRect(&r);
        ScreenShot(r).Save("batch_running.bmp");
    }
    WaitForEnd();
    EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Finished: 1 of 13 files not written");
    EXPECT_EQ(Text(IDC_BATCH_TIME_LABEL), "");
    EXPECT_EQ(Text(IDC_BATCH_INPUT_LABEL), "Input: p21.tif");
    EXPECT_EQ(Text(IDC_BATCH_OUTPUT_LABEL), "Output: p21_b.png");
    EXPECT_TRUE(Enabled(IDOK));
    EXPECT_FALSE(::IsWindowVisible(Item(IDC_BATCH_STOP)));
    EXPECT_EQ(files.GetSize(), 13);
    EXPECT_TRUE(dialog.GetPreview().GetImage().HasPixels());

    // Each output is the step's own result for its input, with the copy.
    const ToneSettings settings = doc.GetToneSettings();
    for (int i = 0; i < files.GetSize(); ++i) {
        const std::string input = files[i].str();
        const std::string stem = input.substr(input.rfind('\\') + 1, input.rfind('.') - input.rfind('\\') - 1);
        SCOPED_TRACE(stem);
        if (stem == "p15x") {
            EXPECT_FALSE(Exists(out.Path("p15x_b.png")));
            continue;
        }
        ASSERT_EQ(doc.BatchProcessFile(input.c_str(), expected.Path(stem + ".png").c_str(), 100, 80, 2, settings),
                  ImageOk);
        EXPECT_EQ(vt_test::FileBytes(out.Path(stem + "_b.png")), vt_test::FileBytes(expected.Path(stem + ".png")));
        EXPECT_EQ(vt_test::FileBytes(out.Path(stem + "_b_small.png")), vt_test::FileBytes(expected.Path(stem + "_small.png")));
    }
    EXPECT_TRUE(TheBatchApp().prompts.empty());
}

TEST_F(BatchDialogTest, TypedCyrillicNamesTheSubFolderAndTheOutputs)
{
    vt_test::ScratchDir in;
    AddPhotos(files, in, {"p1.jpg", "Закат.jpg"});
    Open();
    Click(IDC_BATCH_OUTPUT_SUBFOLDER);
    EXPECT_EQ(Type(IDC_BATCH_PATH, "Готово"), "Готово");
    EXPECT_EQ(Type(IDC_BATCH_PREFIX, "Вечер_"), "Вечер_");
    EXPECT_EQ(Type(IDC_BATCH_SUFFIX, "_мал€"), "_мал€");
    ::SendMessageA(Item(IDC_BATCH_FORMAT), CB_SETCURSEL, 1, 0);
    Start();
    EXPECT_TRUE(Exists(in.Path("Готово\\Вечер_p1_мал€.png")));
    EXPECT_TRUE(Exists(in.Path("Готово\\Вечер_Закат_мал€.png")));
    // The output-folder field takes a typed path as well.
    Click(IDC_BATCH_OUTPUT_FOLDER);
    const std::string path = in.Path("Итог");
    EXPECT_EQ(Type(IDC_BATCH_PATH, path), path);
    EXPECT_TRUE(TheBatchApp().prompts.empty());
}

// A file whose name holds "&" has it shown as it is, not taken for a
// mnemonic prefix, in the file list and, once it has run, in the input and
// output labels: the ink on the display is that of the text drawn apart in
// the control's font.
TEST_F(BatchDialogTest, ANameWithAnAmpersandShowsAsItIs)
{
    vt_test::ScratchDir in, out;
    const std::string name = "дом & сад.jpg";
    MakePhoto(in.Path(name), 64, 48);
    files.Add(in.Path(name).c_str());
    Open();
    Click(IDC_BATCH_OUTPUT_FOLDER);
    SetText(IDC_BATCH_PATH, out.Path());
    const auto expectInk = [&](HWND window, RECT band, HFONT font, const std::string& text) {
        SCOPED_TRACE(text);
        const int asGiven = InkWidthOfText(font, text, false);
        ASSERT_GT(asGiven - InkWidthOfText(font, text, true), 2);
        ASSERT_LT(asGiven, band.right - band.left - 2);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&band), 2);
        int seen = 0;
        for (int i = 0; i < 2000; ++i) {
            seen = InkWidthIn(ScreenShot(band), band);
            if (std::abs(seen - asGiven) <= 1)
                break;
            Pump(10);
        }
        EXPECT_NEAR(seen, asGiven, 1);
    };
    // The list's row: its text after the 16-pixel icon and 4 pixels either
    // side of it, inside the list's frame.
    CFont rowFont;
    rowFont.CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "Tahoma");
    const HWND list = Item(123457);
    ASSERT_NE(list, nullptr);
    RECT listClient;
    ::GetClientRect(list, &listClient);
    expectInk(list, RECT{24, 1, listClient.right - 2, 16}, rowFont, name);

    Start();
    for (int id : {IDC_BATCH_INPUT_LABEL, IDC_BATCH_OUTPUT_LABEL}) {
        const std::string text = vt_test::WindowTextUtf8(Item(id));
        ASSERT_NE(text.find('&'), std::string::npos) << text;
        RECT client;
        ::GetClientRect(Item(id), &client);
        expectInk(Item(id), client, HFONT(::SendMessageA(Item(id), WM_GETFONT, 0, 0)), text);
    }
}

TEST_F(BatchDialogTest, ARunLocksTheSettingsAndCountsItsFilesAndSecondsAsItGoes)
{
    vt_test::ScratchDir in, out;
    AddPhotos(files, in, {"a.jpg", "b.jpg"});
    Open();
    Click(IDC_BATCH_OUTPUT_FOLDER);
    SetText(IDC_BATCH_PATH, out.Path());
    Click(IDC_BATCH_SIZE_FIT);
    SetText(IDC_BATCH_WIDTH, "40");
    SetText(IDC_BATCH_HEIGHT, "40");
    // What a run locks: every choice (radio buttons, buttons, the format,
    // the list) and every field.
    const struct {
        int id;
        bool field;
    } locked[] = {
        {IDC_BATCH_OUTPUT_NEXT, false}, {IDC_BATCH_OUTPUT_FOLDER, false}, {IDC_BATCH_OUTPUT_SUBFOLDER, false},
        {IDC_BATCH_SIZE_KEEP, false},   {IDC_BATCH_SIZE_FIT, false},      {IDC_BATCH_SIZE_BOTH, false},
        {IDOK, false},                  {IDCANCEL, false},                {IDC_BATCH_ADD_FOLDER, false},
        {IDC_BATCH_REMOVE_ALL, false},  {IDC_BATCH_CHOOSE_FOLDER, false}, {IDC_BATCH_FORMAT, false},
        {IDC_OWN_LIST, false},          {IDC_BATCH_WIDTH, true},          {IDC_BATCH_HEIGHT, true},
        {IDC_BATCH_PREFIX, true},       {IDC_BATCH_SUFFIX, true},
    };
    auto expectOpen = [&](bool open) {
        for (const auto& c : locked) {
            if (c.field)
                EXPECT_EQ(!ReadOnly(c.id), open) << c.id;
            else
                EXPECT_EQ(Enabled(c.id), open) << c.id;
        }
    };
    expectOpen(true);

    TextRecorder progress(Item(IDC_BATCH_PROGRESS_LABEL));
    TextRecorder time(Item(IDC_BATCH_TIME_LABEL));
    doc.holding = true;
    const DWORD started = GetTickCount();
    Click(IDOK);
    for (int i = 0; i < 1000 && doc.Entered() == 0; ++i)
        Pump(10);
    ASSERT_EQ(doc.Entered(), 1);
    {
        SCOPED_TRACE("the first file in hand");
        expectOpen(false);
        EXPECT_TRUE(::IsWindowVisible(Item(IDC_BATCH_STOP)));
    }
    doc.Release();
    WaitForEnd();
    {
        SCOPED_TRACE("the run ended");
        expectOpen(true);
    }

    // After file i of 2: trunc(32 x i / 2) ">" and the files left (the one
    // just done included) times the mean time of a file.
    EXPECT_EQ(progress.Strings(),
              (std::vector<std::string>{"Starting.", "", std::string(16, '>'), "Finished"}));
    const std::vector<HeldDoc::Step> steps = doc.Steps();
    ASSERT_EQ(steps.size(), 2u);
    ASSERT_EQ(time.texts.size(), 4u);
    EXPECT_EQ(time.texts[0].text, "(Validating Data)");
    EXPECT_EQ(time.texts[3].text, "");
    // A file's time runs from after the previous file's step (or the click)
    // to before its label is shown; its step alone is a lower bound.
    int fewest = 0, most = 0;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const DWORD shortest = steps[i].exit - steps[i].entry;
        const DWORD longest = time.texts[1 + i].at - (i == 0 ? started : steps[i - 1].exit);
        fewest = BatchAverage(fewest, shortest);
        most = BatchAverage(most, longest);
        const int seconds = RemainingSeconds(time.texts[1 + i].text);
        EXPECT_GE(seconds, RemainingSeconds(BatchRemainingText(fewest, 2, i).str())) << time.texts[1 + i].text;
        EXPECT_LE(seconds, RemainingSeconds(BatchRemainingText(most, 2, i).str())) << time.texts[1 + i].text;
    }
    EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Finished");
    EXPECT_TRUE(Exists(out.Path("a_vtrn.jpg")));
    EXPECT_TRUE(Exists(out.Path("b_vtrn.jpg")));
}

TEST_F(BatchDialogTest, StopEndsTheRunAfterTheFileInHand)
{
    vt_test::ScratchDir in;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "big" + std::to_string(i) + ".jpg";
        MakePhoto(in.Path(name), 1600, 1203);
        files.Add(in.Path(name).c_str());
    }
    Open();
    Click(IDOK);
    // What the press shows at once: on a busy machine the run may reach its
    // end at the next messages.
    ::SendMessageA(Item(IDC_BATCH_STOP), BM_CLICK, 0, 0);
    EXPECT_EQ(Text(IDC_BATCH_WAIT_LABEL), "..Stopping..Wait..");
    EXPECT_TRUE(::IsWindowVisible(Item(IDC_BATCH_WAIT_LABEL)));
    EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Stopping");
    WaitForEnd();
    EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Finished");
    EXPECT_FALSE(::IsWindowVisible(Item(IDC_BATCH_WAIT_LABEL)));
    EXPECT_TRUE(Exists(in.Path("big0_vtrn.jpg")));
    EXPECT_FALSE(Exists(in.Path("big1_vtrn.jpg")));
    EXPECT_EQ(files.GetSize(), 6);
}

// A worker that dies in a file's step costs that file only: it counts as
// not written and the run goes on with the next file, or ends after the last.
TEST_F(BatchDialogTest, AWorkerThatDiesCostsItsFileAndTheRunGoesOn)
{
    vt_test::ScratchDir in;
    AddPhotos(files, in, {"a.jpg", "dies.jpg", "c.jpg", "last_dies.jpg"});
    Open();
    for (HeldDoc::Death death : {HeldDoc::Exits, HeldDoc::Throws}) {
        SCOPED_TRACE(death == HeldDoc::Exits ? "ExitThread" : "exception");
        for (const char* name : {"a_vtrn.jpg", "c_vtrn.jpg"})
            DeleteFileA(in.Path(name).c_str());
        doc.death = death;
        Start();
        EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Finished: 2 of 4 files not written");
        EXPECT_TRUE(Exists(in.Path("a_vtrn.jpg")));
        EXPECT_TRUE(Exists(in.Path("c_vtrn.jpg")));
        EXPECT_FALSE(Exists(in.Path("dies_vtrn.jpg")));
        EXPECT_FALSE(Exists(in.Path("last_dies_vtrn.jpg")));
        EXPECT_TRUE(Enabled(IDOK));
        EXPECT_FALSE(::IsWindowVisible(Item(IDC_BATCH_STOP)));
    }
}

// A close of the dialog while it runs, as the window manager asks it, is a
// Stop: the file in hand is finished, the dialog says so meanwhile, and it
// closes once the run has ended.
TEST_F(BatchDialogTest, ACloseWhileRunningStopsAfterTheFileInHandThenCloses)
{
    vt_test::ScratchDir in;
    AddPhotos(files, in, {"a.jpg", "b.jpg", "c.jpg"});
    ASSERT_NO_FATAL_FAILURE(StartHeld());
    ::PostMessageA(dialog.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump(100);
    EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
    EXPECT_TRUE(dialog.IsBatchRunning());
    EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Stopping");
    EXPECT_EQ(Text(IDC_BATCH_WAIT_LABEL), "..Stopping..Wait..");
    doc.Release();
    WaitForEnd();
    EXPECT_FALSE(::IsWindowVisible(dialog.m_hWnd));
    EXPECT_TRUE(Exists(in.Path("a_vtrn.jpg")));
    EXPECT_FALSE(Exists(in.Path("b_vtrn.jpg")));
    EXPECT_EQ(doc.Entered(), 1);
}

// While a run goes on the close box is drawn dimmed, and a real click on it
// neither closes the dialog nor stops the run: Stop does that. Once the run
// has ended the box is drawn enabled again and a click on it closes the
// dialog.
TEST_F(BatchDialogTest, TheCloseBoxIsDrawnDisabledAndTakesNoClickWhileARunGoesOn)
{
    vt_test::ScratchDir in;
    AddPhotos(files, in, {"a.jpg", "b.jpg"});
    doc.holding = true;
    Open();
    RECT client;
    ::GetClientRect(dialog.m_hWnd, &client);
    const CRect box = DialogCloseBox(client.right);
    POINT centre = box.CenterPoint();
    POINT cross = {centre.x - 4, centre.y - 3};  // the first pixel of the cross
    ::ClientToScreen(dialog.m_hWnd, &centre);
    ::ClientToScreen(dialog.m_hWnd, &cross);
    // The cross's colour once it is one that ok accepts, or the last seen.
    auto crossColour = [&](const std::function<bool(COLORREF)>& ok) {
        COLORREF seen = CLR_INVALID;
        vt_test::DispatchUntil([&] {
            seen = ScreenShot(RECT{cross.x, cross.y, cross.x + 1, cross.y + 1}).At(cross.x, cross.y);
            return ok(seen);
        });
        return seen;
    };
    // Enabled: at rest, or lit while the pointer is over it.
    const auto enabledLook = [](COLORREF c) { return c == RGB(217, 220, 226) || c == RGB(255, 255, 255); };
    EXPECT_TRUE(enabledLook(crossColour(enabledLook)));
    RECT placed;
    dialog.GetWindowRect(&placed);

    Click(IDOK);
    ASSERT_TRUE(vt_test::DispatchUntil([&] { return doc.Entered() == 1; }));
    EXPECT_EQ(crossColour([](COLORREF c) { return c == ColourCloseBoxDisabled; }), ColourCloseBoxDisabled);
    vt_test::ClickAt(centre);
    RECT stop;
    ::GetWindowRect(Item(IDC_BATCH_STOP), &stop);
    vt_test::ClickAt({(stop.left + stop.right) / 2, (stop.top + stop.bottom) / 2});
    // The Stop click comes after the close box's: once it is seen, so was that.
    ASSERT_TRUE(vt_test::DispatchUntil([&] { return Text(IDC_BATCH_PROGRESS_LABEL) == "Stopping"; }));
    EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
    EXPECT_TRUE(dialog.IsBatchRunning());
    doc.Release();
    WaitForEnd();
    // Stopped, not closed.
    EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Finished");
    EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
    EXPECT_EQ(doc.Entered(), 1);
    EXPECT_FALSE(Exists(in.Path("b_vtrn.jpg")));
    RECT after;
    dialog.GetWindowRect(&after);
    EXPECT_TRUE(EqualRect(&after, &placed));

    const COLORREF enabled = crossColour(enabledLook);
    EXPECT_TRUE(enabledLook(enabled)) << std::hex << enabled;
    vt_test::ClickAt(centre);
    EXPECT_TRUE(vt_test::DispatchUntil([&] { return !::IsWindowVisible(dialog.m_hWnd); }));
}

// A worker that dies once all it queued has been shown leaves no report to
// be noticed by: only the end of its thread tells the dialog, which then
// counts the file as not written and goes on with the next.
TEST_F(BatchDialogTest, AWorkerThatDiesAfterItsReportsWereShownIsSeenToByItsEnd)
{
    vt_test::ScratchDir in;
    AddPhotos(files, in, {"dies.jpg", "b.jpg"});
    doc.holding = true;
    Open();
    for (HeldDoc::Death death : {HeldDoc::Exits, HeldDoc::Throws}) {
        SCOPED_TRACE(death == HeldDoc::Exits ? "ExitThread" : "exception");
        DeleteFileA(in.Path("b_vtrn.jpg").c_str());
        doc.death = death;
        doc.Hold();
        const int entered = doc.Entered();
        Click(IDOK);
        ASSERT_TRUE(vt_test::DispatchUntil([&] { return doc.Entered() == entered + 1; }));
        // The first file's picture, posted before its step, is shown.
        ASSERT_TRUE(vt_test::DispatchUntil([&] {
            MSG msg;
            return !PeekMessageA(&msg, dialog.m_hWnd, WM_BATCH_REPORT, WM_BATCH_REPORT, PM_NOREMOVE);
        }));
        doc.Release();
        WaitForEnd();
        EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Finished: 1 of 2 files not written");
        EXPECT_TRUE(Exists(in.Path("b_vtrn.jpg")));
    }
}

// The dialog destroyed while a run goes on (its owner's end destroys it
// without a close) stops the run after the file in hand.
TEST_F(BatchDialogTest, DestroyedDuringARunItStopsTheRunAfterTheFileInHand)
{
    vt_test::ScratchDir in;
    AddPhotos(files, in, {"a.jpg", "b.jpg", "c.jpg"});
    ASSERT_NO_FATAL_FAILURE(StartHeld());
    dialog.DestroyWindow();
    doc.Release();
    ASSERT_TRUE(vt_test::DispatchUntil([&] { return !dialog.IsRunning(); }));
    EXPECT_EQ(doc.Entered(), 1);
    EXPECT_TRUE(Exists(in.Path("a_vtrn.jpg")));
    EXPECT_FALSE(Exists(in.Path("b_vtrn.jpg")));
}

// An output folder typed into its field and used by a run is the one the
// dialog offers when it is opened again, and Start runs into it.
TEST_F(BatchDialogTest, TheOutputFolderARunUsedIsOfferedWhenOpenedAgain)
{
    vt_test::ScratchDir in, out;
    AddPhotos(files, in, {"a.jpg"});
    Open();
    Click(IDC_BATCH_OUTPUT_FOLDER);
    const std::string typed = out.Path("Итог");
    ASSERT_EQ(Type(IDC_BATCH_PATH, typed), typed);
    Start();
    ASSERT_TRUE(Exists(out.Path("Итог\\a_vtrn.jpg")));
    Click(IDCANCEL);
    dialog.DestroyWindow();
    ASSERT_TRUE(DeleteFileA(out.Path("Итог\\a_vtrn.jpg").c_str()));

    TestDialog again;
    again.m_files = &files;
    again.m_document = &doc;
    ASSERT_TRUE(again.Create(IDD_BATCH, nullptr));
    again.ShowWindow(SW_SHOW);
    EXPECT_EQ(vt_test::WindowTextUtf8(::GetDlgItem(again.m_hWnd, IDC_BATCH_PATH)), typed);
    ::SendMessageA(::GetDlgItem(again.m_hWnd, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(vt_test::DispatchUntil([&] { return !again.IsBatchRunning(); }));
    EXPECT_TRUE(TheBatchApp().prompts.empty());
    EXPECT_TRUE(Exists(out.Path("Итог\\a_vtrn.jpg")));
    again.DestroyWindow();
}

TEST_F(BatchDialogTest, InputsAreNeverWrittenOver)
{
    vt_test::ScratchDir in;
    MakePhoto(in.Path("a.png"), 64, 48);
    MakePhoto(in.Path("a.jpg"), 48, 64);
    const std::vector<BYTE> png = vt_test::FileBytes(in.Path("a.png"));
    const std::vector<BYTE> jpg = vt_test::FileBytes(in.Path("a.jpg"));
    files.Add(in.Path("a.png").c_str());
    files.Add(in.Path("a.jpg").c_str());
    // Into the inputs' own folder with neither prefix nor suffix: a.png
    // would become a.jpg, the other input.
    Open();
    Click(IDC_BATCH_OUTPUT_FOLDER);
    SetText(IDC_BATCH_PATH, in.Path());
    SetText(IDC_BATCH_SUFFIX, "");
    Start();
    EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Finished: 1 of 2 files not written");
    EXPECT_EQ(vt_test::FileBytes(in.Path("a.png")), png);
    EXPECT_EQ(vt_test::FileBytes(in.Path("a.jpg")), jpg);
    EXPECT_TRUE(Exists(in.Path("a_vtrn.jpg")));

    // An output name that is a hard link of an input.
    MakePhoto(in.Path("x.jpg"), 64, 48);
    const std::vector<BYTE> x = vt_test::FileBytes(in.Path("x.jpg"));
    if (!CreateHardLinkA(in.Path("x_vtrn.jpg").c_str(), in.Path("x.jpg").c_str(), nullptr))
        GTEST_SKIP() << "no hard links here";
    files.RemoveAll();
    files.Add(in.Path("x.jpg").c_str());
    dialog.RefreshList();
    Click(IDC_BATCH_OUTPUT_NEXT);
    Start();
    EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Finished: 1 of 1 files not written");
    EXPECT_EQ(vt_test::FileBytes(in.Path("x.jpg")), x);
}

TEST_F(BatchDialogTest, OutputsThatShareANameAreWrittenOnlyOnce)
{
    vt_test::ScratchDir one, two, out, expected;
    // One folder's a.bmp, a.png and a.tif, the other's a.jpg, and q.png whose
    // reduced copy q_small.jpg is the output name of q_small.png; r_small.png
    // comes before r.png, whose reduced copy would replace its output.
    MakePhoto(one.Path("a.bmp"), 64, 48);
    MakePhoto(one.Path("a.png"), 48, 64);
    MakePhoto(one.Path("a.tif"), 80, 40);
    MakePhoto(two.Path("a.jpg"), 40, 80);
    MakePhoto(one.Path("q.png"), 90, 60);
    MakePhoto(one.Path("q_small.png"), 60, 90);
    MakePhoto(one.Path("b.png"), 70, 50);
    MakePhoto(one.Path("r_small.png"), 40, 60);
    MakePhoto(one.Path("r.png"), 60, 40);
    for (const char* name : {"a.bmp", "a.png", "a.tif"})
        files.Add(one.Path(name).c_str());
    files.Add(two.Path("a.jpg").c_str());
    // c.png's output is written but its reduced copy cannot be (a folder has
    // the name): the output it did write is still not c.bmp's to replace.
    MakePhoto(one.Path("c.png"), 50, 70);
    MakePhoto(one.Path("c.bmp"), 70, 30);
    for (const char* name : {"q.png", "q_small.png", "b.png", "c.png", "c.bmp", "r_small.png", "r.png"})
        files.Add(one.Path(name).c_str());
    ASSERT_TRUE(CreateDirectoryA(out.Path("c_small.jpg").c_str(), nullptr));
    // An output that was there before the run and is no input is replaced.
    WriteText(out.UnixPath("b.jpg"), "an older output");
    Open();
    Click(IDC_BATCH_OUTPUT_FOLDER);
    SetText(IDC_BATCH_PATH, out.Path());
    SetText(IDC_BATCH_SUFFIX, "");
    Click(IDC_BATCH_SIZE_BOTH);
    SetText(IDC_BATCH_WIDTH, "30");
    SetText(IDC_BATCH_HEIGHT, "30");
    Start();
    EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Finished: 7 of 11 files not written");

    // Each name holds what the first input to claim it wrote.
    const ToneSettings settings = doc.GetToneSettings();
    const struct {
        std::string input, output;
    } written[] = {{one.Path("a.bmp"), "a"}, {one.Path("q.png"), "q"}, {one.Path("b.png"), "b"},
                   {one.Path("r_small.png"), "r_small"}};
    for (const auto& w : written) {
        SCOPED_TRACE(w.output);
        ASSERT_EQ(doc.BatchProcessFile(w.input.c_str(), expected.Path(w.output + ".jpg").c_str(), 30, 30, 2, settings),
                  ImageOk);
        EXPECT_EQ(vt_test::FileBytes(out.Path(w.output + ".jpg")), vt_test::FileBytes(expected.Path(w.output + ".jpg")));
        EXPECT_EQ(vt_test::FileBytes(out.Path(w.output + "_small.jpg")),
                  vt_test::FileBytes(expected.Path(w.output + "_small.jpg")));
    }
    EXPECT_FALSE(Exists(out.Path("q_small_small.jpg")));
    EXPECT_FALSE(Exists(out.Path("r.jpg")));
    ASSERT_EQ(doc.BatchProcessFile(one.Path("c.png").c_str(), expected.Path("c.jpg").c_str(), 30, 30, 2, settings),
              ImageOk);
    EXPECT_EQ(vt_test::FileBytes(out.Path("c.jpg")), vt_test::FileBytes(expected.Path("c.jpg")));
}

TEST_F(BatchDialogTest, ASubFolderThatCannotBeMadeWarnsOnceAndWritesNextToTheInput)
{
    vt_test::ScratchDir in;
    MakePhoto(in.Path("a.jpg"), 64, 48);
    MakePhoto(in.Path("b.jpg"), 64, 48);
    WriteText(in.UnixPath("Processed"), "a file, not a folder");
    files.Add(in.Path("a.jpg").c_str());
    files.Add(in.Path("b.jpg").c_str());
    Open();
    Click(IDC_BATCH_OUTPUT_SUBFOLDER);
    Start();
    EXPECT_EQ(TheBatchApp().prompts,
              std::vector<std::string>{"The folder:\n\n" + in.Path("Processed") +
                                       "\n\ncan not be created. Please double check."});
    EXPECT_TRUE(Exists(in.Path("a_vtrn.jpg")));
    EXPECT_TRUE(Exists(in.Path("b_vtrn.jpg")));
    EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Finished");
}

TEST_F(BatchDialogTest, AThreadThatCannotStartLeavesTheDialogIdle)
{
    files.Add("C:\\x.jpg");
    dialog.failStart = TRUE;
    Open();
    Click(IDOK);
    EXPECT_FALSE(dialog.IsBatchRunning());
    EXPECT_EQ(TheBatchApp().prompts, std::vector<std::string>{"Error Batch\nThe batch could not be started."});
    EXPECT_TRUE(Enabled(IDOK));
    EXPECT_EQ(Text(IDC_BATCH_PROGRESS_LABEL), "Error");
}

// Scripted steps inside a modal run of the dialog, one per timer tick.
struct ModalScript {
    std::vector<std::string> captions;
    std::string progressAfterEnter;
    bool openAfterEscape = false;
    int tick = 0;
};
ModalScript g_script;

BOOL CALLBACK FindBatchWindow(HWND h, LPARAM found)
{
    if (::GetDlgItem(h, IDC_BATCH_LIST_CAPTION) && ::IsWindowVisible(h)) {
        *reinterpret_cast<HWND*>(found) = h;
        return FALSE;
    }
    return TRUE;
}

HWND BatchWindow()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBatchWindow, LPARAM(&found));
    return found;
}

// Enter and Escape pressed in the prefix box, then the Close button.
void CALLBACK KeysThenClose(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = BatchWindow();
    if (!dialog)
        return;
    HWND edit = ::GetDlgItem(dialog, IDC_BATCH_PREFIX);
    char text[64] = "";
    switch (g_script.tick++) {
    case 0:
        ::GetDlgItemTextA(dialog, IDC_BATCH_LIST_CAPTION, text, sizeof text);
        g_script.captions.push_back(text);
        ::SetFocus(edit);
        ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
        break;
    case 1:
        ::GetDlgItemTextA(dialog, IDC_BATCH_PROGRESS_LABEL, text, sizeof text);
        g_script.progressAfterEnter = text;
        ::SetFocus(edit);
        ::PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
        break;
    case 2:
        g_script.openAfterEscape = true;
        ::PostMessageA(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
        break;
    default:
        break;
    }
}

// The pointer pressed and released at a window's centre, and a key pressed
// and released, as the user gives them.
void ClickAtCentre(HWND window)
{
    RECT r;
    ::GetWindowRect(window, &r);
    INPUT input[3] = {};
    for (INPUT& i : input) {
        i.type = INPUT_MOUSE;
        i.mi.dx = MulDiv((r.left + r.right) / 2, 65536, GetSystemMetrics(SM_CXSCREEN));
        i.mi.dy = MulDiv((r.top + r.bottom) / 2, 65536, GetSystemMetrics(SM_CYSCREEN));
        i.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    }
    input[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    input[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    SendInput(3, input, sizeof input[0]);
}

void TypeKey(WORD key)
{
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof input[0]);
}

// The steps of a modal run: the format list dropped with a click, closed
// with Escape, then one click on Start; each step waits for the state the
// one before it led to.
struct EscapeScript {
    int step = 0;
    int ticks = 0;
    bool droppedByClick = false;
    bool closedByEscape = false;
    bool startedByOneClick = false;
};
EscapeScript g_escape;

void CALLBACK FormatListThenStart(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = BatchWindow();
    if (!dialog)
        return;
    HWND combo = ::GetDlgItem(dialog, IDC_BATCH_FORMAT);
    HWND start = ::GetDlgItem(dialog, IDOK);
    const bool dropped = ::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
    char progress[64] = "";
    ::GetDlgItemTextA(dialog, IDC_BATCH_PROGRESS_LABEL, progress, sizeof progress);
    // Each step is given 1500 ticks to show its result before the script
    // gives up and closes the dialog.
    const bool late = ++g_escape.ticks > 1500;
    switch (g_escape.step) {
    case 0:
        ::SetForegroundWindow(dialog);
        ClickAtCentre(combo);
        g_escape.step = 1;
        g_escape.ticks = 0;
        break;
    case 1:
        if (dropped || late) {
            g_escape.droppedByClick = dropped;
            TypeKey(VK_ESCAPE);
            g_escape.step = 2;
            g_escape.ticks = 0;
        }
        break;
    case 2:
        if (!dropped || late) {
            g_escape.closedByEscape = !dropped;
            ClickAtCentre(start);
            g_escape.step = 3;
            g_escape.ticks = 0;
        }
        break;
    case 3:
        // The run has started once the progress label leaves its caption;
        // it ends with "Finished".
        if (std::string(progress).rfind("Finished", 0) == 0 || late) {
            g_escape.startedByOneClick = std::string(progress).rfind("Finished", 0) == 0;
            ::PostMessageA(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
            g_escape.step = 4;
        }
        break;
    default:
        break;
    }
}

TEST_F(BatchDialogTest, AFormatListClosedWithEscapeLeavesTheFirstClickOnStartToStart)
{
    vt_test::ScratchDir in;
    MakePhoto(in.Path("a.jpg"), 64, 48);
    files.Add(in.Path("a.jpg").c_str());
    dialog.m_files = &files;
    dialog.m_document = &doc;
    g_escape = EscapeScript();
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, FormatListThenStart);
    dialog.DoModal();
    KillTimer(nullptr, timer);
    EXPECT_TRUE(g_escape.droppedByClick);
    EXPECT_TRUE(g_escape.closedByEscape);
    EXPECT_TRUE(g_escape.startedByOneClick);
    EXPECT_TRUE(Exists(in.Path("a_vtrn.jpg")));
}

class RecordingFrame : public CMainFrame {
public:
    void GetInputFiles(CStringArray& out) override
    {
        for (const std::string& f : inputs)
            out.Add(f.c_str());
    }
    std::vector<std::string> inputs;
};

std::vector<std::string> List(CStringArray& a)
{
    std::vector<std::string> v;
    for (int i = 0; i < a.GetSize(); ++i)
        v.push_back(a[i].str());
    return v;
}

TEST(BatchCommand, RefillsFromTheInputFilesUnlessKeptAndIgnoresEnterAndEscape)
{
    TheBatchApp().ClearProfile();
    TheBatchApp().ClearPrompts();
    RecordingFrame frame;
    TheBatchApp().m_pMainWnd = &frame;
    CVeltraneDoc doc;
    const UINT_PTR timer = SetTimer(nullptr, 0, 150, KeysThenClose);
    auto run = [&](std::vector<std::string> inputs, int keep) {
        TheBatchApp().WriteProfileInt("Batch", "KeppFiles", keep);
        frame.inputs = inputs;
        g_script = ModalScript();
        doc.OnBatch();
        // Enter started nothing, Escape closed nothing.
        EXPECT_EQ(g_script.progressAfterEnter, "Прогресс");
        EXPECT_TRUE(g_script.openAfterEscape);
        return g_script.captions.empty() ? std::string() : g_script.captions[0];
    };
    EXPECT_EQ(run({"C:\\a.jpg", "C:\\b.jpg"}, 0), "2 files in Batch");
    EXPECT_EQ(List(doc.GetBatchFiles()), (std::vector<std::string>{"C:\\a.jpg", "C:\\b.jpg"}));
    EXPECT_EQ(run({"C:\\c.jpg"}, 0), "1 files in Batch");
    EXPECT_EQ(List(doc.GetBatchFiles()), (std::vector<std::string>{"C:\\c.jpg"}));
    // Kept: the last list stays while it has files.
    EXPECT_EQ(run({"C:\\d.jpg", "C:\\e.jpg"}, 1), "1 files in Batch");
    EXPECT_EQ(List(doc.GetBatchFiles()), (std::vector<std::string>{"C:\\c.jpg"}));
    doc.GetBatchFiles().RemoveAll();
    EXPECT_EQ(run({"C:\\d.jpg", "C:\\e.jpg"}, 1), "2 files in Batch");
    KillTimer(nullptr, timer);
    EXPECT_TRUE(TheBatchApp().prompts.empty());
    TheBatchApp().m_pMainWnd = nullptr;
}

}  // namespace
