// The worker-thread base: starting, stopping, waiting while the UI thread's
// messages flow, never letting two runs overlap or outlive the object, and
// threads that die.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

#include "browser/WorkerThread.h"
#include "dispatch_until.h"
#include "gtest_wine.h"

namespace {

// What the runs of one worker did; it outlives the worker so a test can look
// at it after the destructor.
struct RunLog {
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<int> active{0};
    std::atomic<int> mostActive{0};
    std::atomic<bool> touchedAfterEnd{false};
};

class TestWorker : public CWorkerThread {
public:
    explicit TestWorker(RunLog& log) : m_log(log) {}
    ~TestWorker() override
    {
        WaitForEnd();
        m_alive = false;
    }

    // How long a run keeps going after the stop flag is set, and whether it
    // returns on its own without being asked.
    DWORD m_ignoreStopFor = 0;
    bool m_returnAtOnce = false;
    // A window of the UI thread the run sends a message to before it ends.
    HWND m_sendTo = nullptr;
    // Posted to the UI thread by the run.
    DWORD m_postQuitTo = 0;
    bool m_alive = true;
    // How the run dies once started: not at all, by an exception escaping
    // it, by ExitThread, or by the test's TerminateThread (it waits for it).
    enum Death { Lives, Throws, Exits, Terminated } m_death = Lives;
    std::atomic<DWORD> m_threadId{0};

protected:
    void Run() override
    {
        int now = ++m_log.active;
        int most = m_log.mostActive;
        while (now > most && !m_log.mostActive.compare_exchange_weak(most, now)) {
        }
        ++m_log.started;
        m_threadId = GetCurrentThreadId();
        switch (m_death) {
        case Throws:
            throw std::runtime_error("the run failed");
        case Exits:
            ExitThread(5);
        case Terminated:
            Sleep(INFINITE);
            break;
        default:
            break;
        }
        if (m_postQuitTo)
            PostThreadMessageA(m_postQuitTo, WM_QUIT, 42, 0);
        while (!m_returnAtOnce && !m_stop)
            Sleep(1);
        Sleep(m_ignoreStopFor);
        if (m_sendTo)
            SendMessageA(m_sendTo, WM_USER + 7, 0, 0);
        if (!m_alive)
            m_log.touchedAfterEnd = true;
        --m_log.active;
        ++m_log.finished;
    }

private:
    RunLog& m_log;
};

TEST(WorkerThread, StopWithoutThreadReturnsAtOnce)
{
    RunLog log;
    TestWorker worker(log);
    DWORD start = GetTickCount();
    EXPECT_TRUE(worker.Stop());
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_FALSE(worker.IsRunning());
}

TEST(WorkerThread, SecondStartLeavesOneRunWithTheFlagClear)
{
    RunLog log;
    TestWorker worker(log);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_FALSE(worker.IsStopRequested());
    while (log.started < 2)
        Sleep(1);
    EXPECT_EQ(log.finished, 1);
    EXPECT_EQ(log.active, 1);
    EXPECT_TRUE(worker.Stop());
    EXPECT_EQ(log.mostActive, 1);
}

TEST(WorkerThread, RunThatReturnsEmptiesTheSlot)
{
    RunLog log;
    TestWorker worker(log);
    worker.m_returnAtOnce = true;
    ASSERT_TRUE(worker.Start());
    while (worker.IsRunning())
        Sleep(1);
    EXPECT_EQ(log.finished, 1);
    DWORD start = GetTickCount();
    EXPECT_TRUE(worker.Stop());
    EXPECT_LT(GetTickCount() - start, 1000u);
}

// A run that ignores the flag makes Stop give up after three seconds, but the
// thread is not forgotten: the next Start waits for its end, so the two runs
// never overlap (the run outlasts the second Start's own Stop as well).
TEST(WorkerThread, TimedOutRunIsWaitedForByTheNextStart)
{
    RunLog log;
    TestWorker worker(log);
    worker.m_ignoreStopFor = 6500;
    ASSERT_TRUE(worker.Start());
    DWORD start = GetTickCount();
    EXPECT_FALSE(worker.Stop());
    EXPECT_GE(GetTickCount() - start, 2900u);
    EXPECT_TRUE(worker.IsRunning());
    worker.m_ignoreStopFor = 0;
    ASSERT_TRUE(worker.Start());
    EXPECT_EQ(log.finished, 1);
    EXPECT_TRUE(worker.Stop());
    EXPECT_EQ(log.mostActive, 1);
    EXPECT_EQ(log.finished, 2);
}

TEST(WorkerThread, DestructorWaitsForARunThatOutlastsStop)
{
    RunLog log;
    {
        TestWorker worker(log);
        worker.m_ignoreStopFor = 3500;
        ASSERT_TRUE(worker.Start());
        EXPECT_FALSE(worker.Stop());
    }
    EXPECT_EQ(log.finished, 1);
    EXPECT_FALSE(log.touchedAfterEnd);
}

LRESULT CALLBACK CountingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_USER + 7) {
        SetWindowLongPtrA(h, GWLP_USERDATA, GetWindowLongPtrA(h, GWLP_USERDATA) + 1);
        return 1;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

// A message-only window of this thread, of a class of its own that proc
// handles.
HWND CreateSink(const char* className, WNDPROC proc)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowA(className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

// A sink that counts the WM_USER + 7 it gets (in its GWLP_USERDATA).
HWND CreateCountingSink()
{
    return CreateSink("VtWorkerTestSink", CountingProc);
}

// The end of a thread is its handle being signalled, however it ends: a
// thread that died is no longer running, its owner's window is told, and
// neither Stop, nor the next Start, nor the destructor waits on it.
TEST(WorkerThread, AThreadThatDiesIsEndedAndNeverWaitedOn)
{
    for (TestWorker::Death death : {TestWorker::Throws, TestWorker::Exits, TestWorker::Terminated}) {
        SCOPED_TRACE(int(death));
        HWND sink = CreateCountingSink();
        ASSERT_TRUE(sink);
        RunLog log;
        DWORD destroyed = 0;
        {
            TestWorker worker(log);
            worker.m_death = death;
            worker.SetEndNotice(sink, WM_USER + 7);
            ASSERT_TRUE(worker.Start());
            if (death == TestWorker::Terminated) {
                while (!worker.m_threadId)
                    Sleep(1);
                HANDLE thread = OpenThread(THREAD_TERMINATE, FALSE, worker.m_threadId);
                ASSERT_TRUE(thread);
                EXPECT_TRUE(TerminateThread(thread, 9));
                CloseHandle(thread);
            }
            // The notice comes once the thread has ended.
            MSG msg;
            const DWORD start = GetTickCount();
            while (GetWindowLongPtrA(sink, GWLP_USERDATA) == 0 && GetTickCount() - start < 20000) {
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageA(&msg);
                Sleep(1);
            }
            EXPECT_EQ(GetWindowLongPtrA(sink, GWLP_USERDATA), 1);
            EXPECT_FALSE(worker.IsRunning());
            EXPECT_TRUE(worker.HasDied());
            EXPECT_EQ(log.finished, 0);

            DWORD now = GetTickCount();
            EXPECT_TRUE(worker.Stop());
            EXPECT_LT(GetTickCount() - now, 1000u);
            EXPECT_FALSE(worker.HasDied());

            // A new thread after the dead one, which dies in turn; the
            // destructor then waits on nothing.
            worker.m_returnAtOnce = true;
            now = GetTickCount();
            ASSERT_TRUE(worker.Start());
            EXPECT_LT(GetTickCount() - now, 1000u);
            while (log.started < 2)
                Sleep(1);
            if (death == TestWorker::Terminated) {
                // The second run is waiting too: ended the same way.
                HANDLE thread = OpenThread(THREAD_TERMINATE, FALSE, worker.m_threadId);
                ASSERT_TRUE(thread);
                EXPECT_TRUE(TerminateThread(thread, 9));
                CloseHandle(thread);
            }
            while (worker.IsRunning())
                Sleep(1);
            EXPECT_TRUE(worker.HasDied());
            destroyed = GetTickCount();
        }
        EXPECT_LT(GetTickCount() - destroyed, 1000u);
        EXPECT_EQ(log.finished, 0);
        DestroyWindow(sink);
    }
}

// The messages a recording sink got, in the order they came.
std::vector<UINT> g_recorded;
const UINT kFlushed = WM_APP + 1;

void CALLBACK PostFlushed(PVOID window, BOOLEAN)
{
    PostMessageA(static_cast<HWND>(window), kFlushed, 0, 0);
}

LRESULT CALLBACK RecordingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg >= WM_APP)
        g_recorded.push_back(msg);
    return DefWindowProcA(h, msg, wp, lp);
}

// A thread's end notice goes to the window with the message given at its
// Start, whatever the object holds by the time the system posts it: right
// after Stop each worker's notice is turned to another window, where a
// notice read from the object would land. The system may post a notice
// after Stop has released the thread (a callback under way when the wait
// was unregistered), a matter of microseconds, so many short runs.
TEST(WorkerThread, AnEndNoticeGoesWhereItsStartSaid)
{
    const UINT kNotice = WM_APP + 0x200;  // + the worker's number
    const int kWorkers = 250;
    // Records every message from WM_APP on, in the order they come.
    HWND sink = CreateSink("VtWorkerTestRecorder", RecordingProc);
    HWND other = CreateCountingSink();
    ASSERT_TRUE(sink && other);
    g_recorded.clear();
    RunLog log;
    std::vector<std::unique_ptr<TestWorker>> workers;
    for (int i = 0; i < kWorkers; ++i) {
        workers.push_back(std::make_unique<TestWorker>(log));
        TestWorker& worker = *workers.back();
        worker.m_returnAtOnce = true;
        worker.SetEndNotice(sink, kNotice + i);
        ASSERT_TRUE(worker.Start());
        while (!worker.Stop()) {
        }
        worker.SetEndNotice(other, WM_USER + 7);
    }
    // Posted from the system's pool after every release: the pool takes
    // its callback after any notice still due.
    HANDLE set = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    HANDLE wait = nullptr;
    ASSERT_TRUE(RegisterWaitForSingleObject(&wait, set, PostFlushed, sink, INFINITE, WT_EXECUTEONLYONCE));
    const auto flushed = [] { return std::find(g_recorded.begin(), g_recorded.end(), kFlushed) != g_recorded.end(); };
    vt_test::DispatchUntil(flushed);
    UnregisterWaitEx(wait, INVALID_HANDLE_VALUE);
    CloseHandle(set);
    ASSERT_TRUE(flushed());
    EXPECT_EQ(log.finished, kWorkers);
    EXPECT_EQ(GetWindowLongPtrA(other, GWLP_USERDATA), 0);
    // Each notice came once at most, with a worker's own message.
    std::vector<int> notices(kWorkers, 0);
    for (UINT m : g_recorded)
        if (m != kFlushed) {
            ASSERT_TRUE(m >= kNotice && m < kNotice + kWorkers) << m;
            ++notices[m - kNotice];
        }
    EXPECT_LE(*std::max_element(notices.begin(), notices.end()), 1);
    workers.clear();
    DestroyWindow(sink);
    DestroyWindow(other);
}

// While Stop waits, a run blocked in SendMessage to a window of the waiting
// thread is answered and ends; a WM_QUIT that reached the queue meanwhile is
// still there afterwards for the message loop.
TEST(WorkerThread, StopAnswersSentMessagesAndKeepsQuit)
{
    HWND sink = CreateCountingSink();
    ASSERT_TRUE(sink);

    RunLog log;
    TestWorker worker(log);
    worker.m_sendTo = sink;
    worker.m_ignoreStopFor = 200;
    worker.m_postQuitTo = GetCurrentThreadId();
    ASSERT_TRUE(worker.Start());
    while (log.started < 1)
        Sleep(1);
    EXPECT_TRUE(worker.Stop());
    EXPECT_EQ(GetWindowLongPtrA(sink, GWLP_USERDATA), 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 42u);
    DestroyWindow(sink);
}

}  // namespace
