// The main frame's mouse-wheel throttle: of a burst of wheel messages less
// than 31 ms apart only the first is passed on to the panes. Tick counts
// wrap around; their difference is taken unsigned.
#pragma once

#include <windows.h>

class WheelThrottle {
public:
    // Whether a wheel message at tick now is passed on; now becomes the
    // previous message's tick either way.
    bool Pass(DWORD now)
    {
        const bool pass = DWORD(now - m_last) > kQuietTicks;
        m_last = now;
        return pass;
    }

    static const DWORD kQuietTicks = 30;

private:
    DWORD m_last = 0;
};
