// CProgressStrip: the thin bar along the bottom of the view that shows how
// far a tone-mapping run has got. The tone processor writes the fraction
// (0 to 1) straight into the strip and redraws its window.
#pragma once

#include <windows.h>

#include "controls/OwnDrawnWnd.h"

class CDC;

class CProgressStrip : public COwnDrawnWnd {
public:
    // A hidden child over rect less 3 pixels left and right, 6 pixels high
    // at its bottom.
    BOOL Create(const RECT& rect, CWnd* parent);
    // Moves to rect less 1 pixel left and right, 6 pixels high at its bottom.
    void Move(const RECT& rect);
    // fraction = percent / 100, drawn at once.
    void SetProgress(int percent);
    void Show(int showCommand);
    double* GetFractionTarget() { return &m_fraction; }
    double GetFraction() const { return m_fraction; }
    // The width of the filled part for the placement and the fraction: at
    // 100 % it reaches one pixel over the inner rectangle's right edge.
    int FilledWidth() const;
    // A dark edge, the inner track and the filled part from the track's
    // left edge.
    void Paint(CDC* dc) override;

private:
    int m_filledWidth = 0;
    RECT m_placement = {};
    int m_shown = 0;
    double m_fraction = 0.0;
};
