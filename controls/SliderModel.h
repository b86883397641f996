// The behaviour of the skinned slider apart from its window: range, position
// and ticks, the track geometry, what presses, drags, keys, wheel steps and
// timer ticks do, and the painting of both looks. The window (CSkinSlider)
// feeds it the messages and lends it the window operations through
// SliderHost.
//
// Two looks: a track with ticks, a filled part and a thumb that jumps to the
// pointer; or, in relative-drag mode, a ribbed roller moved by the distance
// the pointer travels.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "controls/ColourScheme.h"
#include "platform/framework/arrays.h"
#include "platform/framework/dc.h"
#include "platform/framework/geometry.h"

// Horizontal-scroll codes the slider posts to its parent.
enum SliderCode {
    SliderLineUp = TB_LINEUP,        // 0: Left or Up pressed
    SliderLineDown = TB_LINEDOWN,    // 1: Right or Down pressed
    SliderPageUp = TB_PAGEUP,        // 2: Page Up pressed
    SliderPageDown = TB_PAGEDOWN,    // 3: Page Down pressed
    SliderTrack = TB_THUMBTRACK,     // 5: the user changed the position
    SliderEndTrack = TB_ENDTRACK,    // 8: a change by press, key or wheel ended
};

// What the slider needs of its window.
class SliderHost {
public:
    // Posts WM_HSCROLL with the code and the current position to the parent.
    virtual void Notify(int code) = 0;
    virtual void RepaintNow() = 0;
    virtual void InvalidateAll() = 0;
    virtual void Capture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual void TakeFocus() = 0;
    virtual void FocusParent() = 0;
    virtual int ClientWidth() = 0;
    virtual BOOL IsShown() = 0;
    // The step sizes of a page key and an arrow key.
    virtual int PageSize() = 0;
    virtual int LineSize() = 0;
    // The wheel countdown timer, ticking every 80 ms.
    virtual void StartWheelTimer() = 0;
    virtual void KillWheelTimer() = 0;

protected:
    ~SliderHost() = default;
};

class SliderModel {
public:
    explicit SliderModel(SliderHost& host) : m_host(host) {}

    // Range and position. SetPos keeps the position inside the range.
    int GetPos() const { return m_position; }
    int GetMin() const { return m_minimum; }
    int GetMax() const { return m_maximum; }
    void SetMin(int value) { m_minimum = value; }
    void SetMax(int value) { m_maximum = value; }
    void SetRange(int minimum, int maximum, int mode);
    void SetPos(int pos);
    void SetDragMode(BOOL relative, BOOL unbounded, float factor);
    void AddTick(int value, BOOL labelled);
    int GetHoverTick() const { return m_hoverTick; }
    int GetWheelTicks() const { return m_wheelTicks; }

    // Track geometry for a client width W: the left edge of the thumb for
    // value v, and the box of tick t.
    int ThumbLeft(int value, int width) const;
    CRect TickBox(int tick, int width) const;
    // Absolute positioning from a point on the track; TRUE when the position
    // changed.
    BOOL SetPosFromPoint(CPoint point);
    // Relative positioning by the pointer's travel since the press.
    BOOL DragRelative(CPoint press, CPoint current);

    // Messages. Each returns TRUE when the message should also be passed on
    // to the window's default processing.
    BOOL OnLButtonDown(CPoint point);
    BOOL OnMouseMove(CPoint point);
    BOOL OnLButtonUp(CPoint point);
    // The capture went elsewhere: ends a press that is still tracked.
    void OnCaptureChanged();
    BOOL OnKeyDown(UINT key);
    BOOL OnKeyUp(UINT key);
    // inside: the pointer lies over the slider's window.
    BOOL OnMouseWheel(short delta, BOOL inside);
    void OnWheelTimer();
    // Returns whether the focus state changed.
    BOOL SetFocusState(BOOL focused);

    // Draws the whole slider into a client area of the given size.
    void Paint(CDC* dc, int width, int height) const;

private:
    enum DragState { Idle, Tracking, TickRowPress };

    int FirstTickAt(CPoint point, int width) const;
    BOOL TickInRange(int tick) const { return tick >= m_minimum && tick <= m_maximum; }
    void WheelStep(short delta);
    // The one place a press ends: release, or a capture lost to another window.
    void EndPress();
    void PaintTrack(CDC* dc, int width, int height, int pos) const;
    void PaintRoller(CDC* dc, int width, int height, int pos) const;

    SliderHost& m_host;
    int m_displayMode = 0;
    CUIntArray m_ticks;
    int m_hoverTick = -1;
    BOOL m_pressOnTickRow = FALSE;
    BOOL m_unbounded = FALSE;
    CPoint m_pressPoint{0, 0};
    CPoint m_currentPoint{0, 0};
    float m_dragFactor = 1.0f;
    BOOL m_relative = FALSE;
    DragState m_dragState = Idle;
    BOOL m_changed = FALSE;
    int m_positionAtPress = 0;
    COLORREF m_fillColour = ColourSliderFill;
    BOOL m_hasFocus = FALSE;
    int m_wheelTicks = 0;
    int m_position = 255;
    int m_maximum = 255;
    int m_minimum = 0;
};
