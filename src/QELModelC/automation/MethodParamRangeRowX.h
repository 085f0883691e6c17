/*
 * Shows one attached MethodParamRangeRow to automation clients, read-only. All its columns are
 * numeric, so each getter goes through number(), which takes the field's own integer type from the
 * member pointer and casts it to LONG.
 */
#pragma once
// The row object of the value range of a method parameter (MethodParamRangeRow).
#include "MetaRowX.h"

class MethodParamRangeRowX : public MetaRowX<IMethodParamRangeRowX, MethodParamRangeRow, XFamily::ErrorInfo> {
public:
    using MetaRowX::MetaRowX;

    HRESULT get_MethodID(LONG* value) override { return number(value, &MethodParamRangeRow::methodID); }
    HRESULT put_MethodID(LONG) override { return E_NOTIMPL; }
    // Together with the method id this is the key by which MethodParamRangeTableX looks the row
    // up.
    HRESULT get_Position(LONG* value) override { return number(value, &MethodParamRangeRow::position); }
    HRESULT put_Position(LONG) override { return E_NOTIMPL; }
    HRESULT get_EnumID(LONG* value) override { return number(value, &MethodParamRangeRow::enumID); }
    HRESULT put_EnumID(LONG) override { return E_NOTIMPL; }
    HRESULT get_Flags(LONG* value) override { return number(value, &MethodParamRangeRow::flags); }
    HRESULT put_Flags(LONG) override { return E_NOTIMPL; }
};
