/*
 * Carries out the slider's behaviour through SliderHost: the mouse, key, wheel and timer handlers
 * update the position, ticks and drag state, then call Notify, RepaintNow or InvalidateAll on the
 * host. A press moves m_dragState from Idle to Tracking or TickRowPress in OnLButtonDown, and
 * OnMouseMove acts on that state. OnLButtonUp or OnCaptureChanged returns it to Idle through
 * EndPress, which posts the end code for a press. A wheel step starts the host's timer, and
 * OnWheelTimer counts its ticks until the end code. Paint reads the same state to draw either the
 * track or the roller.
 */
#include "controls/SliderModel.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "controls/Drawing.h"

namespace {

// The thumb is 20 pixels wide; its left edge travels over W − 19 pixels.
const int kThumbWidth = 20;
const int kTravelInset = 19;
// Presses above this row belong to the tick row.
const int kTickRowBottom = 7;

// Truncates toward zero after limiting to the int range, so that extreme
// quotients never make an undefined conversion.
int TruncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    v = std::max(v, double(INT_MIN));
    v = std::min(v, double(INT_MAX));
    return int(v);
}

// These are the keys that OnKeyDown turns into a step; OnKeyUp posts the end code for them.
BOOL IsStepKey(UINT key)
{
    return key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT || key == VK_UP ||
           key == VK_RIGHT || key == VK_DOWN;
}

}  // namespace

// Stores the values as given: the position is not clamped into the new range, a minimum above the
// maximum is accepted, and mode is only stored.
void SliderModel::SetRange(int minimum, int maximum, int mode)
{
    m_displayMode = mode;
    m_minimum = minimum;
    m_maximum = maximum;
}

// The lower bound is applied first, then the upper, so when the minimum exceeds the maximum the
// result is always the maximum.
void SliderModel::SetPos(int pos)
{
    m_position = std::min(std::max(pos, m_minimum), m_maximum);
}

void SliderModel::SetDragMode(BOOL relative, BOOL unbounded, float factor)
{
    m_relative = relative;
    m_unbounded = unbounded;
    m_dragFactor = factor;
}

void SliderModel::AddTick(int value, BOOL)
{
    m_ticks.Add(UINT(value));
}

int SliderModel::ThumbLeft(int value, int width) const
{
    // A range without extent or a track narrower than the thumb has no
    // travel: the thumb stays at the left edge.
    const int travel = width - kTravelInset;
    if (m_maximum <= m_minimum || travel <= 0)
        return 0;
    // A linear map of minimum..maximum onto 0..travel. For example, width 219 and range 0..255
    // with value 128 give 200 / 255 × 128 ≈ 100.4, so 100. Values outside the range land outside
    // 0..travel.
    return TruncToInt(double(travel) / double(m_maximum - m_minimum) * double(value - m_minimum));
}

CRect SliderModel::TickBox(int tick, int width) const
{
    int x = ThumbLeft(tick, width);
    // A 4 × 6 box at the top of the client area, 8 to 12 pixels into the 20-pixel thumb span for
    // that value, so it sits over the thumb's middle.
    return CRect(x + 8, 0, x + 12, 6);
}

BOOL SliderModel::SetPosFromPoint(CPoint point)
{
    const int travel = m_host.ClientWidth() - kTravelInset;
    const double values = double(m_maximum) + 1.0 - double(m_minimum);
    // With no travel or no values, the position falls back to the minimum.
    long long v = m_minimum;
    if (travel > 0 && values > 0) {
        // The divisor counts maximum + 1 − minimum values, and 1 is added
        // after truncation. Limited first, so that no pointer position
        // makes an out-of-range conversion.
        double q = double(point.x - 10) / (double(travel) / values) + double(m_minimum);
        q = std::min(std::max(q, double(m_minimum) - 1.0), double(m_maximum) + 1.0);
        // For example, width 219 and range 0..255 give a travel of 200 over 256 values, 0.78125
        // pixels per value. x = 110 gives 100 / 0.78125 = 128 and the position 129; x = 10 gives
        // minimum + 1.
        v = (long long)std::trunc(q) + 1;
    }
    // Past the right end the formula gives maximum + 1, which SetPos lowers
    // to the maximum; only a real change counts, so a drag beyond the end
    // posts nothing more.
    const int old = m_position;
    SetPos(int(std::min<long long>(std::max<long long>(v, m_minimum), m_maximum)));
    return m_position != old;
}

BOOL SliderModel::DragRelative(CPoint press, CPoint current)
{
    // At least 1, so a zero or negative client width never divides by zero.
    const double width = std::max(m_host.ClientWidth() + 1, 1);
    const double span = double(m_maximum) - double(m_minimum) + 1.0;
    // The position at the press plus the travel, scaled so that width + 1 pixels span the range
    // times the drag factor. For example, span 256, factor 1 and width 255 turn a 40-pixel move
    // into 40 values. The sum is not wrapped; SetPos clamps it.
    const double v = double(m_positionAtPress) +
                     std::trunc(span * m_dragFactor / width * (current.x - press.x));
    const int old = m_position;
    SetPos(TruncToInt(v));
    return m_position != old;
}

// Gives the index of the first stored tick, in insertion order, whose box holds the point,
// skipping ticks outside the range; -1 when none does.
int SliderModel::FirstTickAt(CPoint point, int width) const
{
    for (int i = 0; i < m_ticks.GetSize(); ++i) {
        int t = int(m_ticks[i]);
        if (TickInRange(t) && TickBox(t, width).PtInRect(point))
            return i;
    }
    return -1;
}

BOOL SliderModel::OnLButtonDown(CPoint point)
{
    m_pressOnTickRow = FALSE;
    // A second press while one is held changes no state and goes on to default processing.
    if (m_dragState != Idle)
        return TRUE;
    m_dragState = Tracking;
    m_changed = FALSE;
    // The base for DragRelative; EndPress sets it to -1.
    m_positionAtPress = m_position;
    m_pressPoint = m_currentPoint = point;
    m_host.Capture();
    m_host.TakeFocus();
    // The roller does not jump to the pointer; only later moves change its position.
    if (m_relative)
        return FALSE;

    const int width = m_host.ClientWidth();
    if (!m_ticks.IsEmpty()) {
        // A press in the tick row stays in the row: it picks the ticks it
        // touches and ends, with the capture it holds, at the release.
        int hit = FirstTickAt(point, width);
        // A hit jumps straight to that tick and counts as a change, so the release posts the end
        // code.
        if (hit >= 0) {
            SetPos(int(m_ticks[hit]));
            m_dragState = TickRowPress;
            m_changed = TRUE;
            m_pressOnTickRow = TRUE;
            m_host.Notify(SliderTrack);
            m_host.RepaintNow();
            return FALSE;
        }
        // A press in the tick row that misses every tick changes nothing yet; moves over ticks
        // pick them later.
        if (point.y < kTickRowBottom) {
            m_dragState = TickRowPress;
            m_pressOnTickRow = TRUE;
            return FALSE;
        }
    }
    // Anywhere else the thumb jumps under the pointer; the repaint happens even without a change.
    if (SetPosFromPoint(point)) {
        m_changed = TRUE;
        m_host.Notify(SliderTrack);
    }
    m_host.RepaintNow();
    return FALSE;
}

BOOL SliderModel::OnMouseMove(CPoint point)
{
    const int width = m_host.ClientWidth();
    if (m_dragState == Tracking) {
        if (m_relative) {
            m_currentPoint = point;
            if (DragRelative(m_pressPoint, point)) {
                m_changed = TRUE;
                m_host.Notify(SliderTrack);
                m_host.RepaintNow();
            }
            return FALSE;
        }
        if (SetPosFromPoint(point)) {
            m_changed = TRUE;
            m_host.Notify(SliderTrack);
            if (!m_ticks.IsEmpty()) {
                // d is the range's values per pixel, and the hover tick is the first tick within d
                // of the new position. For example, range 0..255 on 255 pixels gives d = 1, so a
                // tick at 100 is found for positions 99 to 101.
                double d = width > 0 ? double(m_maximum - m_minimum) / double(width) : 0.0;
                m_hoverTick = -1;
                for (int i = 0; i < m_ticks.GetSize(); ++i) {
                    double t = int(m_ticks[i]);
                    if (m_position - d <= t && t <= m_position + d) {
                        m_hoverTick = i;
                        break;
                    }
                }
            }
            m_host.RepaintNow();
        }
        return FALSE;
    }

    // Outside tracking, a tick-row press selects any other tick the pointer reaches. In every
    // state, the box under the pointer becomes the hover tick, and the window is invalidated only
    // when that index changes.
    if (!m_ticks.IsEmpty()) {
        int hit = FirstTickAt(point, width);
        if (m_pressOnTickRow && hit >= 0 && int(m_ticks[hit]) != m_position) {
            SetPos(int(m_ticks[hit]));
            m_changed = TRUE;
            m_host.Notify(SliderTrack);
            m_host.RepaintNow();
        }
        if (hit != m_hoverTick) {
            m_hoverTick = hit;
            m_host.InvalidateAll();
        }
    }
    return TRUE;
}

BOOL SliderModel::OnLButtonUp(CPoint point)
{
    m_pressOnTickRow = FALSE;
    m_hoverTick = -1;
    // A release with no press of its own only clears the hover highlight.
    if (m_dragState == Idle) {
        m_host.InvalidateAll();
        return TRUE;
    }
    if (m_dragState == Tracking) {
        m_currentPoint = point;
        // The release point counts for an absolute drag; the roller ignores it.
        if (!m_relative && SetPosFromPoint(point)) {
            m_host.Notify(SliderTrack);
            m_changed = TRUE;
        }
    }
    // EndPress runs before the capture is released, so a capture change that follows finds the
    // state Idle and does not end the press twice.
    EndPress();
    m_host.ReleaseCapture();
    return FALSE;
}

void SliderModel::OnCaptureChanged()
{
    if (m_dragState != Idle)
        EndPress();
}

void SliderModel::EndPress()
{
    // Every tracked press of a roller counts as a change.
    if (m_dragState == Tracking && m_relative)
        m_changed = TRUE;
    m_positionAtPress = -1;
    m_pressOnTickRow = FALSE;
    m_hoverTick = -1;
    m_dragState = Idle;
    // The end code goes out only after a change; clearing m_changed keeps a later path from
    // posting it again.
    if (m_changed) {
        m_host.Notify(SliderEndTrack);
        m_changed = FALSE;
    }
    m_host.RepaintNow();
}

BOOL SliderModel::OnKeyDown(UINT key)
{
    int step;
    int code;
    switch (key) {
    case VK_PRIOR: step = -m_host.PageSize(); code = SliderPageUp; break;
    case VK_NEXT: step = m_host.PageSize(); code = SliderPageDown; break;
    case VK_LEFT:
    case VK_UP: step = -m_host.LineSize(); code = SliderLineUp; break;
    case VK_RIGHT:
    case VK_DOWN: step = m_host.LineSize(); code = SliderLineDown; break;
    case VK_END:
    // Home and End are swallowed without moving; other keys go on to default processing.
    case VK_HOME: return FALSE;
    default: return TRUE;
    }
    // Steps wrap around the range instead of stopping at its ends.
    long long v = (long long)m_position + step;
    const long long span = (long long)m_maximum - m_minimum + 1;
    if (span > 0)
        v = m_minimum + (((v - m_minimum) % span) + span) % span;
    // With a span of 0 or less, v stays unwrapped and is only limited to int before SetPos clamps
    // it.
    SetPos(int(std::min<long long>(std::max<long long>(v, INT_MIN), INT_MAX)));
    m_host.RepaintNow();
    m_host.Notify(code);
    return FALSE;
}

BOOL SliderModel::OnKeyUp(UINT key)
{
    if (IsStepKey(key)) {
        m_host.Notify(SliderEndTrack);
        return FALSE;
    }
    // Home and End releases are swallowed like their presses; other keys pass on.
    return key != VK_END && key != VK_HOME;
}

BOOL SliderModel::OnMouseWheel(short delta, BOOL inside)
{
    // Outside the window the wheel only hands the focus to the parent; both cases return TRUE.
    if (inside)
        WheelStep(delta);
    else
        m_host.FocusParent();
    return TRUE;
}

void SliderModel::WheelStep(short delta)
{
    if (!m_host.IsShown() || delta == 0)
        return;
    // One unit per wheel message, whatever the size of the delta.
    SetPos(delta > 0 ? m_position - 1 : m_position + 1);
    m_changed = TRUE;
    m_host.Notify(SliderTrack);
    m_host.StartWheelTimer();
    // Each step resets the count, so the end code waits for eleven 80 ms ticks after the last
    // step, about 0.88 s.
    m_wheelTicks = 0;
    m_host.RepaintNow();
}

void SliderModel::OnWheelTimer()
{
    // The end code comes with the eleventh tick after the last step.
    if (++m_wheelTicks > 10) {
        m_host.KillWheelTimer();
        m_host.Notify(SliderEndTrack);
        m_changed = FALSE;
        m_wheelTicks = 0;
    }
    // A repaint on every tick lets the bar grow.
    m_host.RepaintNow();
}

BOOL SliderModel::SetFocusState(BOOL focused)
{
    // A repeated state returns FALSE and changes nothing.
    if (m_hasFocus == focused)
        return FALSE;
    m_hasFocus = focused;
    return TRUE;
}

void SliderModel::Paint(CDC* dc, int width, int height) const
{
    dc->FillSolidRect(0, 0, width, height, ColourPanel);
    // Clamped again for drawing, because SetMin, SetMax and SetRange leave the stored position as
    // it was.
    const int pos = std::min(std::max(m_position, m_minimum), m_maximum);
    if (m_relative)
        PaintRoller(dc, width, height, pos);
    else
        PaintTrack(dc, width, height, pos);
}

void SliderModel::PaintTrack(CDC* dc, int width, int height, int pos) const
{
    // The groove fills rows 10..14, with a dark top line and a light bottom line.
    dc->FillSolidRect(0, 10, width, 5, RGB(98, 105, 121));
    dc->FillSolidRect(0, 10, width, 1, RGB(61, 66, 78));
    dc->FillSolidRect(0, 14, width, 1, RGB(185, 188, 200));

    for (int i = 0; i < m_ticks.GetSize(); ++i) {
        int t = int(m_ticks[i]);
        if (!TickInRange(t))
            continue;
        CRect box = TickBox(t, width);
        // The hover tick is drawn one pixel smaller in the thumb's face colour, without an
        // outline.
        if (i == m_hoverTick) {
            box.DeflateRect(1, 1);
            dc->FillSolidRect(&box, RGB(224, 230, 236));
        } else {
            dc->FillSolidRect(&box, RGB(96, 162, 243));
            dc->Draw3dRect(&box, RGB(119, 125, 144), RGB(119, 125, 144));
        }
    }

    const int x = ThumbLeft(pos, width);
    // Left of the middle, the fill runs from the thumb to the middle in red; right of it, from the
    // middle to the thumb in m_fillColour. For example, range -100..100 on 219 pixels with value
    // -50 gives x = 50 and a fill over columns 51..108.
    if (m_minimum == -m_maximum) {
        // A range symmetric about 0 fills between the thumb and the middle.
        const int a = x + 1;
        const int b = width / 2;
        COLORREF colour = a < b ? RGB(201, 129, 131) : m_fillColour;
        dc->FillSolidRect(std::min(a, b), 11, std::abs(b - a), 3, colour);
    } else {
        dc->FillSolidRect(0, 11, x + 1, 3, m_fillColour);
    }

    // Whatever ExcludeCorners changes in the DC is undone by the RestoreDC at the end.
    const int saved = dc->SaveDC();
    // At the right end of travel the thumb is cut off at the client width.
    CRect thumb(x, 7, std::min(x + kThumbWidth, width), 18);
    ExcludeCorners(dc, thumb.left, thumb.top, thumb.right, thumb.bottom);
    dc->FillSolidRect(&thumb, RGB(224, 230, 236));
    dc->Draw3dRect(&thumb, RGB(28, 25, 25), RGB(28, 25, 25));
    CRect inner = thumb;
    inner.DeflateRect(2, 2);
    inner.OffsetRect(0, 1);
    FillRectGradient(dc, &inner, RGB(211, 217, 223), RGB(177, 186, 194), FALSE);

    // While the wheel countdown runs, a red bar grows over the thumb face, a tenth of its width
    // per timer tick.
    if (m_wheelTicks > 0) {
        CRect bar = inner;
        bar.InflateRect(1, 1);
        bar.OffsetRect(0, -1);
        bar.right = bar.left + TruncToInt(bar.Width() * 0.1 * std::min(m_wheelTicks, 10));
        dc->FillSolidRect(&bar, RGB(224, 128, 128));
    }
    // Three grip lines; their light shadows are left out during the countdown.
    for (int offset : {6, 9, 12}) {
        dc->FillSolidRect(x + offset, 10, 1, 5, RGB(99, 105, 124));
        if (m_wheelTicks == 0)
            dc->FillSolidRect(x + offset + 1, 11, 1, 5, RGB(184, 193, 202));
    }
    dc->RestoreDC(saved);
}

void SliderModel::PaintRoller(CDC* dc, int width, int height, int pos) const
{
    const CRect band(0, 4, width, height - 5);
    const int mid = width / 2;
    auto twoSided = [&](int top, int bottom, COLORREF edge, COLORREF centre) {
        CRect left(0, top, mid, bottom);
        CRect right(mid, top, width, bottom);
        FillRectGradient(dc, &left, edge, centre, TRUE);
        FillRectGradient(dc, &right, centre, edge, TRUE);
    };
    twoSided(band.top, band.bottom, RGB(78, 85, 101), RGB(185, 188, 200));
    twoSided(band.top, band.top + 2, RGB(118, 125, 141), RGB(205, 208, 220));
    twoSided(band.bottom - 1, band.bottom, RGB(58, 65, 81), RGB(145, 148, 160));

    if (m_wheelTicks > 0) {
        int length = TruncToInt(width * 0.1 * std::min(m_wheelTicks, 10));
        dc->FillSolidRect(0, band.top, length, 2, RGB(192, 128, 128));
    }

    // Ribs of a cylinder seen from the side, rolled by the pointer's travel.
    const int phase = (m_pressPoint.x - m_currentPoint.x) % 10;
    const double degree = 3.14159265358979323846 / 180.0;
    for (int k = 5; k <= 165; k += 10) {
        double theta = double(k + phase) * degree;
        // A rib's x is the cosine projection of its angle across the width, so ribs crowd at the
        // edges. Its grey is the sine, brightest in the middle and never below 0.
        float x = float(double(width / 2) + std::cos(theta) * width * 0.5);
        int grey = std::max(TruncToInt(std::sin(theta) * 128.0), 0);
        int left = TruncToInt(x);
        int right = TruncToInt(x + 1.0f);
        dc->FillSolidRect(left, band.top + 1, right - left, band.Height() - 2, RGB(grey, grey, grey));
    }

    const double values = std::max(double(m_maximum) - m_minimum + 1.0, 1.0);
    // The mark spreads the values over width - 2 pixels, plus one. For example, width 202, range
    // 0..255 and position 128 give 128 × 200 / 256 = 100, so the mark is at 101.
    const int mark = TruncToInt(double(pos - m_minimum) * (width - 2) / values) + 1;
    // No mark is drawn on the outer columns.
    if (mark > 0 && mark < width)
        dc->FillSolidRect(mark, band.top + 1, 1, band.Height() - 1, RGB(255, 0, 0));

    CRect outline = band;
    outline.InflateRect(0, 1);
    dc->Draw3dRect(&outline, RGB(28, 25, 25), RGB(28, 25, 25));
}
