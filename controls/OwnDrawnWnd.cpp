/*
 * Sends every WM_PAINT through a memory DC over the client area to Paint.
 */
#include "controls/OwnDrawnWnd.h"

#include "controls/MemoryDC.h"
#include "platform/framework/dc.h"
#include "platform/framework/geometry.h"

BEGIN_MESSAGE_MAP(COwnDrawnWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void COwnDrawnWnd::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Destroyed before paint, so the copy reaches the screen before EndPaint.
    CMemoryDC dc(&paint, &client);
    Paint(&dc);
}

BOOL COwnDrawnWnd::OnEraseBkgnd(CDC*)
{
    return FALSE;
}
