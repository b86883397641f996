// CSplashWindow: the program's picture shown for a moment while the main
// window is being built. It never blocks anything: it centres itself over
// its owner, closes itself after 1.5 seconds and deletes its own object.
#pragma once

#include <windows.h>

#include "platform/framework/gdi_objects.h"
#include "platform/framework/message_map.h"
#include "platform/framework/wnd.h"

class CSplashWindow : public CWnd {
public:
    // Whether ShowSplash shows anything; off until the application turns it
    // on at start.
    static void EnableSplash(BOOL enable);
    // Shows the splash over parent, unless it is disabled or one is shown.
    static void ShowSplash(CWnd* parent);
    // The splash window now shown, or null.
    static CSplashWindow* GetShown() { return s_shown; }

    ~CSplashWindow() override;

protected:
    CSplashWindow() = default;
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    static const UINT_PTR kCloseTimer = 1;
    static const UINT kShownFor = 1500;

    static BOOL s_enabled;
    static CSplashWindow* s_shown;
    CBitmap m_picture;
};
