// CFileBrowserDlg: the file browser the view shows over its whole client
// area. A child dialog (template 224) with a row of buttons (folder up,
// manual load, add to favourites, close) above the folder list on the left
// and the thumbnail browser on the right. It hands every listed folder's
// image files to the main frame, keeps the browser's folder and scroll
// offset in the profile ("browser": "init", "offset"), highlights the open
// photo when it shows it, and asks its owner view to open the file the user
// picks by a double-click or through the manual-load dialog.
//
// The view owns the object. Handlers that end the pane (the close button, a
// chosen file, a manual load) only ask the view, which closes the pane after
// the handler has returned; while the window is being destroyed (it waits
// for the thumbnail loader, pumping messages) the dialog ignores every
// message that would act on the browser or the view.
#pragma once

#include <windows.h>

#include "browser/FolderList.h"
#include "browser/ThumbBrowser.h"
#include "controls/SkinPanelDialog.h"
#include "platform/framework/arrays.h"
#include "platform/framework/controls.h"
#include "platform/framework/cstring.h"

class CVeltraneView;

// Where the dialog's parts go for a client size (cx, cy): the browser and
// the folder list below the 26-pixel button row, the close button at the
// right.
struct FileBrowserLayout {
    RECT folders;   // the folder list; empty width when it is hidden
    RECT browser;   // the thumbnail browser
    POINT close;    // top-left of the close button
};

// folderWidth: the client width of the folder list's placeholder;
// dialogWidth: the dialog's client width; closeWidth: the close button's.
// Sizes below 100 count as 100; a folder list wider than half the dialog
// gets no width; the close button stays at or right of x = 440.
FileBrowserLayout LayOutFileBrowser(int cx, int cy, int folderWidth, int dialogWidth, int closeWidth);

// The manual-load dialog's filter, in the file dialog's "name|patterns|"
// form.
CString ManualLoadFilter();

class CFileBrowserDlg : public CSkinPanelDialog {
public:
    explicit CFileBrowserDlg(CWnd* parent = nullptr);
    ~CFileBrowserDlg() override;

    // Creates the dialog as parent's child over placeholder's window
    // rectangle and shows it; the view passes itself as both.
    BOOL CreateInPlace(CWnd* parent, CWnd* placeholder);
    // Appends the browser's chosen file (none when a folder is chosen).
    void GetSelectedFiles(CStringArray* files);
    // A wheel message for the pane, routed by the pointer (screen x, y):
    // to the thumbnail browser right of the folder list's placeholder, to
    // the folder list over it, nowhere at or left of the dialog's left edge.
    // Always TRUE.
    BOOL RouteMouseWheel(UINT flags, short delta, int x, int y);

    BOOL OnInitDialog() override;

    CThumbBrowser& GetBrowser() { return m_browser; }
    CFolderList& GetFolderList() { return m_folderList; }
    const CStringArray& GetFileList() const { return m_files; }

    // The view that created the dialog; null until set.
    CVeltraneView* m_owner = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // Asks for the file to load by hand, starting in folder; FALSE when
    // cancelled.
    virtual BOOL ChooseImageFile(const CString& folder, CString& path);

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnTimer(UINT id);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnFolderUp();
    afx_msg void OnCloseButton();
    afx_msg void OnAddFavourite();
    afx_msg void OnManualLoad();
    DECLARE_MESSAGE_MAP()

private:
    // The browser's folder and offset to the profile.
    void SaveState();
    // A double-clicked file: the state saved, the owner asked to open it.
    void OpenChosen();
    void Route(short delta, UINT flags, int x, int y);

    CStatic m_folderPlace;
    CStatic m_browserPlace;
    CThumbBrowser m_browser;
    CFolderList m_folderList;
    CString m_currentFolder;
    CStringArray m_files;
    // Set while the window is being destroyed.
    BOOL m_closing = FALSE;
    // Set while a wheel message this dialog has routed goes on to the
    // view, which would route it again.
    BOOL m_passingWheel = FALSE;
};
