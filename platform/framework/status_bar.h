// CStatusBar: the frame's status bar, a row of panes along the bottom of the
// frame. Each pane shows a text or an indicator (a command id whose pane
// shows the id's string while the command is enabled: the framework's
// caps, num and scroll lock indicators). At idle time every indicator pane
// is updated through the frame's command route (CCmdUI: Enable, SetText).
// The bar takes its room from the frame's layout and paints through three
// overridables, so a toolkit can give it another look.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/cstring.h"
#include "platform/framework/frame_layout.h"
#include "platform/framework/wnd.h"

// Pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100     // no frame around the pane
#define SBPS_POPOUT 0x0200        // frame raised instead of sunk
#define SBPS_DISABLED 0x04000000  // text not drawn (an indicator whose key is off)
#define SBPS_STRETCH 0x08000000   // takes the width the other panes leave
// Status-bar window style: child, visible, at the frame's bottom.
#define CBRS_BOTTOM 0x8000
#define CBRS_BORDER_TOP 0x0200
#ifndef AFX_IDW_STATUS_BAR
#define AFX_IDW_STATUS_BAR 0xE801
#endif

class CFrameWnd;

class CStatusBar : public CWnd, public CFrameLayoutPart {
public:
    CStatusBar() = default;
    ~CStatusBar() override;

    // Makes the bar a child of parent (a frame takes it into its layout).
    virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT id = AFX_IDW_STATUS_BAR);
    // One pane per id; id 0 is a plain text pane, other ids are indicators
    // whose text is the string resource of the id. FALSE for a null list.
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const { return int(m_panes.size()); }
    // The index of the first pane of id, -1 when none.
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    // width: the pane's text width in pixels (at least, for a stretching pane).
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    CString GetPaneText(int index) const;
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
    // The pane's rectangle in the bar's client coordinates.
    void GetItemRect(int index, LPRECT rect) const;
    // Height the bar takes from the frame.
    int GetBarHeight() const;

    // Updates the indicator panes through target's command route.
    void OnUpdateCmdUI(CCmdTarget* target);

    void LayoutInFrame(CRect& remaining) override;

protected:
    // The bar's background over the client area.
    virtual void DrawBackground(CDC* dc, const CRect& client);
    // One pane: its frame (by style) and, unless disabled, its text.
    virtual void DrawPane(CDC* dc, const CRect& rect, UINT style, LPCSTR text);
    // The sizing gripper in the bottom-right corner (shown while the frame
    // can be sized and is not maximised).
    virtual void DrawGripper(CDC* dc, const CRect& client);
    // Whether the gripper is shown.
    BOOL HasGripper() const;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct Pane {
        UINT id;
        UINT style;
        int width;
        CString text;
    };
    void Paint(CDC* dc);
    BOOL OverGripper(CPoint clientPoint) const;
    void CalcPaneRects(std::vector<CRect>& rects) const;
    CFrameWnd* Frame() const;

    std::vector<Pane> m_panes;
    HFONT m_font = nullptr;
};
