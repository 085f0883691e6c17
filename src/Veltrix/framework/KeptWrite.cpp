#include "KeptWrite.h"

#include "CVeltrixApp.h"
#include "QELCallResult.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaDatabase.h"
#include "QELVariant.h"

bool HasAttribute(QELLOBObj& obj, uint32_t id)
{
    if (!id || id == QELMetaDatabase::kNoID) return false;
    QELLOBAppLock lock;
    return obj.findAttribute(id) != nullptr;
}

bool WriteKept(QELLOBObj& obj, uint32_t id, const QELVariant& value)
{
    if (!id || id == QELMetaDatabase::kNoID) return false;
    // The call's answer decides, never the field read back: the model records
    // a write the server did not carry out (refused, or out of reach), and a
    // notification may put in another form of a value that did hold (a
    // secret comes back masked).
    QELLOBAppLock lock;
    return QELCallResult::WriteHeld(obj[id], value);
}

bool WriteKeptOrSay(QELLOBObj& obj, uint32_t id, const QELString& what, const QELVariant& value)
{
    if (WriteKept(obj, id, value)) return true;
    ReportRefusedChange(what);
    return false;
}

BOOL ReportNotDone(const QELString& operation, const QELString& why)
{
    QELCallResult refusal = QELCallResult::Take(operation);
    if (refusal.message().empty() && !why.empty()) refusal = QELCallResult(refusal.status(), why, refusal.operation());
    if (CVeltrixApp* app = CVeltrixApp::Instance()) app->ReportRefusal(refusal);
    return FALSE;
}

BOOL ReportRefusedChange(const QELString& what, const QELString& why) { return ReportNotDone("change " + what, why); }
