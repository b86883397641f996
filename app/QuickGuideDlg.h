// CQuickGuideDlg: the quick-guide window, at most one at a time. It shows
// the tutorial pages of the program's help folder in the HTML control,
// starting with tutorial1.htm, follows their links, shrinks to its button
// row and back (button 161), and stores in "Settings"\"TutorialStart"
// whether it should be shown at start (check box 143). A second request to
// show it restores the open one and flashes its caption three times. The
// close box, "Закрыть", Escape and a "close:" link destroy the window, after
// which the next request opens a new one.
#pragma once

#include <windows.h>

#include "controls/SkinDialog.h"
#include "platform/framework/controls.h"

class CQuickGuideDlg : public CSkinDialog {
public:
    explicit CQuickGuideDlg(CWnd* parent);
    ~CQuickGuideDlg() override;

    // Opens the quick guide over parent (the main frame), or restores and
    // blinks the open one.
    static void ShowQuickGuide(CWnd* parent);
    // The open quick guide; null when there is none.
    static CQuickGuideDlg* GetOpen() { return s_open; }
    // The check box's stored state: 1 (also when nothing is stored yet)
    // while the guide is wanted at start, 0 once the user cleared it.
    static int GetShowAtStart();

    BOOL OnInitDialog() override;
    // Shows page of the help folder; names that would leave the folder
    // show nothing, and a missing page leaves the window as it was.
    void LoadPage(const CString& page);

    BOOL IsShrunk() const { return m_shrunk; }
    int GetBlinkCount() const { return m_blinkCount; }
    HWND GetHtmlWindow() const { return m_html; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override;
    // The OK path (a "close:" link, Enter): reads the check box, then
    // destroys the window like the close button.
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnShowAtStart();
    afx_msg void OnShrink();
    afx_msg void OnTimer(UINT id);
    afx_msg void OnLinkClicked(NMHDR* notification, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // Restores the window when shrunk and starts the caption's blinking.
    void RestoreAndBlink();
    // Moves the row of buttons and the check box to the height y (the
    // buttons' top; the check box sits 5 pixels lower).
    void MoveButtonRow(int y);

    CStatic m_htmlFrame;
    int m_showAtStart = 0;
    HWND m_html = nullptr;
    BOOL m_shrunk = FALSE;
    int m_savedWidth = 0;
    int m_savedHeight = 0;
    int m_blinkCount = 0;

    static CQuickGuideDlg* s_open;
};

// Where the quick guide goes over its parent: its right edge 225 pixels in
// from the parent's right edge and its bottom edge 40 up from the parent's
// bottom edge, but never left of or above the parent.
// guide and parent are window rectangles; the answer is the top-left corner.
CPoint QuickGuidePosition(const CRect& guide, const CRect& parent);
