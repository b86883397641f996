// CDialog: a window made from a dialog template of the resource module, run
// modally (DoModal, ended by EndDialog) or modelessly (Create, as a child or
// a pop-up). The object is attached while the dialog is created, so it sees
// every message; PreSubclassWindow runs when the dialog and its controls
// exist, just before OnInitDialog. While DoModal runs, the messages of its
// loop still pass through PreTranslateMessage of the window they are for and
// its parents.
#pragma once

#include <windows.h>

#include "platform/framework/wnd.h"

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);

    // Runs the dialog, owned by m_pParentWnd's top-level window (null: the
    // main window, else the active one), and returns the EndDialog result;
    // -1 when the dialog could not be created. A template without a
    // position opens centred over the owner (over the work area without
    // one), inside the work area, unless OnInitDialog placed the dialog.
    virtual INT_PTR DoModal();
    // Creates the dialog modelessly; parent is the parent of a child
    // template and the owner of a pop-up one (null: the main window).
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(LPCSTR templateName, CWnd* parent = nullptr);
    // The same from a template built in memory (not owned: it must live
    // until the dialog exists): DoModal after InitModalIndirect.
    BOOL InitModalIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr);
    BOOL CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr);
    // Ends a modal dialog with result; a modeless one is hidden.
    void EndDialog(int result);

    // Data exchange (UpdateData(FALSE)); TRUE lets the system focus the
    // first control.
    virtual BOOL OnInitDialog();
    // Keyboard messages for the dialog and its controls are the dialog's
    // navigation keys (Tab, arrows, Enter, Escape, mnemonics). In a modeless
    // dialog of a frame (a pane) the frame's accelerators come first, except
    // for the keys the focused control takes itself: the ones it asks for
    // with WM_GETDLGCODE (arrows, typed characters) and an edit's clipboard
    // and undo keys.
    BOOL PreTranslateMessage(MSG* msg) override;

    void GotoDlgCtrl(CWnd* control) { SendMessage(WM_NEXTDLGCTL, WPARAM(control->GetSafeHwnd()), TRUE); }
    void NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, FALSE); }
    void PrevDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 1, FALSE); }
    void SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }
    DWORD GetDefID() const { return DWORD(SendMessage(DM_GETDEFID)); }
    void MapDialogRect(LPRECT r) const { ::MapDialogRect(m_hWnd, r); }

    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDHelp = 0;  // the template id

protected:
    // IDOK: UpdateData(TRUE), then EndDialog(IDOK) when it succeeded.
    virtual void OnOK();
    // IDCANCEL: EndDialog(IDCANCEL).
    virtual void OnCancel();
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

    DECLARE_MESSAGE_MAP()

protected:
    LPCSTR m_lpszTemplateName = nullptr;
    const DLGTEMPLATE* m_lpDialogTemplate = nullptr;

private:
    // Set while a modal dialog from a template without a position is made.
    bool m_centreOnInit = false;
    // Set while DoModal runs.
    bool m_modal = false;
};
