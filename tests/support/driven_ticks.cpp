#include "driven_ticks.h"

#include <atomic>

namespace vt_test {

namespace {

// The thread whose clock is driven (0: none) and its time.
std::atomic<DWORD> g_thread{0};
std::atomic<DWORD> g_now{0};

DWORD WINAPI DrivenTickCount()
{
    if (GetCurrentThreadId() == g_thread)
        return g_now;
    // The system's count, read through a function the hook leaves alone.
    return DWORD(GetTickCount64());
}

}  // namespace

DrivenTicks::DrivenTicks() : m_hook("GetTickCount", reinterpret_cast<FARPROC>(&DrivenTickCount))
{
    g_now = DWORD(GetTickCount64());
    g_thread = GetCurrentThreadId();
}

DrivenTicks::~DrivenTicks()
{
    g_thread = 0;
}

void DrivenTicks::Advance(DWORD milliseconds)
{
    g_now += milliseconds;
}

}  // namespace vt_test
