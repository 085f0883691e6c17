#include "TraceLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::atomic<DWORD> s_traceSwitch{0};
}

void SetTraceSwitch(DWORD value) { s_traceSwitch = value; }

DWORD TraceSwitch() { return s_traceSwitch; }

std::string TraceFilePath()
{
    const char* env = std::getenv("TMPDIR");
    std::string dir = env && *env ? env : "/tmp";
    if (dir.back() != '/')
        dir += '/';
    return dir + "trace.log";
}

void TraceLog(const char* text)
{
    if (s_traceSwitch == 0)
        return;
    // The directory may be shared by every user: never follow a link, and
    // write only to a regular file of our own.
    int fd = ::open(TraceFilePath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
        std::string line = text ? text : "";
        line += " \n";
        ssize_t written = ::write(fd, line.data(), line.size());
        (void)written;  // a trace line that cannot be written is lost
    }
    ::close(fd);
}

void TraceLogf(const char* format, ...)
{
    if (s_traceSwitch == 0)
        return;
    char buffer[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    TraceLog(buffer);
}
