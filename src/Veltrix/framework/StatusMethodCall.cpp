/*
 * Runs a named server method on an object and helps to read what comes back. The public Run and
 * RunNamed forms differ only in how they fill the parameter list; Invoke does the lookup, the
 * call, the reporting and the clean-up for them. On success the caller owns the result and reads
 * it with ResultValue, and PrepareRowFields readies a row's fields before an object is made from
 * it.
 */
#include "StatusMethodCall.h"

#include <functional>

#include "CVeltrixApp.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELException.h"
#include "QELInvokeMethodException.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMethodParamV.h"
#include "QELVFieldV.h"
#include "StateListIds.h"
#include "StringTable.h"
#include "XCMETHOD_PARAMS.h"

namespace StatusMethodCall {

namespace {
// Runs the method with the parameters fill builds for its id.
bool Invoke(QELLOBObj& obj, const char* method, const std::function<void(QELMethodParamV&)>& fill, long& methodId,
            tagMETHOD_PARAMS*& result)
{
    // Cleared first, so that each early return leaves the caller with no result.
    result = nullptr;
    if (!g_theQELAbstractApp || !method) return false;
    const MethodRow* row = nullptr;
    {
        // The lock covers the lookup alone and is released before the message box and the server
        // call, both of which can take long.
        QELLOBAppLock lock;
        row = g_theQELAbstractApp->metaDatabase().method(method);
    }
    if (!row) {
        AfxMessageBox(AfxFormatString1(IDS_METHOD_NOT_DEFINED, method), MB_OK);
        return false;
    }
    // Set before the call, so the caller has the id even when the call itself fails.
    methodId = row->id;
    // Declared outside the try block because the report of a method exception is given these
    // parameters.
    QELMethodParamV in;
    fill(in);
    tagMETHOD_PARAMS* sent = nullptr;
    // Refers to the pointer itself, which toXmit fills later, and frees the sent block on success
    // and on an exception alike.
    struct Free {
        tagMETHOD_PARAMS*& p;
        ~Free() { XCMETHOD_PARAMS::release(p); }
    } freeSent{sent};
    CVeltrixApp* app = CVeltrixApp::Instance();
    try {
        sent = in.toXmit();
        obj.invokeMethod(static_cast<uint32_t>(methodId), sent, &result);
        return true;
    } catch (const QELInvokeMethodException& e) {
        if (app) app->ReportMethodException(e, &in);
    } catch (const QELException& e) {
        if (app) app->ReportException(e);
    } catch (...) {
        if (app) app->ReportUnknownException();
    }
    // An exception may come after a result was stored; it is freed here because the caller gets
    // none on false.
    XCMETHOD_PARAMS::release(result);
    result = nullptr;
    return false;
}
}  // namespace

bool Run(QELLOBObj& obj, const char* method, const Parameters& params, long& methodId, tagMETHOD_PARAMS*& result)
{
    // The fill function runs only after Invoke has checked the application and found the method,
    // so it uses the application without a test of its own.
    return Invoke(
        obj, method,
        [&](QELMethodParamV& in) {
            for (const auto& [name, value] : params)
                in.append(static_cast<uint16_t>(g_theQELAbstractApp->methodAndParamNameToID(method, name.c_str())),
                          QELVariant(value.c_str()));
        },
        methodId, result);
}

bool RunNamed(QELLOBObj& obj, const char* method, const std::vector<std::pair<QELString, QELVariant>>& params,
              long& methodId, tagMETHOD_PARAMS*& result)
{
    return Invoke(
        obj, method,
        [&](QELMethodParamV& in) {
            for (const auto& [name, value] : params)
                in.append(static_cast<uint16_t>(g_theQELAbstractApp->methodAndParamNameToID(method, name.c_str())),
                          value);
        },
        methodId, result);
}

bool Run(QELLOBObj& obj, const char* method, const std::vector<QELVariant>& values, tagMETHOD_PARAMS*& result)
{
    long methodId = 0;
    return Invoke(
        obj, method,
        [&](QELMethodParamV& in) {
            // Parameter ids start at 1: values[0] is sent as parameter 1, values[1] as parameter
            // 2.
            for (size_t i = 0; i < values.size(); ++i) in.append(static_cast<uint16_t>(i + 1), values[i]);
        },
        methodId, result);
}

bool ResultValue(const tagMETHOD_PARAMS* result, uint16_t id, QELVariant& value)
{
    if (!result || !result->params) return false;
    // An entry with the right id but another type is passed over. The first that fits both decides
    // the answer, even when its conversion fails.
    for (uint32_t i = 0; i < result->count; ++i)
        if (result->params[i].id == id && result->params[i].type == METHOD_PARAM_VALUE)
            return value.fromXmitToTarget(&result->params[i].value);
    return false;
}

void PrepareRowFields(QELVFieldV& fields, const char* cid, const char* fullName)
{
    auto id = [](const char* name) {
        return g_theQELAbstractApp ? g_theQELAbstractApp->stringToId(name) : QELAttributeContainer::kNoID;
    };
    const uint32_t cidId = id("cid"), nameId = id("name"), fullId = id(fullName);
    if (!fields.find(cidId)) fields.emplace_back(cidId, QELVariant(cid));
    // Looked up after the class code was added, since adding a field may move the others in
    // memory.
    QELVField* n = fields.find(nameId);
    if (!n) return;
    if (!fields.find(fullId)) {
        // Copied before the name is shortened below, so the full path survives under fullName. A
        // row that already has that field keeps it unchanged.
        QELVField copy(*n);
        copy.setId(fullId);
        copy.setName(fullName);
        fields.push_back(copy);
        // The push_back may have moved the fields, so the earlier pointer must not be used again.
        n = fields.find(nameId);
    }
    if (n->isNull()) return;
    const QELString text = n->asString();
    const size_t slash = text.rfind('/');
    // For "PLEX1/REGION7" the slash is at 5 and the text from 6 on is kept. For "PLEX1/" the slash
    // is also at 5, but 6 is not less than the size 6, so the name stays.
    if (slash != QELString::npos && slash + 1 < text.size())
        n->setValueSilently(QELVariant(text.substr(slash + 1).c_str()));
}

}  // namespace StatusMethodCall
