// A frame like the program's main window, for the toolkit's window tests:
// status bar, command bars with the menu bar of menu 128 and the toolbar of
// toolbar 128 (icons drawn here), and a view. Commands it handles are
// recorded; undo, redo, copy and paste have no handler.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "platform/toolkit/frame_wnd.h"
#include "platform/toolkit/status_bar.h"

class CCmdUI;

// Twelve 16 x 15 icons on a grey background, one colour and shape each.
HBITMAP MakeSampleIcons();

class CSampleFrame : public CXTPFrameWnd {
public:
    // Creates and shows the frame (the caller destroys it).
    static CSampleFrame* Open(int width = 900, int height = 600);

    CXTPStatusBar m_statusBar;
    CWnd m_view;
    std::vector<UINT> commands;  // handled commands, in order

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg BOOL OnCommandSeen(UINT id);
    afx_msg void OnUpdateSplit(CCmdUI* ui);
    // 35001: the customize sheet with the options page and the categories
    // of menu 128 and strings 9337, 9350 and 9314.
    afx_msg void OnCustomize();
    DECLARE_MESSAGE_MAP()
};

// Runs the thread's messages until none is left (and the idle work once).
void PumpMessages();

// Runs action from a timer once the thread's current loop (a modal one:
// a menu, a dialog) dispatches messages again.
void Later(std::function<void()> action, UINT ms = 30);
// Runs action from a timer in the thread's current loop once ready()
// holds there. When it has not come within vt_test::kPatience the test
// fails and action runs all the same (it ends the loop).
void LaterWhen(std::function<bool()> ready, std::function<void()> action);
// The customize sheet's commands page (the categories and their commands).
HWND CustomizeCommandsPage(HWND sheet);
// The customize sheet once it is shown over frame with its pages made, or
// nullptr.
HWND ShownCustomizeSheet(HWND frame);
