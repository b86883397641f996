// CMenuTracker: the modal loop of open menus. It owns the mouse while a
// popup bar (and the sub-menus opened from it) or the menu bar's keyboard
// mode is active, and reads the thread's messages itself:
//   mouse   moves select items and open sub-menus and, over the menu bar,
//           switch to another title; a release on an item chooses it; a
//           press outside every menu closes them all;
//   keys    Up and Down move in the open menu, Right opens a sub-menu (or
//           the next title of the menu bar), Left closes one (or goes to
//           the previous title), Enter and Space choose, Escape closes one
//           level, Alt and F10 close all, a letter chooses the item whose
//           mnemonic it is.
// Other messages (painting, timers) are dispatched as usual.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/framework/geometry.h"

class CWnd;
class CXTPCommandBars;
class CXTPMenuBar;
class CXTPPopupBar;

class CMenuTracker {
public:
    // menuBar: the menu bar whose titles open the menus, or null.
    CMenuTracker(CXTPCommandBars* commandBars, CWnd* owner, CXTPMenuBar* menuBar);
    ~CMenuTracker();
    CMenuTracker(const CMenuTracker&) = delete;
    CMenuTracker& operator=(const CMenuTracker&) = delete;

    // Shows popup at point and tracks it; the chosen command or 0. popup
    // stays the caller's; its window is destroyed at the end.
    UINT TrackPopup(CXTPPopupBar* popup, CPoint point, UINT flags);
    // Tracks the menu bar: with open the menu of title `index` is opened
    // (by the mouse, or from the keyboard with keyboard set), without it the
    // title is only selected from the keyboard.
    UINT TrackMenuBar(int index, bool open, bool keyboard);

private:
    UINT Run(HWND capture);
    void End(UINT id);
    CXTPPopupBar* Top() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    // Closes the popups above level (0 closes all).
    void CloseTo(size_t level);
    void OpenSubMenu(size_t level, int index, bool selectFirst);
    void OpenTitle(int index, bool selectFirst);
    void MoveSelection(CXTPPopupBar* popup, int step);
    void Choose(size_t level, int index);
    void OnKey(UINT key);
    void OnChar(UINT ch);
    void OnMouse(UINT message, CPoint screen);

    CXTPCommandBars* m_commandBars;
    CWnd* m_owner;
    CXTPMenuBar* m_menuBar;
    // Open popups, the first one the caller's for TrackPopup; the others
    // are created here and deleted when closed.
    std::vector<CXTPPopupBar*> m_stack;
    bool m_firstIsCallers = false;
    int m_title = -1;  // the menu bar's title that is selected or open
    bool m_running = false;
    UINT m_result = 0;
};
