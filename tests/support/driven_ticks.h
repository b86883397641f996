// The tick count (GetTickCount) of the test's thread, driven by the test:
// while a DrivenTicks lives, every call the program's code makes on the
// thread that made it answers the time the test set, which moves only when
// the test advances it; other threads read the system's. For checking rules
// of time (a burst of wheel messages) on a machine whose load stretches the
// time between two steps of a test at will.
#pragma once

#include <windows.h>

#include "import_hook.h"

namespace vt_test {

class DrivenTicks {
public:
    // Starts at the system's tick count. One at a time.
    DrivenTicks();
    ~DrivenTicks();
    DrivenTicks(const DrivenTicks&) = delete;
    DrivenTicks& operator=(const DrivenTicks&) = delete;

    // Whether the program imports GetTickCount and the driven one stands in.
    bool Active() const { return m_hook.Active(); }
    void Advance(DWORD milliseconds);

private:
    ImportHook m_hook;
};

}  // namespace vt_test
