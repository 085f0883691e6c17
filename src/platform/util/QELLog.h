#pragma once
// Leveled logging with one process-wide lock.
//
//   if (QELLog::ShouldOutput(1)) {
//       QELLogLock lock(QELLog::sm_cs);
//       std::cerr << QELLogHeading("QELClientApp", __LINE__) << "QELClientApp::login: return=" << r << std::endl;
//   }
//
// or in one call: QELLog::Write(1, "QELClientApp", __LINE__, text).
// Lines go to the standard error stream, which QELStreamBuf may redirect to
// the log file. Levels: 0 trace, 1 results, 2 warnings, 3 notes on settings,
// 4 errors, 5 fatal errors of a thread, 6 errors that stop a service's start.
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>

#include "QELString.h"

class QELRegKey;

class QELLog {
public:
    using Mutex = std::recursive_mutex;
    static Mutex sm_cs;  // held while a line is written

    // A line of `level` is written when level >= the threshold (default 0:
    // everything) and the level is not above 6.
    static bool ShouldOutput(int level);
    static void SetLevel(int threshold);
    static int Level();

    // Writes the head of a line: local time, thread, source file and line.
    static std::ostream& Heading(std::ostream& os, const char* file, int line);

    // Logs a system error: the text, the error number and its system text.
    static void LogNTError(const char* text, int line, int error, int level);

    // One whole line under the log lock (tests of ShouldOutput included).
    static void Write(int level, const char* file, int line, const QELString& text);

    // Reads the log settings and marks the log initialised. The threshold
    // is the number value "LogLevel" (0 to 6; 7 silences the log) of the key
    // `registryPath` below `rootKey`; when `secondName` is given, a
    // "LogLevel" in its subkey of that key wins. Without `rootKey` the key
    // is looked up on HKEY_LOCAL_MACHINE when it exists there, else on
    // HKEY_CURRENT_USER. A missing key or value keeps the current threshold.
    static void Initialize(const char* registryPath, const char* secondName = nullptr);
    static void Initialize(const char* registryPath, const char* secondName, const QELRegKey& rootKey);
    static bool IsInitialized();
    static void Shutdown();

    // The stream lines go to; the standard error stream unless set (tests).
    // Returns once no line is being written to the stream it replaces.
    static void SetStream(std::ostream* os);
    static std::ostream& Stream();
};

class QELLogLock {
public:
    explicit QELLogLock(QELLog::Mutex& m) : m_lock(m) {}
private:
    std::lock_guard<QELLog::Mutex> m_lock;
};

// A stream to give SetStream whose text can be read while other threads
// are still logging: reading or resetting its text takes the log lock.
class QELLogCapture : public std::ostringstream {
public:
    std::string str() const
    {
        QELLogLock lock(QELLog::sm_cs);
        return std::ostringstream::str();
    }
    void str(const std::string& text)
    {
        QELLogLock lock(QELLog::sm_cs);
        std::ostringstream::str(text);
    }
};

// Stream manipulator that applies QELLog::Heading.
struct QELLogManip {
    std::ostream& (*fn)(std::ostream&, const char*, int);
    const char* file;
    int line;
};
inline QELLogManip QELLogHeading(const char* file, int line) { return {&QELLog::Heading, file, line}; }
inline std::ostream& operator<<(std::ostream& os, const QELLogManip& m) { return m.fn(os, m.file, m.line); }
