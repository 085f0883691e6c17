/*
 * Looks a method up by name, sends its parameters as texts and hands the answer back through
 * result. After true the caller owns result; after false it is null. What is raised while the
 * record is built for sending or the method runs goes to the application's reports and ends in
 * false.
 */
#include "StatusMethodCall.h"

#include "CVeltrixApp.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELException.h"
#include "QELInvokeMethodException.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMethodParamV.h"
#include "StatusViewIds.h"
#include "StringTable.h"
#include "XCMETHOD_PARAMS.h"

namespace StatusMethodCall {

bool Run(QELLOBObj& obj, const char* method, const Parameters& params, long& methodId, tagMETHOD_PARAMS*& result)
{
    result = nullptr;
    if (!g_theQELAbstractApp || !method) return false;
    const MethodRow* row = nullptr;
    {
        // Held for the lookup only, so the message box below does not wait with the model locked.
        QELLOBAppLock lock;
        row = g_theQELAbstractApp->metaDatabase().method(method);
    }
    if (!row) {
        AfxMessageBox(AfxFormatString1(IDS_METHOD_NOT_DEFINED, method), MB_OK);
        return false;
    }
    methodId = row->id;
    QELMethodParamV in;
    for (const auto& [name, value] : params)
        in.append(static_cast<uint16_t>(g_theQELAbstractApp->methodAndParamNameToID(method, name.c_str())),
                  QELVariant(value.c_str()));
    tagMETHOD_PARAMS* sent = nullptr;
    // Free refers to the pointer itself, not to its value at this point, so it releases whatever
    // toXmit stores later, on return and after each handler alike.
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
        // This report also takes the parameters, which is why the method exception has its own
        // handler ahead of the general ones.
        if (app) app->ReportMethodException(e, &in);
    } catch (const QELException& e) {
        if (app) app->ReportException(e);
    } catch (...) {
        if (app) app->ReportUnknownException();
    }
    // The call may have set result before it raised.
    XCMETHOD_PARAMS::release(result);
    result = nullptr;
    return false;
}

}  // namespace StatusMethodCall
