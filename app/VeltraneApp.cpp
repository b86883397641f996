/*
 * Runs the application object. InitInstance sets up the profile, the libraries, the removal of
 * leftover files, the single-document template and shell registration, then creates an empty
 * document and its main window. It also stores the raw command line for the view to take later and
 * may open the quick guide. The other members route message boxes through the skinned box, open
 * the manual and project files through the shell or a file dialog, and release the running mutex
 * and the imaging library at exit.
 */
#include "VeltraneApp.h"

#include <shlobj.h>

#include "AboutDlg.h"
#include "MainFrame.h"
#include "PresetPane.h"
#include "QuickGuideDlg.h"
#include "SplashWindow.h"
#include "VeltraneDoc.h"
#include "VeltraneView.h"
#include "browser/FavouritesStore.h"
#include "controls/SkinMessageBox.h"
#include "htmlview.h"
#include "imaging/Leftovers.h"
#include "platform/framework/command_line.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/message_box.h"
#include "platform/imagekit/imagekit.h"
#include "res/resource.h"
#include "rules/ExportRules.h"
#include "rules/PathText.h"
#include "rules/StartFolder.h"
#include "rules/SystemFolders.h"

namespace {

const char kRegistryKey[] = "Orvendel";
const char kSettings[] = "Settings";
const char kDocument[] = "Document";
const int kRecentFiles = 4;
const char kRunningMutex[] = "Local\\Veltrane running";
// The shell's answers that mean no application is associated with the file.
const INT_PTR kNoAssociation = 31;      // SE_ERR_NOASSOC
const INT_PTR kAssociationIncomplete = 27;  // SE_ERR_ASSOCINCOMPLETE

}  // namespace

BEGIN_MESSAGE_MAP(CVeltraneApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

CVeltraneApp::CVeltraneApp() = default;

CVeltraneApp::~CVeltraneApp() = default;

CVeltraneApp* GetVeltraneApp()
{
    // Returns null when the application object is of another type.
    return dynamic_cast<CVeltraneApp*>(AfxGetApp());
}

BOOL CVeltraneApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();
    SetRegistryKey(kRegistryKey);
    CSplashWindow::EnableSplash(TRUE);
    LoadStdProfileSettings(kRecentFiles);
    imagekit::Startup();
    HtmlViewInitialize(m_hInstance);
    m_running = ::CreateMutexA(nullptr, FALSE, kRunningMutex);
    // GetLastError is read straight after CreateMutexA. ERROR_ALREADY_EXISTS means another process
    // holds the mutex, and then the raw previews are left alone while the other leftovers are
    // still removed.
    RemoveLeftoverFiles(m_running && ::GetLastError() != ERROR_ALREADY_EXISTS);

    WriteProfileString(kSettings, "path", GetProgramFolder());

    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CVeltraneDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CVeltraneView)));
    EnableShellOpen();
    RegisterShellFileTypes(FALSE);

    // The line is kept raw for TakePendingCommandLine, since the framework below is given no file
    // name.
    m_pendingCommandLine = m_lpCmdLine ? m_lpCmdLine : "";

    // The command line is the view's to open once the window is up: the
    // framework only makes the new document.
    CCommandLineInfo info;
    ParseCommandLine(info);
    info.m_strFileName.Empty();
    info.m_nShellCommand = CCommandLineInfo::FileNew;
    if (!ProcessShellCommand(info))
        return FALSE;

    // m_pMainWnd exists here because the FileNew run by ProcessShellCommand created the frame.
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    // The quick guide's check box decides whether it opens by itself.
    if (CQuickGuideDlg::GetShowAtStart() == 1)
        if (CMainFrame* frame = GetMainFrame())
            frame->ShowQuickGuideAtStart();
    return TRUE;
}

void CVeltraneApp::RemoveLeftoverFiles(bool alone)
{
    if (alone)
        RemoveLeftoverRawPreviews();
    RemoveLeftoverFavouritesFiles(GetCommonAppDataFolder());
    CPresetPane::RemoveLeftoverFiles();
}

int CVeltraneApp::ExitInstance()
{
    // Closing the handle at exit lets the named mutex go once no other process holds it.
    if (m_running)
        ::CloseHandle(m_running);
    m_running = nullptr;
    imagekit::Shutdown();
    return CWinApp::ExitInstance();
}

int CVeltraneApp::DoMessageBox(LPCSTR prompt, UINT type, UINT helpId)
{
    // The owner is the active window, or else the main window's last active popup; with no main
    // window either, the framework's own box is shown.
    CWnd* owner = CWnd::GetActiveWindow();
    if (!owner) {
        if (!m_pMainWnd)
            return CWinApp::DoMessageBox(prompt, type, helpId);
        owner = CWnd::FromHandle(::GetLastActivePopup(m_pMainWnd->m_hWnd));
    }
    CSkinMessageBox box(owner, prompt, CString(), type, helpId);
    return int(box.DoModal());
}

CString CVeltraneApp::TakePendingCommandLine()
{
    CString line = m_pendingCommandLine;
    // The line is cleared so that it is handed out only once.
    m_pendingCommandLine.Empty();
    return line;
}

CString CVeltraneApp::GetCommonAppDataFolder()
{
    const ShellFolderSource sources[] = {
        {"SHFOLDER.DLL", CSIDL_COMMON_APPDATA},
        {"shell32.dll", CSIDL_COMMON_APPDATA},
    };
    return GetShellFolderPath(sources, 2);
}

void CVeltraneApp::OpenManual()
{
    const CString path = GetProgramFolder() + "\\tessaly.pdf";
    const INT_PTR answer = OpenWithShell(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, path);
    // ShellExecuteA reports errors as values of 32 or less; only the two no-association codes get
    // a message, and other errors pass silently.
    if (answer == kNoAssociation || answer == kAssociationIncomplete)
        AfxMessageBox("No application!\nThere is no application installed to open PDF file. You need Adobe reader.",
                      MB_OK);
}

INT_PTR CVeltraneApp::OpenWithShell(HWND owner, const CString& path)
{
    return INT_PTR(ShellExecuteA(owner, "open", path, nullptr, nullptr, SW_SHOW));
}

void CVeltraneApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

BOOL CVeltraneApp::ChooseProjectFile(const CString& folder, CString& path)
{
    CFileDialog dialog(TRUE, "*.tsy", "*.tsy", OFN_FILEMUSTEXIST, "Tessaly Project|*.tsy||");
    dialog.m_ofn.lpstrTitle = "Load Project file";
    // An empty folder leaves the dialog to choose its own starting folder.
    dialog.m_ofn.lpstrInitialDir = folder.IsEmpty() ? nullptr : static_cast<LPCSTR>(folder);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

void CVeltraneApp::OnFileOpen()
{
    CString path;
    // The start folder comes from the profile's Document\Path entry, which is written back below.
    if (!ChooseProjectFile(RememberedStartFolder(kDocument, "Path"), path))
        return;
    OpenDocumentFile(path);
    // The next dialog starts where this file was, whether it opened or not.
    if (path.Find('\\') >= 0)
        WriteProfileString(kDocument, "Path", FolderOf(path));
}
