/*
 * Implements the application object's life and its standard commands. AfxWinMain fills in the
 * instance data and the name, runs InitInstance, and then enters Run. Run alternates OnIdle calls
 * while the queue is empty with PumpMessage, which passes each message through PreTranslateMessage
 * before dispatch. The document commands pick a template from m_templates, which the object owns
 * with the recent-file list. A file-scope pointer set by the constructor is what AfxGetApp
 * returns, so only one object should exist at a time.
 */
#include "platform/framework/app.h"

#include "platform/framework/cmd_ui.h"
#include "platform/framework/command_line.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/framework_ids.h"
#include "platform/framework/frame.h"
#include "platform/framework/handle_map.h"
#include "platform/framework/module.h"
#include "platform/framework/recent_file_list.h"
#include "platform/framework/wnd.h"

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that object.
CWinApp* g_app = nullptr;

// WM_SYSTIMER: the caret blink, which is no user input.
const UINT kSysTimer = 0x0118;

// EnumChildWindows callback that walks every descendant of the main window; returning TRUE keeps
// the walk going.
BOOL CALLBACK UpdateChildCommands(HWND child, LPARAM)
{
    SendMessageA(child, WM_IDLEUPDATECMDUI, TRUE, 0);
    return TRUE;
}

}  // namespace

// The recent-file range uses the _EX form, so OnOpenRecentFile's BOOL tells whether the command
// was handled.
BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

// m_pszAppName points into m_appName; without a name it stays null and AfxWinMain supplies one.
CWinApp::CWinApp(LPCSTR appName)
{
    g_app = this;
    if (appName) {
        m_appName = appName;
        m_pszAppName = m_appName;
    }
}

CWinApp::~CWinApp()
{
    for (CDocTemplate* t : m_templates)
        delete t;
    delete m_pRecentFileList;
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    // After the loop m_msgCur holds WM_QUIT, whose wParam is the code given to PostQuitMessage; if
    // InitInstance failed before any message, it is still zero.
    return int(m_msgCur.wParam);
}

// Example: two WM_MOUSEMOVE messages at (10,20) in a row give TRUE and then FALSE; a
// WM_NCMOUSEMOVE at the same point still gives TRUE, because the kind of message differs.
BOOL CWinApp::IsIdleMessage(const MSG* msg)
{
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        // A move to the same place (the system repeats them) is no input.
        if (msg->message == m_lastMouseMessage && msg->pt.x == m_lastMouse.x &&
            msg->pt.y == m_lastMouse.y)
            return FALSE;
        m_lastMouse = msg->pt;
        m_lastMouseMessage = msg->message;
        return TRUE;
    }
    return msg->message != WM_PAINT && msg->message != kSysTimer;
}

BOOL CWinApp::PumpMessage()
{
    if (!GetMessageW(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    // TRUE from PreTranslateMessage means the message was consumed, for instance as an
    // accelerator, so it is neither translated nor dispatched.
    if (!PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

// Example: after a key press, OnIdle(0) updates the command states, OnIdle(1) deletes temporary
// maps and OnIdle(2) returns FALSE. Idle calls then stop until a message that IsIdleMessage counts
// as input arrives, so GetMessageW can block without spinning.
int CWinApp::Run()
{
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        MSG peek;
        while (idle && !PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = FALSE;
        }
        // Pumps every queued message before idling again; PM_NOREMOVE only looks, so the next
        // GetMessageW takes the same message.
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::OnIdle(LONG count)
{
    if (count == 0) {
        // Only a created, visible main window is updated, because hidden menus and bars need no
        // states.
        if (m_pMainWnd && m_pMainWnd->m_hWnd && m_pMainWnd->IsWindowVisible()) {
            // The main window and every window in it update their command states.
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            EnumChildWindows(m_pMainWnd->m_hWnd, UpdateChildCommands, 0);
        }
        return TRUE;
    }
    if (count == 1) {
        // Returning TRUE asks for count 2, which ends the idle period.
        AfxDeleteTempMaps();
        return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    HWND main = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    if (CWnd::WalkPreTranslateTree(main, msg))
        return TRUE;
    // Keys for a window outside the main window's children (a modeless
    // pop-up) still reach the main window's accelerators.
    if (main && msg->hwnd != main && !::IsChild(main, msg->hwnd))
        return m_pMainWnd->PreTranslateMessage(msg);
    return FALSE;
}

int CWinApp::DoMessageBox(LPCSTR prompt, UINT type, UINT)
{
    // Uses the active window, else the main window, then that window's last active pop-up, so the
    // box stays above an open dialog.
    HWND owner = ::GetActiveWindow();
    if (!owner && m_pMainWnd)
        owner = m_pMainWnd->m_hWnd;
    if (owner)
        owner = ::GetLastActivePopup(owner);
    return ::MessageBoxA(owner, prompt, m_pszAppName, type);
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    m_templates.push_back(docTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR path)
{
    // The template whose extension the file has, else the first.
    CDocTemplate* chosen = m_templates.empty() ? nullptr : m_templates.front();
    for (CDocTemplate* t : m_templates) {
        if (t->MatchesExtension(path)) {
            chosen = t;
            break;
        }
    }
    return chosen ? chosen->OpenDocumentFile(path) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCSTR path)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(path);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    CStringArray arguments;
    AfxCommandLineArguments(&arguments);
    for (int i = 0; i < arguments.GetSize(); ++i) {
        CString argument = arguments[i];
        // "/x" and "-x" become the flag "x"; a lone "/" or "-" is too short and passes as an
        // ordinary parameter. The last argument is marked so ParseParam knows it is the final one.
        BOOL flag = argument.GetLength() > 1 && (argument[0] == '/' || argument[0] == '-');
        if (flag)
            argument = argument.Mid(1);
        info.ParseParam(argument, flag, i == arguments.GetUpperBound());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
        // Success is judged by whether the new document produced a main window.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        return FALSE;
    }
}

// Templates without a type id are skipped. The open command for program P is "P" "%1" in quotes,
// because Format turns %% into %.
void CWinApp::RegisterShellFileTypes(BOOL)
{
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, sizeof program);
    for (CDocTemplate* t : m_templates) {
        CString typeId, typeName, ext;
        if (!t->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty())
            continue;
        t->GetDocString(typeName, CDocTemplate::regFileTypeName);
        CString command;
        command.Format("\"%s\" \"%%1\"", program);
        RegSetValueA(HKEY_CLASSES_ROOT, typeId, REG_SZ, typeName, DWORD(typeName.GetLength()));
        RegSetValueA(HKEY_CLASSES_ROOT, typeId + "\\shell\\open\\command", REG_SZ, command,
                     DWORD(command.GetLength()));
        if (!t->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty())
            continue;
        // The extension is mapped only when it has no other association.
        char existing[256] = {};
        LONG size = sizeof existing;
        // RegQueryValueA reads the extension key's default value; a missing key or an empty value
        // both count as no association.
        if (RegQueryValueA(HKEY_CLASSES_ROOT, ext, existing, &size) != ERROR_SUCCESS ||
            existing[0] == '\0')
            RegSetValueA(HKEY_CLASSES_ROOT, ext, REG_SZ, typeId, DWORD(typeId.GetLength()));
    }
}

BOOL CWinApp::SaveAllModified()
{
    for (CDocTemplate* t : m_templates) {
        // Stops at the first template that refuses, so later templates' documents are not asked.
        if (!t->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    for (CDocTemplate* t : m_templates)
        t->CloseAllDocuments(endSession);
}

void CWinApp::OnFileNew()
{
    // New documents always come from the first template.
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString filter, ext;
    if (!m_templates.empty()) {
        m_templates.front()->GetDocString(filter, CDocTemplate::filterName);
        m_templates.front()->GetDocString(ext, CDocTemplate::filterExt);
    }
    // Example: name "Text Files (*.txt)" with extension ".txt" gives "Text Files (*.txt)|*.txt|All
    // Files (*.*)|*.*||"; the pattern is "*" followed by the extension as stored.
    CString filters = filter.IsEmpty() ? CString() : filter + "|*" + ext + "|";
    filters += "All Files (*.*)|*.*||";
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filters,
                       m_pMainWnd);
    if (dialog.DoModal() == IDOK)
        OpenDocumentFile(dialog.GetPathName());
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList)
        return FALSE;
    // Example: ID_FILE_MRU_FILE1 + 2 gives index 2; ids past the list's size are not handled.
    int index = int(id - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_pRecentFileList->GetSize())
        return FALSE;
    CString path = (*m_pRecentFileList)[index];
    if (path.IsEmpty())
        return FALSE;
    // A file that cannot be opened any more leaves the list.
    if (!OpenDocumentFile(path))
        m_pRecentFileList->Remove(index);
    // TRUE even when opening failed, since the command was dealt with.
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* ui)
{
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(ui);
    else
        ui->Enable(FALSE);
}

void CWinApp::BeginWaitCursor()
{
    // Counted: only the first call saves the cursor to restore, and nested calls just show the
    // wait cursor again.
    if (m_nWaitCursorCount++ == 0)
        m_restoreCursor = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    else
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

void CWinApp::EndWaitCursor()
{
    // Extra calls at zero are ignored, so the count never wraps below zero.
    if (m_nWaitCursorCount == 0)
        return;
    if (--m_nWaitCursorCount == 0)
        ::SetCursor(m_restoreCursor ? m_restoreCursor : ::LoadCursorA(nullptr, IDC_ARROW));
}

HCURSOR CWinApp::LoadCursor(UINT id) const
{
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
}

HICON CWinApp::LoadIcon(UINT id) const
{
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
}

// With an application object, the counted Begin/End pair is used so nested waits work; without
// one, the cursor it replaced is kept here.
CWaitCursor::CWaitCursor() : m_previous(nullptr)
{
    if (CWinApp* app = AfxGetApp())
        app->BeginWaitCursor();
    else
        m_previous = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->EndWaitCursor();
    else
        ::SetCursor(m_previous ? m_previous : ::LoadCursorA(nullptr, IDC_ARROW));
}

// Shows the wait cursor again without changing the count, for example after something else has set
// another cursor.
void CWaitCursor::Restore()
{
    ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}

// Returns -1 when no application object was constructed. If InitInstance fails, a main window it
// created is destroyed and ExitInstance's code is returned instead of running the loop.
int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = commandLine;
    app->m_nCmdShow = show;
    if (!app->m_pszAppName) {
        // The application name: string AFX_IDS_APP_TITLE, else the program's name.
        CString name;
        if (!name.LoadString(AFX_IDS_APP_TITLE))
            name = AfxProgramName();
        app->m_appName = name;
        app->m_pszAppName = app->m_appName;
    }
    if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
