#pragma once
// Window timers: SetTimer ids per window, delivered as WM_TIMER on the GUI
// thread. The clock is Qt's by default; tests switch to a manual clock and
// drive it with Advance, which fires every due timer in time order.
#include <cstdint>

#include "UiDefs.h"

class TimerService {
public:
    // Starts or restarts the timer id of the window; returns the id, 0 when
    // the window does not exist or id is 0. Intervals below 10 ms count as 10.
    static UINT SetTimer(HWND hWnd, UINT id, UINT elapseMs);
    static BOOL KillTimer(HWND hWnd, UINT id);
    static void KillAll(HWND hWnd);
    static int ActiveTimers(HWND hWnd);

    // Manual clock (tests): timers wait for Advance. Switching moves the
    // running timers over to the other clock.
    static void UseManualClock(bool manual);
    static bool IsManualClock();
    // Moves the manual clock forward by ms, firing due timers on the way.
    static void Advance(std::int64_t ms);
    // Milliseconds on the current clock.
    static std::int64_t Now();
};
