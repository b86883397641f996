// CWorkerThread: one thread of its own for an object that derives from it.
// The derived class supplies the work in Run, which returns soon after the
// stop flag is set. Start, Stop and the destructor run on the UI thread and
// keep its window messages flowing while they wait, so a worker blocked in a
// SendMessage to a window of the UI thread is answered and reaches its end.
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

// Waits until *slot is empty or milliseconds have passed, dispatching the
// calling thread's messages meanwhile; a WM_QUIT taken out of the queue is
// posted again when the wait ends. FALSE when the slot was found empty, TRUE
// when the time ran out.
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

    // Whether a run is under way (its slot is not yet empty).
    BOOL IsRunning() const { return m_running.load() != nullptr; }
    BOOL IsStopRequested() const { return m_stop.load(); }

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
    // the thread itself once Run has returned.
    std::atomic<HANDLE> m_running{nullptr};
    // 1 = the run is asked to stop.
    std::atomic<bool> m_stop{false};

private:
    static DWORD WINAPI ThreadEntry(LPVOID parameter);
    void RequestStop();
    // Closes the handle of a thread that has ended.
    void ReleaseThread();

    // The thread's handle as created; closed only after the thread has ended,
    // so a waiter never waits on a released handle.
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
};
