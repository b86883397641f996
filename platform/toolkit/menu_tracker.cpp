/*
 * Runs a modal menu loop. Run captures the mouse for one window and pumps messages itself, handing
 * keys, characters and mouse input to OnKey, OnChar and OnMouse until End records a result and
 * stops the loop. Open popups form a stack: level 0 is the popup under a menu-bar title or the
 * caller's popup, and each higher level is a sub-menu of the one below. CloseTo trims the stack to
 * a level, and m_title follows the bar's current title so arrows and mouse moves can switch menus
 * during the loop.
 */
#include "platform/toolkit/menu_tracker.h"

#include "platform/framework/wnd.h"
#include "platform/toolkit/command_bars.h"
#include "platform/toolkit/menu_bar.h"
#include "platform/toolkit/paint_manager.h"
#include "platform/toolkit/popup_bar.h"

CMenuTracker::CMenuTracker(CXTPCommandBars* commandBars, CWnd* owner, CXTPMenuBar* menuBar)
    : m_commandBars(commandBars), m_owner(owner), m_menuBar(menuBar)
{
}

CMenuTracker::~CMenuTracker()
{
    // A tracker that goes out of scope closes every popup still open.
    CloseTo(0);
}

UINT CMenuTracker::TrackPopup(CXTPPopupBar* popup, CPoint point, UINT flags)
{
    // The caller's popup is populated and shown here but remains the caller's; the flag set below
    // makes CloseTo destroy its window rather than release it.
    popup->Populate(m_owner);
    if (!popup->ShowAt(m_owner, point, flags))
        return 0;
    m_stack.push_back(popup);
    m_firstIsCallers = true;
    return Run(popup->m_hWnd);
}

UINT CMenuTracker::TrackMenuBar(int index, bool open, bool keyboard)
{
    // An index with no control returns 0 at once, without taking capture.
    if (!m_menuBar || !m_menuBar->GetControl(index))
        return 0;
    m_title = index;
    // With open false, the title is only selected and no popup opens, which leaves OnKey's title
    // handling in charge.
    if (open)
        OpenTitle(index, keyboard);
    else
        m_menuBar->SetSelected(index, 2);
    UINT id = Run(m_menuBar->m_hWnd);
    // The bar's selection and open marks are cleared however the loop ended.
    m_menuBar->SetSelected(-1);
    m_menuBar->SetPopupOpen(-1);
    return id;
}

void CMenuTracker::End(UINT id)
{
    // End only records the id and clears the flag; the loop exits after the current message has
    // been handled.
    m_result = id;
    m_running = false;
}

UINT CMenuTracker::Run(HWND capture)
{
    ::SetCapture(capture);
    m_running = true;
    while (m_running) {
        MSG msg;
        // GetMessage returns 0 on WM_QUIT; the quit is posted again so the outer message loop also
        // exits.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Navigation keys go straight to OnKey, and no key message reaches its window while
            // the loop runs.
            if (msg.wParam == VK_UP || msg.wParam == VK_DOWN || msg.wParam == VK_LEFT ||
                msg.wParam == VK_RIGHT || msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE ||
                msg.wParam == VK_MENU || msg.wParam == VK_F10)
                OnKey(UINT(msg.wParam));
            else
                ::TranslateMessage(&msg);  // letters come back as WM_CHAR
            continue;
        case WM_CHAR:
        case WM_SYSCHAR:
            OnChar(UINT(msg.wParam));
            continue;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // Key releases are swallowed along with the presses.
            continue;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN: {
            // The signed 16-bit client coordinates are converted to screen coordinates against the
            // window the message went to, so OnMouse can hit-test popups and the bar alike.
            POINT p = {short(LOWORD(msg.lParam)), short(HIWORD(msg.lParam))};
            ::ClientToScreen(msg.hwnd, &p);
            OnMouse(msg.message, p);
            continue;
        }
        // A click on a non-client area closes the menus without choosing anything.
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            End(0);
            continue;
        // WM_CANCELMODE ends the loop but is still dispatched.
        case WM_CANCELMODE:
            End(0);
            break;
        default:
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
        // Another window took the mouse (a dialog, another program): close.
        if (m_running && ::GetCapture() != capture)
            End(0);
    }
    // Capture is released only if it is still ours, and every open popup is closed before the
    // result is returned.
    if (::GetCapture() == capture)
        ::ReleaseCapture();
    CloseTo(0);
    return m_result;
}

void CMenuTracker::CloseTo(size_t level)
{
    // Pops from the top down to level entries; each pop clears the open-sub-menu mark on the popup
    // below it.
    while (m_stack.size() > level) {
        CXTPPopupBar* popup = m_stack.back();
        m_stack.pop_back();
        if (!m_stack.empty())
            m_stack.back()->SetPopupOpen(-1);
        // The caller's popup at the bottom has its window destroyed; every other popup goes
        // through InternalRelease.
        if (m_stack.empty() && m_firstIsCallers) {
            popup->DestroyWindow();
            m_firstIsCallers = false;
        } else {
            popup->InternalRelease();
        }
    }
    // Only a full close clears the bar's open-title mark.
    if (level == 0 && m_menuBar)
        m_menuBar->SetPopupOpen(-1);
}

void CMenuTracker::OpenTitle(int index, bool selectFirst)
{
    // Any open menu is closed first, so switching titles rebuilds the stack from scratch.
    CloseTo(0);
    m_title = index;
    CXTPControl* title = m_menuBar->GetControl(index);
    // The title is selected even when it has no sub-menu, which leaves an empty stack in title
    // mode.
    m_menuBar->SetSelected(index, selectFirst ? 2 : 1);
    if (!title || title->GetType() != xtpControlPopup || !title->GetSubMenu())
        return;
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(m_commandBars);
    popup->LoadMenu(title->GetSubMenu());
    popup->Populate(m_owner);
    CRect r = title->GetRect();
    m_menuBar->ClientToScreen(&r);
    popup->SetParentRect(r);
    // A bar in a vertical position opens the popup at the title's right edge; otherwise the popup
    // opens below the title's left edge.
    CPoint at = IsVerticalPosition(m_menuBar->GetPosition()) ? CPoint(r.right, r.top)
                                                             : CPoint(r.left, r.bottom);
    // A popup that fails to show is released and never pushed, so the stack holds only shown
    // popups.
    if (!popup->ShowAt(m_owner, at, 0)) {
        popup->InternalRelease();
        return;
    }
    m_menuBar->SetPopupOpen(index);
    m_stack.push_back(popup);
    if (selectFirst)
        MoveSelection(popup, 1);
    popup->UpdateWindow();
}

void CMenuTracker::OpenSubMenu(size_t level, int index, bool selectFirst)
{
    // Deeper levels are closed first, so each level has at most one open sub-menu.
    CloseTo(level + 1);
    CXTPPopupBar* parent = m_stack[level];
    CXTPControl* control = parent->GetControl(index);
    if (!control || control->GetType() != xtpControlPopup || !control->GetSubMenu())
        return;
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(m_commandBars);
    popup->LoadMenu(control->GetSubMenu());
    popup->Populate(m_owner);
    popup->m_parentIndex = index;
    CRect item = control->GetRect();
    parent->ClientToScreen(&item);
    CRect window;
    parent->GetWindowRect(&window);
    // The sub-menu opens at the parent's right edge pulled left by the overlap; for example, a
    // parent ending at x 300 with overlap 2 and an item top at y 120 puts it at (298, 117).
    int overlap = XTPPaintManager()->GetPopupOverlap();
    if (!popup->ShowAt(m_owner, CPoint(window.right - overlap, item.top - 3), 0)) {
        popup->InternalRelease();
        return;
    }
    // The parent records which item's sub-menu is open, and Choose and OnMouse check this to avoid
    // reopening it.
    parent->SetPopupOpen(index);
    m_stack.push_back(popup);
    if (selectFirst)
        MoveSelection(popup, 1);
}

void CMenuTracker::MoveSelection(CXTPPopupBar* popup, int step)
{
    // Steps through the controls with wrap-around, skipping hidden and wrapped-out ones. With no
    // selection it starts at the first control when moving down and the last when moving up; for
    // example, with 5 controls, index 0 and step -1 give (0 - 1 + 5) % 5 = 4.
    int count = popup->GetControlCount();
    if (count == 0)
        return;
    int index = popup->GetSelected();
    // At most count tries, so a popup with nothing selectable keeps its selection unchanged.
    for (int tries = 0; tries < count; ++tries) {
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        CXTPControl* c = popup->GetControl(index);
        if (c->IsVisible() && !c->IsWrappedOut()) {
            popup->SetSelected(index, 2);
            return;
        }
    }
}

void CMenuTracker::Choose(size_t level, int index)
{
    CXTPPopupBar* popup = m_stack[level];
    CXTPControl* control = popup->GetControl(index);
    if (!control)
        return;
    // A popup item opens its sub-menu with the first entry selected instead of ending the loop; a
    // sub-menu that is already open is left alone.
    if (control->GetType() == xtpControlPopup) {
        if (popup->GetPopupOpen() != index)
            OpenSubMenu(level, index, true);
        return;
    }
    // Disabled items and id 0 are ignored and the loop goes on; a chosen command is marked as used
    // before the loop ends with its id.
    if (control->GetEnabled() && control->GetID() != 0) {
        if (m_commandBars)
            m_commandBars->MarkCommandUsed(control->GetID());
        End(control->GetID());
    }
}

void CMenuTracker::OnKey(UINT key)
{
    CXTPPopupBar* top = Top();
    // Alt or F10 pressed while tracking closes everything.
    if (key == VK_MENU || key == VK_F10) {
        End(0);
        return;
    }
    if (!top) {
        // The menu bar's keyboard mode: titles selected, no menu open.
        if (!m_menuBar) {
            End(0);
            return;
        }
        int count = m_menuBar->GetControlCount();
        if (key == VK_LEFT || key == VK_RIGHT) {
            // Title mode wraps: with 4 titles, Left from title 0 gives (0 + 3) % 4 = 3, and Right
            // from title 3 gives 0.
            m_title = (m_title + (key == VK_RIGHT ? 1 : count - 1)) % count;
            m_menuBar->SetSelected(m_title, 2);
        } else if (key == VK_DOWN || key == VK_UP || key == VK_RETURN) {
            OpenTitle(m_title, true);
        } else if (key == VK_ESCAPE) {
            End(0);
        }
        return;
    }
    // level is the index of the top popup in the stack.
    size_t level = m_stack.size() - 1;
    int selected = top->GetSelected();
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        MoveSelection(top, key == VK_DOWN ? 1 : -1);
        break;
    case VK_RIGHT: {
        CXTPControl* c = top->GetControl(selected);
        // Right opens the selected item's sub-menu; otherwise it moves to the next title's menu,
        // wrapping.
        if (c && c->GetType() == xtpControlPopup)
            OpenSubMenu(level, selected, true);
        else if (m_menuBar && m_title >= 0)
            OpenTitle((m_title + 1) % m_menuBar->GetControlCount(), true);
        break;
    }
    case VK_LEFT:
        // Left closes only the top sub-menu; at the first level it moves to the previous title's
        // menu, wrapping.
        if (m_stack.size() > 1)
            CloseTo(level);
        else if (m_menuBar && m_title >= 0)
            OpenTitle((m_title + m_menuBar->GetControlCount() - 1) % m_menuBar->GetControlCount(), true);
        break;
    case VK_RETURN:
        // With nothing selected, Enter on the expand strip expands the popup.
        if (selected >= 0)
            Choose(level, selected);
        else if (top->IsStripSelected())
            top->Expand();
        break;
    case VK_ESCAPE:
        // Escape closes the top popup; when none remain, a tracker started from the bar returns to
        // its titles, and any other tracker ends.
        CloseTo(level);
        if (m_stack.empty()) {
            if (m_menuBar && m_title >= 0)
                m_menuBar->SetSelected(m_title, 2);  // back to the titles
            else
                End(0);
        }
        break;
    }
}

void CMenuTracker::OnChar(UINT ch)
{
    // Characters are upper-cased before they are compared with mnemonics.
    WCHAR wide = WCHAR(ch);
    CharUpperBuffW(&wide, 1);
    CXTPPopupBar* top = Top();
    // In title mode a letter opens the matching title with its first item selected; a letter with
    // no match is ignored.
    if (!top) {
        if (!m_menuBar)
            return;
        for (int i = 0; i < m_menuBar->GetControlCount(); ++i)
            if (m_menuBar->GetControl(i)->GetMnemonic() == wide) {
                OpenTitle(i, true);
                return;
            }
        return;
    }
    for (int i = 0; i < top->GetControlCount(); ++i) {
        CXTPControl* c = top->GetControl(i);
        // In a popup, the first visible, unwrapped item with that mnemonic is selected and chosen
        // at once, so either a sub-menu opens or a command ends the loop.
        if (c->IsVisible() && !c->IsWrappedOut() && c->GetMnemonic() == wide) {
            top->SetSelected(i, 2);
            Choose(m_stack.size() - 1, i);
            return;
        }
    }
}

void CMenuTracker::OnMouse(UINT message, CPoint screen)
{
    // The topmost open popup under the point.
    for (size_t level = m_stack.size(); level-- > 0;) {
        CXTPPopupBar* popup = m_stack[level];
        CRect window;
        popup->GetWindowRect(&window);
        if (!window.PtInRect(screen))
            continue;
        CPoint local = screen;
        popup->ScreenToClient(&local);
        int index = popup->ControlFromPoint(local);
        bool onStrip = popup->HasExpandStrip() && popup->GetStripRect().PtInRect(local);
        if (message == WM_MOUSEMOVE) {
            popup->SetStripSelected(onStrip);
            // Hovering a new item selects it. A popup item opens its sub-menu without selecting
            // inside it, and any other item closes the deeper sub-menus.
            if (index != popup->GetSelected() || popup->GetSelected() < 0) {
                popup->SetSelected(index, 1);
                CXTPControl* c = popup->GetControl(index);
                if (c && c->GetType() == xtpControlPopup) {
                    if (popup->GetPopupOpen() != index)
                        OpenSubMenu(level, index, false);
                } else if (index >= 0) {
                    CloseTo(level + 1);
                }
            }
        } else if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) {
            // Commands are chosen on button release, so pressing in one place and releasing over
            // an item picks that item.
            if (onStrip)
                popup->Expand();
            else if (index >= 0)
                Choose(level, index);
        }
        return;
    }
    // Over the bar, a mouse move switches titles only while a menu is open. A press on the open
    // title closes the menus, a press on another title opens it, and a press off any title ends
    // tracking.
    if (m_menuBar) {
        CRect bar;
        m_menuBar->GetWindowRect(&bar);
        if (bar.PtInRect(screen)) {
            CPoint local = screen;
            m_menuBar->ScreenToClient(&local);
            int index = m_menuBar->ControlFromPoint(local);
            if (message == WM_MOUSEMOVE) {
                if (index >= 0 && index != m_title && !m_stack.empty())
                    OpenTitle(index, false);
            } else if (message == WM_LBUTTONDOWN) {
                if (index >= 0 && index == m_title && !m_stack.empty())
                    End(0);
                else if (index >= 0)
                    OpenTitle(index, false);
                else
                    End(0);
            }
            return;
        }
    }
    // A press outside every popup and the bar ends the loop without a command; moves and releases
    // there are ignored.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
        End(0);
}
