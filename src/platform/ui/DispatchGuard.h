#pragma once
// The barrier between the windows' handlers and Qt: every message, event,
// command and timer tick that the layer hands to a handler runs inside it.
// An exception that leaves a handler goes to the program's reporter (the
// console shows it to the operator); the dispatch answers its fallback and
// the program goes on. Without a reporter the exception is logged.
#include <exception>
#include <functional>

class DispatchGuard {
public:
    using Reporter = std::function<void(std::exception_ptr)>;

    // The reporter stays the caller's; an empty one goes back to the log.
    static void SetReporter(Reporter reporter);
    // Hands an exception caught at a dispatch to the reporter. A reporter
    // that throws itself is logged and ignored.
    static void Report(std::exception_ptr error) noexcept;
    // Exceptions reported so far (tests).
    static unsigned ReportedCount();

    // Runs fn; an exception that leaves it is reported and fallback answered.
    template <class R, class F>
    static R Run(F&& fn, R fallback) noexcept
    {
        try {
            return fn();
        } catch (...) {
            Report(std::current_exception());
            return fallback;
        }
    }
    template <class F>
    static void Run(F&& fn) noexcept
    {
        try {
            fn();
        } catch (...) {
            Report(std::current_exception());
        }
    }
};
