/*
 * Turns a string-table entry and printf-style arguments into an error text and installs it as the
 * calling thread's COM error object. The two public functions only collect their variable
 * arguments and pass them to Install, one of them with a reason to append.
 */
#include "ReportAutomationError.h"

#include <cstdarg>
#include <cstdio>

#include "Bstr.h"
#include "ComPtr.h"
#include "IErrorInfo.h"
#include "QELModelCStrings.h"

namespace {
void Install(const GUID& guid, const char* reason, unsigned id, va_list args)
{
    const char* text = QELModelCStrings::Text(id);
    char buffer[1024] = {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int written = std::vsnprintf(buffer, sizeof buffer, text ? text : "", args);
#pragma GCC diagnostic pop
    // The reason is appended only when formatting succeeded and left room. With 1023 or more
    // characters wanted, the buffer is already full and the cut text stands alone.
    if (reason && *reason && written >= 0 && static_cast<size_t>(written) < sizeof buffer - 1)
        std::snprintf(buffer + written, sizeof buffer - static_cast<size_t>(written), ": %s", reason);
    ComPtr<ICreateErrorInfo> create;
    if (FAILED(CreateErrorInfo(create.put())) || !create)
        return;
    const std::u16string description = AnsiToWide(buffer);
    create->SetDescription(description.c_str());
    create->SetGUID(guid);
    ComPtr<IErrorInfo> info;
    // SetErrorInfo takes its own reference, so both local pointers may let go on return.
    if (SUCCEEDED(create.As(info)))
        SetErrorInfo(0, info.get());
}
}  // namespace

void ReportAutomationError(const GUID& guid, unsigned id, ...)
{
    va_list args;
    va_start(args, id);
    Install(guid, nullptr, id, args);
    va_end(args);
}

void ReportAutomationErrorBecause(const GUID& guid, const char* reason, unsigned id, ...)
{
    va_list args;
    va_start(args, id);
    Install(guid, reason, id, args);
    va_end(args);
}
