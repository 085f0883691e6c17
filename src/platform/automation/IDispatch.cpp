/*
 * Helpers around IDispatch calls: one reads a default property, the other frees what a failed call
 * left in an EXCEPINFO.
 */
#include "IDispatch.h"

#include "Bstr.h"

HRESULT GetDefaultProperty(IDispatch* object, VARIANT* result)
{
    if (!object || !result)
        return E_POINTER;
    // Clearing reads the old value, so result must already be an initialised VARIANT.
    VariantClear(result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    return object->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, result, nullptr, nullptr);
}

void ClearExcepInfo(EXCEPINFO* info)
{
    if (!info)
        return;
    SysFreeString(info->bstrSource);
    SysFreeString(info->bstrDescription);
    SysFreeString(info->bstrHelpFile);
    *info = EXCEPINFO{};
}
