/*
 * Shows one splash bitmap in a borderless popup. ShowSplash loads the bitmap and sizes a new
 * window to it, and OnCreate centres that window and starts a one-shot close timer. OnTimer
 * destroys the window and PostNcDestroy deletes the object, whose destructor clears s_shown so
 * that a later call may show another.
 */
#include "SplashWindow.h"

#include "platform/framework/dc.h"
#include "res/resource.h"

BOOL CSplashWindow::s_enabled = FALSE;
CSplashWindow* CSplashWindow::s_shown = nullptr;

BEGIN_MESSAGE_MAP(CSplashWindow, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CSplashWindow::EnableSplash(BOOL enable)
{
    s_enabled = enable;
}

void CSplashWindow::ShowSplash(CWnd* parent)
{
    if (!s_enabled || s_shown)
        return;
    CSplashWindow* splash = new CSplashWindow;
    // This is set before any failure path, so the destructor clears it again whenever this object
    // is deleted.
    s_shown = splash;
    if (!splash->m_picture.LoadBitmap(IDB_SPLASH)) {
        delete splash;
        return;
    }
    BITMAP size = {};
    splash->m_picture.GetObject(sizeof size, &size);
    LPCSTR windowClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW));
    // The window is created at 0,0 with the bitmap's size, and OnCreate then moves it to the
    // centre.
    if (!splash->CreateEx(0, windowClass, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, size.bmWidth,
                          size.bmHeight, parent->GetSafeHwnd(), nullptr)) {
        // A window that was made and then refused has deleted its object
        // already (PostNcDestroy); one that never came about has not.
        if (s_shown == splash)
            delete splash;
        return;
    }
    splash->UpdateWindow();
}

CSplashWindow::~CSplashWindow()
{
    if (s_shown == this)
        s_shown = nullptr;
}

void CSplashWindow::PostNcDestroy()
{
    delete this;
}

int CSplashWindow::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    CenterWindow();
    SetTimer(kCloseTimer, kShownFor);
    return 0;
}

void CSplashWindow::OnPaint()
{
    CPaintDC dc(this);
    CDC picture;
    picture.CreateCompatibleDC(&dc);
    // The old bitmap goes back into the memory DC before the DC is destroyed at the end of the
    // method.
    CBitmap* old = picture.SelectObject(&m_picture);
    BITMAP size = {};
    m_picture.GetObject(sizeof size, &size);
    dc.BitBlt(0, 0, size.bmWidth, size.bmHeight, &picture, 0, 0, SRCCOPY);
    picture.SelectObject(old);
    CRect edge;
    GetClientRect(&edge);
    dc.Draw3dRect(&edge, RGB(0, 0, 0), RGB(0, 0, 0));
}

void CSplashWindow::OnTimer(UINT)
{
    DestroyWindow();
}
