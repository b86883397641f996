/*
 * A flat theme over the base paint manager that recolours the bar and band entries from the system
 * window and button-face colours, and paints docked bars with a gradient between those two
 * colours.
 */
#include "platform/toolkit/flat_paint_manager.h"

#include "platform/toolkit/command_bar.h"
#include "platform/toolkit/gradient.h"

void CFlatPaintManager::RefreshMetrics()
{
    // The base metrics are refreshed first, so the four colours set below win over any the base
    // assigns.
    CCommandBarPaintManager::RefreshMetrics();
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    SetColor(xtpColorBarLight, window);
    SetColor(xtpColorBarDark, face);
    SetColor(xtpColorBandStart, window);
    SetColor(xtpColorBandEnd, face);
}

void CFlatPaintManager::FillCommandBar(CDC* dc, CXTPCommandBar* bar)
{
    // Popup and floating bars keep the base fill; docked bars get the band gradient, running
    // across the width for a vertical position and top to bottom otherwise.
    if (bar->GetPosition() == xtpBarPopup || bar->GetPosition() == xtpBarFloating) {
        CCommandBarPaintManager::FillCommandBar(dc, bar);
        return;
    }
    CRect client;
    bar->GetClientRect(&client);
    FillGradient(dc, client, GetColor(xtpColorBandStart), GetColor(xtpColorBandEnd),
                 IsVerticalPosition(bar->GetPosition()));
}
