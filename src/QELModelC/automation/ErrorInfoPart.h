#pragma once
// The part of a table or row object of the error-information families:
// ISupportErrorInfo (S_OK only for the object's own interface) and a
// connection-point container that has no connection points.
#include "ConnectionSinks.h"
#include "IErrorInfo.h"

template <class Itf> class ErrorInfoPart : public ISupportErrorInfo, public IConnectionPointContainer {
public:
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override { return riid == Itf::iid ? S_OK : S_FALSE; }
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override
    {
        return MakeEnumConnectionPoints({}, points);
    }
    HRESULT FindConnectionPoint(REFIID, IConnectionPoint** point) override
    {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        return CONNECT_E_NOCONNECTION;
    }

protected:
    ~ErrorInfoPart() = default;
};
