/*
 * Turns a method text into a call on a model object. The name is looked up in the meta database,
 * the arguments are matched by name with the parameter rows, and the values go out as one transmit
 * record whose answer stays in m_result. Run starts by dropping what the previous run left, so the
 * result, the reports and the parameter lists describe the latest run. Reports go to the operator
 * or into m_reports, as KeepReports chose.
 */
#include "MethodInvocation.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "MethodCallText.h"
#include "PromptService.h"
#include "QELAbstractApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaDatabase.h"
#include "QELMethodParamV.h"
#include "ReportedCall.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "XCMETHOD_PARAMS.h"

namespace {

const StringTable::Entries kStrings{
    {IDS_METHODTEXT_NOT_DEFINED, "Method Not Defined"},
    {IDS_METHODTEXT_PARAMS_INCORRECT, "Method parameters formatted incorrectly."},
};

// A number of the text as the server should get it: whole numbers that fit
// as longs, anything with a fraction or an exponent as a double.
QELVariant NumberValue(const QELString& text) {
    // "12" becomes the whole number 12; "1.5" and "1e3" skip this branch and become doubles.
    // "3000000000" enters it but exceeds the 32-bit range, so it falls through to a double too.
    // errno is cleared first because strtoll sets it on overflow but never resets it.
    if (text.find_first_of(".eE") == QELString::npos) {
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        if (errno == 0 && *end == '\0' && v >= std::numeric_limits<int32_t>::min() &&
            v <= std::numeric_limits<int32_t>::max())
            return QELVariant(static_cast<int32_t>(v));
    }
    return QELVariant(std::strtod(text.c_str(), nullptr));
}

}  // namespace

void MethodInvocation::Reports::Show() const {
    if (messageId) PromptService::MessageBox(nullptr, LoadString(messageId), QELString(), MB_ICONERROR | MB_OK);
    // The kept exception is raised again inside ReportedCall, so it gets the same report as one
    // raised by a call that was not kept.
    if (error) ReportedCall([this]() -> BOOL { std::rethrow_exception(error); });
}

void MethodInvocation::Report(unsigned messageId) {
    Reports reports;
    reports.messageId = messageId;
    if (m_bKeepReports) m_reports = reports;
    else reports.Show();
}

MethodInvocation::~MethodInvocation() { Release(); }

void MethodInvocation::Release() {
    XCMETHOD_PARAMS::release(m_result);
    m_result = nullptr;
}

tagMETHOD_PARAMS* MethodInvocation::TakeResult() {
    // Ownership moves to the caller: with m_result cleared, neither the destructor nor the next
    // Run releases the record.
    tagMETHOD_PARAMS* r = m_result;
    m_result = nullptr;
    return r;
}

QELString MethodInvocation::MethodName(const QELString& methodText) {
    if (methodText.empty() || methodText[0] == ' ') return QELString();
    // "_Start a=1" has its blank at 6, so substr(1, 5) gives "Start". Without a blank, find
    // returns npos and min brings the end back to the text's size.
    const size_t start = methodText[0] == '_' ? 1 : 0;
    const size_t end = std::min(methodText.find(' '), methodText.size());
    return QELString(methodText.substr(start, end - start));
}

QELString MethodInvocation::MethodTextOf(const QELString& commandText) {
    // The first underscore is the one that cuts: "[T]_Start a=b_c" gives "Start a=b_c", with the
    // later one left in the value.
    const size_t underscore = commandText.find('_');
    return underscore == QELString::npos ? commandText : QELString(commandText.substr(underscore + 1));
}

const MethodRow* MethodInvocation::MethodOf(const QELString& commandText) {
    if (!g_theQELAbstractApp) return nullptr;
    QELLOBAppLock lock;
    return g_theQELAbstractApp->metaDatabase().method(MethodName(MethodTextOf(commandText)).c_str());
}

bool MethodInvocation::ParseParams(const QELString& methodText, const std::vector<const MethodParamRow*>& params,
                                   QELMethodParamV& values) {
    // A text without a blank has no arguments and is well formed. Parameters the text leaves out
    // are not looked for here, so a missing input is no parse error.
    const size_t blank = methodText.find(' ');
    if (blank == QELString::npos) return true;
    std::vector<MethodCallArg> args;
    if (!MethodCallText::ParseCommandArgs(methodText, blank + 1, args)) return false;
    for (const MethodCallArg& arg : args) {
        const MethodParamRow* row = nullptr;
        for (const MethodParamRow* p : params)
            if (p->name == arg.name) row = p;
        if (!row) return false;
        // The parameter's position serves as its id in the record. Arguments are appended as they
        // are met: one given twice goes in twice, and after a false return values may hold those
        // before the bad one.
        const uint16_t id = static_cast<uint16_t>(row->position);
        if (arg.quoted) values.append(id, QELVariant(arg.value));
        else values.append(id, NumberValue(arg.value));
    }
    return true;
}

bool MethodInvocation::Run(QELLOBObj* obj, const QELString& methodText) {
    Release();
    m_reports = Reports();
    m_inputs.clear();
    m_outputs.clear();
    if (!obj || !g_theQELAbstractApp) return false;

    const MethodRow* method = nullptr;
    std::vector<const MethodParamRow*> params;
    {
        // The lock ends with this block, so it is not held while a message box waits for the
        // operator or while the method runs.
        QELLOBAppLock lock;
        const QELMetaDatabase& db = g_theQELAbstractApp->metaDatabase();
        method = db.method(MethodName(methodText).c_str());
        if (method) {
            auto it = db.methodParamIterator(method->id);
            while (const MethodParamRow* p = it()) params.push_back(p);
        }
    }
    if (!method) {
        Report(IDS_METHODTEXT_NOT_DEFINED);
        return false;
    }
    QELMethodParamV values(static_cast<uint32_t>(method->id));
    if (!ParseParams(methodText, params, values)) {
        Report(IDS_METHODTEXT_PARAMS_INCORRECT);
        return false;
    }
    for (const MethodParamRow* p : params) {
        // With flags 3 a row lands in m_outputs alone, with 5 or 7 in m_inputs, and with 6 in
        // neither list.
        if ((p->flags & 2) && !(p->flags & 4)) m_outputs.push_back(p);
        else if (p->flags & 1) m_inputs.push_back(p);
    }
    for (const MethodParamRow* p : m_outputs)
        if (!(p->flags & 1)) values.append(static_cast<uint16_t>(p->position), QELVariant(""));

    tagMETHOD_PARAMS* in = values.toXmit();
    // invokeMethod tells of failure by raising, so the call itself can return TRUE; ReportedCall
    // needs that BOOL.
    const auto call = [&] {
        obj->invokeMethod(static_cast<uint32_t>(method->id), in, &m_result);
        return TRUE;
    };
    bool ok = true;
    if (!m_bKeepReports) {
        ok = ReportedCall(call);
    } else {
        try {
            call();
        } catch (...) {
            // The exception_ptr keeps the exception alive after this handler, so that another
            // thread can show it later.
            m_reports.error = std::current_exception();
            ok = false;
        }
    }
    XCMETHOD_PARAMS::release(in);
    // A call that failed may have set m_result already; dropping it makes Result() null after a
    // false return.
    if (!ok) Release();
    return ok;
}
