// A sample single-document program: template, document, frame and view
// made from their run-time classes, commands routed from the frame to the
// view, the document and the application, command states in menus, the save
// question's three answers, opening files (good and bad), and the frame with
// its menu and a modal dialog on the virtual display.
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_size_limit.h"
#include "gtest_wine.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/command_line.h"
#include "platform/framework/controls.h"
#include "platform/framework/dc.h"
#include "platform/framework/dialog.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/file.h"
#include "platform/framework/frame.h"
#include "platform/framework/menu.h"
#include "platform/framework/recent_file_list.h"
#include "platform/framework/view.h"
#include "screen_shot.h"
#include "test_ids.h"
#include "test_paths.h"

namespace {

// Serialize writes this int ahead of the value and checks it on load, so a file that does not
// start with it is refused with badSchema before m_value is touched.
const int kMarker = 1234321;
// OnDraw fills the view with this colour, and the screen test waits until a sampled pixel has it,
// then compares that pixel with it.
const COLORREF kViewColour = RGB(80, 85, 100);

// The template creates this document from its run-time class; m_value is what goes to and from
// files, and m_toggled is driven by ID_TEST_TOGGLE.
class SampleDoc : public CDocument {
public:
    int m_value = 0;
    BOOL m_toggled = FALSE;
    // Counts only successful OnNewDocument calls: 1 after start-up, 2 after File New reuses the
    // same document.
    int newDocuments = 0;

    // If the base call fails, this returns FALSE without counting or resetting; otherwise m_value
    // goes back to 0, the state the failed-open test expects of a fresh document.
    BOOL OnNewDocument() override
    {
        if (!CDocument::OnNewDocument())
            return FALSE;
        ++newDocuments;
        m_value = 0;
        return TRUE;
    }
    // Storing writes two ints, marker then value, which is 8 bytes; the save tests check that
    // size. Loading reads the marker first and throws badSchema on a mismatch, so m_value is read
    // only from a file that began correctly.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << kMarker << m_value;
            return;
        }
        int marker = 0;
        ar >> marker;
        if (marker != kMarker)
            AfxThrowArchiveException(CArchiveException::badSchema);
        ar >> m_value;
    }

protected:
    // Marks the document modified and sends hint 1 to every view; the routing test reads that hint
    // back from SampleView::lastHint.
    afx_msg void OnToggle()
    {
        m_toggled = !m_toggled;
        SetModifiedFlag();
        UpdateAllViews(nullptr, 1);
    }
    // Both the check mark and the item text follow m_toggled. The menu test and the idle-button
    // test read both.
    afx_msg void OnUpdateToggle(CCmdUI* ui)
    {
        ui->SetCheck(m_toggled);
        ui->SetText(m_toggled ? "Выключить" : "Включить");
    }
    DECLARE_MESSAGE_MAP()
    DECLARE_DYNCREATE(SampleDoc)
};

IMPLEMENT_DYNCREATE(SampleDoc, CDocument)

BEGIN_MESSAGE_MAP(SampleDoc, CDocument)
    ON_COMMAND(ID_TEST_TOGGLE, OnToggle)
    ON_UPDATE_COMMAND_UI(ID_TEST_TOGGLE, OnUpdateToggle)
END_MESSAGE_MAP()

class SampleView : public CView {
public:
    // When set, GetScrollBarCtrl hands this control back for SB_HORZ only. The view's horizontal
    // scroll calls then act on it, while SB_VERT always gets nullptr and uses the view's own bar.
    CScrollBar* standIn = nullptr;
    CScrollBar* GetScrollBarCtrl(int bar) const override
    {
        return bar == SB_HORZ ? standIn : nullptr;
    }
    int initialUpdates = 0;
    int updates = 0;
    LPARAM lastHint = 0;

    // Paints the whole client area, then writes "title: value" in white at (20, 20), for example
    // "Документ: 0" for a new document.
    void OnDraw(CDC* dc) override
    {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, kViewColour);
        dc->SetTextColor(RGB(255, 255, 255));
        dc->SetBkMode(TRANSPARENT);
        SampleDoc* doc = static_cast<SampleDoc*>(GetDocument());
        CString text;
        text.Format("%s: %d", static_cast<LPCSTR>(doc->GetTitle()), doc->m_value);
        dc->TextOut(20, 20, text);
    }
    void OnInitialUpdate() override
    {
        ++initialUpdates;
        CView::OnInitialUpdate();
    }
    // Records the hint before the base call, so a test can tell which update reached the view.
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override
    {
        ++updates;
        lastHint = hint;
        CView::OnUpdate(sender, hint, object);
    }
    DECLARE_DYNCREATE(SampleView)
};

IMPLEMENT_DYNCREATE(SampleView, CView)

// A modal dialog that photographs the screen once it shows, then closes.
class ShotDialog : public CDialog {
public:
    ShotDialog() : CDialog(IDD_FORM) {}
    COLORREF viewPixel = 0;

protected:
    // Places the dialog 180 and 70 pixels from the frame's top-left corner and starts timer 1 at
    // 10 ms. Returning TRUE lets the default focus stand.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Over the view, leaving the frame's caption and menu in sight.
        CRect frame;
        AfxGetMainWnd()->GetWindowRect(&frame);
        SetWindowPos(nullptr, frame.left + 180, frame.top + 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SetTimer(1, 10);
        return TRUE;
    }
    // The timer can fire before the dialog is visible; those ticks are ignored. The timer is
    // killed before the shot so no second tick runs SaveScreen again while it waits.
    afx_msg void OnTimer(UINT)
    {
        if (!IsWindowVisible())
            return;
        KillTimer(1);
        SaveScreen();
        EndDialog(IDOK);
    }
    // Takes a picture of the frame once the display shows the view in it:
    // the display shows what was drawn a little later than the program
    // drew it.
    void SaveScreen();
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ShotDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class SampleFrame : public CFrameWnd {
public:
    // dialogs counts modal runs that ended with IDOK; viewPixel is the colour the dialog sampled
    // from the screen.
    int dialogs = 0;
    COLORREF viewPixel = 0;

protected:
    // viewPixel is copied whatever DoModal returned, so a failed run leaves 0 or a wrong colour
    // for the test to see.
    afx_msg void OnDialog()
    {
        ShotDialog dialog;
        dialog.m_pParentWnd = this;
        if (dialog.DoModal() == IDOK)
            ++dialogs;
        viewPixel = dialog.viewPixel;
    }
    DECLARE_MESSAGE_MAP()
    DECLARE_DYNCREATE(SampleFrame)
};

IMPLEMENT_DYNCREATE(SampleFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(SampleFrame, CFrameWnd)
    ON_COMMAND(ID_TEST_DIALOG, OnDialog)
END_MESSAGE_MAP()

void ShotDialog::SaveScreen()
{
    // The shot covers the frame's window rectangle. The sample point is 5 pixels in from the
    // view's bottom-left corner, and the predicate holds only once the display shows the view
    // colour there.
    CWnd* frame = AfxGetMainWnd();
    CRect area, viewRect;
    frame->GetWindowRect(&area);
    static_cast<CFrameWnd*>(frame)->GetActiveView()->GetWindowRect(&viewRect);
    const CPoint inView(viewRect.left + 5, viewRect.bottom - 5);
    const ScreenShot shot =
        ScreenShotWhen(area, [&](const ScreenShot& s) { return s.At(inView.x, inView.y) == kViewColour; });
    // The pixel is taken from the accepted shot, and the image is written as
    // framework_frame_screen.bmp.
    viewPixel = shot.At(inView.x, inView.y);
    shot.Save("framework_frame_screen.bmp");
}

class SampleApp : public CWinApp {
public:
    // Settings go under a per-user registry key with a four-entry recent-file list. The destructor
    // removes that key tree again.
    SampleApp() : CWinApp("Проба")
    {
        SetRegistryKey("VeltraneFrameworkTest");
        LoadStdProfileSettings(4);
    }
    ~SampleApp() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\VeltraneFrameworkTest"); }

    // No box is shown: each prompt is recorded in order, and the preset answer is returned. The
    // default IDCANCEL keeps a modified document's frame open.
    int DoMessageBox(LPCSTR prompt, UINT, UINT) override
    {
        prompts.push_back(prompt);
        return answer;
    }
    std::vector<std::string> prompts;
    int answer = IDCANCEL;
    int commandsHandled = 0;

protected:
    // Bound to ID_APP_ABOUT, this shows that a command nobody else handles reaches the application
    // last.
    afx_msg void OnOrphanLookalike() { ++commandsHandled; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SampleApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnOrphanLookalike)
END_MESSAGE_MAP()

class SampleProgram : public testing::Test {
protected:
    // An empty CCommandLineInfo makes ProcessShellCommand create a new document with its frame and
    // view. A failing ASSERT here stops the test before it uses a null frame, view or document.
    void SetUp() override
    {
        app.AddDocTemplate(new CSingleDocTemplate(IDR_SAMPLE, RUNTIME_CLASS(SampleDoc),
                                                  RUNTIME_CLASS(SampleFrame),
                                                  RUNTIME_CLASS(SampleView)));
        CCommandLineInfo info;
        ASSERT_TRUE(app.ProcessShellCommand(info));
        frame = dynamic_cast<SampleFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<SampleView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        doc = dynamic_cast<SampleDoc*>(frame->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
    }
    // Clearing the modified flag first keeps WM_CLOSE from asking the save question. Otherwise the
    // current answer, IDCANCEL by default, would keep the frame alive. Dispatching the remaining
    // messages removes the WM_QUIT the close posted, so it cannot end a later test's loop.
    void TearDown() override
    {
        if (app.m_pMainWnd) {
            doc->SetModifiedFlag(FALSE);
            app.m_pMainWnd->SendMessage(WM_CLOSE);
        }
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        // Closing the main window ended the program's loop: take WM_QUIT away.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
    }
    CString MenuText(CMenu* menu, UINT id)
    {
        CString text;
        menu->GetMenuString(id, text, MF_BYCOMMAND);
        return text;
    }

    SampleApp app;
    vt_test::ScratchDir dir;
    SampleFrame* frame = nullptr;
    SampleView* view = nullptr;
    SampleDoc* doc = nullptr;
};

// A view that cannot be created: the frame's creation fails, and neither
// the frame nor the view is deleted twice.
int g_failingViews = 0;

// The constructor and destructor keep g_failingViews at the number of live instances. OnCreate
// returning -1 makes window creation fail.
class FailingView : public CView {
public:
    FailingView() { ++g_failingViews; }
    ~FailingView() override { --g_failingViews; }
    void OnDraw(CDC*) override {}

protected:
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
    DECLARE_DYNCREATE(FailingView)
};

IMPLEMENT_DYNCREATE(FailingView, CView)

BEGIN_MESSAGE_MAP(FailingView, CView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(SampleProgramStart, AViewThatCannotBeCreatedFailsTheNewDocumentCleanly)
{
    SampleApp app;
    app.AddDocTemplate(new CSingleDocTemplate(IDR_SAMPLE, RUNTIME_CLASS(SampleDoc),
                                              RUNTIME_CLASS(SampleFrame),
                                              RUNTIME_CLASS(FailingView)));
    CCommandLineInfo info;
    // Creation fails, so no main window remains. The count back at 0 shows the view was deleted
    // exactly once, and exactly one prompt reports the failure.
    EXPECT_FALSE(app.ProcessShellCommand(info));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(g_failingViews, 0);  // made once, deleted once
    EXPECT_EQ(app.prompts.size(), 1u);  // "failed to create" was reported
}

TEST_F(SampleProgram, NewDocumentGetsItsFrameAndView)
{
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    EXPECT_FALSE(doc->IsKindOf(RUNTIME_CLASS(CView)));
    EXPECT_EQ(view->GetDocument(), doc);
    EXPECT_EQ(view->GetParentFrame(), frame);
    EXPECT_EQ(doc->newDocuments, 1);
    EXPECT_EQ(view->initialUpdates, 1);
    // The untitled name and the caption "Документ - Проба" come from the template strings and the
    // application name given to CWinApp.
    EXPECT_EQ(doc->GetTitle(), "Документ");
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, "Документ - Проба");
    EXPECT_NE(frame->m_hAccelTable, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    EXPECT_EQ(doc->GetNextView(pos), view);
    EXPECT_EQ(pos, nullptr);

    // A new document reuses the document, the frame and the view.
    app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
    // File New reuses the same document. OnNewDocument and OnInitialUpdate each run a second time,
    // so both counters reach 2.
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(doc->newDocuments, 2);
    EXPECT_EQ(view->initialUpdates, 2);
}

TEST_F(SampleProgram, CommandsAreRoutedAndTheirMenuStatesUpdated)
{
    // The view does not handle the command; its document does.
    frame->SendMessage(WM_COMMAND, ID_TEST_TOGGLE);
    // SampleView has no handler for ID_TEST_TOGGLE, so the frame's route passes it on to the
    // document, which flips the flag, marks itself modified and sends hint 1.
    EXPECT_TRUE(doc->m_toggled);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->lastHint, 1);
    // The application is the last in the route.
    frame->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    EXPECT_EQ(app.commandsHandled, 1);

    // Submenu 1 holds the test commands. WM_INITMENUPOPUP runs the update handler of each item:
    // the orphan is grayed because nothing on the route handles it, and ID_TEST_DIALOG stays
    // enabled because the frame handles it.
    CMenu* viewMenu = frame->GetMenu()->GetSubMenu(1);
    frame->SendMessage(WM_INITMENUPOPUP, WPARAM(viewMenu->m_hMenu), MAKELPARAM(1, FALSE));
    EXPECT_TRUE(viewMenu->GetMenuState(ID_TEST_TOGGLE, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(MenuText(viewMenu, ID_TEST_TOGGLE), "Выключить");
    EXPECT_TRUE(viewMenu->GetMenuState(ID_TEST_ORPHAN, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(viewMenu->GetMenuState(ID_TEST_DIALOG, MF_BYCOMMAND) & MF_GRAYED);
    // A second toggle and a second popup show the check mark being taken away, not only set.
    frame->SendMessage(WM_COMMAND, ID_TEST_TOGGLE);
    frame->SendMessage(WM_INITMENUPOPUP, WPARAM(viewMenu->m_hMenu), MAKELPARAM(1, FALSE));
    EXPECT_FALSE(viewMenu->GetMenuState(ID_TEST_TOGGLE, MF_BYCOMMAND) & MF_CHECKED);

    // File menu: save is the document's, the recent files are the application's.
    CMenu* fileMenu = frame->GetMenu()->GetSubMenu(0);
    frame->SendMessage(WM_INITMENUPOPUP, WPARAM(fileMenu->m_hMenu), MAKELPARAM(0, FALSE));
    // The document enables save; the test expects the first recent-file entry grayed in this run.
    EXPECT_FALSE(fileMenu->GetMenuState(ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(fileMenu->GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED);
}

// A bar of the frame that keeps a button's state with the command it stands
// for, at idle time, as the program's toolbars do.
class CommandButton : public CButton {
protected:
    // Builds a CCmdUI aimed at this button with the button's control ID as the command, then lets
    // DoUpdate route it through the main frame. The TRUE argument disables the button when no
    // handler is found, which is what the orphan test relies on.
    afx_msg LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        CCmdUI ui;
        ui.m_pOther = this;
        ui.m_nID = UINT(GetDlgCtrlID());
        ui.DoUpdate(static_cast<CFrameWnd*>(AfxGetMainWnd()), TRUE);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandButton, CButton)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

TEST_F(SampleProgram, BarsUpdateTheirCommandStatesAtIdle)
{
    frame->ShowWindow(SW_SHOW);
    CommandButton toggle, orphan;
    // Each button's control ID is the command it stands for, so the idle update looks up that
    // command's handlers.
    ASSERT_TRUE(toggle.Create("T", BS_AUTOCHECKBOX | WS_VISIBLE, CRect(0, 0, 40, 20), view, ID_TEST_TOGGLE));
    ASSERT_TRUE(orphan.Create("O", BS_PUSHBUTTON | WS_VISIBLE, CRect(50, 0, 90, 20), view, ID_TEST_ORPHAN));
    doc->m_toggled = TRUE;
    // Only m_toggled is changed directly. The expected check and text can come only from the idle
    // pass running OnUpdateToggle.
    app.OnIdle(0);
    EXPECT_EQ(toggle.GetCheck(), 1);
    CString text;
    toggle.GetWindowText(text);
    EXPECT_EQ(text, "Выключить");
    EXPECT_TRUE(toggle.IsWindowEnabled());
    EXPECT_FALSE(orphan.IsWindowEnabled());  // no handler anywhere on the route
    doc->m_toggled = FALSE;
    app.OnIdle(0);
    EXPECT_EQ(toggle.GetCheck(), 0);
    toggle.DestroyWindow();
    orphan.DestroyWindow();
}

TEST_F(SampleProgram, ScrollCallsReachTheViewsStandInBar)
{
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(SBS_HORZ | WS_VISIBLE, CRect(0, 0, 200, 13), frame, 77));
    view->standIn = &bar;
    SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 1000, 100, 250, 0};
    view->SetScrollInfo(SB_HORZ, &info);
    EXPECT_EQ(bar.GetScrollPos(), 250);
    view->SetScrollPos(SB_HORZ, 300);
    EXPECT_EQ(bar.GetScrollPos(), 300);
    EXPECT_EQ(view->GetScrollPos(SB_HORZ), 300);
    int low = 0, high = 0;
    view->GetScrollRange(SB_HORZ, &low, &high);
    EXPECT_EQ(high, 1000);
    // The vertical bar has no stand-in: the view's own bar answers.
    view->SetScrollRange(SB_VERT, 0, 50);
    view->GetScrollRange(SB_VERT, &low, &high);
    EXPECT_EQ(high, 50);
    EXPECT_EQ(bar.GetScrollPos(), 300);
    view->standIn = nullptr;
}

TEST_F(SampleProgram, TemplateStringsAndShellRegistration)
{
    CDocTemplate* docTemplate = doc->GetDocTemplate();
    ASSERT_NE(docTemplate, nullptr);
    CString text;
    const char* expected[] = {"Проба", "Документ", "Проект", "Test Project (*.tst)", ".TST",
                              "VeltraneTest.Document", "VeltraneTest Document"};
    // The loop runs from windowTitle to regFileTypeName and indexes expected by the enum value, so
    // the array lists the seven strings in enum order. ".TST" as the filter still matches "a.tst".
    for (int i = CDocTemplate::windowTitle; i <= CDocTemplate::regFileTypeName; ++i) {
        EXPECT_TRUE(docTemplate->GetDocString(text, CDocTemplate::DocStringIndex(i)));
        EXPECT_EQ(text, expected[i]);
    }
    EXPECT_TRUE(docTemplate->MatchesExtension("C:\\x\\a.tst"));
    EXPECT_FALSE(docTemplate->MatchesExtension("C:\\x\\a.jpg"));

    // Registration writes to HKEY_CLASSES_ROOT. The file type points to the document type name,
    // whose open command quotes the program path and then "%1". Both keys are deleted at the end.
    app.EnableShellOpen();
    app.RegisterShellFileTypes(TRUE);
    char value[MAX_PATH] = {};
    LONG size = sizeof value;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, ".TST", value, &size), ERROR_SUCCESS);
    EXPECT_STREQ(value, "VeltraneTest.Document");
    size = sizeof value;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "VeltraneTest.Document\\shell\\open\\command",
                             value, &size),
              ERROR_SUCCESS);
    EXPECT_NE(std::string(value).find("framework_docview_test.exe\" \"%1\""), std::string::npos);
    RegDeleteTreeA(HKEY_CLASSES_ROOT, "VeltraneTest.Document");
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".TST");
}

TEST_F(SampleProgram, DirectPrintingTakesTheDefaultPrinterWhenThereIsOne)
{
    CPrintInfo info;
    // Direct printing shows no dialog. Success must come with a printer DC and failure without
    // one; either way, unknown length gives pages 1..1 until SetMaxPage(3) raises the last page to
    // 3.
    info.m_bDirect = TRUE;  // no dialog: the default printer (test machines have none)
    BOOL ready = view->DoPreparePrinting(&info);
    EXPECT_EQ(ready != FALSE, info.m_pd.hDC != nullptr);
    EXPECT_EQ(info.GetFromPage(), 1u);
    EXPECT_EQ(info.GetToPage(), 1u);  // an unknown length prints one page
    info.SetMaxPage(3);
    EXPECT_EQ(info.GetToPage(), 3u);
}

TEST_F(SampleProgram, SaveQuestionHasThreeAnswers)
{
    std::string path = dir.Path("a.tst");
    doc->m_value = 42;
    doc->SetPathName(path.c_str());
    doc->SetModifiedFlag();

    // Cancel on close: the frame stays, and the prompt names the file by its name only.
    app.answer = IDCANCEL;  // the frame stays
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(app.m_pMainWnd, frame);
    ASSERT_EQ(app.prompts.size(), 1u);
    EXPECT_EQ(app.prompts[0], "Сохранить изменения в a.tst?");

    // No: SaveModified returns TRUE and nothing is written, so the file still does not exist.
    app.answer = IDNO;  // goes on without saving
    EXPECT_TRUE(doc->SaveModified());
    CFileStatus status;
    EXPECT_FALSE(CFile::GetStatus(path.c_str(), status));

    // Yes: the document is saved as two ints (8 bytes) and is no longer modified. This is the
    // third prompt.
    app.answer = IDYES;  // saves first
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(status.m_size, 8u);
    EXPECT_EQ(app.prompts.size(), 3u);

    // No when closing: asked once, the frame closes and the program ends.
    doc->SetModifiedFlag();
    // No while closing: one more prompt, the main window goes away, and WM_QUIT is left in the
    // queue for TearDown to remove.
    app.answer = IDNO;
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.prompts.size(), 4u);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

// A save that fails part-way (the disk full) says so and leaves the file it
// would have replaced byte for byte as it was, with no side file beside it;
// the document stays modified.
TEST_F(SampleProgram, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    const std::string path = dir.Path("b.tst");
    doc->m_value = 42;
    doc->SetPathName(path.c_str());
    // The first save writes 8 bytes, which are kept as the reference for the failed save.
    ASSERT_TRUE(doc->DoFileSave());
    auto bytes = [&] {
        std::ifstream in(dir.UnixPath("b.tst"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string old = bytes();
    ASSERT_EQ(old.size(), 8u);

    doc->m_value = 7;
    doc->SetModifiedFlag();
    {
        // With the limit at 4 bytes, the 8-byte document cannot be written. Active() is checked so
        // the failure really comes from the limit; the scope ends the limit before the final
        // retry.
        vt_test::FileSizeLimit full(4);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(doc->DoFileSave());
    }
    ASSERT_EQ(app.prompts.size(), 1u);
    EXPECT_EQ(app.prompts[0], "Disk full while accessing " + path + ".");
    EXPECT_EQ(bytes(), old);
    EXPECT_TRUE(doc->IsModified());
    WIN32_FIND_DATAA found;
    // No *.part file may be left beside the document after the failed save.
    HANDLE search = FindFirstFileA(dir.Path("*.part").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);

    // With the limit gone, the same save succeeds, changes the bytes and clears the modified flag.
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_NE(bytes(), old);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(SampleProgram, OpeningFilesReusesTheDocumentAndReportsBadOnes)
{
    std::string good = dir.Path("проект.tst");
    {
        // A valid file is written straight through CArchive: the marker, then 99.
        CFile file(good.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << kMarker << 99;
        ar.Close();
    }
    // In a single-document program the open document is reused for the file. Its title becomes the
    // file name, and the path becomes the first recent-file entry (compared without case).
    EXPECT_EQ(app.OpenDocumentFile(good.c_str()), doc);
    EXPECT_EQ(doc->m_value, 99);
    EXPECT_EQ(doc->GetTitle(), "проект.tst");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ((*app.m_pRecentFileList)[0].CompareNoCase(good.c_str()), 0);
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, "проект.tst - Проба");

    std::string bad = dir.Path("photo.tst");
    {
        CFile file(bad.c_str(), CFile::modeCreate | CFile::modeWrite);
        // These 8 bytes are not a stored document, so loading is expected to fail and report the
        // unexpected file format.
        file.Write("\xFF\xD8\xFF\xE0JFIF", 8);
    }
    EXPECT_EQ(app.OpenDocumentFile(bad.c_str()), nullptr);
    ASSERT_EQ(app.prompts.size(), 1u);
    EXPECT_EQ(app.prompts[0], "Неожиданный формат файла.");
    // Loading had begun: the document is a new one again, not half of the file.
    EXPECT_EQ(doc->m_value, 0);
    EXPECT_EQ(doc->GetTitle(), "Документ");
    EXPECT_TRUE(doc->GetPathName().IsEmpty());

    // A missing file is also refused with a prompt, making two in all.
    EXPECT_EQ(app.OpenDocumentFile(dir.Path("нет.tst").c_str()), nullptr);
    EXPECT_EQ(app.prompts.size(), 2u);  // the missing file is reported too
}

TEST_F(SampleProgram, FrameWithMenuViewAndModalDialogOnTheDisplay)
{
    // Topmost, in a corner the other test programs leave alone.
    ::SetWindowPos(frame->m_hWnd, HWND_TOPMOST, 0, 560, 640, 420, 0);
    // Shown and painted before the command is posted, so the view is on screen when the dialog
    // photographs it.
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    // The command comes through the program's own loop.
    frame->PostMessage(WM_COMMAND, ID_TEST_DIALOG);
    // PumpMessage returns FALSE on WM_QUIT, so the loop also ends if the program quits before the
    // dialog ran.
    while (frame->dialogs == 0 && app.PumpMessage()) {
    }
    EXPECT_EQ(frame->dialogs, 1);
    EXPECT_EQ(frame->viewPixel, kViewColour);
}

}  // namespace
