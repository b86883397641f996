/*
 * Keeps the frame's command bars and its four dock bars, and moves bars between docked, floating
 * and hidden. Adding a bar registers it into a new row of its edge, docks it there (creating or
 * re-parenting its window) and then relayouts the frame, whose layout pass calls back into
 * LayoutInFrame to size the dock bars. DragBar runs its own message loop and ends by calling
 * FloatBar or DockBar. Commands from bars go through ExecuteCommand, which records used ids.
 * Options and bar placement are saved to and read from binary profile values under a caller-given
 * section.
 */
#include "platform/toolkit/command_bars.h"

#include <algorithm>

#include "platform/framework/app.h"
#include "platform/framework/frame.h"
#include "platform/framework/menu.h"
#include "platform/toolkit/dock_bar.h"
#include "platform/toolkit/menu_bar.h"
#include "platform/toolkit/menu_item.h"
#include "platform/toolkit/paint_manager.h"
#include "platform/toolkit/popup_bar.h"
#include "platform/toolkit/tool_bar.h"

namespace {

// How far outside a dock bar a dragged bar still docks on it.
const int kDockZone = 16;

// Names of the two profile values written under the caller's section; options and bar state are
// stored and read separately.
const char kOptionsValue[] = "Options";
const char kStateValue[] = "State";

}  // namespace

CXTPCommandBars* CXTPCommandBars::CreateCommandBars()
{
    return new CXTPCommandBars;
}

// The frame is only told to drop this layout part while its window still exists.
CXTPCommandBars::~CXTPCommandBars()
{
    if (m_frame && ::IsWindow(m_frame->m_hWnd))
        m_frame->RemoveLayoutPart(this);
    // Bars before the dock bars that hold their windows.
    m_bars.clear();
    for (auto& dock : m_dockBars)
        dock.reset();
}

// Fails when the frame has no window or a frame is already attached. Slot i of m_dockBars holds
// the dock bar made for position value i, which GetDockBar's indexing and DragBar's per-position
// flag bits rely on.
BOOL CXTPCommandBars::AttachFrame(CFrameWnd* frame)
{
    if (!frame || !frame->m_hWnd || m_frame)
        return FALSE;
    m_frame = frame;
    for (int i = 0; i < 4; ++i) {
        m_dockBars[i] = std::make_unique<CDockBar>(XTPBarPosition(i));
        if (!m_dockBars[i]->Create(frame))
            return FALSE;
    }
    frame->AddLayoutPart(this);
    return TRUE;
}

CDockBar* CXTPCommandBars::GetDockBar(XTPBarPosition position) const
{
    return position >= xtpBarTop && position <= xtpBarRight ? m_dockBars[position].get() : nullptr;
}

// Answers null for any index outside 0..count-1, negatives included.
CXTPCommandBar* CXTPCommandBars::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_bars[size_t(index)].get() : nullptr;
}

// Answers the first normal-type bar with that id; the cast relies on normal-type bars being tool
// bars, as Add makes them.
CXTPToolBar* CXTPCommandBars::GetToolBar(UINT id) const
{
    for (const auto& bar : m_bars)
        if (bar->GetType() == xtpBarTypeNormal && bar->GetBarID() == id)
            return static_cast<CXTPToolBar*>(bar.get());
    return nullptr;
}

// Row choice example: if bars on that edge sit in rows 0 and 1, the new bar gets row 2; with none
// there it gets row 0. DockBar then creates the bar's window.
void CXTPCommandBars::Register(CXTPCommandBar* bar, LPCSTR title, XTPBarPosition position)
{
    bar->m_commandBars = this;
    bar->m_title = title ? title : "";
    // A new bar starts a row of its own after the bars already there.
    int row = 0;
    for (const auto& other : m_bars)
        if (other.get() != bar && other->m_position == position)
            row = std::max(row, other->m_row + 1);
    DockBar(bar, position, row, 0);
}

// Answers null without a frame or when a menu bar already exists. The menu bar goes to the front
// of the list, so it is bar 0 for GetAt and for the toolbar-list command ids. If its window was
// not made or the menu fails to load, it is taken out of the list again.
CXTPMenuBar* CXTPCommandBars::SetMenu(LPCSTR title, UINT menuId)
{
    if (!m_frame || m_menuBar)
        return nullptr;
    auto bar = std::make_unique<CXTPMenuBar>();
    CXTPMenuBar* menuBar = bar.get();
    m_bars.insert(m_bars.begin(), std::move(bar));
    Register(menuBar, title, xtpBarTop);
    if (!menuBar->m_hWnd || !menuBar->LoadMenuBar(menuId)) {
        m_bars.erase(m_bars.begin());
        RecalcFrameLayout();
        return nullptr;
    }
    m_menuBar = menuBar;
    RecalcFrameLayout();
    return menuBar;
}

// A position past xtpBarRight is refused. A window that was not created also makes the new bar
// leave the list, and null is answered.
CXTPToolBar* CXTPCommandBars::Add(LPCSTR title, XTPBarPosition position)
{
    if (!m_frame || position > xtpBarRight)
        return nullptr;
    m_bars.push_back(std::make_unique<CXTPToolBar>());
    CXTPToolBar* bar = static_cast<CXTPToolBar*>(m_bars.back().get());
    Register(bar, title, position);
    if (!bar->m_hWnd) {
        m_bars.pop_back();
        return nullptr;
    }
    RecalcFrameLayout();
    return bar;
}

// RemoveBar is called on every dock bar, so callers need not know where the bar was docked.
void CXTPCommandBars::Undock(CXTPCommandBar* bar)
{
    for (auto& dock : m_dockBars)
        if (dock)
            dock->RemoveBar(bar);
}

// An invalid position or a missing frame leaves the bar untouched. m_lastDocked keeps the edge so
// a later floating bar still has one to store in GetState. An existing window is turned into a
// child of the dock bar, and SWP_FRAMECHANGED makes the new style take effect.
void CXTPCommandBars::DockBar(CXTPCommandBar* bar, XTPBarPosition position, int row, int offset)
{
    CDockBar* dock = GetDockBar(position);
    if (!dock || !m_frame)
        return;
    Undock(bar);
    bar->m_position = position;
    bar->m_lastDocked = position;
    bar->m_row = row;
    bar->m_offset = std::max(0, offset);
    dock->AddBar(bar);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (bar->m_visible ? WS_VISIBLE : 0);
    if (!bar->m_hWnd) {
        LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW));
        bar->CreateEx(0, cls, bar->m_title, style, CRect(0, 0, 0, 0), dock, 0);
    } else {
        ::SetWindowLongA(bar->m_hWnd, GWL_STYLE, LONG(style));
        ::SetParent(bar->m_hWnd, dock->m_hWnd);
        ::SetWindowPos(bar->m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    }
    RecalcFrameLayout();
}

// The window is kept hidden until CalcLayout has given its size, then moved, sized and shown in
// one SetWindowPos. Clamp example: virtual screen left 0 and width 1920, x 5000 becomes 1880 and x
// -300 becomes 0. The frame becomes the owner through GWLP_HWNDPARENT.
void CXTPCommandBars::FloatBar(CXTPCommandBar* bar, CPoint screen)
{
    if (!m_frame || bar == nullptr)
        return;
    Undock(bar);
    // Keep at least a corner of the caption on the screen.
    int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    int right = left + GetSystemMetrics(SM_CXVIRTUALSCREEN), bottom = top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    screen.x = std::min(std::max<int>(screen.x, left), right - 40);
    screen.y = std::min(std::max<int>(screen.y, top), bottom - 20);
    bar->m_position = xtpBarFloating;
    bar->m_floatPos = screen;
    DWORD style = WS_POPUP | WS_CLIPSIBLINGS | (bar->m_visible ? WS_VISIBLE : 0);
    if (!bar->m_hWnd) {
        LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW));
        bar->CreateEx(WS_EX_TOOLWINDOW, cls, bar->m_title, style & ~WS_VISIBLE, 0, 0, 0, 0,
                      m_frame->m_hWnd, nullptr);
    } else {
        ::SetParent(bar->m_hWnd, nullptr);
        ::SetWindowLongA(bar->m_hWnd, GWL_STYLE, LONG(style & ~WS_VISIBLE));
        ::SetWindowLongPtrA(bar->m_hWnd, GWLP_HWNDPARENT, LONG_PTR(m_frame->m_hWnd));
    }
    CSize size = bar->CalcLayout(0);
    ::SetWindowPos(bar->m_hWnd, nullptr, screen.x, screen.y, size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                       (bar->m_visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    bar->UpdateTooltips();
    bar->Invalidate(FALSE);
    RecalcFrameLayout();
}

// Showing a floating bar floats it again at its stored point, which re-clamps it. For a docked bar
// being shown, only m_visible is set before the relayout.
void CXTPCommandBars::ShowBar(CXTPCommandBar* bar, bool show)
{
    if (!bar)
        return;
    bar->m_visible = show;
    if (bar->m_position == xtpBarFloating) {
        if (show)
            FloatBar(bar, bar->m_floatPos);
        else
            bar->ShowWindow(SW_HIDE);
    } else if (!show && bar->m_hWnd) {
        bar->ShowWindow(SW_HIDE);
    }
    RecalcFrameLayout();
}

void CXTPCommandBars::RecalcFrameLayout()
{
    if (m_frame && m_frame->m_hWnd)
        m_frame->RecalcLayout();
}

// Each dock bar answers its thickness for the length left. Example: an 800x600 client area with a
// 50-pixel top and a 30-pixel bottom leaves 520 pixels for the left and right docks, starting at y
// 50.
void CXTPCommandBars::LayoutInFrame(CRect& remaining)
{
    // Top and bottom span the width; left and right fit between them.
    for (XTPBarPosition p : {xtpBarTop, xtpBarBottom, xtpBarLeft, xtpBarRight}) {
        CDockBar* dock = GetDockBar(p);
        if (!dock || !dock->m_hWnd)
            continue;
        bool vertical = IsVerticalPosition(p);
        int length = vertical ? remaining.Height() : remaining.Width();
        int thickness = dock->CalcLayout(std::max(0, length));
        CRect r;
        switch (p) {
        case xtpBarTop: r = CRect(remaining.left, remaining.top, remaining.right, remaining.top + thickness); remaining.top += thickness; break;
        case xtpBarBottom: r = CRect(remaining.left, remaining.bottom - thickness, remaining.right, remaining.bottom); remaining.bottom -= thickness; break;
        case xtpBarLeft: r = CRect(remaining.left, remaining.top, remaining.left + thickness, remaining.bottom); remaining.left += thickness; break;
        default: r = CRect(remaining.right - thickness, remaining.top, remaining.right, remaining.bottom); remaining.right -= thickness; break;
        }
        dock->MoveWindow(&r);
        dock->Apply();
    }
}

// Modal drag: start is the press point in the bar's client coordinates. The loop ends on button up
// (accepted), Escape, lost capture or WM_QUIT (cancelled), and only an accepted drop moves the
// bar.
void CXTPCommandBars::DragBar(CXTPCommandBar* bar, CPoint start)
{
    if (!m_frame)
        return;
    struct Target {
        XTPBarPosition position = xtpBarFloating;
        int row = 0, offset = 0;
        CPoint floatAt;
        CRect feedback;
    };
    // A dock bar counts only when its bit in m_dockFlags is set and the point lies in its window
    // widened by kDockZone on both sides across the edge. The offset keeps the grab point under
    // the cursor. The feedback size is turned when the target's orientation differs from the bar's
    // current one.
    auto findTarget = [&](CPoint screen) {
        Target t;
        CRect client;
        m_frame->GetClientRect(&client);
        m_frame->ClientToScreen(&client);
        for (XTPBarPosition p : {xtpBarTop, xtpBarBottom, xtpBarLeft, xtpBarRight}) {
            CDockBar* dock = GetDockBar(p);
            if (!dock || !(m_dockFlags & (1u << p)))
                continue;
            CRect zone;
            dock->GetWindowRect(&zone);
            switch (p) {
            case xtpBarTop: zone.bottom += kDockZone; zone.top -= kDockZone; break;
            case xtpBarBottom: zone.top -= kDockZone; zone.bottom += kDockZone; break;
            case xtpBarLeft: zone.right += kDockZone; zone.left -= kDockZone; break;
            default: zone.left -= kDockZone; zone.right += kDockZone; break;
            }
            if (!zone.PtInRect(screen))
                continue;
            CPoint local = screen;
            dock->ScreenToClient(&local);
            t.position = p;
            t.row = dock->RowFromPoint(local);
            bool vertical = IsVerticalPosition(p);
            t.offset = std::max(0, int(vertical ? local.y - start.y : local.x - start.x));
            CSize size = bar->m_size;
            if (vertical != IsVerticalPosition(bar->m_position))
                size = CSize(size.cy, size.cx);
            CRect dockRect;
            dock->GetWindowRect(&dockRect);
            t.feedback = vertical ? CRect(CPoint(dockRect.left, dockRect.top + t.offset), size)
                                  : CRect(CPoint(dockRect.left + t.offset, dockRect.top), size);
            return t;
        }
        // Outside every dock zone the bar would float with its top-left at cursor minus grab
        // point, shown in horizontal shape.
        t.floatAt = CPoint(screen.x - start.x, screen.y - start.y);
        CSize size = bar->m_size;
        if (IsVerticalPosition(bar->m_position))
            size = CSize(size.cy, size.cx);
        t.feedback = CRect(t.floatAt, size);
        return t;
    };

    HDC screenDC = ::GetDC(nullptr);
    CRect shown;
    // DrawFocusRect inverts pixels, so drawing the same rectangle again erases it; the old one is
    // redrawn before the new one is drawn.
    auto showFeedback = [&](const CRect& r) {
        if (!shown.IsRectEmpty())
            ::DrawFocusRect(screenDC, &shown);
        shown = r;
        if (!shown.IsRectEmpty())
            ::DrawFocusRect(screenDC, &shown);
    };
    bar->SetCapture();
    Target target;
    bool done = false, accepted = false;
    CPoint origin = start;
    bar->ClientToScreen(&origin);
    target = findTarget(origin);
    while (!done) {
        MSG msg;
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        // Mouse messages for any window are consumed here, not dispatched; their client
        // coordinates are turned into screen coordinates through the message's own window.
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            POINT p = {short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam))};
            ::ClientToScreen(msg.hwnd, &p);
            target = findTarget(p);
            if (msg.message == WM_LBUTTONUP) {
                done = accepted = true;
            } else {
                showFeedback(target.feedback);
            }
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            done = true;
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
        // Another window taking capture, for example through a dispatched message, ends the drag
        // without accepting it.
        if (::GetCapture() != bar->m_hWnd)
            done = true;
    }
    showFeedback(CRect());
    ::ReleaseDC(nullptr, screenDC);
    if (::GetCapture() == bar->m_hWnd)
        ::ReleaseCapture();
    if (!accepted)
        return;
    if (target.position == xtpBarFloating)
        FloatBar(bar, target.floatAt);
    else
        DockBar(bar, target.position, target.row, target.offset);
}

// Both ends of the toolbar-list id range count.
bool CXTPCommandBars::IsToolkitCommand(UINT id) const
{
    return id >= XTP_ID_TOOLBARLIST_FIRST && id <= XTP_ID_TOOLBARLIST_LAST;
}

// A toolbar-list id toggles the bar at index id minus the first id, e.g. first+2 toggles the third
// bar in the list. Other ids are marked used and posted, so this returns before the command's
// handler runs.
void CXTPCommandBars::ExecuteCommand(UINT id, CWnd* target)
{
    if (IsToolkitCommand(id)) {
        CXTPCommandBar* bar = GetAt(int(id - XTP_ID_TOOLBARLIST_FIRST));
        if (bar)
            ShowBar(bar, !bar->IsBarVisible());
        return;
    }
    MarkCommandUsed(id);
    if (!target)
        target = m_frame;
    if (target && target->m_hWnd)
        target->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Hidden bars, bars without a window and the menu bar are skipped; the frame's command route
// answers each control's state.
void CXTPCommandBars::UpdateCommandBars()
{
    if (!m_frame)
        return;
    for (const auto& bar : m_bars)
        if (bar->m_visible && bar->m_hWnd && bar->GetType() != xtpBarTypeMenuBar)
            bar->UpdateCommandStates(m_frame);
}

// A command counts as used when it was recorded or sits on any tool bar's current buttons.
bool CXTPCommandBars::IsCommandUsed(UINT id) const
{
    if (m_used.count(id))
        return true;
    for (const auto& bar : m_bars)
        if (bar->GetType() == xtpBarTypeNormal && bar->FindControl(id) >= 0)
            return true;
    return false;
}

// Records only nonzero ids that GetAllCommands knows, and only while the set is below
// barstate::kMaxUsed; a new id at the cap is dropped.
void CXTPCommandBars::MarkCommandUsed(UINT id)
{
    if (id != 0 && m_used.size() < barstate::kMaxUsed && GetAllCommands().count(id))
        m_used.insert(id);
}

// Answers the text after the first tab of the matching menu item, e.g. "&Open\tCtrl+O" gives
// "Ctrl+O"; empty when the item is missing or has no tab.
CString CXTPCommandBars::FindShortcutText(UINT id) const
{
    CString found;
    if (m_menuBar && m_menuBar->GetMenu())
        WalkMenuCommands(m_menuBar->GetMenu(), [&](UINT item, const char* text) {
            if (item != id)
                return false;
            const char* tab = strchr(text, '\t');
            found = tab ? tab + 1 : "";
            return true;
        });
    return found;
}

// Answers the matching item's text up to its tab, e.g. "&Open\tCtrl+O" gives "&Open".
CString CXTPCommandBars::FindCommandCaption(UINT id) const
{
    CString found;
    if (m_menuBar && m_menuBar->GetMenu())
        WalkMenuCommands(m_menuBar->GetMenu(), [&](UINT item, const char* text) {
            if (item != id)
                return false;
            found = text;
            int tab = found.Find('\t');
            if (tab >= 0)
                found = found.Left(tab);
            return true;
        });
    return found;
}

// Collects nonzero menu ids, each tool bar's nonzero default buttons and the ids of its current
// controls.
std::set<UINT> CXTPCommandBars::GetAllCommands() const
{
    std::set<UINT> ids;
    if (m_menuBar && m_menuBar->GetMenu())
        WalkMenuCommands(m_menuBar->GetMenu(), [&](UINT item, const char*) {
            if (item)
                ids.insert(item);
            return false;
        });
    for (const auto& bar : m_bars) {
        if (bar->GetType() != xtpBarTypeNormal)
            continue;
        auto* tools = static_cast<CXTPToolBar*>(bar.get());
        for (UINT id : tools->GetDefaultButtons())
            if (id)
                ids.insert(id);
        for (int i = 0; i < tools->GetControlCount(); ++i)
            ids.insert(tools->GetControl(i)->GetID());
    }
    return ids;
}

// Only a visible menu bar gets the key; without one the answer is FALSE.
BOOL CXTPCommandBars::OnKeyMenu(UINT key)
{
    return m_menuBar && m_menuBar->m_visible && m_menuBar->OnKeyMenu(key);
}

UINT CXTPCommandBars::TrackPopupMenu(CXTPPopupBar* popup, UINT flags, int x, int y, CWnd* owner)
{
    return popup ? popup->TrackPopupMenu(flags, x, y, owner) : 0;
}

// The temporary popup is released after tracking; a menu that fails to load answers 0.
UINT CXTPCommandBars::TrackPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner)
{
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(this);
    UINT id = popup->LoadMenu(menu) ? popup->TrackPopupMenu(flags, x, y, owner) : 0;
    popup->InternalRelease();
    return id;
}

// Tooltips are rebuilt on every bar before the frame relayouts.
void CXTPCommandBars::OnOptionsChanged()
{
    for (const auto& bar : m_bars)
        bar->UpdateTooltips();
    RecalcFrameLayout();
}

// The current options are copied in first and kept when ReadOptions fails. The buffer from
// GetProfileBinary is freed here with delete[].
void CXTPCommandBars::LoadOptions(LPCSTR section)
{
    CWinApp* app = AfxGetApp();
    BYTE* data = nullptr;
    UINT bytes = 0;
    if (!app || !app->GetProfileBinary(section, kOptionsValue, &data, &bytes))
        return;
    barstate::State state;
    state.options = m_options;
    if (barstate::ReadOptions(data, bytes, state))
        m_options = state.options;
    delete[] data;
    OnOptionsChanged();
}

// The string's bytes are written without a terminator; without an application object nothing is
// written.
void CXTPCommandBars::SaveOptions(LPCSTR section)
{
    CWinApp* app = AfxGetApp();
    std::string text = barstate::WriteOptions(m_options);
    if (app)
        app->WriteProfileBinary(section, kOptionsValue, reinterpret_cast<const BYTE*>(text.data()),
                                UINT(text.size()));
}

// Holds the bar names and commands known now; LoadBarState passes it to ReadBarState with the
// stored data.
barstate::Catalogue CXTPCommandBars::GetCatalogue() const
{
    barstate::Catalogue catalogue;
    for (const auto& bar : m_bars)
        catalogue.bars.insert(static_cast<LPCSTR>(bar->GetStateName()));
    catalogue.commands = GetAllCommands();
    return catalogue;
}

barstate::State CXTPCommandBars::GetState() const
{
    barstate::State state;
    state.options = m_options;
    for (const auto& bar : m_bars) {
        barstate::Bar b;
        b.name = static_cast<LPCSTR>(bar->GetStateName());
        b.visible = bar->m_visible;
        b.position = bar->m_position == xtpBarFloating ? 4 : int(bar->m_lastDocked);
        b.row = std::min(std::max(bar->m_row, 0), 31);
        b.offset = std::min(std::max(bar->m_offset, 0), 32767);
        b.x = bar->m_floatPos.x;
        b.y = bar->m_floatPos.y;
        if (bar->GetType() == xtpBarTypeNormal) {
            auto* tools = static_cast<CXTPToolBar*>(bar.get());
            b.customized = tools->IsCustomized();
            if (b.customized)
                b.controls = tools->GetButtons();
        }
        state.bars.push_back(b);
    }
    state.used.assign(m_used.begin(), m_used.end());
    return state;
}

// Entries whose name matches no bar are skipped; with several bars of the same name the last one
// wins. A tool bar that is not customized gets its default buttons back. ShowBar then applies the
// stored visibility after placement, and the used set is replaced as a whole.
void CXTPCommandBars::SetState(const barstate::State& state)
{
    for (const barstate::Bar& b : state.bars) {
        CXTPCommandBar* bar = nullptr;
        for (const auto& candidate : m_bars)
            if (b.name == static_cast<LPCSTR>(candidate->GetStateName()))
                bar = candidate.get();
        if (!bar)
            continue;
        if (bar->GetType() == xtpBarTypeNormal) {
            auto* tools = static_cast<CXTPToolBar*>(bar);
            tools->SetButtons(b.customized ? b.controls : tools->GetDefaultButtons());
        }
        bar->m_visible = b.visible;
        bar->m_floatPos = CPoint(b.x, b.y);
        if (b.position == 4)
            FloatBar(bar, bar->m_floatPos);
        else
            DockBar(bar, XTPBarPosition(b.position), b.row, b.offset);
        ShowBar(bar, b.visible);
    }
    m_used.clear();
    m_used.insert(state.used.begin(), state.used.end());
    RecalcFrameLayout();
}

// The buffer is freed before the state is applied, and a state that fails to read changes nothing.
void CXTPCommandBars::LoadBarState(LPCSTR section)
{
    CWinApp* app = AfxGetApp();
    BYTE* data = nullptr;
    UINT bytes = 0;
    if (!app || !app->GetProfileBinary(section, kStateValue, &data, &bytes))
        return;
    barstate::State state;
    bool ok = barstate::ReadBarState(data, bytes, GetCatalogue(), state);
    delete[] data;
    if (ok)
        SetState(state);
}

// The whole current state is written as one binary value; without an application object nothing is
// written.
void CXTPCommandBars::SaveBarState(LPCSTR section)
{
    CWinApp* app = AfxGetApp();
    std::string text = barstate::WriteBarState(GetState());
    if (app)
        app->WriteProfileBinary(section, kStateValue, reinterpret_cast<const BYTE*>(text.data()),
                                UINT(text.size()));
}
