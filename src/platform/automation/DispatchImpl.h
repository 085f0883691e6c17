#pragma once
// IDispatch of a dual interface served from its type library: a base
// between the interface and the object's class.
//
//   class CMine : public DispatchImpl<IMine, LIBID_Mine, 1, 0> { ... };
//
// GetTypeInfoCount answers 1; GetTypeInfo, GetIDsOfNames and Invoke go to
// the interface's type information (TypeInfoHolder), loaded from the
// registry at first use: without a registered type library they answer
// the loading error.
#include "TypeInfoHolder.h"

template <class Itf, const GUID& Libid, WORD Major, WORD Minor> class DispatchImpl : public Itf {
public:
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override
    {
        return TypeInformation().GetTypeInfo(index, lcid, info);
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        return TypeInformation().GetIDsOfNames(riid, names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override
    {
        return TypeInformation().Invoke(static_cast<Itf*>(this), id, riid, flags, params, result, excepInfo, argErr);
    }

    static TypeInfoHolder& TypeInformation()
    {
        static TypeInfoHolder holder(Libid, Major, Minor, Itf::iid);
        return holder;
    }

protected:
    ~DispatchImpl() = default;
};
