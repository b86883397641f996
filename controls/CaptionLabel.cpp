#include "controls/CaptionLabel.h"

#include "controls/ColourScheme.h"
#include "controls/LabelFace.h"
#include "controls/MemoryDC.h"

BEGIN_MESSAGE_MAP(CCaptionLabel, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

CCaptionLabel::CCaptionLabel() : m_labelColour(ColourAccent) {}

void CCaptionLabel::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CMemoryDC mem(&dc, &client);
    CString text;
    GetWindowText(text);
    PaintCaptionLabel(&mem, client, GetStyle(), m_labelColour, text);
}

BOOL CCaptionLabel::OnEraseBkgnd(CDC*)
{
    return FALSE;
}

LRESULT CCaptionLabel::OnSetText(WPARAM, LPARAM)
{
    // The system static draws its new text at once in its own look; the
    // label paints over it with its fill.
    LRESULT result = Default();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return result;
}
