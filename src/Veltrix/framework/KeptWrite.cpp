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
    // Under the model lock: the notification of this very change can come
    // before the call's answer and put in another form of the value (a
    // secret comes back masked), which is no refusal.
    QELLOBAppLock lock;
    QELCallResult::Clear();
    QELVField& field = obj[id];
    field = value;
    return field.asString() == value.asString();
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
