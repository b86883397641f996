/*
 * Wraps a slider control whose behaviour lives in m_model, which is built with a reference to this
 * window. Each mouse, focus, key, wheel and timer message is handed to the model first. For key
 * and button messages the model's result decides whether the message goes on to default handling;
 * capture changes, wheel and timer messages always go on. Painting draws the model through a
 * memory DC, and the helpers at the end act on the window directly.
 */
#include "controls/SkinSlider.h"

#include "controls/Drawing.h"
#include "controls/MemoryDC.h"

BEGIN_MESSAGE_MAP(CSkinSlider, CSliderCtrl)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_MOUSEWHEEL()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSkinSlider::CSkinSlider() : m_model(*this) {}

CSkinSlider::~CSkinSlider() = default;

// Posted, not sent, always as WM_HSCROLL; the position travels in the high word, cut to 16 bits.
void CSkinSlider::NotifyParent(int code)
{
    HWND parent = ::GetParent(m_hWnd);
    if (parent)
        ::PostMessageA(parent, WM_HSCROLL, MAKEWPARAM(code, WORD(m_model.GetPos())),
                       LPARAM(m_hWnd));
}

void CSkinSlider::SetRange(int minimum, int maximum, int mode)
{
    m_model.SetRange(minimum, maximum, mode);
}

// The redraw argument is ignored: the slider is always repainted at once.
void CSkinSlider::SetPos(int pos, BOOL)
{
    m_model.SetPos(pos);
    RepaintNow();
}

void CSkinSlider::SetDragMode(BOOL relative, BOOL unbounded, float factor)
{
    m_model.SetDragMode(relative, unbounded, factor);
}

void CSkinSlider::AddTick(int value, BOOL labelled)
{
    m_model.AddTick(value, labelled);
}

void CSkinSlider::Paint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CMemoryDC mem(dc, &client);
    m_model.Paint(&mem, client.Width(), client.Height());
}

// Nothing is erased; Paint covers the client area through the memory DC.
BOOL CSkinSlider::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CSkinSlider::OnPaint()
{
    CPaintDC dc(this);
    Paint(&dc);
}

LRESULT CSkinSlider::OnPrintClient(WPARAM wp, LPARAM)
{
    Paint(CDC::FromHandle(HDC(wp)));
    return 0;
}

void CSkinSlider::OnLButtonDown(UINT, CPoint point)
{
    if (m_model.OnLButtonDown(point))
        PassOn();
}

void CSkinSlider::OnMouseMove(UINT, CPoint point)
{
    if (m_model.OnMouseMove(point))
        PassOn();
}

void CSkinSlider::OnLButtonUp(UINT, CPoint point)
{
    if (m_model.OnLButtonUp(point))
        PassOn();
}

// The default procedure always sees a capture change, after the model has.
LRESULT CSkinSlider::OnCaptureChanged(WPARAM, LPARAM)
{
    m_model.OnCaptureChanged();
    return PassOn();
}

void CSkinSlider::OnSetFocus(CWnd*)
{
    Default();
    if (m_model.SetFocusState(TRUE))
        RepaintNow();
}

void CSkinSlider::OnKillFocus(CWnd*)
{
    Default();
    if (m_model.SetFocusState(FALSE))
        RepaintNow();
}

void CSkinSlider::OnKeyDown(UINT key, UINT, UINT)
{
    if (m_model.OnKeyDown(key))
        Default();
}

void CSkinSlider::OnKeyUp(UINT key, UINT, UINT)
{
    if (m_model.OnKeyUp(key))
        Default();
}

// The wheel point is in screen coordinates, so it is tested against the window rectangle.
BOOL CSkinSlider::OnMouseWheel(UINT, short delta, CPoint point)
{
    CRect window;
    GetWindowRect(&window);
    m_model.OnMouseWheel(delta, window.PtInRect(point));
    return BOOL(PassOn());
}

// Every timer, the wheel timer included, also reaches the default procedure.
void CSkinSlider::OnTimer(UINT id)
{
    if (id == kWheelTimer)
        m_model.OnWheelTimer();
    PassOn();
}

// Hands the current message to DefWindowProcA rather than Default, so the trackbar class's own
// handling does not run. Focus and key messages go through Default instead.
LRESULT CSkinSlider::PassOn()
{
    const MSG* msg = GetCurrentMessage();
    return ::DefWindowProcA(m_hWnd, msg->message, msg->wParam, msg->lParam);
}

void CSkinSlider::RepaintNow()
{
    ::RepaintNow(this);
}

// Releases only a capture that this window holds.
void CSkinSlider::ReleaseCapture()
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CSkinSlider::FocusParent()
{
    if (HWND parent = ::GetParent(m_hWnd))
        ::SetFocus(parent);
}

int CSkinSlider::ClientWidth()
{
    CRect client;
    GetClientRect(&client);
    return client.Width();
}
