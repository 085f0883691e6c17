/*
 * Keeps all timers in one map ordered by window and id, and runs them on Qt timers or on a manual
 * clock. On the Qt clock each entry owns a QTimer whose timeout calls Deliver; on the manual clock
 * an entry holds a due time and waits for Advance. Both ways end in Deliver, which sends WM_TIMER,
 * or drops the window's timers once the window is gone.
 */
#include "TimerService.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>

#include "WindowMessages.h"

namespace {

// A Qt timer may be dropped from inside its own timeout: delete it later.
struct LaterDeleter {
    void operator()(QTimer* t) const {
        t->stop();
        t->deleteLater();
    }
};

struct Timer {
    UINT interval = 0;
    std::int64_t due = 0;      // manual clock only
    std::uint64_t order = 0;   // ties fire in the order they were set
    std::unique_ptr<QTimer, LaterDeleter> qt;
};

struct TimerState {
    std::map<std::pair<HWND, UINT>, Timer> timers;
    bool manual = false;
    std::int64_t manualNow = 0;
    std::uint64_t nextOrder = 0;
    QElapsedTimer elapsed;
};

TimerState& State() {
    static TimerState state;
    // Started by the first call, so on the Qt clock Now counts from there.
    if (!state.elapsed.isValid()) state.elapsed.start();
    return state;
}

void Deliver(HWND hWnd, UINT id) {
    if (!IsWindow(hWnd)) {
        TimerService::KillAll(hWnd);
        return;
    }
    SendMessage(hWnd, WM_TIMER, id, 0);
}

void StartQtTimer(HWND hWnd, UINT id, Timer& t) {
    t.qt.reset(new QTimer);
    t.qt->setInterval(static_cast<int>(t.interval));
    QObject::connect(t.qt.get(), &QTimer::timeout, [hWnd, id] { Deliver(hWnd, id); });
    t.qt->start();
}

}  // namespace

UINT TimerService::SetTimer(HWND hWnd, UINT id, UINT elapseMs) {
    if (id == 0 || !IsWindow(hWnd)) return 0;
    TimerState& s = State();
    Timer& t = s.timers[{hWnd, id}];
    t.interval = std::max<UINT>(elapseMs, 10);
    // A restart takes a new number, so the timer goes behind others due at the same time.
    t.order = s.nextOrder++;
    t.qt.reset();
    if (s.manual) t.due = s.manualNow + t.interval;
    else StartQtTimer(hWnd, id, t);
    return id;
}

BOOL TimerService::KillTimer(HWND hWnd, UINT id) {
    return State().timers.erase({hWnd, id}) ? TRUE : FALSE;
}

void TimerService::KillAll(HWND hWnd) {
    auto& timers = State().timers;
    // Pairs sort by window first, so a window's timers lie side by side from id 0 up.
    for (auto it = timers.lower_bound({hWnd, 0}); it != timers.end() && it->first.first == hWnd;)
        it = timers.erase(it);
}

int TimerService::ActiveTimers(HWND hWnd) {
    int n = 0;
    auto& timers = State().timers;
    for (auto it = timers.lower_bound({hWnd, 0}); it != timers.end() && it->first.first == hWnd; ++it) ++n;
    return n;
}

void TimerService::UseManualClock(bool manual) {
    TimerState& s = State();
    if (s.manual == manual) return;
    s.manual = manual;
    // Each timer starts its full interval again; time already waited is not carried over.
    for (auto& [key, t] : s.timers) {
        t.qt.reset();
        if (manual) t.due = s.manualNow + t.interval;
        else StartQtTimer(key.first, key.second, t);
    }
}

bool TimerService::IsManualClock() { return State().manual; }

void TimerService::Advance(std::int64_t ms) {
    TimerState& s = State();
    if (!s.manual || ms < 0) return;
    const std::int64_t target = s.manualNow + ms;
    // Searches afresh after each delivery, as the map may have changed. With one 10 ms timer set
    // at 0, Advance(25) fires at 10 and 20, then leaves the clock at 25 and the due time at 30.
    for (;;) {
        auto next = s.timers.end();
        for (auto it = s.timers.begin(); it != s.timers.end(); ++it) {
            if (it->second.due > target) continue;
            if (next == s.timers.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.order < next->second.order))
                next = it;
        }
        if (next == s.timers.end()) break;
        auto [hWnd, id] = next->first;
        s.manualNow = next->second.due;
        // Moved on before the handler runs: afterwards the entry may be gone, or set anew with its
        // own due time.
        next->second.due += next->second.interval;
        Deliver(hWnd, id);  // the handler may set or kill timers
    }
    s.manualNow = target;
}

std::int64_t TimerService::Now() {
    TimerState& s = State();
    return s.manual ? s.manualNow : s.elapsed.elapsed();
}
