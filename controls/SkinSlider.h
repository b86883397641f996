// CSkinSlider: the owner-painted horizontal slider that replaces every system
// trackbar of a skinned dialog. The trackbar window stays alive under the
// skin: it answers WM_GETDLGCODE and gives its page and line sizes; the skin
// keeps its own range, position and ticks (SliderModel), paints itself and
// posts WM_HSCROLL to its parent for every change the user makes. The mouse,
// the capture, the wheel and the wheel timer never reach the trackbar, which
// would answer them with WM_HSCROLL of its own sent to the parent (an end
// code with position 0 at every release): the parent hears only the skin.
#pragma once

#include <windows.h>

#include "controls/SliderModel.h"
#include "platform/framework/controls.h"
#include "platform/framework/message_map.h"

class CSkinSlider : public CSliderCtrl, private SliderHost {
public:
    CSkinSlider();
    ~CSkinSlider() override;

    // Posts WM_HSCROLL with code and the position (its low 16 bits) to the
    // parent; nothing without a parent.
    virtual void NotifyParent(int code);
    virtual int GetMax() const { return m_model.GetMax(); }
    virtual int GetMin() const { return m_model.GetMin(); }
    // Store the value only: no clamping, no repaint.
    virtual void SetMin(int value) { m_model.SetMin(value); }
    virtual void SetMax(int value) { m_model.SetMax(value); }
    virtual void SetRange(int minimum, int maximum, int mode);
    virtual int GetPos() const { return m_model.GetPos(); }
    // Clamps into the range and repaints at once; posts nothing.
    virtual void SetPos(int pos, BOOL keepZone);
    void SetDragMode(BOOL relative, BOOL unbounded, float factor);
    void AddTick(int value, BOOL labelled);
    BOOL SetPosFromPoint(POINT point) { return m_model.SetPosFromPoint(point); }
    BOOL DragRelative(POINT press, POINT current) { return m_model.DragRelative(press, current); }

    // Draws the whole slider on dc in client coordinates.
    void Paint(CDC* dc);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wp, LPARAM lp);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg LRESULT OnCaptureChanged(WPARAM wp, LPARAM lp);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnTimer(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // The default window procedure for the message being handled, past the
    // trackbar's.
    LRESULT PassOn();

    // SliderHost.
    void Notify(int code) override { NotifyParent(code); }
    void RepaintNow() override;
    void InvalidateAll() override { Invalidate(TRUE); }
    void Capture() override { SetCapture(); }
    void ReleaseCapture() override;
    void TakeFocus() override { SetFocus(); }
    void FocusParent() override;
    int ClientWidth() override;
    BOOL IsShown() override { return IsWindowVisible(); }
    int PageSize() override { return GetPageSize(); }
    int LineSize() override { return GetLineSize(); }
    void StartWheelTimer() override { SetTimer(kWheelTimer, 80); }
    void KillWheelTimer() override { KillTimer(kWheelTimer); }

    static const UINT_PTR kWheelTimer = 0;
    SliderModel m_model;
};
