#include "ReportAutomationError.h"

#include <cstdarg>
#include <cstdio>

#include "Bstr.h"
#include "ComPtr.h"
#include "IErrorInfo.h"
#include "QELModelCStrings.h"

void ReportAutomationError(const GUID& guid, unsigned id, ...)
{
    const char* text = QELModelCStrings::Text(id);
    char buffer[1024] = {};
    va_list args;
    va_start(args, id);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(buffer, sizeof buffer, text ? text : "", args);
#pragma GCC diagnostic pop
    va_end(args);
    ComPtr<ICreateErrorInfo> create;
    if (FAILED(CreateErrorInfo(create.put())) || !create)
        return;
    const std::u16string description = AnsiToWide(buffer);
    create->SetDescription(description.c_str());
    create->SetGUID(guid);
    ComPtr<IErrorInfo> info;
    if (SUCCEEDED(create.As(info)))
        SetErrorInfo(0, info.get());
}
