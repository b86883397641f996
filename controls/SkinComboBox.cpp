/*
 * Skins a combo box on top of the system's own drawing. OnPaint and OnPrintClient first let the
 * system paint, then Paint covers everything but the text area with the field colour and a frame
 * whose state depends on focus, hover and the dropped-down list. Hover is polled by a timer that
 * WM_SETCURSOR starts and PollHover stops once the cursor leaves. Focus changes arrive as
 * reflected notifications and repaint at once. The edit and list parts get the field colours
 * through OnCtlColor and OnChildNotify.
 */
#include "controls/SkinComboBox.h"

#include "controls/ColourScheme.h"
#include "controls/ComboFrame.h"
#include "controls/Drawing.h"
#include "controls/MemoryDC.h"

BEGIN_MESSAGE_MAP(CSkinComboBox, CComboBox)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_CTLCOLOR()
    ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, OnSetFocusReflect)
    ON_CONTROL_REFLECT_EX(CBN_KILLFOCUS, OnKillFocusReflect)
    ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, OnCloseUpReflect)
END_MESSAGE_MAP()

CSkinComboBox::CSkinComboBox()
    : m_fieldBrush(ColourField),
      m_fieldColour(ColourField),
      m_dropButtonWidth(GetSystemMetrics(SM_CXVSCROLL) + 1)
{
}

BOOL CSkinComboBox::IsCursorInside()
{
    POINT cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    return window.PtInRect(cursor);
}

void CSkinComboBox::GetTextRect(RECT* r)
{
    ComboTextRect(r);
}

void CSkinComboBox::DrawFrame(CDC* dc, int state)
{
    // Recorded so that PollHover can skip repaints when the frame already shows the state it
    // wants.
    m_drawnState = state;
    CRect client;
    GetClientRect(&client);
    DrawComboFrame(dc, client, state, IsWindowEnabled(), m_dropButtonWidth);
}

void CSkinComboBox::Paint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CRect text = client;
    GetTextRect(&text);
    const int saved = dc->SaveDC();
    // Clipping out the text rectangle keeps the system's selected text from being covered.
    dc->ExcludeClipRect(&text);
    {
        // The inner block ends the memory DC before RestoreDC lifts the clip.
        CMemoryDC mem(dc, &client);
        mem.FillSolidRect(&client, m_fieldColour);
        int state = ComboNormal;
        if (m_focused || IsCursorInside())
            state = GetDroppedState() ? ComboDropped : ComboHot;
        DrawFrame(&mem, state);
    }
    dc->RestoreDC(saved);
}

void CSkinComboBox::OnPaint()
{
    // The system paints first and the skin goes over it, so the order cannot be swapped.
    Default();
    CClientDC dc(this);
    Paint(&dc);
}

LRESULT CSkinComboBox::OnPrintClient(WPARAM wp, LPARAM)
{
    LRESULT result = Default();
    Paint(CDC::FromHandle(HDC(wp)));
    return result;
}

BOOL CSkinComboBox::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

BOOL CSkinComboBox::OnSetCursor(CWnd*, UINT, UINT message)
{
    if (message == WM_MOUSEMOVE && IsCursorInside()) {
        // Polling every 10 ms notices the cursor leaving, because no further WM_SETCURSOR arrives
        // once the cursor is outside.
        SetTimer(kHoverTimer, 10);
        PollHover();
    }
    return BOOL(Default());
}

void CSkinComboBox::OnTimer(UINT id)
{
    if (id == kHoverTimer)
        PollHover();
    else
        Default();
}

void CSkinComboBox::PollHover()
{
    // Example: the combo has the focus and the cursor leaves. Here wanted is ComboHot, and the
    // drawn state is already ComboHot, so the timer stops without a repaint.
    const int wanted = (m_focused || IsCursorInside()) ? ComboHot : ComboNormal;
    if (IsCursorInside()) {
        if (!m_hot && m_drawnState != ComboHot)
            RepaintNow(this);
        m_hot = TRUE;
        return;
    }
    KillTimer(kHoverTimer);
    if (m_hot && m_drawnState != wanted)
        RepaintNow(this);
    m_hot = FALSE;
}

BOOL CSkinComboBox::OnSetFocusReflect()
{
    m_focused = TRUE;
    RepaintNow(this);
    return FALSE;
}

BOOL CSkinComboBox::OnKillFocusReflect()
{
    m_focused = FALSE;
    RepaintNow(this);
    return FALSE;
}

BOOL CSkinComboBox::OnCloseUpReflect()
{
    Invalidate(TRUE);
    return FALSE;
}

HBRUSH CSkinComboBox::FieldColours(CDC* dc)
{
    dc->SetBkColor(m_fieldColour);
    dc->SetTextColor(RGB(0, 0, 0));
    return HBRUSH(m_fieldBrush.GetSafeHandle());
}

HBRUSH CSkinComboBox::OnCtlColor(CDC* dc, CWnd*, UINT kind)
{
    // The colour requests of the combo's own edit and list parts.
    HBRUSH standard = HBRUSH(Default());
    // Default runs first, so other kinds keep the system's brush and colours.
    if (kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX || kind == CTLCOLOR_MSGBOX)
        return FieldColours(dc);
    return standard;
}

BOOL CSkinComboBox::OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    // These colour messages come back from the parent. They are answered with the field colours
    // and marked as handled.
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORMSGBOX) {
        *result = LRESULT(FieldColours(CDC::FromHandle(HDC(wp))));
        return TRUE;
    }
    return CComboBox::OnChildNotify(message, wp, lp, result);
}
