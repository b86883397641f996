// Shared pieces of the skinned-control window tests: a skinned test dialog
// with one of each control, message pumping, reading posted notifications
// from a window's queue and reading pixels off the screen.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "controls/CaptionLabel.h"
#include "controls/SkinComboBox.h"
#include "controls/SkinDialog.h"
#include "dispatch_until.h"
#include "tests/controls/controls_test_ids.h"

struct Posted {
    UINT code;
    UINT pos;
    HWND from;
    bool operator==(const Posted& o) const { return code == o.code && pos == o.pos && from == o.from; }
};

// The skinned dialog of the tests (template IDD_SKINNED), created modeless
// and shown at (1000, 420) unless the test runs it modally. Every BN_CLICKED
// that reaches it is recorded with the check state the button reports then.
class TestDialog : public CSkinDialog {
public:
    struct Click {
        int id;
        int check;
    };

    TestDialog() : CSkinDialog(IDD_SKINNED, nullptr) {}
    // Creates and shows the dialog.
    BOOL CreateShown();

    CCaptionLabel m_label;
    CCaptionLabel m_centreLabel;
    CSkinComboBox m_combo;
    std::vector<Click> m_clicks;
    // Every WM_HSCROLL that reached the dialog's procedure: sent ones, and
    // posted ones once the queue is dispatched.
    std::vector<Posted> m_hscrolls;
    // Called at the start of OnInitDialog, before the skin replaces and
    // lays out the children, when set.
    std::function<void(TestDialog&)> m_beforeInit;
    // Called at the end of OnInitDialog when set.
    std::function<void(TestDialog&)> m_onInit;

    using CSkinDialog::m_destroyOnClose;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
};

// Runs a dialog modally and calls action with its window once it is shown.
// A run that has not ended within limit milliseconds (the action could not
// end the dialog, or no dialog came up) fails the test and ends the dialog.
INT_PTR RunModal(CDialog& dialog, std::function<void(HWND)> action, DWORD limit = 30000);
// Delivers one key press to target the way the program's message loop
// does, through the windows' PreTranslateMessage (dialog navigation
// included); messages posted to other windows stay queued.
void PressKey(HWND target, UINT key);
// Dispatches every waiting message of the thread.
void Pump();
// Dispatches the messages of one window for a while (timers included).
void PumpWindow(HWND h, DWORD milliseconds);
// Whether a message is waiting in h's queue (it stays there).
bool HasPosted(HWND h, UINT message);
// Removes the WM_HSCROLL messages posted to h and returns them in order.
std::vector<Posted> TakeHScrolls(HWND h);
// The colour at screen point (x, y) as the top-level window of h has it.
COLORREF WindowPixel(HWND h, int x, int y);
// The screen position of a point of a window's client area.
POINT ClientPointOnScreen(HWND h, int x, int y);
