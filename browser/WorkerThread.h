// CWorkerThread: one thread of its own for an object that derives from it.
// The derived class supplies the work in Run, which returns soon after the
// stop flag is set. Start, Stop, the destructor and the queries run on the
// UI thread and keep its window messages flowing while they wait, so a
// worker blocked in a SendMessage to a window of the UI thread is answered
// and reaches its end.
//
// The end of a thread is its handle being signalled, however it ends: Run
// returning (the thread finished), or an exception escaping Run, ExitThread
// or TerminateThread (the thread died; its Run never returned). Nothing
// waits on a thread that is gone.
//
// A thread is never forgotten and never killed: Stop gives up waiting after
// three seconds and reports it, but Start and the destructor wait until the
// old run has really ended, so two runs of one object never overlap and no
// run touches the object after its destructor has returned. A derived class
// whose Run uses its own members stops the thread in its own destructor
// (WaitForEnd), before those members go.
#pragma once

#include <windows.h>

#include <atomic>

// The end notice of a worker whose window has no message of its own for it.
const UINT WM_WORKER_ENDED = WM_APP + 0x101;

// Waits until *slot is empty, the thread whose handle it holds has ended,
// or milliseconds have passed, dispatching the calling thread's messages
// meanwhile; a WM_QUIT taken out of the queue is posted again when the wait
// ends. FALSE when the slot was found empty or its thread ended, TRUE when
// the time ran out.
BOOL WaitPumping(std::atomic<HANDLE>* slot, DWORD milliseconds);

class CWorkerThread {
public:
    CWorkerThread() = default;
    virtual ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Ends a previous run (waiting for it however long it takes), clears the
    // stop flag and starts a new thread running Run. FALSE when the thread
    // could not be created.
    virtual BOOL Start();
    // Sets the stop flag and waits up to 3000 ms for the run to end. FALSE
    // at the time-out; the thread is still known and a later Start or the
    // destructor waits for it.
    virtual BOOL Stop();

    // Whether a thread of this object has started and not yet ended (its
    // Run has not returned and nothing else ended it).
    BOOL IsRunning() const;
    // Whether the last thread ended without its Run returning. Start, Stop
    // and WaitForEnd forget a thread that has ended, and with it this.
    BOOL HasDied() const;
    BOOL IsStopRequested() const { return m_stop.load(); }

    // From the next Start on, message is posted to window whenever a thread
    // of this object ends, however it ends, so that the window's thread can
    // see to a thread that died. The window and message are those of the
    // Start; the notice may come after Stop or the destructor has released
    // the thread (the system can run its wait's callback late), so the
    // window asks HasDied rather than taking the notice as a death.
    void SetEndNotice(HWND window, UINT message);

protected:
    // The derived class's work, on the new thread.
    virtual void Run() = 0;
    // Called on the UI thread right after the stop flag is set, so that a
    // Run asleep on an event of the derived class can wake and see it.
    virtual void OnStopRequested() {}
    // Sets the stop flag and waits until the run has ended; then releases
    // the thread. pumpMessages: the calling thread's messages are dispatched
    // meanwhile (for a Run that may wait on a window of this thread);
    // FALSE: nothing is dispatched, for a Run that never does, while windows
    // that a dispatched message could reach are being destroyed.
    void WaitForEnd(BOOL pumpMessages = TRUE);

    // The running thread's handle: set before the thread starts, emptied by
    // the thread itself once Run has returned; a thread that died leaves it
    // set.
    std::atomic<HANDLE> m_running{nullptr};
    // 1 = the run is asked to stop.
    std::atomic<bool> m_stop{false};

private:
    static DWORD WINAPI ThreadEntry(LPVOID parameter);
    // Posts the notice its context holds: the window and the message given
    // at Start.
    static void CALLBACK OnThreadEnded(PVOID notice, BOOLEAN);
    void RequestStop();
    BOOL HasEnded() const;
    // Closes the handle of a thread that has ended; a thread still running
    // is kept.
    void ReleaseThread();

    // The thread's handle as created; closed only after the thread has ended,
    // so a waiter never waits on a released handle.
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    // The system's wait that posts the end notice, while m_thread lives.
    HANDLE m_endWait = nullptr;
    HWND m_noticeWindow = nullptr;
    UINT m_noticeMessage = 0;
};
