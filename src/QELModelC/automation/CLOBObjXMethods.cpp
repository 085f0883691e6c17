// Server methods run through a model object's automation wrapper: by name
// as members (Invoke with 0x20000000 | method id) and through InvokeMethod.
// Arguments are in the order of an IDispatch call, last first: parameter p
// of n is element lb + n - p of the parameter array.
#include <deque>

#include "AutomationApp.h"
#include "CLOBObjX.h"
#include "ComVariant.h"
#include "CvtAutomation.h"
#include "MethodResults.h"
#include "QELException.h"
#include "QELLOBObj.h"
#include "QELXmitRecords.h"
#include "ReportAutomationError.h"
#include "SafeArray.h"
#include "XCMETHOD_PARAMS.h"

namespace {

// Bounds the chain of default properties followed by resolveMethod: depths 0 to 8 are accepted. An
// object whose default property is itself would otherwise recurse without end.
constexpr int kMaxDepth = 8;

struct Argument {
    tagQELVARIANT value;
    bool byRef;
};

// The parameter records of the arguments: one per argument that is by
// reference or has a value, at its position; the others are left out but
// keep their positions.
tagMETHOD_PARAMS* records(std::deque<Argument>& arguments)
{
    // Only the filled records are counted, while the array has room for every argument. With three
    // arguments whose second is empty and by value, count is 2 and the ids are 1 and 3, so the
    // position travels in the id and not in the index.
    auto* in = new tagMETHOD_PARAMS{};
    in->params = QELXmit::alloc<tagMETHOD_PARAM>(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        Argument& a = arguments[i];
        if (!a.byRef && a.value.type == QELV_NONE) {
            QELVariant::freeXmit(&a.value);
            continue;
        }
        tagMETHOD_PARAM& r = in->params[in->count++];
        r.id = static_cast<uint16_t>(i + 1);
        r.type = a.value.type != QELV_NONE ? METHOD_PARAM_VALUE : METHOD_PARAM_NONE;
        r.value = a.value;  // the record takes over what the value points to
    }
    // From here on the records alone refer to the contents of the values. The caller has to take
    // the number of arguments before this call.
    arguments.clear();
    return in;
}

}  // namespace

// Reduces the argument to a method row: a VT_I4 is looked up as an id, a string as a name, and an
// object is replaced by its default property and tried again one level deeper. Other types, VT_I2
// among them, are refused, and so is an id or name without a row.
HRESULT CLOBObjX::resolveMethod(const VARIANT& method, const MethodRow*& row, int depth)
{
    QELLOBApp* app = AutomationApp();
    if (!app || depth > kMaxDepth)
        return E_INVALIDARG;
    ComVariant plain;
    HRESULT hr = VariantCopyInd(&plain, &method);
    if (FAILED(hr))
        return E_INVALIDARG;
    switch (plain.vt) {
    case VT_I4: row = app->method(static_cast<int32_t>(plain.lVal)); break;
    case VT_BSTR: row = app->method(BstrToAnsi(plain.bstrVal).c_str()); break;
    case VT_DISPATCH: {
        ComVariant value;
        hr = plain.pdispVal ? GetDefaultProperty(plain.pdispVal, &value) : E_INVALIDARG;
        return FAILED(hr) ? hr : resolveMethod(value, row, depth + 1);
    }
    default: return E_INVALIDARG;
    }
    return row ? S_OK : E_INVALIDARG;
}

HRESULT CLOBObjX::CallMethod(VARIANT method, VARIANT parameters, LONG* resultCode)
{
    const MethodRow* row = nullptr;
    HRESULT hr = resolveMethod(method, row, 0);
    if (FAILED(hr))
        return hr;
    const int32_t methodID = row->id;
    const QELString methodName = row->name;

    // The parameters read through a reference; a plain array is used as it
    // is, so that the output values land in it.
    ComVariant owned;
    // This is a shallow copy that owns nothing. After a by-reference argument it shares the array
    // held by owned, which therefore has to live until the end of the call.
    VARIANT params = parameters;
    if (parameters.vt & VT_BYREF) {
        hr = VariantCopyInd(&owned, &parameters);
        if (FAILED(hr))
            return hr;
        params = owned;
    }
    const bool isArray = params.vt == (VT_ARRAY | VT_VARIANT) && params.parray;

    std::deque<Argument> arguments;
    auto addArgument = [&](const VARIANT& value) {
        // Pushing to the front turns the last-first order round: elements C, B, A become A, B, C,
        // so index i holds parameter i + 1, as records expects.
        arguments.push_front(Argument{CvtVariantToXmit(&value), (value.vt & VT_BYREF) != 0});
    };
    // These bounds make the loop run zero times for an array without elements.
    LONG lb = 0, ub = -1;
    if (isArray) {
        SafeArrayGetLBound(params.parray, 1, &lb);
        SafeArrayGetUBound(params.parray, 1, &ub);
        for (LONG i = lb; i <= ub; ++i) {
            ComVariant element;
            SafeArrayGetElement(params.parray, &i, &element);
            addArgument(element);
        }
    } else {
        addArgument(params);
    }
    // Taken before records empties the deque; the placing of the output values below depends on
    // it.
    const LONG n = static_cast<LONG>(arguments.size());
    tagMETHOD_PARAMS* in = records(arguments);
    tagMETHOD_PARAMS* out = nullptr;
    int32_t result = 0;
    bool caught = false;
    hr = S_OK;
    try {
        unsigned long status = 0;
        QELString text;
        m_obj->invokeMethod(static_cast<uint32_t>(methodID), in, &out, &status, &text);
        // Keeps the low 32 bits and reads them as signed, so 0xFFFFFFFF becomes -1. A negative
        // code counts as a failure of the method, and its output values are then not copied back.
        result = static_cast<int32_t>(static_cast<uint32_t>(status));
        if (result < 0) {
            ReportAutomationError(ILOBObjX::iid, kErrMethodReturned, methodName.c_str(), static_cast<int>(result),
                                  text.c_str());
            hr = MethodResultHResult(result);
        } else if (out && isArray) {
            QELLOBApp* app = AutomationApp();
            for (uint32_t k = 0; k < out->count; ++k) {
                const tagMETHOD_PARAM& record = out->params[k];
                const MethodParamRow* param =
                    app ? app->methodParam(methodID, static_cast<int16_t>(record.id)) : nullptr;
                // An output record whose id has no parameter row ends the copying; values stored
                // before it stay in place.
                if (!param) {
                    hr = E_INVALIDARG;
                    break;
                }
                ComVariant value;
                // Assigning through the base takes the returned contents over without a copy, and
                // value releases them at the end of the round.
                static_cast<VARIANT&>(value) = CvtMethodParamToVariant(&record, param->name.c_str());
                // With lb = 0 and n = 3, position 1 gives element 2 and position 3 gives element
                // 0. A position above n falls below lb, and the fetch that follows fails.
                LONG target = lb + n - param->position;
                ComVariant element;
                HRESULT got = SafeArrayGetElement(params.parray, &target, &element);
                if (FAILED(got)) {
                    hr = got;
                    break;
                }
                // The fetched element is a copy, but a pointer in it still leads to the caller's
                // storage. A VARIANT reference takes the value as it is, a typed reference takes
                // it converted, and a plain element is replaced in the array itself.
                if (element.vt == (VT_BYREF | VT_VARIANT)) {
                    VariantCopy(element.pvarVal, &value);
                } else if (element.vt & VT_BYREF) {
                    if (FAILED(CopyToByRefArgument(&element, &value))) {
                        // The method has already run, so a value that can't be converted gives
                        // S_FALSE instead of an error, and the remaining outputs are left out.
                        hr = S_FALSE;
                        break;
                    }
                } else {
                    hr = SafeArrayPutElement(params.parray, &target, &value);
                }
            }
        }
    } catch (const QELException& e) {
        const QELString reason = e.messages().empty() ? QELString() : e.messages().front().text;
        ReportAutomationError(ILOBObjX::iid, kErrMethodCallFailed, methodName.c_str(), reason.c_str());
        hr = kHrMethodCallFailed;
        caught = true;
    } catch (...) {
        ReportAutomationError(ILOBObjX::iid, kErrMethodCallFailed, methodName.c_str(), "");
        hr = kHrMethodCallFailed;
        caught = true;
    }
    // The code is stored for a negative result too. After an exception it stays as the caller set
    // it.
    if (!caught && resultCode)
        *resultCode = result;
    XCMETHOD_PARAMS::release(in);
    XCMETHOD_PARAMS::release(out);
    return hr;
}

// Runs the method on a copy of the parameter array and hands that copy back in results, with the
// plain output values filled in. The caller's own array keeps its elements, though storage they
// refer to can still be written. The method's code isn't returned here; a negative one shows in
// the HRESULT.
HRESULT CLOBObjX::InvokeMethod(VARIANT method, VARIANT parameters, VARIANT* results)
{
    if (!results)
        return E_POINTER;
    LONG code = 0;
    VariantClear(results);
    // A single parameter has no array to receive outputs, so results becomes an empty array.
    if ((parameters.vt & ~VT_BYREF) != (VT_ARRAY | VT_VARIANT)) {
        results->vt = VT_ARRAY | VT_VARIANT;
        results->parray = SafeArrayCreateVector(VT_VARIANT, 0, 0);
        if (!results->parray) {
            VariantInit(results);
            return E_OUTOFMEMORY;
        }
        return CallMethod(method, parameters, &code);
    }
    SAFEARRAY* given = (parameters.vt & VT_BYREF) ? (parameters.pparray ? *parameters.pparray : nullptr)
                                                   : parameters.parray;
    SAFEARRAY* copy = nullptr;
    HRESULT hr = SafeArrayCopy(given, &copy);
    if (FAILED(hr))
        return hr;
    // A null array in the parameters may yield a null copy; an empty array then stands in for it.
    if (!copy)
        copy = SafeArrayCreateVector(VT_VARIANT, 0, 0);
    results->vt = VT_ARRAY | VT_VARIANT;
    results->parray = copy;
    // Passed by value and without VT_BYREF, the argument shares its array pointer with results,
    // which is how the outputs reach the caller.
    return CallMethod(method, *results, &code);
}

HRESULT CLOBObjX::invokeMethodId(DISPID id, DISPPARAMS* params, VARIANT* result)
{
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!params)
        params = &none;
    // For example, 0x20000005 becomes method id 5.
    const int32_t methodID = id & ~kMethodBit;
    QELLOBApp* app = AutomationApp();
    ComVariant arguments;
    arguments.vt = VT_ARRAY | VT_VARIANT;
    if (params->cNamedArgs == 0) {
        // Positional arguments already come last first, so they are copied index by index.
        arguments.parray = SafeArrayCreateVector(VT_VARIANT, 0, params->cArgs);
        for (UINT i = 0; arguments.parray && i < params->cArgs; ++i) {
            LONG at = static_cast<LONG>(i);
            SafeArrayPutElement(arguments.parray, &at, &params->rgvarg[i]);
        }
    } else {
        // Named arguments go to their parameters' places among all the
        // method's parameters (positions 1, 2, ... as long as there are rows).
        LONG m = 0;
        while (app && app->methodParam(methodID, static_cast<int16_t>(m + 1)))
            ++m;
        // Elements start out as VT_EMPTY, so a parameter that gets no argument is later left out
        // by records and the others keep their positions.
        arguments.parray = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(m));
        for (UINT i = 0; arguments.parray && i < params->cArgs; ++i) {
            LONG at = static_cast<LONG>(i);
            if (i < params->cNamedArgs) {
                // The mask keeps the low 24 bits, the name's string id, and drops range bits such
                // as kAttributeBit.
                const char* name = app ? app->idToString(static_cast<uint32_t>(params->rgdispidNamedArgs[i]) & 0xFFFFFFu)
                                       : nullptr;
                const MethodParamRow* row = name ? app->methodParam(methodID, name) : nullptr;
                if (!row)
                    return E_INVALIDARG;
                // With m = 3, the parameter at position 1 goes to element 2 and the one at
                // position 3 to element 0.
                at = m - row->position;
            }
            if (FAILED(SafeArrayPutElement(arguments.parray, &at, &params->rgvarg[i])))
                return E_INVALIDARG;  // an argument beyond the method's parameters
        }
    }
    if (!arguments.parray) {
        arguments.vt = VT_EMPTY;
        return E_OUTOFMEMORY;
    }
    LONG code = 0;
    HRESULT hr = CallMethod(ComVariant::Long(methodID), arguments, &code);
    // The member's value is the method's code, set on failure as well; it is 0 if the call didn't
    // get as far as a code. Outputs reach the caller only through by-reference arguments, because
    // the array is local.
    if (result) {
        VariantClear(result);
        result->vt = VT_I4;
        result->lVal = code;
    }
    return hr;
}
