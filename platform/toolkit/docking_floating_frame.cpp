/*
 * Runs the window of a floating group. With a themed frame, this class measures and hit-tests the
 * border, caption and close button itself, and the paint manager draws them. Without one, the
 * system tool-window frame is left to default handling. Caption drags go to a CDockingDragTracker,
 * and a caption double-click docks the group back. The end of a move or size reports the new rect,
 * and the close button or WM_CLOSE closes the group, each through the manager with the container's
 * group number. A press on the close button is followed with the mouse captured.
 */
#include "platform/toolkit/docking_floating_frame.h"

#include "platform/toolkit/docking_drag_tracker.h"
#include "platform/toolkit/docking_pane_container.h"
#include "platform/toolkit/docking_pane_manager.h"

BEGIN_MESSAGE_MAP(CDockingFloatingFrame, CWnd)
    ON_WM_SIZE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_MESSAGE(WM_NCACTIVATE, OnNcActivate)
    ON_MESSAGE(WM_NCHITTEST, OnNcHitTest)
    ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
    ON_MESSAGE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
    ON_MESSAGE(WM_NCMOUSEMOVE, OnNcMouseMove)
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_EXITSIZEMOVE, OnExitSizeMove)
    ON_WM_CLOSE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

namespace {

// The screen point of a non-client mouse message.
CPoint PointOf(LPARAM lp)
{
    // The coordinates are signed 16-bit; short() keeps negative values from a monitor left of or
    // above the primary one.
    return CPoint(short(LOWORD(lp)), short(HIWORD(lp)));
}

}  // namespace

CDockingFloatingFrame::CDockingFloatingFrame(CDockingPaneManager* manager,
                                             CDockingPaneContainer* container)
    : m_manager(manager), m_container(container)
{
    // The frame has one button, the close button, at index 0. UpdateButtons indexes it directly.
    m_buttons.emplace_back(ID_DOCKINGPANE_CLOSE);
}

BOOL CDockingFloatingFrame::CreateFrame(const CRect& rect, BOOL themed)
{
    // The object may have had a window before: nothing of its state stays.
    m_themed = themed;
    m_pressedButton = -1;
    for (CDockingCaptionButton& button : m_buttons)
        button.SetState(0);
    DWORD style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    DWORD exStyle = WS_EX_TOOLWINDOW;
    // Only unthemed frames get the system caption, sizing border and system menu; themed frames
    // draw their own in the non-client area.
    if (!themed)
        style |= WS_CAPTION | WS_THICKFRAME | WS_SYSMENU;
    LPCSTR windowClass =
        AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW), nullptr, nullptr);
    // The site window becomes the owner, so the frame stays above it.
    return CreateEx(exStyle, windowClass, "", style, rect.left, rect.top, rect.Width(),
                    rect.Height(), m_manager->GetSite()->GetSafeHwnd(), nullptr);
}

void CDockingFloatingFrame::UpdateButtons()
{
    BOOL closable = FALSE;
    for (CDockingPane* pane : m_container->GetPanes())
        if (!(pane->GetOptions() & DockingPaneNoCloseable))
            closable = TRUE;
    m_buttons[0].SetStateBit(CDockingCaptionButton::StateDisabled, !closable);
    // A themed frame repaints its own button's disabled state. A system frame grays Close in the
    // system menu, which also grays the caption's close box.
    if (m_themed)
        RedrawFrame();
    else if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE))
        EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (closable ? MF_ENABLED : MF_GRAYED));
}

CRect CDockingFloatingFrame::GetCaptionRect() const
{
    CRect window;
    GetWindowRect(&window);
    const int border = CDockingPanePaintManager::FloatingBorder;
    // The band sits inside the border on the top, left and right. With a border of 4 and a caption
    // 18 high, a 200-wide window gets 4,4 to 196,22.
    return CRect(border, border, window.Width() - border,
                 border + m_manager->GetPaintManager()->GetFloatingCaptionHeight());
}

void CDockingFloatingFrame::RedrawFrame()
{
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

int CDockingFloatingFrame::ButtonAt(CPoint window) const
{
    for (int i = 0; i < int(m_buttons.size()); ++i)
        if (m_buttons[i].m_rect.PtInRect(window))
            return i;
    return -1;
}

void CDockingFloatingFrame::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The container fills the whole client area. During creation it may not have a window yet.
    if (m_container->GetSafeHwnd())
        m_container->MoveWindow(0, 0, cx, cy);
}

void CDockingFloatingFrame::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params)
{
    if (!m_themed) {
        CWnd::OnNcCalcSize(calcValidRects, params);
        return;
    }
    const int border = CDockingPanePaintManager::FloatingBorder;
    // The client rect shrinks by the border on each side and by the caption on top. The clamps
    // keep a very small window from getting a negative client size.
    RECT& r = params->rgrc[0];
    r.left += border;
    r.right -= border;
    r.top += border + m_manager->GetPaintManager()->GetFloatingCaptionHeight();
    r.bottom -= border;
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
}

void CDockingFloatingFrame::OnNcPaint()
{
    if (!m_themed) {
        Default();
        return;
    }
    CWindowDC dc(this);
    CRect window;
    GetWindowRect(&window);
    // Window DC coordinates start at the window's top left, so both rects are moved to that
    // origin. Excluding the client rect keeps the frame drawing off the container.
    window.OffsetRect(-window.left, -window.top);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    CRect origin;
    GetWindowRect(&origin);
    client.OffsetRect(-origin.left, -origin.top);
    dc.ExcludeClipRect(&client);
    m_manager->GetPaintManager()->DrawFloatingFrame(&dc, this, window);
}

LRESULT CDockingFloatingFrame::OnNcActivate(WPARAM, LPARAM)
{
    if (!m_themed)
        return Default();
    // The themed frame looks the same active or not.
    RedrawFrame();
    // Returning TRUE lets the activation change go ahead without default caption painting over the
    // themed frame.
    return TRUE;
}

LRESULT CDockingFloatingFrame::OnNcHitTest(WPARAM, LPARAM lp)
{
    if (!m_themed)
        return Default();
    CPoint point = PointOf(lp);
    CRect window;
    GetWindowRect(&window);
    CPoint local(point.x - window.left, point.y - window.top);
    const int border = CDockingPanePaintManager::FloatingBorder;
    const int corner = border + 8;
    const int w = window.Width(), h = window.Height();
    if (local.x < 0 || local.y < 0 || local.x >= w || local.y >= h)
        return HTNOWHERE;
    bool left = local.x < border, right = local.x >= w - border;
    bool top = local.y < border, bottom = local.y >= h - border;
    if (top || bottom || left || right) {
        // Resize corners reach corner pixels along each edge. With a border of 4, a point at x 2,
        // y 10 is on the left border and within 12 of the top, so it hits HTTOPLEFT.
        bool nearLeft = local.x < corner, nearRight = local.x >= w - corner;
        bool nearTop = local.y < corner, nearBottom = local.y >= h - corner;
        if ((top && nearLeft) || (left && nearTop))
            return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop))
            return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom))
            return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom))
            return HTBOTTOMRIGHT;
        return top ? HTTOP : bottom ? HTBOTTOM : left ? HTLEFT : HTRIGHT;
    }
    if (GetCaptionRect().PtInRect(local))
        return ButtonAt(local) >= 0 ? HTCLOSE : HTCAPTION;
    return HTCLIENT;
}

LRESULT CDockingFloatingFrame::OnNcLButtonDown(WPARAM hit, LPARAM lp)
{
    CPoint point = PointOf(lp);
    if (hit == HTCAPTION) {
        std::vector<UINT> ids;
        for (CDockingPane* pane : m_container->GetPanes())
            ids.push_back(pane->GetID());
        CRect window;
        GetWindowRect(&window);
        // A plain click on the caption does nothing. Returning 0 keeps the system from starting
        // its own move.
        if (::DragDetect(m_hWnd, point)) {
            CDockingDragTracker tracker(m_manager, ids, m_container->GetGroup(), point, window);
            tracker.Track(m_hWnd);
        }
        return 0;
    }
    if (hit == HTCLOSE && m_themed) {
        CRect window;
        GetWindowRect(&window);
        int index = ButtonAt(CPoint(point.x - window.left, point.y - window.top));
        // The press captures the mouse, so OnMouseMove and OnLButtonUp follow it until release.
        if (index >= 0 && m_buttons[index].IsEnabled()) {
            m_pressedButton = index;
            m_buttons[index].SetStateBit(CDockingCaptionButton::StatePressed, TRUE);
            SetCapture();
            RedrawFrame();
        }
        return 0;
    }
    return Default();
}

LRESULT CDockingFloatingFrame::OnNcLButtonDblClk(WPARAM hit, LPARAM)
{
    if (hit != HTCAPTION)
        return Default();
    m_manager->DockBack(m_container->GetGroup());
    return 0;
}

LRESULT CDockingFloatingFrame::OnNcMouseMove(WPARAM hit, LPARAM lp)
{
    if (!m_themed)
        return Default();
    CPoint point = PointOf(lp);
    CRect window;
    GetWindowRect(&window);
    int index = hit == HTCLOSE ? ButtonAt(CPoint(point.x - window.left, point.y - window.top)) : -1;
    bool changed = false;
    for (int i = 0; i < int(m_buttons.size()); ++i) {
        BOOL hot = i == index;
        if (hot != m_buttons[i].IsHot()) {
            m_buttons[i].SetStateBit(CDockingCaptionButton::StateHot, hot);
            changed = true;
        }
    }
    // Only a change in hot state repaints, so moves within one button cost no redraw.
    if (changed) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE | TME_NONCLIENT, m_hWnd, 0};
        TrackMouseEvent(&track);
        RedrawFrame();
    }
    return 0;
}

void CDockingFloatingFrame::OnMouseMove(UINT, CPoint point)
{
    if (m_pressedButton < 0)
        return;
    ClientToScreen(&point);
    CRect window;
    GetWindowRect(&window);
    CDockingCaptionButton& button = m_buttons[m_pressedButton];
    // The pressed look follows the mouse: leaving the button while it is held shows it raised, and
    // coming back shows it pressed again.
    BOOL inside = button.m_rect.PtInRect(CPoint(point.x - window.left, point.y - window.top));
    if (inside != button.IsPressed()) {
        button.SetStateBit(CDockingCaptionButton::StatePressed, inside);
        RedrawFrame();
    }
}

void CDockingFloatingFrame::OnLButtonUp(UINT, CPoint point)
{
    if (m_pressedButton < 0)
        return;
    CDockingCaptionButton& button = m_buttons[m_pressedButton];
    m_pressedButton = -1;
    ReleaseCapture();
    // Only a release over the button closes the group. The pressed state is cleared and redrawn
    // first.
    BOOL clicked = button.IsPressed();
    button.SetStateBit(CDockingCaptionButton::StatePressed, FALSE);
    RedrawFrame();
    (void)point;
    if (clicked)
        m_manager->CloseGroup(m_container->GetGroup());
}

LRESULT CDockingFloatingFrame::OnExitSizeMove(WPARAM, LPARAM)
{
    CRect window;
    GetWindowRect(&window);
    // After the user moves or sizes the frame, the manager receives the final window rect for the
    // group.
    m_manager->MoveFloatingGroup(m_container->GetGroup(), window);
    return 0;
}

void CDockingFloatingFrame::OnClose()
{
    // The system frame's close box and Alt+F4.
    m_manager->CloseGroup(m_container->GetGroup());
}

LRESULT CDockingFloatingFrame::OnSetText(WPARAM, LPARAM)
{
    // Default handling stores the text first, then the themed caption repaints to show it.
    LRESULT result = Default();
    if (m_themed)
        RedrawFrame();
    return result;
}
