#pragma once
// One diagnostic line of the listener: written only when the level passes,
// under the log lock, with the log heading of this source line.
#include <ostream>
#include <sys/syscall.h>
#include <unistd.h>

#include "QELLog.h"

// The source file's own name, without its folders.
constexpr const char* ZrnLogFileName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/')
            name = p + 1;
    return name;
}

// The calling thread's id, as the log names threads.
inline long ZrnThreadId() { return long(syscall(SYS_gettid)); }

#define ZRN_LOG(level, expr)                                                                 \
    do {                                                                                     \
        if (QELLog::ShouldOutput(level)) {                                                   \
            QELLogLock zrnLogLock_(QELLog::sm_cs);                                           \
            QELLog::Stream() << QELLogHeading(ZrnLogFileName(__FILE__), __LINE__) << expr << std::endl;      \
        }                                                                                    \
    } while (0)
