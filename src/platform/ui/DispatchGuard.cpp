/*
 * Sends each exception caught at a dispatch to one process-wide reporter, or to the log when none
 * is set. The reporter is copied under the mutex and called after it is released, so it may call
 * SetReporter itself without a deadlock.
 */
#include "DispatchGuard.h"

#include <atomic>
#include <mutex>

#include "QELLog.h"

namespace {
std::mutex g_mutex;
DispatchGuard::Reporter g_reporter;
std::atomic<unsigned> g_reported{0};
// Counted per thread, so a reporter busy on one thread does not divert another thread's exceptions
// to the log.
thread_local int t_reporting = 0;

QELString Describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QELString("exception in a handler: ") + e.what();
    } catch (...) {
        return "unknown exception in a handler";
    }
}
}  // namespace

void DispatchGuard::SetReporter(Reporter reporter)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_reporter = std::move(reporter);
}

void DispatchGuard::Report(std::exception_ptr error) noexcept
{
    ++g_reported;
    Reporter reporter;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        reporter = g_reporter;
    }
    try {
        // A reporter whose own window throws is not asked again from inside itself.
        if (reporter && t_reporting == 0) {
            ++t_reporting;
            // Lowers the count even when the reporter throws; otherwise this thread would log all
            // its later exceptions.
            struct Done {
                ~Done() { --t_reporting; }
            } done;
            reporter(error);
            return;
        }
        QELLog::Write(4, __FILE__, __LINE__, Describe(error));
    } catch (...) {
        try {
            QELLog::Write(4, __FILE__, __LINE__, "the exception reporter failed: " + Describe(error));
        } catch (...) {
        }
    }
}

unsigned DispatchGuard::ReportedCount() { return g_reported.load(); }
