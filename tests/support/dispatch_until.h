// Waiting in a test for what a window, a timer or another thread does: the
// thread's messages run until the awaited condition holds, within a limit
// generous enough for a loaded machine, so that a fault fails the test
// instead of holding it until the suite's time limit.
#pragma once

#include <windows.h>

#include <functional>

namespace vt_test {

// How long a test waits for something that comes at once on a quiet machine.
constexpr DWORD kPatience = 20000;

// Dispatches the thread's messages (timers included), or only those of
// window when one is given (the others stay queued), until done() holds or
// limit milliseconds have passed. True when done() held.
bool DispatchUntil(const std::function<bool()>& done, DWORD limit = kPatience, HWND window = nullptr);

}  // namespace vt_test
