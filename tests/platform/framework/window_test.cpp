// Window objects on real windows: creation-time attach, message-map dispatch
// with chaining and argument decoding, Default(), subclassing a system
// control, foreign windows, PostNcDestroy and handler failures.
#include <windows.h>

#include <string>
#include <vector>

#include "gtest_wine.h"
#include "platform/framework/controls.h"
#include "platform/framework/dc.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/handle_map.h"
#include "platform/framework/wnd.h"

namespace {

// OnPing answers wp * 100 + lp, so sending 4 and 2 returns 402.
const UINT kPing = WM_APP + 7;

// The base window handles a few messages; the derived one adds more and
// replaces one, so the maps are searched derived first, then the base.
class BaseWnd : public CWnd {
public:
    // Both the base and the derived handlers append here, so the order of entries shows which map
    // entry ran first.
    std::vector<std::string> log;

protected:
    // The test expects this entry first in the log, so it proves WM_CREATE reached the map before
    // any other logged message.
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        log.push_back("create " + std::string(cs->lpszName));
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnTimer(UINT id) { log.push_back("base timer " + std::to_string(id)); }
    // The popup has no border, so the client size equals the 300x200 given to CreateEx.
    afx_msg void OnSize(UINT, int cx, int cy)
    {
        log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_SIZE()
END_MESSAGE_MAP()

class ProbeWnd : public BaseWnd {
public:
    // True only if PreSubclassWindow ran before WindowProc saw WM_NCCREATE, that is, the object
    // was hooked up before the window's first message arrived.
    bool preSubclassSawNoMessage = false;
    bool sawNcCreate = false;
    CPoint lastPoint;
    UINT lastFlags = 0;
    short lastDelta = 0;
    UINT lastKey = 0, lastRepeat = 0, lastKeyFlags = 0;
    // Set by the test to the view it expects OnSetFocus to receive; the log shows 1 only when the
    // pointers match.
    CWnd* focusPeer = nullptr;

protected:
    void PreSubclassWindow() override { preSubclassSawNoMessage = !sawNcCreate; }
    // Sees every message before the message maps do, which is how sawNcCreate learns of
    // WM_NCCREATE.
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        if (message == WM_NCCREATE)
            sawNcCreate = true;
        return BaseWnd::WindowProc(message, wp, lp);
    }
    // The derived map is searched first, so this entry wins over BaseWnd's; the base handler runs
    // only because it is called explicitly.
    afx_msg void OnTimer(UINT id)
    {
        log.push_back("derived timer " + std::to_string(id));
        BaseWnd::OnTimer(id);
    }
    afx_msg void OnLButtonDown(UINT flags, CPoint point)
    {
        lastFlags = flags;
        lastPoint = point;
        log.push_back("lbuttondown");
    }
    afx_msg void OnMouseMove(UINT, CPoint point)
    {
        lastPoint = point;
        log.push_back("mousemove");
    }
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point)
    {
        lastFlags = flags;
        lastDelta = delta;
        lastPoint = point;
        return TRUE;
    }
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags)
    {
        lastKey = key;
        lastRepeat = repeat;
        lastKeyFlags = flags;
    }
    // The test expects exactly DLGC_WANTARROWS, so the window's own procedure, run through
    // Default(), must add no bits here.
    afx_msg UINT OnGetDlgCode() { return DLGC_WANTARROWS | UINT(Default()); }
    // Returning TRUE marks the background as erased, so the following BeginPaint reports fErase
    // false and OnPaint logs "paint".
    afx_msg BOOL OnEraseBkgnd(CDC*) { log.push_back("erase"); return TRUE; }
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        log.push_back(dc.m_ps.fErase ? "paint erase" : "paint");
    }
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
    {
        log.push_back("setcursor " + std::to_string(wnd == this) + " " + std::to_string(hitTest) +
                      " " + std::to_string(message));
        return TRUE;
    }
    afx_msg void OnEnable(BOOL enable) { log.push_back("enable " + std::to_string(enable)); }
    afx_msg void OnCancelMode() { log.push_back("cancelmode"); }
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point)
    {
        lastPoint = point;
        log.push_back("contextmenu " + std::to_string(wnd == this));
    }
    afx_msg void OnActivate(UINT state, CWnd*, BOOL minimized)
    {
        log.push_back("activate " + std::to_string(state) + " " + std::to_string(minimized));
    }
    afx_msg void OnSetFocus(CWnd* old) { log.push_back("setfocus " + std::to_string(old == focusPeer)); }
    afx_msg void OnKillFocus(CWnd* next) { log.push_back("killfocus " + std::to_string(next == nullptr)); }
    // The handle is logged as a number: 0x1234 prints as 4660.
    afx_msg void OnDropFiles(HDROP drop) { log.push_back("drop " + std::to_string(UINT_PTR(drop))); }
    afx_msg LRESULT OnPing(WPARAM wp, LPARAM lp) { return LRESULT(wp * 100 + lp); }
    afx_msg void OnOpen() { log.push_back("command open"); }
    afx_msg void OnZoom(UINT id) { log.push_back("zoom " + std::to_string(id)); }
    afx_msg void OnDestroy()
    {
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

// ON_COMMAND_RANGE covers 600 to 610 inclusive, so the test's 611 finds no handler.
BEGIN_MESSAGE_MAP(ProbeWnd, BaseWnd)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_ENABLE()
    ON_WM_CANCELMODE()
    ON_WM_CONTEXTMENU()
    ON_WM_ACTIVATE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_DROPFILES()
    ON_WM_DESTROY()
    ON_MESSAGE(kPing, OnPing)
    ON_COMMAND(500, OnOpen)
    ON_COMMAND_RANGE(600, 610, OnZoom)
END_MESSAGE_MAP()

bool Contains(const std::vector<std::string>& log, const std::string& entry)
{
    for (const std::string& e : log)
        if (e == entry)
            return true;
    return false;
}

// Drains what is already queued without waiting; it is used after destruction to clear messages
// posted during it.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

TEST(WindowObject, IsAttachedBeforeItsFirstMessage)
{
    ProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Проба", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200,
                             nullptr, nullptr));
    EXPECT_TRUE(wnd.sawNcCreate);
    EXPECT_TRUE(wnd.preSubclassSawNoMessage);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    ASSERT_FALSE(wnd.log.empty());
    EXPECT_EQ(wnd.log[0], "create Проба");  // WM_CREATE reached the map
    EXPECT_TRUE(Contains(wnd.log, "size 300x200"));
    EXPECT_TRUE(wnd.DestroyWindow());
    // DestroyWindow clears m_hWnd on the object, and OnDestroy has logged by then.
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_TRUE(Contains(wnd.log, "destroy"));
}

TEST(WindowObject, MessagesAreDecodedForEachHandler)
{
    ProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Проба", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200,
                             nullptr, nullptr));
    HWND h = wnd.m_hWnd;

    // Chaining: the derived timer handler runs, then calls the base one.
    wnd.log.clear();
    // SendMessage calls the window procedure directly, so the log is complete when it returns.
    SendMessageA(h, WM_TIMER, 42, 0);
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"derived timer 42", "base timer 42"}));

    // Coordinates are signed: a press left of and above the window.
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, -7));
    EXPECT_EQ(wnd.lastPoint, CPoint(-5, -7));
    EXPECT_EQ(wnd.lastFlags, UINT(MK_LBUTTON | MK_SHIFT));

    // The delta sits signed in the high word of wParam, and the handler's TRUE comes back as the
    // result 1.
    EXPECT_EQ(SendMessageA(h, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -240), MAKELPARAM(700, 20)), 1);
    EXPECT_EQ(wnd.lastDelta, -240);
    EXPECT_EQ(wnd.lastFlags, UINT(MK_CONTROL));
    EXPECT_EQ(wnd.lastPoint, CPoint(700, 20));

    // The low word of lParam is the repeat count, 3, and the high word is handed to the handler
    // unchanged as its flags.
    SendMessageA(h, WM_KEYDOWN, VK_LEFT, MAKELPARAM(3, 0x4000 | 0x14B));
    EXPECT_EQ(wnd.lastKey, UINT(VK_LEFT));
    EXPECT_EQ(wnd.lastRepeat, 3u);
    EXPECT_EQ(wnd.lastKeyFlags, UINT(0x4000 | 0x14B));

    // Default() runs the window's own procedure on the current message.
    EXPECT_EQ(SendMessageA(h, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS));

    wnd.log.clear();
    // The log line "setcursor 1 1 512" is the window itself, HTCLIENT (1) and WM_MOUSEMOVE (512).
    SendMessageA(h, WM_SETCURSOR, WPARAM(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // No later message sets lastPoint, so the check after the log still sees this signed point.
    SendMessageA(h, WM_CONTEXTMENU, WPARAM(h), MAKELPARAM(-20, 30));
    SendMessageA(h, WM_CANCELMODE, 0, 0);
    SendMessageA(h, WM_ENABLE, FALSE, 0);
    SendMessageA(h, WM_ENABLE, TRUE, 0);
    // WA_INACTIVE is 0 and the high word 1 means minimized, giving "activate 0 1".
    SendMessageA(h, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
    // The desktop window has no permanent object, so this is a temporary view; "setfocus 1" needs
    // the handler to get this same pointer.
    HWND peer = GetDesktopWindow();
    wnd.focusPeer = CWnd::FromHandle(peer);  // the view the handler will get
    SendMessageA(h, WM_SETFOCUS, WPARAM(peer), 0);
    // A zero wParam reaches the handler as a null CWnd, logged as "killfocus 1".
    SendMessageA(h, WM_KILLFOCUS, 0, 0);
    SendMessageA(h, WM_DROPFILES, 0x1234, 0);
    EXPECT_EQ(wnd.log, (std::vector<std::string>{
                           "setcursor 1 1 512", "contextmenu 1", "cancelmode", "enable 0", "enable 1", "activate 0 1", "setfocus 1", "killfocus 1",
                           "drop 4660"}));
    EXPECT_EQ(wnd.lastPoint, CPoint(-20, 30));

    EXPECT_EQ(SendMessageA(h, kPing, 4, 2), 402);

    // Commands: a menu item, an accelerator, a range.
    wnd.log.clear();
    // A high word of 0 marks a menu item and 1 an accelerator; both must reach OnOpen.
    SendMessageA(h, WM_COMMAND, MAKEWPARAM(500, 0), 0);
    SendMessageA(h, WM_COMMAND, MAKEWPARAM(500, 1), 0);
    SendMessageA(h, WM_COMMAND, MAKEWPARAM(605, 0), 0);
    SendMessageA(h, WM_COMMAND, MAKEWPARAM(611, 0), 0);  // outside the range
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"command open", "command open", "zoom 605"}));

    // Painting goes through the map: erase, then paint.
    wnd.log.clear();
    wnd.RedrawWindow();
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"erase", "paint"}));

    // A timer message arrives through the queue (other programs on the
    // display may activate their windows meanwhile: only timers count here).
    wnd.log.clear();
    // The loop below stops on the base entry, which the derived handler logs only after its own
    // entry, so both are present once it ends.
    wnd.SetTimer(7, 1);
    MSG msg;
    // Contains is checked before GetMessage, so the loop never blocks again once the timer has
    // been handled; messages for other windows are dispatched meanwhile.
    while (!Contains(wnd.log, "base timer 7") && GetMessageA(&msg, nullptr, 0, 0)) {
        DispatchMessageA(&msg);
    }
    wnd.KillTimer(7);
    EXPECT_TRUE(Contains(wnd.log, "derived timer 7"));
    wnd.DestroyWindow();
}

// A window class whose window base is not its first base: handlers still
// run on the whole object.
struct Payload {
    // The virtual destructor and tag make Payload non-empty, so the CWnd part of SecondBaseWnd
    // starts at a nonzero offset in the object.
    virtual ~Payload() = default;
    int tag = 17;
};

class SecondBaseWnd : public Payload, public CWnd {
public:
    int seenTag = 0;
    UINT seenId = 0;

protected:
    afx_msg void OnTimer(UINT id)
    {
        // Reads 17 only if the handler was called with this adjusted from the CWnd part back to
        // the whole object.
        seenTag = tag;
        seenId = id;
    }
    // tag + 1 lets the test tell a command handler call (18) from a timer call (17).
    afx_msg void OnZoom(UINT id) { seenId = id; seenTag = tag + 1; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SecondBaseWnd, CWnd)
    ON_WM_TIMER()
    ON_COMMAND_RANGE(600, 610, OnZoom)
END_MESSAGE_MAP()

TEST(WindowObject, HandlersOfAClassWithAnotherFirstBaseGetTheirObject)
{
    SecondBaseWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    wnd.SendMessage(WM_TIMER, 5);
    EXPECT_EQ(wnd.seenTag, 17);
    EXPECT_EQ(wnd.seenId, 5u);
    // The id goes in wParam with a high word of 0, as a menu command; 603 lies inside the range.
    wnd.SendMessage(WM_COMMAND, 603);
    EXPECT_EQ(wnd.seenTag, 18);
    EXPECT_EQ(wnd.seenId, 603u);
}

// An object that lives on the heap for its window and deletes itself.
class SelfDeleting : public CWnd {
public:
    // The counter lives outside the object so the test can read it after the object has deleted
    // itself.
    explicit SelfDeleting(int* deletions) : m_deletions(deletions) {}
    ~SelfDeleting() override { ++*m_deletions; }

protected:
    // Runs after the last message, so nothing may touch the object once its window is gone.
    void PostNcDestroy() override { delete this; }

private:
    int* m_deletions;
};

TEST(WindowObject, PostNcDestroyRunsAfterTheWindowIsGone)
{
    int deletions = 0;
    auto* wnd = new SelfDeleting(&deletions);
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    HWND h = wnd->m_hWnd;
    DestroyWindow(h);  // destroyed from outside, as the system may do
    // Reaches 1 as soon as DestroyWindow returns, so PostNcDestroy ran inside that call.
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    EXPECT_FALSE(IsWindow(h));
}

TEST(WindowObject, DestroyingTheObjectDestroysItsWindow)
{
    HWND h;
    {
        ProbeWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
        h = wnd.m_hWnd;
    }
    // Leaving the scope ran the destructor, which destroyed the window and removed it from the
    // handle map.
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

class RefusingWnd : public CWnd {
protected:
    // The handler always throws and never returns, so CreateEx must catch the exception and report
    // failure.
    afx_msg int OnCreate(LPCREATESTRUCT) { AfxThrowUserException(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RefusingWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(WindowObject, AnExceptionInWmCreateFailsTheCreation)
{
    RefusingWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

// A subclassed system edit that drops digits and counts what it saw.
class LettersOnlyEdit : public CEdit {
public:
    int chars = 0;

protected:
    // Counts every WM_CHAR but passes only non-digits to the edit through Default(), so "a1b2"
    // leaves "ab" with 4 counted.
    afx_msg void OnChar(UINT ch, UINT, UINT)
    {
        ++chars;
        if (ch < '0' || ch > '9')
            Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LettersOnlyEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

TEST(Subclassing, SystemControlKeepsItsBehaviourThroughDefault)
{
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 30, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    // Kept to check that unsubclassing puts back exactly the procedure the edit had.
    WNDPROC original = WNDPROC(GetWindowLongPtrA(edit, GWLP_WNDPROC));

    // Before subclassing: a temporary view, not an owner.
    CWnd* view = CWnd::FromHandle(edit);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
    EXPECT_EQ(view->m_hWnd, edit);

    LettersOnlyEdit wrapper;
    ASSERT_TRUE(wrapper.SubclassWindow(edit));
    // Subclassing makes the wrapper the permanent object, so FromHandle now returns it instead of
    // a temporary view.
    EXPECT_EQ(CWnd::FromHandle(edit), &wrapper);
    LettersOnlyEdit second;
    // The edit already has an object, so a second wrapper is refused.
    EXPECT_FALSE(second.SubclassWindow(edit));

    for (char c : std::string("a1b2"))
        SendMessageA(edit, WM_CHAR, WPARAM(c), 1);
    CString text;
    wrapper.GetWindowText(text);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(wrapper.chars, 4);
    wrapper.SetSel(0, -1);
    wrapper.ReplaceSel("Фото");
    int start = 0, end = 0;
    wrapper.GetSel(start, end);
    EXPECT_EQ(end, 4);  // four characters, eight bytes
    wrapper.GetWindowText(text);
    EXPECT_EQ(text, "Фото");

    // UnsubclassWindow returns the handle, clears m_hWnd and restores the original procedure.
    EXPECT_EQ(wrapper.UnsubclassWindow(), edit);
    EXPECT_EQ(wrapper.m_hWnd, nullptr);
    EXPECT_EQ(WNDPROC(GetWindowLongPtrA(edit, GWLP_WNDPROC)), original);
    // The digit now goes straight to the edit's own procedure, so the wrapper's count stays at 4.
    SendMessageA(edit, WM_CHAR, '7', 1);
    EXPECT_EQ(wrapper.chars, 4);  // no longer routed through the object
    DestroyWindow(edit);
    // Frees the temporary view FromHandle made before subclassing.
    AfxDeleteTempMaps();
}

TEST(Subclassing, WindowOfTheFrameworkClassWithoutObjectStillWorks)
{
    LPCSTR cls = AfxRegisterWndClass(0);
    EXPECT_EQ(cls, AfxRegisterWndClass(0));  // one class per combination
    // Created with the framework's class but never attached, so it runs with no object at all.
    HWND h = CreateWindowExA(0, cls, "без объекта", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(h, nullptr);
    SetWindowTextA(h, "текст");
    char text[32] = {};
    GetWindowTextA(h, text, sizeof text);
    EXPECT_STREQ(text, "текст");

    // A window whose object has gone still answers through the procedure.
    ProbeWnd* wnd = new ProbeWnd;
    ASSERT_TRUE(wnd->Attach(h));
    // Set while the object is attached, so that after Detach and delete the window keeps
    // AfxWndProc with no object behind it.
    SetWindowLongPtrA(h, GWLP_WNDPROC, LONG_PTR(AfxWndProc));
    wnd->Detach();
    delete wnd;
    // SetWindowTextA still works, which shows the procedure falls back to default handling when no
    // object is found.
    SetWindowTextA(h, "снова");
    GetWindowTextA(h, text, sizeof text);
    EXPECT_STREQ(text, "снова");
    DestroyWindow(h);
}

TEST(Subclassing, ChildWindowsCreatedByWrappersAreOwned)
{
    ProbeWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                nullptr));
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(TBS_HORZ, CRect(10, 10, 210, 40), &parent, 77));
    // Create attached the slider as a permanent object, so GetDlgItem returns it rather than a
    // temporary view.
    EXPECT_EQ(parent.GetDlgItem(77), &slider);
    slider.SetRange(40, 160, TRUE);
    slider.SetPos(100);
    EXPECT_EQ(slider.GetPos(), 100);
    // With a range of 40 to 160, asking for 500 leaves the position at 160.
    slider.SetPos(500);
    EXPECT_EQ(slider.GetPos(), 160);  // the trackbar clamps
    EXPECT_EQ(slider.GetRangeMin(), 40);
    slider.SetPageSize(25);
    EXPECT_EQ(slider.GetPageSize(), 25);

    CScrollBar bar;
    ASSERT_TRUE(bar.Create(SBS_HORZ, CRect(10, 50, 210, 65), &parent, 78));
    // The range is 0 to 100, the page 10 and the position 30; the limit is max - page + 1 = 100 -
    // 10 + 1 = 91.
    SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 30, 0};
    bar.SetScrollInfo(&info);
    EXPECT_EQ(bar.GetScrollPos(), 30);
    EXPECT_EQ(bar.GetScrollLimit(), 91);
    // Destroying the parent destroys both children, and their objects' m_hWnd are cleared.
    parent.DestroyWindow();
    EXPECT_EQ(slider.m_hWnd, nullptr);  // children go with their parent
    EXPECT_EQ(bar.m_hWnd, nullptr);
    // Dispatches whatever the destruction left in the queue so later tests start with it empty.
    Pump();
}

}  // namespace
