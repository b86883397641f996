// CVeltraneApp: the program's one application object. Its start-up selects
// the registry profile, starts the imaging kit, removes what writers of an
// earlier run left in the folders the program writes into when that run
// ended before they finished, creates the single-document template with the
// document, the main frame and the view, and keeps the command line for the
// view, which opens it a moment after its first update (a photo as a
// photo, anything else as a project file);
// once the main window is shown, the frame opens the quick guide while its
// "show at start" box is ticked. It shows every message box through the
// skinned message box, the About box and the project-file dialog, finds the
// common application-data folder, opens the manual, and stops the imaging
// kit at exit.
#pragma once

#include <windows.h>

#include "platform/framework/app.h"
#include "platform/framework/cstring.h"

class CVeltraneApp : public CWinApp {
public:
    CVeltraneApp();
    ~CVeltraneApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    int DoMessageBox(LPCSTR prompt, UINT type, UINT helpId) override;

    // The all-users application-data folder without a trailing backslash;
    // "" when the system gives none.
    CString GetCommonAppDataFolder();
    // Opens tessaly.pdf of the program's folder with the shell; says so when
    // no application is associated with PDF files.
    void OpenManual();

    // The raw command line kept at start-up, handed over once: the view
    // takes it 200 ms after its first update.
    const CString& GetPendingCommandLine() const { return m_pendingCommandLine; }
    CString TakePendingCommandLine();
    // Version of the default content shipped in the program's folder.
    int GetContentVersion() const { return m_contentVersion; }

    afx_msg void OnAppAbout();
    afx_msg void OnFileOpen();

protected:
    // Asks for a project file, starting in folder; FALSE when cancelled.
    virtual BOOL ChooseProjectFile(const CString& folder, CString& path);
    // Opens path with the shell's "open" verb, owned by owner; the shell's
    // answer (above 32 on success).
    virtual INT_PTR OpenWithShell(HWND owner, const CString& path);

    DECLARE_MESSAGE_MAP()

private:
    // The side files and raw-preview temporaries that no running writer
    // holds, in the temporary folder, the favourites file's folder and the
    // preset folder; the raw previews' only when alone, no other copy of the
    // program running (m_running).
    void RemoveLeftoverFiles(bool alone);

    CString m_pendingCommandLine;
    int m_contentVersion = 1;
    // A named mutex every running copy of the program holds. A raw
    // preview's temporary file is held by no one between its writing and
    // its reading, so a copy that starts beside another cannot tell the
    // other's from what a killed copy left.
    HANDLE m_running = nullptr;
};

// The application object as CVeltraneApp; null in programs with another.
CVeltraneApp* GetVeltraneApp();
