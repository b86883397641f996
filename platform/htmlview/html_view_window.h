// CHtmlViewWindow: the window object behind each HTML control. Made by the
// class's procedure when the window is created and deleted with it. Lays the
// page out at the client width, scrolls it vertically (scroll bar, wheel,
// keys) and, when it is wider than the window, horizontally (scroll bar,
// keys), paints through an off-screen bitmap, shows the pointing hand over
// links and reports clicked links to the parent. WM_PRINTCLIENT paints the
// same picture into a given DC.
#pragma once

#include <windows.h>

#include <string>

#include "gdi_page_host.h"
#include "html_page.h"
#include "platform/framework/message_map.h"
#include "platform/framework/wnd.h"

class CHtmlViewWindow : public CWnd {
public:
    CHtmlViewWindow();

    // The class's window procedure: attaches a new object at WM_NCCREATE.
    static LRESULT CALLBACK ClassProc(HWND h, UINT message, WPARAM wp, LPARAM lp);

protected:
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg LRESULT OnSetText(WPARAM wp, LPARAM lp);
    afx_msg LRESULT OnLoadFile(WPARAM wp, LPARAM lp);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wp, LPARAM lp);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    // Paints the visible part of the page on dc, through an off-screen bitmap.
    void Paint(CDC* dc);
    // Shows html with resources from folder (empty: none); false when the
    // page is refused and nothing is shown.
    bool ShowPage(const std::string& html, const std::string& folder);
    // Lays the page out for the client area and fits the scroll bars to it.
    void LayOut();
    // Shows the page from page point (x, y) at the client area's top left,
    // held to the page.
    void ScrollTo(int x, int y);
    // Where a scroll bar's request (SB_LINEDOWN, SB_THUMBTRACK, ...) moves
    // the page along the bar's axis: from position, with view pixels of the
    // page's extent pixels in the window.
    int ScrollTarget(int bar, UINT code, int position, int view, int extent) const;
    // The pointer at a client point, passed to the page (hover styles, links).
    void FollowPointer(CPoint point);
    // Reports a clicked link and, when the parent allows, opens it.
    void ReportLink(const std::string& link);

    CGdiPageHost m_host;
    htmlview::HtmlPage m_page;
    bool m_fileLoaded = false;   // a page file replaced the window text
    int m_scrollX = 0;           // page pixels left of the client area
    int m_scrollY = 0;           // page pixels above the client area
    bool m_layingOut = false;    // a scroll bar shown or hidden resizes the client area
    bool m_trackingLeave = false;
};
