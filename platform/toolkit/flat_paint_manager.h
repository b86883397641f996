// CFlatPaintManager: the toolkit's built-in theme 1, a flat look: bars in
// a light gradient of the window and face colours, popups on the window
// colour with a face-coloured icon column.
#pragma once

#include "platform/toolkit/paint_manager.h"

class CFlatPaintManager : public CCommandBarPaintManager {
public:
    void RefreshMetrics() override;
    void FillCommandBar(CDC* dc, CXTPCommandBar* bar) override;
};
