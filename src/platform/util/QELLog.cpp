/*
 * Filters log lines by level and writes them, one at a time, to a replaceable stream. Threshold
 * and stream pointer are atomics, so the level test needs no lock, while writing a line and
 * swapping the stream share one re-entrant lock. Initialization only adjusts the threshold and
 * sets a flag; writing does not depend on that flag.
 */
#include "QELLog.h"

#include <algorithm>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include "QELRegKey.h"

QELLog::Mutex QELLog::sm_cs;

namespace {
std::atomic<int> g_threshold{0};
std::atomic<bool> g_initialized{false};
std::atomic<std::ostream*> g_stream{nullptr};
}

bool QELLog::ShouldOutput(int level)
{
    return level >= g_threshold.load(std::memory_order_relaxed) && level <= 6;
}

void QELLog::SetLevel(int threshold) { g_threshold.store(threshold); }
int QELLog::Level() { return g_threshold.load(); }

void QELLog::SetStream(std::ostream* os)
{
    // Writers hold this lock for a whole line, so the swap waits for them and the old stream is
    // then free of writers from this class.
    QELLogLock lock(sm_cs);
    g_stream.store(os);
}

std::ostream& QELLog::Stream()
{
    std::ostream* os = g_stream.load();
    return os ? *os : std::cerr;
}

std::ostream& QELLog::Heading(std::ostream& os, const char* file, int line)
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    struct tm tm;
    localtime_r(&tv.tv_sec, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%m/%d/%Y %H:%M:%S", &tm);
    // The width applies to one value but the fill character stays set, so it is put back to a
    // space: 5 ms prints as ".005".
    os << stamp << '.' << std::setw(3) << std::setfill('0') << (tv.tv_usec / 1000) << std::setfill(' ')
       << " [" << static_cast<long>(syscall(SYS_gettid)) << "] " << (file ? file : "?") << '(' << line
       << "): ";
    return os;
}

void QELLog::LogNTError(const char* text, int line, int error, int level)
{
    if (!ShouldOutput(level))
        return;
    char buf[256];
    // This form of strerror_r may return a static string and leave buf untouched, so only the
    // returned pointer is used.
    const char* msg = strerror_r(error, buf, sizeof buf);
    QELLogLock lock(sm_cs);
    std::ostream& os = Stream();
    Heading(os, "system", line) << (text ? text : "") << " error=" << error << " (" << msg << ")" << std::endl;
}

void QELLog::Write(int level, const char* file, int line, const QELString& text)
{
    if (!ShouldOutput(level))
        return;
    QELLogLock lock(sm_cs);
    std::ostream& os = Stream();
    Heading(os, file, line) << text << std::endl;
}

void QELLog::Initialize(const char* registryPath, const char* secondName)
{
    const char* path = registryPath ? registryPath : "";
    bool onMachine = QELRegKey(HKEY_LOCAL_MACHINE, path).isValid();
    Initialize(registryPath, secondName, QELRegKey(onMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER));
}

void QELLog::Initialize(const char* registryPath, const char* secondName, const QELRegKey& rootKey)
{
    QELRegKey key(rootKey, registryPath ? registryPath : "");
    unsigned long level = 0;
    // Capping before the cast keeps a huge value from turning into a negative int, which would let
    // everything through; 7 is above every level written.
    if (key.GetValue("LogLevel", level))
        SetLevel(int(std::min(level, 7UL)));
    // Read after the parent key's value, so the subkey's level replaces it.
    if (secondName && *secondName && QELRegKey(key, secondName).GetValue("LogLevel", level))
        SetLevel(int(std::min(level, 7UL)));
    g_initialized.store(true);
}
bool QELLog::IsInitialized() { return g_initialized.load(); }
void QELLog::Shutdown()
{
    g_initialized.store(false);
    QELLogLock lock(sm_cs);
    Stream().flush();
}
