// CHelpPane: the dialog of docking pane 259 "Быстрая помощь". It shows the
// pages of the program's help folder in the HTML control, over its whole
// client area, starting with index.htm. Its links open the manual, the
// file browser, the export dialog or the quick guide through the main
// window, open web and mail links in the shell, and lead to further pages;
// a page that cannot be shown brings index.htm instead. The pane comes
// with a stored layout "NormalLayout" that holds it, or from the "Помощь"
// menu; the main frame creates the dialog when the pane is first shown.
#pragma once

#include <windows.h>

#include "controls/SkinPanelDialog.h"

class CHelpPane : public CSkinPanelDialog {
public:
    explicit CHelpPane(CWnd* parent = nullptr);
    ~CHelpPane() override;

    BOOL OnInitDialog() override;

    // Shows page of the help folder (HelpPanePagePath), or the index when
    // the control cannot show it; nothing while the pane has no window.
    void LoadPage(const CString& page);

    HWND GetHtmlWindow() const { return m_html; }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnHyperlink(NMHDR* notification, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    HWND m_html = nullptr;
};
