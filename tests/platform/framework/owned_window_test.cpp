// The windows a frame owns stay in front of it, for the system and on the
// display, through the frame's idle work: the display brings the frame
// forward whenever the focus comes into it and leaves them behind.
#include <windows.h>

#include <functional>

#include "dispatch_until.h"
#include "gtest_wine.h"
#include "platform/framework/frame.h"
#include "screen_shot.h"

namespace {

const COLORREF kPopupColour = RGB(200, 30, 40);

// The frame's idle work as the application's loop gives it: once the queue
// has emptied after real input, waiting for messages otherwise. It runs for
// settle milliseconds, long enough for the display to show what a fault
// would do (done() may hold before it has), then until done() holds or the
// test's patience runs out.
bool RunFrameLoopUntil(CFrameWnd* frame, const std::function<bool()>& done, DWORD settle = 300)
{
    const UINT_PTR tick = SetTimer(nullptr, 0, 20, nullptr);
    const DWORD start = GetTickCount();
    bool idle = true;
    bool held = false;
    MSG msg;
    while (GetTickCount() - start < settle || (!(held = done()) && GetTickCount() - start < vt_test::kPatience)) {
        if (idle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            idle = false;
        }
        if (!GetMessageA(&msg, nullptr, 0, 0))
            break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        idle = idle || msg.message != WM_PAINT;
    }
    KillTimer(nullptr, tick);
    return held;
}

struct FrameWithPopup {
    FrameWithPopup()
    {
        frame = new CFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(40, 40, 840, 640)));
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(fields[i].Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(10 + 200 * i, 10, 190 + 200 * i, 40),
                                         frame, 100 + i));
        // Shown while the frame is still hidden, like a splash.
        LPCSTR popupClass = AfxRegisterWndClass(0, LoadCursorA(nullptr, IDC_ARROW), CreateSolidBrush(kPopupColour));
        EXPECT_TRUE(popup.CreateEx(0, popupClass, "", WS_POPUP | WS_VISIBLE, 240, 200, 300, 200, frame->m_hWnd, nullptr));
        popup.UpdateWindow();
    }
    ~FrameWithPopup()
    {
        popup.DestroyWindow();
        frame->DestroyWindow();
    }
    bool PopupInFront() const
    {
        CRect rect;
        popup.GetWindowRect(&rect);
        const CPoint centre = rect.CenterPoint();
        return ::WindowFromPoint(centre) == popup.m_hWnd &&
               ScreenShot(rect).At(centre.x, centre.y) == kPopupColour;
    }

    CFrameWnd* frame;
    CWnd fields[2];
    CWnd popup;
};

}  // namespace

TEST(OwnedWindows, StayInFrontOfTheFrameWhenTheFocusComesIntoIt)
{
    FrameWithPopup w;
    w.frame->ShowWindow(SW_SHOW);
    const auto popupInFront = [&w] { return w.PopupInFront(); };
    w.fields[0].SetFocus();
    EXPECT_TRUE(RunFrameLoopUntil(w.frame, popupInFront));

    w.fields[1].SetFocus();
    EXPECT_TRUE(RunFrameLoopUntil(w.frame, popupInFront));
}
