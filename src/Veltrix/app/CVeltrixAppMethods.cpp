// Method texts: a server method called by a short text on an object.
#include "CMainFrame.h"
#include "CQELObjectView.h"
#include "CVeltrixApp.h"
#include "DynamicMenuItem.h"
#include "MethodText.h"
#include "ObjMacros.h"
#include "PromptService.h"
#include "QELException.h"
#include "QELInvokeMethodException.h"
#include "QELLOBApp.h"
#include "QELLOBAppLock.h"
#include "QELLOBObj.h"
#include "QELMetaRows.h"
#include "QELMethodParamV.h"
#include "XCMETHOD_PARAMS.h"

namespace {

// Runs a server method, given as a short text, on an object. The method's name is looked up in the
// model's meta data, each written parameter is matched to a declared one and converted to its
// native type, and the finished block goes to the object's invokeMethod. ExecuteMethod picks the
// active view's current object, ExecuteMethodOn adds the wait cursor and the status line, and both
// end in InvokeMethod, where errors are shown to the operator.
QELLOBApp* Model() { return dynamic_cast<QELLOBApp*>(g_theQELAbstractApp); }

constexpr int32_t kInput = 1, kOutput = 2, kNotOutput = 4;

// Flags 2 and 3 are outputs (3 is an input as well); 6 and 7 are not, since the 4 overrides the 2.
bool IsOutput(const MethodParamRow& row) { return (row.flags & kOutput) && !(row.flags & kNotOutput); }

}  // namespace

// On TRUE the caller owns *result and must release it; on FALSE it is null. A parameter that is
// both input and output is listed in outputs only.
BOOL CVeltrixApp::InvokeMethod(QELLOBObj* obj, const QELString& text, tagMETHOD_PARAMS** result,
                               std::vector<const MethodParamRow*>* inputs, std::vector<const MethodParamRow*>* outputs,
                               QELLOBObj* expandFrom)
{
    if (result) *result = nullptr;
    if (inputs) inputs->clear();
    if (outputs) outputs->clear();
    QELLOBApp* model = Model();
    if (!obj || !model) return FALSE;

    // The method and its parameters from the meta data (rows the meta data
    // keeps), with their native types.
    int32_t methodId = 0;
    std::vector<std::pair<const MethodParamRow*, int>> declared;
    {
        // Held for the lookups only; the server call below runs without it.
        QELLOBAppLock lock;
        const MethodRow* method = model->method(MethodText::GetMethodName(text).c_str());
        if (method) {
            methodId = method->id;
            // Positions count from 1 without gaps: the first missing number ends the list.
            for (int16_t n = 1;; ++n) {
                const MethodParamRow* row = model->methodParam(methodId, n);
                if (!row) break;
                const MethodParamTypeRow* type = model->methodParamType(row->paramType.c_str());
                // A type the meta data lacks is passed on as 0.
                declared.emplace_back(row, type ? type->type : 0);
            }
        }
    }
    // Id 0 stands for a name the meta data does not know.
    if (!methodId) {
        PromptService::MessageBox(nullptr, "Method Not Defined", QELString(), MB_ICONERROR);
        return FALSE;
    }

    QELMethodParamV params(static_cast<uint32_t>(methodId));
    std::vector<MethodTextParam> written;
    bool wellFormed = MethodText::Split(text, written);
    for (const MethodTextParam& p : written) {
        if (!wellFormed) break;
        const std::pair<const MethodParamRow*, int>* param = nullptr;
        // No break: of two declared parameters with one name, the later is used.
        for (const auto& d : declared)
            if (d.first->name == p.name) param = &d;
        if (!param) {
            wellFormed = false;
            break;
        }
        // Each value on its own: what a placeholder brings stays inside it.
        const QELString value =
            expandFrom ? ObjMacros::Expand(
                             p.value, [expandFrom](const QELString& name) { return ObjMacros::ValueOf(expandFrom, name); },
                             false)
                       : p.value;
        QELVariant v;
        wellFormed = MethodText::Value(value, p.quoted, param->second, v);
        if (wellFormed) params.append(static_cast<uint16_t>(param->first->position), v);
    }
    if (!wellFormed) {
        PromptService::MessageBox(nullptr, "Method parameters formatted incorrectly.", QELString(), MB_ICONERROR);
        return FALSE;
    }
    for (const auto& [row, type] : declared) {
        if (IsOutput(*row)) {
            if (outputs) outputs->push_back(row);
            // Every output-only parameter goes with an empty value, behind
            // the values of the text: one the text gives goes twice, the
            // text's value first.
            if (!(row->flags & kInput)) params.append(static_cast<uint16_t>(row->position), QELVariant(""));
        } else if (row->flags & kInput) {
            if (inputs) inputs->push_back(row);
        }
    }

    tagMETHOD_PARAMS* in = params.toXmit();
    tagMETHOD_PARAMS* out = nullptr;
    BOOL ok = FALSE;
    try {
        obj->invokeMethod(params.methodID(), in, &out);
        ok = TRUE;
    } catch (const QELInvokeMethodException& e) {
        ReportMethodException(e, &params);
    } catch (const QELException& e) {
        ReportException(e);
    } catch (...) {
        ReportUnknownException();
    }
    // Reached after each of the catches too, so the input block is freed on failure as well.
    XCMETHOD_PARAMS::release(in);
    // The output block has one owner: the caller that asked for it, or this method, which drops
    // it.
    if (ok && result) *result = out;
    else XCMETHOD_PARAMS::release(out);
    return ok;
}

BOOL CVeltrixApp::ExecuteMethod(const QELString& text, const QELString& label, BOOL showStatus, BOOL expand)
{
    CQELObjectView* view = GetActiveObjectView();
    return ExecuteMethodOn(view ? view->GetCurObj(nullptr, 0) : nullptr, text, label, showStatus, expand);
}

BOOL CVeltrixApp::ExecuteMethodOn(QELLOBObj* obj, const QELString& text, const QELString& label, BOOL showStatus,
                                  BOOL expand)
{
    CWaitCursor wait;
    if (!obj) return FALSE;
    tagMETHOD_PARAMS* result = nullptr;
    const BOOL ok = InvokeMethod(obj, text, &result, nullptr, nullptr, expand ? obj : nullptr);
    XCMETHOD_PARAMS::release(result);
    // TRUE needs both a finished call and showStatus; without showStatus the answer is FALSE even
    // after a success.
    if (!ok || !showStatus) return FALSE;
    const QELString shown = DynamicMenuItem::ShownText(label);
    if (CMainFrame* main = GetMainFrame()) main->SetStatusText("Method '" + shown + "' executed successfully.");
    return TRUE;
}
