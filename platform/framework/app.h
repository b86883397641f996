// CWinApp: the program's one application object. It runs the start-up
// (InitInstance), the message loop with idle processing (Run), the end
// (ExitInstance); owns the document templates, the recent-file list and the
// registry profile; and shows every framework message box (DoMessageBox).
// The program defines one static object of a class derived from it; the
// framework's WinMain finds it through AfxGetApp.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/cmd_target.h"
#include "platform/framework/cstring.h"

class CWnd;
class CDocument;
class CDocTemplate;
class CCmdUI;
class CRecentFileList;
class CCommandLineInfo;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    // Overridables.
    virtual BOOL InitInstance();
    // The program's exit code; the default stores the recent-file list.
    virtual int ExitInstance();
    // The message loop: returns ExitInstance's result after WM_QUIT.
    virtual int Run();
    // Idle work while the queue is empty; count is 0 after each real input.
    // TRUE asks for more idle calls. The default updates the main window's
    // command states (count 0) and deletes temporary objects (count 1).
    virtual BOOL OnIdle(LONG count);
    // Offers msg to the windows from its target up to the main window, then
    // to the main window's accelerators.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Shows a message box for the framework and the program (AfxMessageBox).
    virtual int DoMessageBox(LPCSTR prompt, UINT type, UINT helpId);
    // Removes one message and dispatches it; FALSE at WM_QUIT.
    BOOL PumpMessage();

    // Registry profile under HKEY_CURRENT_USER\Software\<key>\<profile name>.
    void SetRegistryKey(LPCSTR key);
    void SetRegistryKey(UINT keyStringId);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    // A null entry deletes the section, a null value the entry.
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    // Binary values; the caller frees *data with delete[].
    BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, BYTE** data, UINT* bytes);
    BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes);
    // The profile's key of a section ("a\b" names a sub-key), opened for
    // reading and writing (reading only where writing is refused) and created
    // when create is set; null without a registry key or on failure. The
    // caller closes it.
    HKEY OpenSectionKey(LPCSTR section, BOOL create);
    // Reads the recent-file list ("Recent File List", maxFiles entries).
    void LoadStdProfileSettings(UINT maxFiles = 4);

    // Documents.
    void AddDocTemplate(CDocTemplate* docTemplate);
    virtual CDocument* OpenDocumentFile(LPCSTR path);
    virtual void AddToRecentFileList(LPCSTR path);
    void ParseCommandLine(CCommandLineInfo& info);
    // Runs the command the command line asked for: a new or an opened
    // document (its frame becomes the main window). FALSE when it failed.
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    // Nothing to enable here: the shell opens a document by starting the
    // program with the file as its argument (RegisterShellFileTypes writes
    // that command); there is no DDE conversation with a running program.
    void EnableShellOpen() {}
    // Registers each template's document type, its open command and, when
    // the extension has no association yet, its extension with the shell.
    void RegisterShellFileTypes(BOOL compatible = FALSE);
    // Asks every open document whether it may close (the save question).
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);

    // Does nothing on this system: controls always have the 3-D look, and
    // the program hosts no ActiveX controls.
    BOOL Enable3dControls() { return TRUE; }

    void BeginWaitCursor();
    void EndWaitCursor();
    HCURSOR LoadStandardCursor(LPCSTR id) const { return ::LoadCursorA(nullptr, id); }
    HCURSOR LoadCursor(UINT id) const;
    HICON LoadIcon(UINT id) const;

    // Commands of the application's map.
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnAppExit();
    afx_msg BOOL OnOpenRecentFile(UINT id);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* ui);

    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;
    int m_nWaitCursorCount = 0;
    MSG m_msgCur = {};

protected:
    DECLARE_MESSAGE_MAP()

private:
    friend int AfxWinMain(HINSTANCE, HINSTANCE, LPSTR, int);

    // Input that ends an idle period (not a repeated mouse move, a paint or
    // the caret blink).
    BOOL IsIdleMessage(const MSG* msg);

    std::vector<CDocTemplate*> m_templates;
    CString m_appName, m_registryKey, m_profileName;
    POINT m_lastMouse = {-1, -1};
    UINT m_lastMouseMessage = 0;
    HCURSOR m_restoreCursor = nullptr;
};

CWinApp* AfxGetApp();
// Nothing to enable: the program hosts no ActiveX controls (its HTML
// display is a window class of its own).
inline void AfxEnableControlContainer() {}
// The application's main window, or null.
CWnd* AfxGetMainWnd();
// The framework's program entry: start-up, message loop, exit.
int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show);

// Shows the wait cursor while it lives.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();

private:
    HCURSOR m_previous;
};
