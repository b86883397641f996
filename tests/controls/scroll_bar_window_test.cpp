// The skinned scroll bar as a real scroll-bar window under Wine: presses on
// arrows, page areas and the thumb, with the pointer and the button driven
// by a timed script while the bar's own press loop runs, and the codes the
// parent receives recorded with their times.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "controls/SkinScrollBar.h"
#include "gtest_wine.h"
#include "tests/controls/window_fixture.h"

namespace {

struct Code {
    UINT code;
    int pos;
    DWORD at;  // milliseconds since the press
    bool operator==(const Code& o) const { return code == o.code && pos == o.pos; }
};

void PrintTo(const Code& c, std::ostream* os)
{
    *os << "(" << c.code << "," << c.pos << " @" << c.at << ")";
}

// Records every scroll code its bars send; a hook may act on each.
class ScrollParent : public CWnd {
public:
    std::vector<Code> codes;
    DWORD start = 0;
    std::function<void(const Code&)> onCode;

protected:
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar*) { Record(code, pos); }
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar*) { Record(code, pos); }
    DECLARE_MESSAGE_MAP()

private:
    void Record(UINT code, UINT pos)
    {
        codes.push_back({code, int(short(pos)), GetTickCount() - start});
        if (onCode)
            onCode(codes.back());
    }
};

BEGIN_MESSAGE_MAP(ScrollParent, CWnd)
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

// Actions run at given times by a thread timer, which the bar's press loop
// dispatches like any other message.
class Script {
public:
    Script() { t_current = this; }
    ~Script()
    {
        if (m_timer)
            KillTimer(nullptr, m_timer);
        t_current = nullptr;
    }
    void At(DWORD ms, std::function<void()> action) { m_steps.push_back({ms, std::move(action)}); }
    void Start()
    {
        m_start = GetTickCount();
        m_timer = SetTimer(nullptr, 0, 5, Tick);
    }

private:
    struct Step {
        DWORD at;
        std::function<void()> action;
        bool done = false;
    };
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        Script* s = t_current;
        if (!s)
            return;
        const DWORD now = GetTickCount() - s->m_start;
        for (Step& step : s->m_steps) {
            if (!step.done && now >= step.at) {
                step.done = true;
                step.action();
            }
        }
    }

    static thread_local Script* t_current;
    std::vector<Step> m_steps;
    DWORD m_start = 0;
    UINT_PTR m_timer = 0;
};
thread_local Script* Script::t_current = nullptr;

// A bar that records the delay of every repeat timer it starts.
class DelayRecordingBar : public CSkinScrollBar {
public:
    std::vector<UINT> delays;

protected:
    void StartRepeatTimer(ScrollTrackState& state, UINT delay) override
    {
        delays.push_back(delay);
        CSkinScrollBar::StartRepeatTimer(state, delay);
    }
};

// A bar whose memory is never given back: deleting it makes its page
// inaccessible, so any later use of the object faults at once.
class GuardedBar : public DelayRecordingBar {
public:
    static void* operator new(size_t size)
    {
        return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    static void operator delete(void* p, size_t size)
    {
        DWORD old;
        VirtualProtect(p, size, PAGE_NOACCESS, &old);
    }
};

// Thread timers that each check, when they fire, whether the bar's next
// code came before them. Started with half as much again as the delay the
// bar's repeat timer was just given, one fires first only when the bar's
// timer runs longer than that delay: the system hands expired timers out
// in the order they expire, so however late a busy machine runs them the
// answer stays the same.
class RepeatRace {
public:
    explicit RepeatRace(const std::vector<Code>& codes) : m_codes(codes) { t_current = this; }
    ~RepeatRace()
    {
        for (const Race& r : m_races)
            if (r.timer)
                KillTimer(nullptr, r.timer);
        t_current = nullptr;
    }
    RepeatRace(const RepeatRace&) = delete;
    RepeatRace& operator=(const RepeatRace&) = delete;
    // At a code just after the bar started its repeat timer with delay.
    void Start(UINT delay) { m_races.push_back({SetTimer(nullptr, 0, delay * 3 / 2, Fired), m_codes.size(), false}); }
    bool Settled() const
    {
        return std::all_of(m_races.begin(), m_races.end(), [](const Race& r) { return r.timer == 0; });
    }
    // For each race, in the order they began: whether the bar's code came first.
    std::vector<bool> BarFirst() const
    {
        std::vector<bool> first;
        for (const Race& r : m_races)
            first.push_back(r.barFirst);
        return first;
    }

private:
    struct Race {
        UINT_PTR timer;
        size_t codesAtStart;
        bool barFirst;
    };
    static void CALLBACK Fired(HWND, UINT, UINT_PTR timer, DWORD)
    {
        KillTimer(nullptr, timer);
        RepeatRace* self = t_current;
        if (!self)
            return;
        for (Race& r : self->m_races) {
            if (r.timer == timer) {
                r.timer = 0;
                r.barFirst = self->m_codes.size() > r.codesAtStart;
            }
        }
    }

    static thread_local RepeatRace* t_current;
    const std::vector<Code>& m_codes;
    std::vector<Race> m_races;
};
thread_local RepeatRace* RepeatRace::t_current = nullptr;

class ScrollBarWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doubleClick = GetDoubleClickTime();
        SetDoubleClickTime(500);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "Scroll", WS_POPUP | WS_VISIBLE,
                                    1000, 300, 200, 260, nullptr, nullptr));
        bar = new DelayRecordingBar;
        ASSERT_TRUE(bar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(20, 20, 33, 220), &parent, 7));
        SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0};
        bar->SetScrollInfo(&info, TRUE);
        Pump();
        layout = bar->GetLayout();
        hwnd = bar->m_hWnd;
    }
    void TearDown() override
    {
        SetKeys(FALSE);
        SetDoubleClickTime(m_doubleClick);
        delete bar;
        parent.DestroyWindow();
        Pump();
    }
    // The pointer over a point of the bar's client area.
    void PointAt(int x, int y)
    {
        const POINT p = ClientPointOnScreen(hwnd, x, y);
        SetCursorPos(p.x, p.y);
    }
    void Post(UINT message, int x, int y, UINT flags = MK_LBUTTON)
    {
        PostMessageA(hwnd, message, flags, MAKELPARAM(x, y));
    }
    // Runs the press loop at (x, y) with the script going.
    void Press(int x, int y, Script& script)
    {
        parent.codes.clear();
        parent.start = GetTickCount();
        script.Start();
        ::SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }
    static void SetKeys(BOOL shift)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    int Position()
    {
        SCROLLINFO info = {sizeof info, SIF_POS};
        ::GetScrollInfo(hwnd, SB_CTL, &info);
        return info.nPos;
    }

    ScrollParent parent;
    DelayRecordingBar* bar = nullptr;
    HWND hwnd = nullptr;
    ScrollBarLayout layout{};
    UINT m_doubleClick = 500;
};

TEST_F(ScrollBarWindowTest, SystemScrollInfoCallsReachTheControl)
{
    // The range, page and position live in the system control.
    EXPECT_EQ(layout.max, 99);
    EXPECT_EQ(layout.page, 10);
    SCROLLINFO info = {sizeof info, SIF_POS, 0, 0, 0, 42};
    ::SetScrollInfo(hwnd, SB_CTL, &info, TRUE);
    EXPECT_EQ(Position(), 42);
    EXPECT_EQ(bar->GetLayout().position, 42);  // painted at once with redraw
}

TEST_F(ScrollBarWindowTest, HeldArrowOrPageRepeatsAtOnceThenAfterFourFifthsThenEveryTenth)
{
    // The delays follow the double-click time: 4/5 of it to the first
    // repeat, a tenth between the later ones. The button is released at
    // the fourth code, however late a busy machine runs the timers.
    const struct {
        const char* part;
        int y;
        UINT code;
        UINT doubleClick;
    } cases[] = {
        {"down arrow", layout.alongEnd - 5, SB_LINEDOWN, 500},
        {"down arrow", layout.alongEnd - 5, SB_LINEDOWN, 800},
        {"page below the thumb", 150, SB_PAGEDOWN, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part << ", double-click time " << c.doubleClick);
        SetDoubleClickTime(c.doubleClick);
        const int x = 6;
        PointAt(x, c.y);
        bar->delays.clear();
        std::vector<size_t> startsAtCode;
        RepeatRace race(parent.codes);
        parent.onCode = [&](const Code&) {
            startsAtCode.push_back(bar->delays.size());
            if (parent.codes.size() == 4)
                Post(WM_LBUTTONUP, x, c.y, 0);
            else if (parent.codes.size() < 4)
                race.Start(bar->delays.back());
        };
        Script script;
        Press(x, c.y, script);
        // Each repeat timer fires after the delay it was given, not later.
        EXPECT_TRUE(vt_test::DispatchUntil([&] { return race.Settled(); }));
        EXPECT_EQ(race.BarFirst(), (std::vector<bool>{true, true, true}));

        const std::vector<Code>& codes = parent.codes;
        EXPECT_EQ(codes, (std::vector<Code>{{c.code, 0, 0}, {c.code, 0, 0}, {c.code, 0, 0}, {c.code, 0, 0},
                                            {SB_ENDSCROLL, 0, 0}}));
        const UINT first = c.doubleClick * 4 / 5, then = c.doubleClick / 10;
        EXPECT_EQ(bar->delays, (std::vector<UINT>{first, then, then, then}));
        // One timer started before each code: the press's code is sent at
        // once, each later one as its timer fires.
        EXPECT_EQ(startsAtCode, (std::vector<size_t>{1, 2, 3, 4, 4}));
        // Timers run late on a busy machine, never early.
        ASSERT_EQ(codes.size(), 5u);
        EXPECT_GE(codes[1].at - codes[0].at, first - 20);
        EXPECT_GE(codes[3].at - codes[1].at, 2 * then - 20);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST_F(ScrollBarWindowTest, LeavingAHeldArrowStopsRepeatsAndComingBackSendsAtOnce)
{
    const int x = 6, y = 5;  // the up arrow
    PointAt(x, y);
    // Out at the press's code, back at 600 ms, released at the code that
    // coming back sends.
    parent.onCode = [&](const Code&) {
        if (parent.codes.size() == 1) {
            PointAt(x, 100);
            Post(WM_MOUSEMOVE, x, 100);
        } else if (parent.codes.size() == 2) {
            Post(WM_LBUTTONUP, x, y, 0);
        }
    };
    Script script;
    script.At(600, [&] {
        PointAt(x, y);
        Post(WM_MOUSEMOVE, x, y);
    });
    Press(x, y, script);

    const std::vector<Code>& c = parent.codes;
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], (Code{SB_LINEUP, 0, 0}));
    EXPECT_EQ(c[1], (Code{SB_LINEUP, 0, 0}));
    EXPECT_GE(c[1].at, 580u);  // nothing while outside, one code on coming back
    EXPECT_EQ(c[2], (Code{SB_ENDSCROLL, 0, 0}));
    // The press's delay, then a repeat delay from coming back.
    EXPECT_EQ(bar->delays, (std::vector<UINT>{400, 50}));
}

TEST_F(ScrollBarWindowTest, ThumbDragTracksOnlyChangesThenEndsWithPositionAndEnd)
{
    // Thumb 17..34: grab it at its middle. A pixel is about 0.6 positions:
    // thumb pixels 18 and 19 below the start give the same position.
    const int x = 6, y = 25;
    ASSERT_EQ(layout.PosFromPixel(17 + 18), layout.PosFromPixel(17 + 19));
    Post(WM_MOUSEMOVE, x, y + 18);
    Post(WM_MOUSEMOVE, x, y + 18);      // the same pixel: nothing
    Post(WM_MOUSEMOVE, x + 3, y + 19);  // another pixel, the same position: nothing
    Post(WM_MOUSEMOVE, x, y + 20);
    Post(WM_MOUSEMOVE, x, y + 60);
    Post(WM_LBUTTONUP, x, y + 60, 0);
    int trackPosSeen = -1;
    parent.onCode = [&](const Code& code) {
        if (code.code == SB_THUMBTRACK) {
            SCROLLINFO info = {sizeof info, SIF_TRACKPOS};
            ::GetScrollInfo(hwnd, SB_CTL, &info);
            trackPosSeen = info.nTrackPos;
        }
    };
    Script script;
    Press(x, y, script);

    const int p18 = layout.PosFromPixel(17 + 18), p20 = layout.PosFromPixel(17 + 20);
    const int p60 = layout.PosFromPixel(17 + 60);
    EXPECT_EQ(parent.codes, (std::vector<Code>{{SB_THUMBTRACK, 0, 0},
                                               {SB_THUMBTRACK, p18, 0},
                                               {SB_THUMBTRACK, p20, 0},
                                               {SB_THUMBTRACK, p60, 0},
                                               {SB_THUMBPOSITION, p60, 0},
                                               {SB_ENDSCROLL, 0, 0}}));
    EXPECT_EQ(trackPosSeen, p60);
    // The bar itself does not move the position: the parent does.
    EXPECT_EQ(Position(), 0);
}

TEST_F(ScrollBarWindowTest, DraggingFarAwaySnapsTheThumbBack)
{
    const int x = 6, y = 25;
    Post(WM_MOUSEMOVE, x, y + 40);
    Post(WM_MOUSEMOVE, x + 13 * 9, y + 40);  // more than eight bar widths across
    Post(WM_MOUSEMOVE, x + 13 * 9, y + 60);
    Post(WM_LBUTTONUP, x + 13 * 9, y + 60, 0);
    Script script;
    Press(x, y, script);
    const int p40 = layout.PosFromPixel(17 + 40);
    EXPECT_EQ(parent.codes, (std::vector<Code>{{SB_THUMBTRACK, 0, 0},
                                               {SB_THUMBTRACK, p40, 0},
                                               {SB_THUMBTRACK, 0, 0},
                                               {SB_THUMBPOSITION, 0, 0},
                                               {SB_ENDSCROLL, 0, 0}}));
}

TEST_F(ScrollBarWindowTest, ShiftWithAPagePressCentresTheThumbUnderThePointer)
{
    SetKeys(TRUE);
    const int x = 6, y = 150;
    Post(WM_LBUTTONUP, x, y, 0);
    Script script;
    Press(x, y, script);
    const int centred = layout.PosFromPixel(y - layout.thumbLength / 2);
    EXPECT_EQ(parent.codes, (std::vector<Code>{{SB_THUMBTRACK, 0, 0},
                                               {SB_THUMBTRACK, centred, 0},
                                               {SB_THUMBPOSITION, centred, 0},
                                               {SB_ENDSCROLL, 0, 0}}));
    // Without Shift the same press pages.
    SetKeys(FALSE);
    Post(WM_LBUTTONUP, x, y, 0);
    PointAt(x, y);
    Press(x, y, script);
    EXPECT_EQ(parent.codes, (std::vector<Code>{{SB_PAGEDOWN, 0, 0}, {SB_ENDSCROLL, 0, 0}}));
}

TEST_F(ScrollBarWindowTest, LosingTheCaptureStillEndsTheScroll)
{
    const int x = 6, y = 25;
    Post(WM_MOUSEMOVE, x, y + 40);
    Post(WM_MOUSEMOVE, x, y + 80);
    parent.onCode = [&](const Code& code) {
        if (code.code == SB_THUMBTRACK && code.pos != 0)
            ::SetCapture(parent.m_hWnd);  // another window takes the mouse
    };
    Script script;
    Press(x, y, script);
    ::ReleaseCapture();
    const int p40 = layout.PosFromPixel(17 + 40);
    EXPECT_EQ(parent.codes, (std::vector<Code>{{SB_THUMBTRACK, 0, 0},
                                               {SB_THUMBTRACK, p40, 0},
                                               {SB_THUMBPOSITION, p40, 0},
                                               {SB_ENDSCROLL, 0, 0}}));
    // The move the loop did not take is dropped.
    MSG msg;
    while (PeekMessageA(&msg, hwnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

TEST_F(ScrollBarWindowTest, AHandlerThatDestroysTheBarEndsThePressSafely)
{
    // Deleting the object, and destroying only the window, in the middle of
    // a drag: the press loop stops touching the bar.
    delete bar;
    bar = nullptr;
    for (bool deleteObject : {true, false}) {
        if (!bar) {
            bar = new GuardedBar;
            ASSERT_TRUE(bar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(20, 20, 33, 220), &parent, 7));
            SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0};
            bar->SetScrollInfo(&info, TRUE);
            hwnd = bar->m_hWnd;
        }
        const int x = 6, y = 25;
        Post(WM_MOUSEMOVE, x, y + 40);
        Post(WM_MOUSEMOVE, x, y + 80);
        Post(WM_LBUTTONUP, x, y + 80, 0);
        parent.onCode = [&](const Code& code) {
            if (code.code == SB_THUMBTRACK && code.pos != 0 && bar) {
                if (deleteObject) {
                    delete bar;
                    bar = nullptr;
                } else {
                    bar->DestroyWindow();
                }
            }
        };
        Script script;
        Press(x, y, script);
        parent.onCode = nullptr;
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(parent.codes.size(), 2u) << deleteObject;
        EXPECT_EQ(::GetCapture(), nullptr);
        Pump();
    }
    // The object that lost only its window can make a new one.
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(20, 20, 33, 220), &parent, 7));
    hwnd = bar->m_hWnd;
    Post(WM_LBUTTONUP, 6, 5, 0);
    Script script;
    PointAt(6, 5);
    Press(6, 5, script);
    EXPECT_EQ(parent.codes, (std::vector<Code>{{SB_LINEUP, 0, 0}, {SB_ENDSCROLL, 0, 0}}));
}

}  // namespace
