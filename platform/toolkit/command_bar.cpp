/*
 * Implements a command bar window that owns its controls, lays them out, paints them and turns
 * mouse input into commands. CalcLayout measures each visible control through the paint manager
 * and places it along the bar, marking those past the available length as wrapped out; DrawBar and
 * the hit tests then skip them. The mouse handlers keep a hot index (m_selected), a pressed index
 * and mouse capture, and a release over the pressed control executes it. When m_commandBars is
 * set, it handles dragging, docking, hiding, command execution and tooltip options; otherwise
 * commands are posted to the parent window.
 */
#include "platform/toolkit/command_bar.h"

#include <algorithm>
#include <climits>

#include <commctrl.h>

#include "platform/framework/cmd_ui.h"
#include "platform/framework/dc.h"
#include "platform/framework/frame.h"
#include "platform/toolkit/buffered_dc.h"
#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/draw_guards.h"
#include "platform/toolkit/image_manager.h"
#include "platform/toolkit/paint_manager.h"

namespace {

// A control's state while its command is updated.
class CControlCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        // Records any change, so UpdateCommandStates repaints only when a handler actually altered
        // a control.
        m_bEnableChanged = TRUE;
        if (m_control->GetEnabled() != bool(on)) {
            m_control->SetEnabled(on);
            m_changed = true;
        }
    }
    void SetCheck(int check) override
    {
        if (m_control->GetChecked() != (check != 0)) {
            m_control->SetChecked(check != 0);
            m_changed = true;
        }
    }
    // Update handlers cannot change a control's caption.
    void SetText(LPCSTR) override {}

    CXTPControl* m_control = nullptr;
    bool m_changed = false;
};

// The caption text without its '&' marks.
CString StripMnemonic(const CString& caption)
{
    CString text;
    for (int i = 0; i < caption.GetLength(); ++i) {
        // A single '&' is dropped and "&&" keeps one '&'. For example, "&File" gives "File" and
        // "A&&B" gives "A&B".
        if (caption[i] == '&' && i + 1 < caption.GetLength() && caption[i + 1] != '&')
            continue;
        if (caption[i] == '&')
            ++i;
        text += caption[i];
    }
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CXTPCommandBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CXTPCommandBar::CXTPCommandBar(XTPBarType type) : m_type(type) {}

CXTPCommandBar::~CXTPCommandBar()
{
    DestroyWindow();
}

void CXTPCommandBar::OnDestroy()
{
    // The handle is cleared so UpdateTooltips creates a new tooltip window if the bar is created
    // again.
    if (m_tooltip)
        ::DestroyWindow(m_tooltip);
    m_tooltip = nullptr;
    CWnd::OnDestroy();
}

void CXTPCommandBar::SetTitle(LPCSTR title)
{
    // A null title is stored as an empty one.
    m_title = title ? title : "";
    if (m_hWnd) {
        SetWindowText(m_title);
        Invalidate();
    }
}

CString CXTPCommandBar::GetStateName() const
{
    CString name;
    // Produces the names bar_state stores: a toolbar with id 128 gives "tool128". Only the menu
    // bar type gets "menu"; popups also get "tool".
    name.Format("%s%u", m_type == xtpBarTypeMenuBar ? "menu" : "tool", m_barId);
    return name;
}

CXTPControl* CXTPCommandBar::GetControl(int index) const
{
    return index >= 0 && index < GetControlCount() ? m_controls[size_t(index)].get() : nullptr;
}

CXTPControl* CXTPCommandBar::AddControl(XTPControlType type, UINT id, LPCSTR caption, bool beginGroup)
{
    // The bar owns the control. The returned pointer stays valid until the control list is
    // cleared. Layout is not recalculated here.
    m_controls.push_back(std::make_unique<CXTPControl>(type, id, caption));
    m_controls.back()->SetBeginGroup(beginGroup);
    return m_controls.back().get();
}

void CXTPCommandBar::RemoveAllControls()
{
    m_controls.clear();
    // All three indices are reset so none refers past the now empty list.
    m_selected = m_pressed = m_openPopup = -1;
}

int CXTPCommandBar::FindControl(UINT id) const
{
    for (int i = 0; i < GetControlCount(); ++i)
        if (m_controls[size_t(i)]->GetID() == id)
            return i;
    return -1;
}

void CXTPCommandBar::SetSelected(int index, int how)
{
    // Nothing changes when the index is the same and either nothing is selected or the way
    // matches, so repeated mouse moves over one control do not repaint.
    if (index == m_selected && (index < 0 || how == m_selectedHow))
        return;
    m_selected = index;
    // how is 1 for the mouse and 2 for the keyboard, as XTPControlState reads it; deselecting sets
    // it back to 0.
    m_selectedHow = index >= 0 ? how : 0;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CXTPCommandBar::SetPopupOpen(int index)
{
    if (m_openPopup == index)
        return;
    m_openPopup = index;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CXTPCommandBar::SetExpandOpen(bool on)
{
    m_expandOpen = on;
    if (m_hWnd)
        Invalidate(FALSE);
}

XTPControlState CXTPCommandBar::GetControlState(CXTPControl* control) const
{
    XTPControlState state;
    int index = -1;
    // A control that is not in this bar keeps index -1 and shows as neither selected, pressed nor
    // popped up.
    for (int i = 0; i < GetControlCount(); ++i)
        if (m_controls[size_t(i)].get() == control)
            index = i;
    state.selected = index >= 0 && index == m_selected ? m_selectedHow : 0;
    // A pressed control looks pressed only while it is also hot. OnMouseMove clears the hot index
    // when the pointer leaves it.
    state.pressed = index >= 0 && index == m_pressed && index == m_selected ? 1 : 0;
    state.poppedUp = index >= 0 && index == m_openPopup;
    state.enabled = control->GetEnabled();
    state.checked = control->GetChecked();
    state.barType = m_type;
    state.barPosition = m_position;
    return state;
}

bool CXTPCommandBar::HasHiddenControls() const
{
    for (const auto& c : m_controls)
        if (c->IsVisible() && c->IsWrappedOut())
            return true;
    return false;
}

int CXTPCommandBar::ControlFromPoint(CPoint point) const
{
    for (int i = 0; i < GetControlCount(); ++i) {
        const CXTPControl* c = m_controls[size_t(i)].get();
        // Hidden and wrapped-out controls are never hit.
        if (c->IsVisible() && !c->IsWrappedOut() && c->GetRect().PtInRect(point))
            return i;
    }
    return -1;
}

CSize CXTPCommandBar::MeasureControl(CDC* dc, CXTPControl* control, bool vertical)
{
    CCommandBarPaintManager* pm = XTPPaintManager();
    int height = pm->GetButtonHeight();
    CSize size;
    // Icon buttons are the icon width plus 8. Everything else, including every menu bar item, is
    // the text width plus 14. The height is always the button height.
    if (m_type != xtpBarTypeMenuBar && CImageManager::Instance().HasIcon(control->GetID())) {
        size = CSize(pm->GetIconSize().cx + 8, height);
    } else {
        CFontSelection font(dc, HFONT(pm->GetRegularFont()->GetSafeHandle()));
        CRect text(0, 0, 0, 0);
        dc->DrawText(control->GetCaption(), &text, DT_SINGLELINE | DT_CALCRECT);
        size = CSize(text.Width() + 14, height);
    }
    // Only menu bar items turn on a vertical bar. For example, text 40 pixels wide with height 22
    // gives 54 by 22, turned to 22 by 54.
    if (vertical && m_type == xtpBarTypeMenuBar)
        return CSize(size.cy, size.cx);
    return size;
}

CRect CXTPCommandBar::GetCaptionRect() const
{
    // Only a created floating bar has a caption; in any other case the rectangle is empty.
    if (m_position != xtpBarFloating || !m_hWnd)
        return CRect();
    CClientDC dc(const_cast<CXTPCommandBar*>(this));
    CSize size = XTPPaintManager()->DrawGripper(&dc, const_cast<CXTPCommandBar*>(this), FALSE);
    CRect client;
    GetClientRect(&client);
    return CRect(3, 3, client.right - 3, 3 + size.cy);
}

CRect CXTPCommandBar::GetCloseRect() const
{
    CRect caption = GetCaptionRect();
    if (caption.IsRectEmpty())
        return caption;
    // A square at the caption's right end. For example, caption (3,3,120,19) gives (104,3,120,19).
    return CRect(caption.right - caption.Height(), caption.top, caption.right, caption.bottom);
}

CSize CXTPCommandBar::CalcLayout(int length)
{
    CCommandBarPaintManager* pm = XTPPaintManager();
    CClientDC dc(nullptr);
    const bool vertical = IsVerticalPosition(m_position);
    const bool floating = m_position == xtpBarFloating;
    CRect margins = pm->GetBarMargins(this);
    CSize gripper(0, 0);
    int caption = 0;
    // On a floating bar, the gripper height becomes a caption band above the controls. A docked
    // bar puts its gripper before the controls along the bar.
    if (floating)
        caption = pm->DrawGripper(&dc, this, FALSE).cy + 3;
    else
        gripper = pm->DrawGripper(&dc, this, FALSE);
    CSize expand(0, 0);
    bool hasExpand = WantsExpandButton() && !floating;
    if (hasExpand)
        expand = pm->DrawExpandButton(&dc, xtpExpandToolbar, nullptr, this, FALSE, FALSE);

    // Along the bar: x on a horizontal bar, y on a vertical one.
    int along = vertical ? margins.top + gripper.cy : margins.left + gripper.cx;
    int across = vertical ? margins.left : margins.top + caption;
    // A zero or negative length means no limit, so every visible control is placed. The end margin
    // and the expand button are reserved from the limit.
    int limit = length > 0 ? length - (vertical ? margins.bottom + expand.cy : margins.right + expand.cx)
                           : INT_MAX;
    int thickness = pm->GetButtonHeight();
    bool placedAny = false, full = false;
    for (auto& c : m_controls) {
        // Cleared for every control, hidden ones too, so none stays wrapped from an earlier
        // layout.
        c->SetWrappedOut(false);
        if (!c->IsVisible())
            continue;
        CSize size = MeasureControl(&dc, c.get(), vertical);
        int sep = 0;
        // A separator is counted only before a group start when something is already placed, the
        // same rule DrawBar uses.
        if (c->GetBeginGroup() && placedAny) {
            CSize s = pm->DrawSeparator(&dc, this, c.get(), FALSE);
            sep = vertical ? s.cy : s.cx;
        }
        int extent = vertical ? size.cy : size.cx;
        // Once one control does not fit, every later one is wrapped too, so the bar shows only a
        // leading run. For example, with limit 100, a start of 10 and controls 40 wide, the first
        // two take 10-50 and 50-90; the third (90 + 40 > 100) and all after it are wrapped.
        if (full || along + sep + extent > limit) {
            full = true;
            c->SetWrappedOut(true);
            c->SetRect(CRect());
            continue;
        }
        along += sep;
        c->SetRect(vertical ? CRect(across, along, across + thickness, along + extent)
                            : CRect(along, across, along + extent, across + thickness));
        along += extent;
        placedAny = true;
    }
    along += vertical ? margins.bottom + expand.cy : margins.right + expand.cx;
    if (m_type == xtpBarTypeMenuBar && length > 0 && !floating)
        along = length;  // the menu bar takes its whole row
    if (floating) {
        CFontSelection font(&dc, HFONT(pm->GetCaptionFont()->GetSafeHandle()));
        // A floating bar is at least as wide as its title plus 40 pixels.
        along = std::max<int>(along, dc.GetTextExtent(m_title).cx + 40);
    }
    int thick = across + thickness + (vertical ? margins.right : margins.bottom);
    m_size = vertical ? CSize(thick, along) : CSize(along, thick);
    // The expand button takes the last pixels along the bar, across its whole thickness.
    if (hasExpand)
        m_expandRect = vertical ? CRect(0, along - expand.cy, thick, along)
                                : CRect(along - expand.cx, 1, along, thick);
    else
        m_expandRect.SetRectEmpty();
    return m_size;
}

void CXTPCommandBar::DrawBar(CDC* dc)
{
    CCommandBarPaintManager* pm = XTPPaintManager();
    // Fills the whole bar, which OnEraseBkgnd relies on.
    pm->FillCommandBar(dc, this);
    if (m_position != xtpBarPopup) {
        // Popup bars get no gripper.
        pm->DrawGripper(dc, this, TRUE);
        if (m_position == xtpBarFloating) {
            // The close button at the caption's right end.
            CRect close = GetCloseRect();
            close.DeflateRect(4, 4);
            // The close button is a light grey cross of two 2-pixel diagonals, drawn inside the
            // rectangle inset by 4.
            CPenSelection pen(dc, RGB(224, 224, 224), 2);
            dc->MoveTo(close.left, close.top);
            dc->LineTo(close.right, close.bottom);
            dc->MoveTo(close.right, close.top);
            dc->LineTo(close.left, close.bottom);
        }
    }
    bool placedAny = false;
    for (auto& c : m_controls) {
        if (!c->IsVisible() || c->IsWrappedOut())
            continue;
        if (c->GetBeginGroup() && placedAny)
            pm->DrawSeparator(dc, this, c.get(), TRUE);
        pm->DrawControl(dc, this, c.get());
        placedAny = true;
    }
    // Draws the expand button only when the layout reserved one, passing whether any visible
    // control is wrapped out.
    if (!m_expandRect.IsRectEmpty())
        pm->DrawExpandButton(dc, xtpExpandToolbar, nullptr, this, TRUE, HasHiddenControls());
}

void CXTPCommandBar::UpdateCommandStates(CCmdTarget* target)
{
    if (!target)
        return;
    CControlCmdUI state;
    bool changed = false;
    for (auto& c : m_controls) {
        // Only buttons with a nonzero id are updated. Commands the command bars handle themselves
        // are skipped.
        if (c->GetType() != xtpControlButton || c->GetID() == 0)
            continue;
        if (m_commandBars && m_commandBars->IsToolkitCommand(c->GetID()))
            continue;
        state.m_control = c.get();
        state.m_nID = c->GetID();
        state.m_changed = false;
        state.DoUpdate(target, TRUE);
        // Repaints once after all updates rather than once per control.
        changed |= state.m_changed;
    }
    if (changed && m_hWnd)
        Invalidate(FALSE);
}

CWnd* CXTPCommandBar::GetCommandTarget() const
{
    // The command bars' site receives commands. A bar without command bars falls back to its
    // parent window.
    if (m_commandBars)
        return m_commandBars->GetSite();
    return m_hWnd ? CWnd::FromHandle(::GetParent(m_hWnd)) : nullptr;
}

void CXTPCommandBar::ExecuteControl(CXTPControl* control)
{
    // Disabled controls do nothing, including popup controls that were pressed while disabled.
    if (!control || !control->GetEnabled())
        return;
    // Without command bars, the command is posted rather than sent, so it runs after the current
    // mouse message returns.
    if (m_commandBars)
        m_commandBars->ExecuteCommand(control->GetID());
    else if (CWnd* target = GetCommandTarget())
        target->PostMessage(WM_COMMAND, MAKEWPARAM(control->GetID(), 0), 0);
}

void CXTPCommandBar::OnControlPressed(int index)
{
    m_pressed = index;
    // Capture keeps the button-up coming here when the button is released outside the bar, so
    // OnLButtonUp can clear the pressed state.
    SetCapture();
    Invalidate(FALSE);
}

void CXTPCommandBar::UpdateTooltips()
{
    if (!m_hWnd || m_position == xtpBarPopup)
        return;
    if (!m_tooltip) {
        // Created on first use. It is topmost, and with TTS_ALWAYSTIP it shows even when the bar's
        // window is inactive.
        m_tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                    0, 0, 0, 0, m_hWnd, nullptr, nullptr, nullptr);
        if (!m_tooltip)
            return;
    }
    // Remove the tools of the previous layout.
    TTTOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = m_hWnd;
    // Asking for tool 0 each time and deleting it empties the list, because each deletion moves
    // the next tool to the front.
    while (::SendMessageA(m_tooltip, TTM_ENUMTOOLSA, 0, LPARAM(&tool)))
        ::SendMessageA(m_tooltip, TTM_DELTOOLA, 0, LPARAM(&tool));
    // When the option is off, tips are deactivated rather than removed; tools are still added
    // below.
    bool enabled = !m_commandBars || m_commandBars->GetOptions().tooltips;
    ::SendMessageA(m_tooltip, TTM_ACTIVATE, enabled, 0);
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* c = m_controls[size_t(i)].get();
        // Menu bars get no tips, and neither do controls that have no place in the layout.
        if (!c->IsVisible() || c->IsWrappedOut() || m_type == xtpBarTypeMenuBar)
            continue;
        CString tip;
        // For a string resource such as "Opens a file\nOpen", the tip is the part after the first
        // newline, "Open". With no newline, the whole string is used.
        if (c->GetID() && tip.LoadString(c->GetID())) {
            int newline = tip.Find('\n');
            if (newline >= 0)
                tip = tip.Mid(newline + 1);
        }
        if (tip.IsEmpty())
            tip = StripMnemonic(c->GetCaption());
        // When the option is on, the shortcut text is appended in brackets, for example "Open
        // (Ctrl+O)".
        if (m_commandBars && m_commandBars->GetOptions().keysInTooltips) {
            CString keys = m_commandBars->FindShortcutText(c->GetID());
            if (!keys.IsEmpty())
                tip += " (" + keys + ")";
        }
        TTTOOLINFOA info = {};
        info.cbSize = TTTOOLINFOA_V2_SIZE;
        // With TTF_SUBCLASS, the tooltip watches the bar's mouse messages itself.
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = m_hWnd;
        info.uId = UINT_PTR(i + 1);
        // Tool rectangles come from the last layout, so tips match only after CalcLayout has run.
        info.rect = c->GetRect();
        info.lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(tip));
        ::SendMessageA(m_tooltip, TTM_ADDTOOLA, 0, LPARAM(&info));
    }
}

void CXTPCommandBar::RecalcFrame()
{
    if (m_commandBars)
        m_commandBars->RecalcFrameLayout();
}

BOOL CXTPCommandBar::OnEraseBkgnd(CDC*)
{
    // Nothing is erased. DrawBar paints the whole client area, which avoids flicker.
    return TRUE;
}

void CXTPCommandBar::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Declared after paint, so it is destroyed first and copies the picture while the paint DC is
    // still valid.
    CBufferedDC buffer(&paint, client);
    DrawBar(&buffer);
}

LRESULT CXTPCommandBar::OnPrintClient(WPARAM wp, LPARAM)
{
    // Printing draws straight into the given DC, without a buffer.
    DrawBar(CDC::FromHandle(HDC(wp)));
    return 0;
}

LRESULT CXTPCommandBar::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // The command bars update every bar, floating ones included, when the
    // frame goes idle.
    return 0;
}

void CXTPCommandBar::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_trackingLeave) {
        // Asks for a leave notice only once until it arrives; OnMouseLeave clears the flag.
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
        m_trackingLeave = ::TrackMouseEvent(&track) != FALSE;
    }
    int hot = ControlFromPoint(point);
    bool expandHot = !m_expandRect.IsRectEmpty() && m_expandRect.PtInRect(point);
    if (expandHot != m_expandSelected) {
        m_expandSelected = expandHot;
        Invalidate(FALSE);
    }
    // While a control is pressed, only that control can be hot. Moving off it removes the pressed
    // look, and moving back restores it.
    if (m_pressed >= 0)
        SetSelected(hot == m_pressed ? hot : -1, 1);
    else
        SetSelected(hot, 1);
    CWnd::OnMouseMove(flags, point);
}

void CXTPCommandBar::OnMouseLeave()
{
    m_trackingLeave = false;
    m_expandSelected = false;
    // The hot control stays selected while its popup is open.
    if (m_openPopup < 0)
        SetSelected(-1);
    Invalidate(FALSE);
}

void CXTPCommandBar::OnLButtonDown(UINT flags, CPoint point)
{
    // Hits are checked in this order: on a floating bar, the close button and then the caption; on
    // a docked bar, the gripper at the bar's start; then the expand button; then a control.
    if (m_position == xtpBarFloating) {
        if (GetCloseRect().PtInRect(point)) {
            if (m_commandBars)
                m_commandBars->ShowBar(this, false);
            return;
        }
        if (GetCaptionRect().PtInRect(point)) {
            if (m_commandBars)
                m_commandBars->DragBar(this, point);
            return;
        }
    } else if (m_position != xtpBarPopup) {
        CClientDC dc(this);
        CCommandBarPaintManager* pm = XTPPaintManager();
        CRect margins = pm->GetBarMargins(this);
        CSize gripper = pm->DrawGripper(&dc, this, FALSE);
        bool onGripper = IsVerticalPosition(m_position) ? point.y < margins.top + gripper.cy
                                                        : point.x < margins.left + gripper.cx;
        if (onGripper && m_commandBars) {
            m_commandBars->DragBar(this, point);
            return;
        }
    }
    if (!m_expandRect.IsRectEmpty() && m_expandRect.PtInRect(point)) {
        OnExpandPressed();
        return;
    }
    int index = ControlFromPoint(point);
    // Disabled popup controls can still be pressed. ExecuteControl ignores disabled controls on
    // release.
    if (index >= 0 && (m_controls[size_t(index)]->GetEnabled() ||
                       m_controls[size_t(index)]->GetType() == xtpControlPopup))
        OnControlPressed(index);
    CWnd::OnLButtonDown(flags, point);
}

void CXTPCommandBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_pressed >= 0) {
        int pressed = m_pressed;
        // The pressed state and capture are cleared first, so the command runs with the bar back
        // to its normal look.
        m_pressed = -1;
        ReleaseCapture();
        Invalidate(FALSE);
        // Only a release over the same control runs it; releasing anywhere else cancels.
        if (ControlFromPoint(point) == pressed)
            ExecuteControl(GetControl(pressed));
    }
    CWnd::OnLButtonUp(flags, point);
}

void CXTPCommandBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A double click on a floating bar's caption docks it where it was.
    if (m_position == xtpBarFloating && GetCaptionRect().PtInRect(point) &&
        !GetCloseRect().PtInRect(point) && m_commandBars) {
        // Docks the bar at its last docked edge, row and offset.
        m_commandBars->DockBar(this, m_lastDocked, m_row, m_offset);
        return;
    }
    CWnd::OnLButtonDblClk(flags, point);
}

BOOL CXTPCommandBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (hitTest == HTCLIENT && m_position != xtpBarPopup) {
        // WM_SETCURSOR carries no point, so the cursor position is read and made client-relative.
        CPoint p;
        ::GetCursorPos(&p);
        ScreenToClient(&p);
        CClientDC dc(this);
        CCommandBarPaintManager* pm = XTPPaintManager();
        bool overHandle;
        // The same regions that start a drag in OnLButtonDown get the move cursor.
        if (m_position == xtpBarFloating) {
            overHandle = GetCaptionRect().PtInRect(p) && !GetCloseRect().PtInRect(p);
        } else {
            CRect margins = pm->GetBarMargins(this);
            CSize gripper = pm->DrawGripper(&dc, this, FALSE);
            overHandle = IsVerticalPosition(m_position) ? p.y < margins.top + gripper.cy
                                                        : p.x < margins.left + gripper.cx;
        }
        if (overHandle) {
            ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}
