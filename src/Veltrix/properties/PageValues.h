#pragma once
// Writing one value of the sheet's object from a page: the value is
// assigned and read back, since the model puts back a value the server
// refused (and keeps the server's reason, QELCallResult). False for an
// attribute the meta data lacks (id 0) or a refusal.
#include "CWnd.h"
#include "PromptService.h"
#include "QELCallResult.h"
#include "ReportedCall.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "XCMETHOD_PARAMS.h"
#include "QELVariant.h"

inline bool WriteKept(QELLOBObj& obj, uint32_t id, const QELVariant& value)
{
    if (!id) return false;
    // Under the model lock: the notification of this very change can come
    // before the call's answer and put in another form of the value (a
    // secret comes back masked), which is no refusal.
    QELLOBAppLock lock;
    QELCallResult::Clear();
    QELVField& field = obj[id];
    field = value;
    return field.asString() == value.asString();
}

// The same, showing the server's reason through the console's reporter when
// it did not keep the value of the attribute `name` (the value itself is
// not shown).
inline bool WriteKeptOrSay(CWnd&, QELLOBObj& obj, uint32_t id, const char* name, const QELVariant& value)
{
    if (WriteKept(obj, id, value)) return true;
    ReportServerRefusal(QELString("change the value of \"") + name + "\"");
    return false;
}

// Releases a method's parameter list when the scope ends, on every path.
struct ReleasedOnExit {
    explicit ReleasedOnExit(tagMETHOD_PARAMS*& p) : params(p) {}
    ReleasedOnExit(const ReleasedOnExit&) = delete;
    ReleasedOnExit& operator=(const ReleasedOnExit&) = delete;
    ~ReleasedOnExit() { XCMETHOD_PARAMS::release(params); }
    tagMETHOD_PARAMS*& params;
};
