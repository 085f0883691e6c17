/*
 * Finds the value range of a method parameter in three steps. The method table finds the method,
 * the parameter table finds the parameter within it, and the method id and position read from
 * those rows are the key in the meta database.
 */
#include "MethodParamRangeTableX.h"

#include "AutomationApp.h"
#include "CoTaskMemString.h"
#include "ComVariant.h"
#include "CvtAutomation.h"
#include "MetaTableKey.h"
#include "MethodParamRangeRowX.h"
#include "MethodParamRowX.h"
#include "MethodParamTableX.h"
#include "MethodRowX.h"
#include "MethodTableX.h"

HRESULT MethodParamRangeTableX::Lookup(VARIANT method, VARIANT parameter, VARIANT, IDispatch** row)
{
    if (!row)
        return E_POINTER;
    *row = nullptr;
    // The method, then its parameter, through the tables that find them.
    ComPtr<IDispatch> methodRow;
    // Compared with S_OK instead of tested by FAILED, so a success code such as S_FALSE also ends
    // the search, with *row left null.
    if (HRESULT hr = LookupIn<MethodTableX>(methodRow, method); hr != S_OK)
        return hr;
    ComPtr<IMethodRowX> m;
    LONG methodID = 0;
    // The id is read from the row found, because the caller may have named the method by text.
    if (FAILED(methodRow.As(m)) || FAILED(m->get_ID(&methodID)))
        return E_FAIL;
    ComPtr<IDispatch> paramRow;
    if (HRESULT hr = LookupIn<MethodParamTableX>(paramRow, methodID, parameter); hr != S_OK)
        return hr;
    ComPtr<IMethodParamRowX> p;
    LONG position = 0;
    if (FAILED(paramRow.As(p)) || FAILED(p->get_Position(&position)))
        return E_FAIL;
    QELLOBApp* app = AutomationApp();
    // get_Position widened the position to LONG; the range lookup takes it as a signed 16-bit
    // value again.
    return RowOut<MethodParamRangeRowX>(
        app ? app->metaDatabase().methodParamRange(methodID, static_cast<int16_t>(position)) : nullptr, row);
}
