#include "browser/WorkerThread.h"

BOOL WaitPumping(std::atomic<HANDLE>* slot, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    BOOL quit = FALSE;
    WPARAM quitCode = 0;
    BOOL timedOut = TRUE;
    for (;;) {
        const DWORD passed = GetTickCount() - start;
        if (passed >= milliseconds)
            break;
        // Read afresh on every pass: a handler dispatched below may have
        // ended this run and started another.
        HANDLE handle = slot->load();
        if (!handle) {
            timedOut = FALSE;
            break;
        }
        // MWMO_INPUTAVAILABLE: messages already queued but seen by an earlier
        // peek wake the wait too.
        DWORD woke = MsgWaitForMultipleObjectsEx(1, &handle, milliseconds - passed, QS_ALLINPUT,
                                                 MWMO_INPUTAVAILABLE);
        if (woke == WAIT_TIMEOUT)
            break;
        if (woke == WAIT_OBJECT_0) {
            // The thread has ended: its slot is empty, or it died and its
            // slot stays set.
            timedOut = FALSE;
            break;
        }
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = TRUE;
                quitCode = msg.wParam;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (quit)
        PostQuitMessage(int(quitCode));
    return timedOut;
}

CWorkerThread::~CWorkerThread()
{
    WaitForEnd();
}

BOOL CWorkerThread::Start()
{
    if (m_thread) {
        Stop();
        WaitForEnd();
    }
    m_stop = false;
    // Created suspended: the slot must hold the handle before the thread can
    // run to its end and empty it.
    HANDLE thread = CreateThread(nullptr, 0, ThreadEntry, this, CREATE_SUSPENDED, &m_threadId);
    if (!thread)
        return FALSE;
    m_thread = thread;
    m_running = thread;
    // The notice travels in the wait's context, never through this object:
    // Wine may still run the callback of a wait just unregistered, even by
    // a call that waits for it, when the thread ended a moment before.
    // Window handles fit in 32 bits (sign-extended), the message in the rest.
    if (const HWND window = m_noticeWindow) {
        const UINT64 notice = (UINT64(m_noticeMessage) << 32) | HandleToULong(window);
        if (!RegisterWaitForSingleObject(&m_endWait, thread, OnThreadEnded, reinterpret_cast<PVOID>(notice), INFINITE,
                                         WT_EXECUTEONLYONCE))
            m_endWait = nullptr;
    }
    ResumeThread(thread);
    return TRUE;
}

BOOL CWorkerThread::Stop()
{
    RequestStop();
    if (WaitPumping(&m_running, 3000))
        return FALSE;
    ReleaseThread();
    return TRUE;
}

BOOL CWorkerThread::IsRunning() const
{
    return m_thread && m_running.load() && !HasEnded();
}

BOOL CWorkerThread::HasDied() const
{
    return m_thread && m_running.load() && HasEnded();
}

BOOL CWorkerThread::HasEnded() const
{
    return WaitForSingleObject(m_thread, 0) == WAIT_OBJECT_0;
}

void CWorkerThread::SetEndNotice(HWND window, UINT message)
{
    m_noticeMessage = message;
    m_noticeWindow = window;
}

void CWorkerThread::RequestStop()
{
    m_stop = true;
    OnStopRequested();
}

void CWorkerThread::WaitForEnd(BOOL pumpMessages)
{
    if (!m_thread)
        return;
    RequestStop();
    if (pumpMessages) {
        while (WaitPumping(&m_running, 1000)) {
        }
    } else {
        WaitForSingleObject(m_thread, INFINITE);
    }
    ReleaseThread();
}

void CWorkerThread::ReleaseThread()
{
    if (!m_thread)
        return;
    if (!m_running.load()) {
        // The slot empties just before the thread returns: wait for the real end.
        WaitForSingleObject(m_thread, INFINITE);
    } else if (!HasEnded()) {
        return;
    }
    if (m_endWait) {
        // Waits for a callback under way; one Wine runs later still finds
        // its notice in its own context (Start).
        UnregisterWaitEx(m_endWait, INVALID_HANDLE_VALUE);
        m_endWait = nullptr;
    }
    CloseHandle(m_thread);
    m_thread = nullptr;
    m_running = nullptr;
}

DWORD WINAPI CWorkerThread::ThreadEntry(LPVOID parameter)
{
    CWorkerThread* self = static_cast<CWorkerThread*>(parameter);
    try {
        self->Run();
    } catch (...) {
        // The run did not finish: its slot stays set, as for a thread that
        // died any other way.
        return 1;
    }
    self->m_running = nullptr;
    return 0;
}

void CALLBACK CWorkerThread::OnThreadEnded(PVOID notice, BOOLEAN)
{
    const UINT64 packed = reinterpret_cast<UINT64>(notice);
    PostMessageA(static_cast<HWND>(LongToHandle(LONG(UINT32(packed)))), UINT(packed >> 32), 0, 0);
}
