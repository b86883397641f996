// CSkinScrollBar: a system scroll-bar control that paints itself in the
// skin's colours and does its own mouse handling, while range, page and
// position stay in the system control. To its parent it behaves like a
// system scroll bar: it sends (not posts) WM_HSCROLL or WM_VSCROLL with the
// standard SB_ codes; arrows and page areas repeat while held, the thumb
// drags with live tracking and snaps back when the pointer strays too far,
// and Shift with a press on the thumb or a page area drags the thumb centred
// under the pointer.
#pragma once

#include <windows.h>

#include "controls/ScrollBarLayout.h"
#include "platform/framework/controls.h"
#include "platform/framework/message_map.h"

// What a held left button is doing; it lives on the stack of the tracking
// loop for the length of one press.
struct ScrollTrackState {
    BOOL inside = FALSE;  // the pointer is inside the pressed part's rectangle
    CRect rect;           // the pressed arrow or page area; the snap rectangle for the thumb
    int part = -1;        // the SB_ code the part sends: 0 to 3, 4 for the thumb
    UINT_PTR timer = 0;   // the repeat timer while it runs
    int grabOffset = 0;   // added to the pointer's coordinate to give the thumb start
    int thumbPixel = 0;   // the thumb start last drawn
    int currentPosition = 0;  // the position last sent
    int newPosition = 0;      // the position computed for the pointer
    HWND window = nullptr;
    BOOL dragging = FALSE;
    BOOL ended = FALSE;          // the end codes have been sent
    BOOL objectDeleted = FALSE;  // a handler deleted the bar's object
};

class CSkinScrollBar : public CScrollBar {
public:
    // The timer that repeats a held arrow or page area.
    static const UINT_PTR kRepeatTimer = 23345;

    CSkinScrollBar();
    ~CSkinScrollBar() override;

    // Paints the bar on dc in client coordinates; the layout is recomputed
    // from the control's scroll info unless a thumb drag is under way.
    void Draw(CDC* dc);
    const ScrollBarLayout& GetLayout() const { return m_layout; }
    // The layout from the control's current rectangle and scroll info.
    void UpdateLayout();
    BOOL IsVertical() const { return (GetStyle() & SBS_VERT) != 0; }

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wp, LPARAM lp);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg LRESULT OnSetScrollInfo(WPARAM wp, LPARAM lp);
    afx_msg LRESULT OnGetScrollInfo(WPARAM wp, LPARAM lp);
    // Starts the repeat timer, or restarts it, to fire after delay
    // milliseconds. Virtual so that a test can see the delays it is given.
    virtual void StartRepeatTimer(ScrollTrackState& state, UINT delay);
    DECLARE_MESSAGE_MAP()

private:
    // The press loop: captures the mouse, follows the pointer and the
    // repeat timer until the button is released or the capture is lost.
    // Every step that sends to the parent returns FALSE when the bar's
    // window is gone, and the caller then leaves without touching the bar.
    void Track(CPoint point, BOOL shift);
    BOOL OnPartMouse(ScrollTrackState& state, UINT message, UINT flags, CPoint point);
    BOOL OnRepeatTimer(ScrollTrackState& state);
    BOOL OnThumbMouse(ScrollTrackState& state, UINT message, UINT flags, CPoint point);
    BOOL ThumbTrackTo(ScrollTrackState& state, int pixel);
    // Releases the capture and sends the end codes.
    BOOL EndTrack(ScrollTrackState& state);
    BOOL SendEndCodes(ScrollTrackState& state);
    // Sends the code to the parent; FALSE when the bar is gone afterwards.
    BOOL Notify(ScrollTrackState& state, int code, int position);
    void NotifyParent(int code, int position);
    void SetHotPart(int part);
    void InvalidateBar() { Invalidate(FALSE); }

    ScrollBarLayout m_layout{};
    ScrollTrackState* m_track = nullptr;
};
