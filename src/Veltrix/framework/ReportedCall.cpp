/*
 * Wraps model calls so that their failures reach the operator. ReportedCall handles what a call
 * throws, while the other two functions handle a refusal the model has recorded without throwing.
 */
#include "ReportedCall.h"

#include "CVeltrixApp.h"
#include "QELCallResult.h"
#include "QELInvokeMethodException.h"

BOOL ReportedCall(const std::function<BOOL()>& fn)
{
    CVeltrixApp* app = CVeltrixApp::Instance();
    try {
        // The method exception is caught ahead of the general one, since it has a reporter of its
        // own.
        return fn();
    } catch (const QELInvokeMethodException& e) {
        if (app) app->ReportMethodException(e, nullptr);
    } catch (const QELException& e) {
        if (app) app->ReportException(e);
    } catch (...) {
        if (app) app->ReportUnknownException();
    }
    return FALSE;
}

QELString WithServerReason(const QELString& text)
{
    if (!QELCallResult::Last().refused()) return text;
    const QELString reason = QELCallResult::Take(QELString()).reason();
    return reason.empty() ? text : QELString(text + "\n\n" + reason);
}

BOOL ReportServerRefusal(const QELString& operation)
{
    if (CVeltrixApp* app = CVeltrixApp::Instance()) return app->ReportLastRefusal(operation);
    // Without an application nothing is shown, but the record is still taken so that it does not
    // linger.
    QELCallResult::Take(operation);
    return FALSE;
}
