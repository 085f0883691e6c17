#pragma once
// Installs COM error information on the calling thread for a failure of
// the LOB object automation object: the text `id` of the library's string
// table (QELModelCStrings) filled with the arguments (printf rules, at most
// 1023 characters), with the GUID of the failing interface. Nothing about
// its own failures is reported; the caller returns its HRESULT after.
#include "Guid.h"

void ReportAutomationError(const GUID& guid, unsigned id, ...);

// The same, followed by ": " and `reason` when there is one (the server's
// reason for a refusal the model recorded).
void ReportAutomationErrorBecause(const GUID& guid, const char* reason, unsigned id, ...);

// The error texts and the HRESULTs that go with them.
enum AutomationErrorText : unsigned {
    kErrRenameRefused = 44,
    kErrRenameFailed = 45,
    kErrValueRefused = 46,
    kErrNoSuchAttribute = 48,
    kErrMethodReturned = 57,
    kErrMethodCallFailed = 58,
    kErrPropertyReadOnly = 60,
};
inline constexpr HRESULT kHrRenameRefused = MakeHResult(0x800A0600u);
inline constexpr HRESULT kHrRenameFailed = MakeHResult(0x800A0601u);
inline constexpr HRESULT kHrValueRefused = MakeHResult(0x800A0602u);
inline constexpr HRESULT kHrNoSuchAttribute = MakeHResult(0x800A0802u);
inline constexpr HRESULT kHrMethodCallFailed = MakeHResult(0x800A0B01u);
inline constexpr HRESULT kHrPropertyReadOnly = MakeHResult(0x800A0401u);
// A server method's negative result code r gives 0x800A0B02 - r, kept a
// failure: for a result at or below -2146825470 the difference wraps past
// the severity bit (INT_MIN gave the success code 0x000A0B02), which is set
// again.
constexpr HRESULT MethodResultHResult(int32_t result)
{
    return static_cast<HRESULT>((0x800A0B02u - static_cast<uint32_t>(result)) | 0x80000000u);
}
