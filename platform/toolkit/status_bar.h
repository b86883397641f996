// CXTPStatusBar: the framework's status bar painted by the command-bar
// paint manager: its background, pane frames and texts, and the sizing
// gripper.
#pragma once

#include "platform/framework/status_bar.h"

class CXTPStatusBar : public CStatusBar {
protected:
    void DrawBackground(CDC* dc, const CRect& client) override;
    void DrawPane(CDC* dc, const CRect& rect, UINT style, LPCSTR text) override;
    void DrawGripper(CDC* dc, const CRect& client) override;
};
