/*
 * Paints a scroll bar from a ScrollBarLayout computed from the system control's scroll info, and
 * runs each mouse press itself in a modal loop. A left press goes to Track. Track picks the
 * pressed part from the pointer's coordinate along the bar, captures the mouse and pumps messages
 * until the capture is lost. Mouse messages go to OnPartMouse or OnThumbMouse, the repeat timer
 * goes to OnRepeatTimer, and other messages are dispatched. The ScrollTrackState for one press
 * lives on Track's stack, and m_track points to it while the press lasts, so Draw, OnGetScrollInfo
 * and the destructor can see it. Each send to the parent is followed by a check that the object
 * and its window still exist.
 */
#include "controls/SkinScrollBar.h"

#include <windowsx.h>

#include <algorithm>

#include "controls/MemoryDC.h"
#include "platform/framework/dc.h"

namespace {

// Covers the client-area mouse range; wheel and extra-button messages lie above WM_MBUTTONDBLCLK,
// so the press loop dispatches them normally.
bool IsMouseMessage(UINT message)
{
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

}  // namespace

// A double click is routed to OnLButtonDown, so a quick second press starts a new press like the
// first.
BEGIN_MESSAGE_MAP(CSkinScrollBar, CScrollBar)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_WM_ENABLE()
    ON_WM_CONTEXTMENU()
    ON_WM_SETFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    AFX_WND_ENTRY(WM_LBUTTONDBLCLK, AfxSig_v_u_pt, void(UINT, CPoint), OnLButtonDown)
    ON_MESSAGE(SBM_SETSCROLLINFO, OnSetScrollInfo)
    ON_MESSAGE(SBM_GETSCROLLINFO, OnGetScrollInfo)
END_MESSAGE_MAP()

CSkinScrollBar::CSkinScrollBar() = default;

CSkinScrollBar::~CSkinScrollBar()
{
    // A parent's handler deleted the bar while a press was tracked: the loop
    // up the stack must not touch this object again.
    if (m_track)
        m_track->objectDeleted = TRUE;
}

// The hot part is saved and put back around Compute, so the hover state survives the recompute.
void CSkinScrollBar::UpdateLayout()
{
    CRect client;
    GetClientRect(&client);
    SCROLLINFO info = {};
    GetScrollInfo(&info, SIF_RANGE | SIF_PAGE | SIF_POS);
    const BOOL vertical = IsVertical();
    const int hot = m_layout.hotPart;
    m_layout.Compute(client, vertical, info, ScrollBarMetrics::FromSystem().Arrow(vertical));
    m_layout.hotPart = hot;
}

// During a thumb drag the layout is kept as it is, since ThumbTrackTo has moved thumbStart and
// thumbEnd to the pointer and recomputing from the scroll info would replace them. The hot part is
// drawn pressed only while dragging or while the pointer is inside the pressed part.
void CSkinScrollBar::Draw(CDC* target)
{
    if (!m_track || !m_track->dragging)
        UpdateLayout();
    int pressed = ScrollPartNone;
    if (m_track && (m_track->dragging || m_track->inside))
        pressed = m_layout.hotPart;
    CMemoryDC dc(target, &m_layout.client);
    PaintScrollBar(&dc, m_layout, IsWindowEnabled(), pressed, m_track && m_track->dragging);
}

void CSkinScrollBar::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

// Draws into the DC passed in wp, so the bar can be rendered into another DC.
LRESULT CSkinScrollBar::OnPrintClient(WPARAM wp, LPARAM)
{
    CDC* dc = CDC::FromHandle(HDC(wp));
    Draw(dc);
    return 1;
}

// Nothing is erased: Draw covers the whole client area through the memory DC.
BOOL CSkinScrollBar::OnEraseBkgnd(CDC*)
{
    return FALSE;
}

// The system control changes its state first; the repaint then shows the enabled or dimmed look.
void CSkinScrollBar::OnEnable(BOOL)
{
    Default();
    InvalidateBar();
}

// The system's handling runs first, and the bar is repainted once it returns.
void CSkinScrollBar::OnContextMenu(CWnd*, CPoint)
{
    Default();
    InvalidateBar();
}

void CSkinScrollBar::OnSetFocus(CWnd*)
{
    // No focus look: the system's handling would draw one.
}

// Only a change repaints. TME_LEAVE is requested each time a part becomes hot, so OnMouseLeave can
// clear the hover once the pointer leaves the window.
void CSkinScrollBar::SetHotPart(int part)
{
    if (part == m_layout.hotPart)
        return;
    m_layout.hotPart = part;
    InvalidateBar();
    if (part != ScrollPartNone) {
        TRACKMOUSEEVENT leave = {sizeof leave, TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&leave);
    }
}

void CSkinScrollBar::OnMouseMove(UINT, CPoint point)
{
    SetHotPart(m_layout.HitTest(point));
}

void CSkinScrollBar::OnMouseLeave()
{
    SetHotPart(m_layout.HitTest(CPoint(-1, -1)));
}

void CSkinScrollBar::OnLButtonDown(UINT, CPoint point)
{
    Track(point, ::GetKeyState(VK_SHIFT) < 0);
}

// The system control stores the info with its redraw flag forced to FALSE, so it never paints its
// own look. When the caller asked for a redraw, the skinned bar is invalidated and painted at
// once.
LRESULT CSkinScrollBar::OnSetScrollInfo(WPARAM wp, LPARAM lp)
{
    const LRESULT result = DefWindowProc(SBM_SETSCROLLINFO, FALSE, lp);
    if (wp) {
        InvalidateBar();
        UpdateWindow();
    }
    return result;
}

// While a press is tracked, a SIF_TRACKPOS request gets the position computed for the pointer,
// which the system control does not know.
LRESULT CSkinScrollBar::OnGetScrollInfo(WPARAM wp, LPARAM lp)
{
    const LRESULT result = DefWindowProc(SBM_GETSCROLLINFO, wp, lp);
    SCROLLINFO* info = reinterpret_cast<SCROLLINFO*>(lp);
    if (info && (info->fMask & SIF_TRACKPOS) && m_track)
        info->nTrackPos = m_track->newPosition;
    return result;
}

// Sent, not posted, so the parent has handled the code, and may have destroyed the bar, before
// this returns.
void CSkinScrollBar::NotifyParent(int code, int position)
{
    HWND parent = ::GetParent(m_hWnd);
    if (parent)
        ::SendMessageA(parent, IsVertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
                       LPARAM(m_hWnd));
}

// objectDeleted means the C++ object is gone and nothing of it, m_track included, may be touched.
// A destroyed window with the object still alive only clears m_track. In both cases FALSE tells
// the caller to leave at once.
BOOL CSkinScrollBar::Notify(ScrollTrackState& state, int code, int position)
{
    NotifyParent(code, position);
    if (state.objectDeleted)
        return FALSE;
    if (!::IsWindow(state.window)) {
        m_track = nullptr;
        return FALSE;
    }
    return TRUE;
}

// Example along the bar: with firstArrowEnd 17, thumbStart 40, thumbEnd 60 and secondArrowStart
// 183, a press at 10 is SB_LINEUP, 30 is SB_PAGEUP, 50 is the thumb, 100 is SB_PAGEDOWN and 190 is
// SB_LINEDOWN. Arrow and page parts keep their span as the rectangle the pointer must stay inside.
void CSkinScrollBar::Track(CPoint point, BOOL shift)
{
    // The state is local: a handler that destroys the bar cannot free it
    // under the loop.
    ScrollTrackState state;
    state.window = m_hWnd;
    m_track = &state;
    UpdateLayout();
    const ScrollBarLayout& l = m_layout;
    const int b = l.Along(point);
    bool thumb = false;
    if (b < l.firstArrowEnd) {
        state.part = SB_LINEUP;
        m_layout.hotPart = ScrollPartFirstArrow;
        state.rect = l.Span(l.alongStart, l.firstArrowEnd);
    } else if (b >= l.secondArrowStart) {
        state.part = SB_LINEDOWN;
        m_layout.hotPart = ScrollPartSecondArrow;
        state.rect = l.Span(l.secondArrowStart, l.alongEnd);
    } else if (b < l.thumbStart) {
        state.part = SB_PAGEUP;
        m_layout.hotPart = ScrollPartPageBefore;
        state.rect = l.Span(l.firstArrowEnd, l.thumbStart);
        // With Shift, a page press becomes a thumb drag.
        thumb = shift;
    } else if (b < l.thumbEnd) {
        thumb = true;
    } else {
        state.part = SB_PAGEDOWN;
        m_layout.hotPart = ScrollPartPageAfter;
        state.rect = l.Span(l.thumbEnd, l.secondArrowStart);
        thumb = shift;
    }
    if (thumb) {
        // A thumb that cannot move ends the press before any capture, and no code is sent.
        if (!l.ThumbCanMove()) {
            m_track = nullptr;
            return;
        }
        state.part = SB_THUMBPOSITION;
        m_layout.hotPart = ScrollPartThumb;
        // Outside this snap rectangle the thumb returns to where the drag began.
        state.rect = l.SnapRect(ScrollBarMetrics::FromSystem().Thumb(l.vertical));
        m_layout.dragStart = l.thumbStart;
        state.thumbPixel = l.thumbStart;
        state.currentPosition = state.newPosition = l.position;
        state.dragging = TRUE;
        // Grabbing at 50 with thumbStart 40 gives -10, so a pointer at 70 puts the thumb start at
        // 60. With Shift the offset is minus half the thumb length, which centres the thumb under
        // the pointer.
        state.grabOffset = shift ? -(l.thumbLength / 2) : l.thumbStart - b;
        SetCapture();
        if (!Notify(state, SB_THUMBTRACK, state.currentPosition))
            return;
    }
    SetCapture();
    if (state.dragging) {
        // The press goes through the same handler as later messages. For a part it sends the first
        // code and starts the timer; for the thumb it moves the thumb to the pointer.
        if (!OnThumbMouse(state, WM_LBUTTONDOWN, MK_LBUTTON, point))
            return;
        InvalidateBar();
    } else if (!OnPartMouse(state, WM_LBUTTONDOWN, MK_LBUTTON, point)) {
        return;
    }

    const HWND window = state.window;
    MSG msg;
    // EndTrack's ReleaseCapture ends the loop on a release. Mouse messages addressed to other
    // windows are converted to the bar's client coordinates from their screen point.
    while (::GetCapture() == window) {
        // WM_QUIT is posted again with its exit code, so the application's own loop still ends.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        // Only the bar's own repeat timer is handled here; other timers are dispatched.
        if (msg.message == WM_TIMER && msg.hwnd == window && msg.wParam == kRepeatTimer) {
            if (!OnRepeatTimer(state))
                return;
        } else if (IsMouseMessage(msg.message)) {
            CPoint at(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            if (msg.hwnd != window) {
                at = msg.pt;
                ::ScreenToClient(window, &at);
            }
            const UINT flags = UINT(msg.wParam);
            const BOOL alive = state.dragging ? OnThumbMouse(state, msg.message, flags, at)
                                              : OnPartMouse(state, msg.message, flags, at);
            if (!alive)
                return;
        } else {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            // A dispatched message may have run code that deleted the bar, so the same checks as
            // in Notify follow.
            if (state.objectDeleted)
                return;
            if (!::IsWindow(window)) {
                m_track = nullptr;
                return;
            }
        }
    }
    // The capture went elsewhere without a release: the parent is still
    // told that the scroll ended.
    if (!state.ended && !SendEndCodes(state))
        return;
    // After the loop the hot part is taken from where the pointer is now, so the bar shows hover
    // rather than press.
    if (state.timer)
        KillTimer(kRepeatTimer);
    m_track = nullptr;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    m_layout.hotPart = m_layout.HitTest(cursor);
    InvalidateBar();
}

// Message 0 comes from OnRepeatTimer and only refreshes state.inside.
BOOL CSkinScrollBar::OnPartMouse(ScrollTrackState& state, UINT message, UINT, CPoint point)
{
    if (message != 0 && !IsMouseMessage(message))
        return TRUE;
    // A page area follows the thumb.
    if (state.part == SB_PAGEUP)
        (m_layout.vertical ? state.rect.bottom : state.rect.right) = m_layout.thumbStart;
    else if (state.part == SB_PAGEDOWN)
        (m_layout.vertical ? state.rect.top : state.rect.left) = m_layout.thumbEnd;
    const BOOL inside = state.rect.PtInRect(point);
    const BOOL changed = inside != state.inside;
    if (changed) {
        state.inside = inside;
        InvalidateBar();
    }
    // With a double-click time of 500 ms, the first repeat waits 400 ms and later ones 50 ms.
    UINT delay;
    if (message == WM_LBUTTONDOWN)
        delay = ::GetDoubleClickTime() * 4 / 5;
    else if (message == WM_MOUSEMOVE)
        delay = ::GetDoubleClickTime() / 10;
    else if (message == WM_LBUTTONUP)
        return EndTrack(state);
    else
        return TRUE;
    // Only entering the part sends a code and restarts the timer. After the pointer leaves, the
    // running timer finds it outside.
    if (inside && changed) {
        StartRepeatTimer(state, delay);
        return Notify(state, state.part, 0);
    }
    return TRUE;
}

// The timer fires once per start: it is killed on each tick and restarted only while the pointer
// is inside. Once the pointer has left, no timer runs until a move brings it back in.
BOOL CSkinScrollBar::OnRepeatTimer(ScrollTrackState& state)
{
    KillTimer(kRepeatTimer);
    state.timer = 0;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    OnPartMouse(state, 0, 0, cursor);
    if (!state.inside)
        return TRUE;
    StartRepeatTimer(state, ::GetDoubleClickTime() / 10);
    return Notify(state, state.part, 0);
}

void CSkinScrollBar::StartRepeatTimer(ScrollTrackState& state, UINT delay)
{
    state.timer = SetTimer(kRepeatTimer, delay);
}

// Example: with trackStart 17 and travel 146, a pointer at 180 with grabOffset -10 gives 170,
// which is clamped to 163.
BOOL CSkinScrollBar::OnThumbMouse(ScrollTrackState& state, UINT message, UINT flags, CPoint point)
{
    if (!IsMouseMessage(message))
        return TRUE;
    int pixel = m_layout.dragStart;
    if (state.rect.PtInRect(point)) {
        pixel = m_layout.Along(point) + state.grabOffset;
        pixel = std::max(m_layout.trackStart, std::min(pixel, m_layout.trackStart + m_layout.travel));
    }
    if (!ThumbTrackTo(state, pixel))
        return FALSE;
    // Whether the button is still down is read from the message itself.
    if (message == WM_LBUTTONUP || !(flags & MK_LBUTTON))
        return EndTrack(state);
    return TRUE;
}

// The thumb moves by pixel, and SB_THUMBTRACK goes out only when the pixel maps to another
// position, so small moves just redraw.
BOOL CSkinScrollBar::ThumbTrackTo(ScrollTrackState& state, int pixel)
{
    if (pixel == state.thumbPixel)
        return TRUE;
    state.newPosition = m_layout.PosFromPixel(pixel);
    if (state.newPosition != state.currentPosition) {
        state.currentPosition = state.newPosition;
        if (!Notify(state, SB_THUMBTRACK, state.newPosition))
            return FALSE;
    }
    m_layout.thumbStart = pixel;
    m_layout.thumbEnd = pixel + m_layout.thumbLength;
    state.thumbPixel = pixel;
    InvalidateBar();
    return TRUE;
}

// ended makes the end codes go out once, whether they come from a release or from the loop after a
// lost capture.
BOOL CSkinScrollBar::EndTrack(ScrollTrackState& state)
{
    if (state.ended)
        return TRUE;
    ::ReleaseCapture();
    return SendEndCodes(state);
}

// ended is set before the sends, so a parent handler that re-enters does not repeat them. A drag
// ends with SB_THUMBPOSITION at the last sent position, and every press ends with SB_ENDSCROLL.
BOOL CSkinScrollBar::SendEndCodes(ScrollTrackState& state)
{
    state.ended = TRUE;
    if (state.dragging) {
        if (!Notify(state, SB_THUMBPOSITION, state.currentPosition))
            return FALSE;
        InvalidateBar();
    } else if (state.timer) {
        KillTimer(kRepeatTimer);
        state.timer = 0;
    }
    return Notify(state, SB_ENDSCROLL, 0);
}
