/*
 * Implements a popup menu bar that builds its controls from a Win32 menu, lays them out as a menu
 * column or as a grid of toolbar buttons, paints through the global paint manager, and shows
 * itself as a topmost tool window kept on the monitor's work area. LoadMenu stores the handle;
 * Populate rebuilds the controls from it, sending WM_INITMENUPOPUP first; CalcLayout then sets
 * each control's rect and the bar size, which ShowAt uses. In the menu layout rarely used commands
 * stay hidden behind an expand strip until Expand. TrackPopupMenu runs a CMenuTracker and routes
 * the chosen command.
 */
#include "platform/toolkit/popup_bar.h"

#include <algorithm>

#include "platform/framework/app.h"
#include "platform/framework/dc.h"
#include "platform/framework/framework_ids.h"
#include "platform/framework/menu.h"
#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/draw_guards.h"
#include "platform/toolkit/menu_item.h"
#include "platform/toolkit/menu_tracker.h"
#include "platform/toolkit/paint_manager.h"

namespace {

// Buttons per row of a toolbar-layout popup.
const int kButtonsPerRow = 6;

}  // namespace

CXTPPopupBar* CXTPPopupBar::CreatePopupBar(CXTPCommandBars* commandBars)
{
    return new CXTPPopupBar(commandBars);
}

CXTPPopupBar::CXTPPopupBar(CXTPCommandBars* commandBars) : CXTPCommandBar(xtpBarTypePopup)
{
    m_commandBars = commandBars;
    m_position = xtpBarPopup;
}

void CXTPPopupBar::InternalRelease()
{
    // Deletes the object itself, so it must have been created with new, as CreatePopupBar does,
    // and is not usable after the call.
    delete this;
}

BOOL CXTPPopupBar::LoadMenu(CMenu* menu)
{
    return LoadMenu(menu ? menu->GetSafeHmenu() : nullptr);
}

BOOL CXTPPopupBar::LoadMenu(HMENU menu)
{
    // Null or a handle that no longer names a menu is refused and the previous menu kept.
    if (!menu || !::IsMenu(menu))
        return FALSE;
    m_menu = menu;
    return TRUE;
}

void CXTPPopupBar::AddBarList()
{
    if (!m_commandBars)
        return;
    // IDs run from XTP_ID_TOOLBARLIST_FIRST, one per bar, and the loop stops when that range is
    // used up; each entry is checked when its bar is visible.
    for (int i = 0; i < m_commandBars->GetCount() && XTP_ID_TOOLBARLIST_FIRST + UINT(i) <= XTP_ID_TOOLBARLIST_LAST; ++i) {
        CXTPCommandBar* bar = m_commandBars->GetAt(i);
        CXTPControl* c = AddControl(xtpControlButton, XTP_ID_TOOLBARLIST_FIRST + UINT(i), bar->GetTitle());
        c->SetChecked(bar->IsBarVisible());
    }
}

void CXTPPopupBar::Populate(CWnd* owner)
{
    if (!m_menu)
        return;
    // Controls are rebuilt each time, and m_expanded is reset from the option, so rarely used
    // items are hidden again unless full menus are always shown; with no command bars everything
    // is shown.
    RemoveAllControls();
    m_expanded = m_commandBars ? m_commandBars->GetOptions().alwaysFullMenus : true;
    // Sent before the items are read so the owner can gray or check them first; lParam gives
    // position 0 and not the system menu.
    if (owner && owner->m_hWnd)
        owner->SendMessage(WM_INITMENUPOPUP, WPARAM(m_menu), MAKELPARAM(0, FALSE));
    // A separator only marks the next added control as beginning a group, so runs of separators
    // collapse to one and a separator before the first control or after the last adds nothing.
    bool group = false;
    int count = ::GetMenuItemCount(m_menu);
    for (int i = 0; i < count; ++i) {
        CMenuItem item;
        if (!ReadMenuItem(m_menu, i, item))
            continue;
        if (item.separator) {
            group = true;
            continue;
        }
        size_t before = m_controls.size();
        if (item.subMenu) {
            // A sub-menu becomes a popup control with ID 0 that carries the sub-menu handle.
            AddControl(xtpControlPopup, 0, item.text)->SetSubMenu(item.subMenu);
        } else if (item.id == ID_VIEW_TOOLBAR) {
            // The toolbar command is replaced by one entry per bar; when none is added, the
            // pending group mark passes to the next control.
            AddBarList();
        } else {
            CXTPControl* c = AddControl(xtpControlButton, item.id, item.text);
            c->SetEnabled(!(item.state & (MFS_GRAYED | MFS_DISABLED)));
            c->SetChecked((item.state & MFS_CHECKED) != 0);
            // Only plain commands can be marked rarely used.
            if (m_commandBars && !m_commandBars->IsCommandUsed(item.id))
                c->SetRarelyUsed(true);
        }
        // Only the first control added for the item gets the group mark, which matters when
        // AddBarList adds several.
        if (m_controls.size() > before) {
            m_controls[before]->SetBeginGroup(group && before > 0);
            group = false;
        }
    }
}

void CXTPPopupBar::Expand()
{
    if (m_expanded)
        return;
    // Expanding is one-way; the strip disappears, so its selection is cleared before the layout is
    // recomputed with all items.
    m_expanded = true;
    m_stripSelected = false;
    CSize size = CalcLayout(0);
    if (m_hWnd) {
        // The window is resized in place, keeping its position, and repainted.
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate(FALSE);
    }
}

void CXTPPopupBar::SetStripSelected(bool on)
{
    if (m_stripSelected == on)
        return;
    m_stripSelected = on;
    // Only the strip's area is repainted.
    if (m_hWnd)
        InvalidateRect(&m_stripRect, FALSE);
}

CSize CXTPPopupBar::MeasureControl(CDC* dc, CXTPControl* control, bool vertical)
{
    // The toolbar layout measures controls as ordinary bar buttons.
    if (m_toolbarLayout)
        return CXTPCommandBar::MeasureControl(dc, control, vertical);
    CCommandBarPaintManager* pm = XTPPaintManager();
    CFontSelection font(dc, HFONT(pm->GetRegularFont()->GetSafeHandle()));
    CRect text(0, 0, 0, 0), keys(0, 0, 0, 0);
    dc->DrawText(control->GetCaption(), &text, DT_SINGLELINE | DT_CALCRECT);
    if (!control->GetShortcutText().IsEmpty())
        dc->DrawText(control->GetShortcutText(), &keys, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    // Example: icon column 20, caption 60 and shortcut 40 give 20 + 14 + 60 + 64 + 24 = 182;
    // without a shortcut 118. The height is always the paint manager's item height.
    int width = pm->GetPopupIconWidth() + 14 + text.Width() + (keys.Width() ? keys.Width() + 24 : 0) + 24;
    return CSize(width, pm->GetPopupItemHeight());
}

CSize CXTPPopupBar::CalcLayout(int)
{
    CCommandBarPaintManager* pm = XTPPaintManager();
    // A screen DC, used only for measuring.
    CClientDC dc(nullptr);
    CRect margins = pm->GetBarMargins(this);
    int y = margins.top, width = 0;
    bool anyHidden = false;
    if (m_toolbarLayout) {
        // The buttons in rows, then the customize button across the bar.
        int x = margins.left, inRow = 0, rowHeight = pm->GetButtonHeight();
        for (auto& c : m_controls) {
            c->SetWrappedOut(false);
            if (!c->IsVisible())
                continue;
            if (c->GetID() == XTP_ID_CUSTOMIZE)
                continue;
            CSize size = MeasureControl(&dc, c.get(), false);
            // The row wraps before the seventh button is placed.
            if (inRow == kButtonsPerRow) {
                x = margins.left;
                y += rowHeight;
                inRow = 0;
            }
            c->SetRect(CRect(x, y, x + size.cx, y + size.cy));
            x += size.cx;
            width = std::max(width, x);
            ++inRow;
        }
        // Counts the last, partly filled row.
        if (inRow)
            y += rowHeight;
        width = std::max(width + margins.right, 60);
        for (auto& c : m_controls) {
            if (c->GetID() != XTP_ID_CUSTOMIZE)
                continue;
            // Each customize control takes the 18 pixels reported by DrawExpandButton and spans
            // the bar between the margins.
            int height = pm->DrawExpandButton(&dc, xtpExpandCustomize, c.get(), this, FALSE, FALSE).cy;
            c->SetRect(CRect(margins.left, y, width - margins.right, y + height));
            y += height;
        }
        // The toolbar layout never has an expand strip.
        m_stripRect.SetRectEmpty();
        m_size = CSize(width, y + margins.bottom);
        return m_size;
    }
    bool placedAny = false;
    for (auto& c : m_controls) {
        c->SetWrappedOut(false);
        if (!c->IsVisible())
            continue;
        // Rarely used items in an unexpanded menu are marked wrapped out and take no room.
        if (c->IsRarelyUsed() && !m_expanded) {
            c->SetWrappedOut(true);
            anyHidden = true;
            continue;
        }
        CSize size = MeasureControl(&dc, c.get(), false);
        // Separator room is added only after a placed control, so a group start that ends up first
        // takes none.
        if (c->GetBeginGroup() && placedAny)
            y += pm->DrawSeparator(&dc, this, c.get(), FALSE).cy;
        // The right edge is set in the second pass once the widest item is known.
        c->SetRect(CRect(margins.left, y, 0, y + size.cy));
        width = std::max<int>(width, size.cx);
        y += size.cy;
        placedAny = true;
    }
    // Example: widest item 182 with 3-pixel margins gives 188; narrow menus are widened to 120
    // plus margins.
    width = std::max(width, 120) + margins.left + margins.right;
    // Every placed row is stretched to the common width so highlights span the menu.
    for (auto& c : m_controls)
        if (!c->IsWrappedOut() && c->IsVisible()) {
            CRect r = c->GetRect();
            r.right = width - margins.right;
            c->SetRect(r);
        }
    if (anyHidden) {
        // The strip goes below the last placed item and is as high as the paint manager reports.
        int height = pm->DrawPopupExpandStrip(&dc, 0, 0, 0, 0, FALSE, FALSE).cy;
        m_stripRect = CRect(margins.left, y, width - margins.right, y + height);
        y += height;
    } else {
        m_stripRect.SetRectEmpty();
    }
    m_size = CSize(width, y + margins.bottom);
    return m_size;
}

void CXTPPopupBar::DrawBar(CDC* dc)
{
    CCommandBarPaintManager* pm = XTPPaintManager();
    if (!m_toolbarLayout) {
        // The origin is moved one pixel above and left of the strip so the paint manager's (1, 1)
        // lands on m_stripRect's corner; it is restored afterwards.
        CXTPCommandBar::DrawBar(dc);
        if (!m_stripRect.IsRectEmpty()) {
            CPoint origin = dc->OffsetViewportOrg(m_stripRect.left - 1, m_stripRect.top - 1);
            pm->DrawPopupExpandStrip(dc, 0, 0, m_stripRect.Width(), m_stripRect.Height(),
                                     m_stripSelected, TRUE);
            dc->SetViewportOrg(origin);
        }
        return;
    }
    // The toolbar layout draws its own background and controls, using the customize button drawing
    // for XTP_ID_CUSTOMIZE.
    pm->FillCommandBar(dc, this);
    for (auto& c : m_controls) {
        if (!c->IsVisible())
            continue;
        if (c->GetID() == XTP_ID_CUSTOMIZE)
            pm->DrawExpandButton(dc, xtpExpandCustomize, c.get(), this, TRUE, FALSE);
        else
            pm->DrawControl(dc, this, c.get());
    }
}

CRect CXTPPopupBar::GetConnectorRect() const
{
    // Nothing is joined without a recorded parent rect or a window.
    if (m_parentRect.IsRectEmpty() || !m_hWnd)
        return CRect();
    CRect window;
    GetWindowRect(&window);
    // The parent control above (or below) the popup: the piece of the
    // popup's top (or bottom) edge under the control.
    int left = std::max(window.left, m_parentRect.left) - window.left + 1;
    int right = std::min(window.right, m_parentRect.right) - window.left - 1;
    if (right <= left)
        return CRect();
    // The edges must touch exactly: parent bottom on popup top, or parent top on popup bottom.
    if (m_parentRect.bottom == window.top)
        return CRect(left, 0, right, 1);
    if (m_parentRect.top == window.bottom)
        return CRect(left, window.Height() - 1, right, window.Height());
    return CRect();
}

BOOL CXTPPopupBar::ShowAt(CWnd* owner, CPoint point, UINT flags)
{
    // The window is created once and reused; it starts with zero size and is sized and shown
    // below. Its owner is the owner's root window.
    if (!m_hWnd) {
        LPCSTR cls = AfxRegisterWndClass(CS_SAVEBITS | CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW));
        HWND ownerWindow = owner ? ::GetAncestor(owner->m_hWnd, GA_ROOT) : nullptr;
        if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, "", WS_POPUP, 0, 0, 0, 0, ownerWindow,
                      nullptr))
            return FALSE;
    }
    // The layout is recomputed on every show.
    CSize size = CalcLayout(0);
    // Keep the bar on the monitor's work area.
    MONITORINFO monitor = {sizeof monitor};
    GetMonitorInfoA(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // TPM_RIGHTALIGN and TPM_BOTTOMALIGN make point the popup's right or bottom edge.
    int x = (flags & TPM_RIGHTALIGN) ? point.x - size.cx : point.x;
    int y = (flags & TPM_BOTTOMALIGN) ? point.y - size.cy : point.y;
    // Past the right of the work area a popup opened below its parent, or one with no parent, is
    // pushed in to the edge (work right 1920, width 200 gives x 1720); one opened beside its
    // parent flips to the parent's left side.
    if (x + size.cx > work.right)
        x = m_parentRect.IsRectEmpty() || m_parentRect.bottom == point.y ? work.right - size.cx
                                                                         : m_parentRect.left - size.cx;
    // Past the bottom a popup opened below its parent flips above it; others are pushed up to the
    // work area's bottom.
    if (y + size.cy > work.bottom)
        y = m_parentRect.IsRectEmpty() || m_parentRect.bottom != point.y ? work.bottom - size.cy
                                                                         : m_parentRect.top - size.cy;
    // Left and top are clamped last, so a popup larger than the work area keeps its top-left
    // corner on screen.
    x = std::max<int>(x, work.left);
    y = std::max<int>(y, work.top);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

UINT CXTPPopupBar::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner)
{
    // With no owner the application's main window receives the command.
    if (!owner)
        owner = AfxGetMainWnd();
    // A tracker with no menu bar, so only this popup and its sub-menus are tracked.
    CMenuTracker tracker(m_commandBars, owner, nullptr);
    UINT id = tracker.TrackPopup(this, CPoint(x, y), flags);
    // With TPM_NONOTIFY the ID is only returned; otherwise command bars execute it, or, without
    // them, a WM_COMMAND is posted to the owner.
    if (id && !(flags & TPM_NONOTIFY)) {
        if (m_commandBars)
            m_commandBars->ExecuteCommand(id, owner);
        else if (owner)
            owner->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    return id;
}
