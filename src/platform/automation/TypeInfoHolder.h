#pragma once
// The type information of one interface for the objects that serve
// IDispatch from their type library: loaded from the registry
// (LoadRegTypeLib) at first use under one process-wide lock and kept. A
// failed load is answered with its error and tried again at the next use.
//
// ForgetLoaded drops what every holder loaded, so that the next use loads
// from the registry again (after the registration changed).
#include <atomic>

#include "ComPtr.h"
#include "ITypeInfo.h"

class TypeInfoHolder {
public:
    TypeInfoHolder(const GUID& libid, WORD major, WORD minor, const IID& iid);

    HRESULT GetTI(ITypeInfo** info);
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info);
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids);
    // Calls the member on `instance`, a pointer to the holder's interface.
    HRESULT Invoke(void* instance, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr);

    static void ForgetLoaded();

private:
    // The type information for a call through IID_NULL.
    HRESULT forCall(REFIID riid, ComPtr<ITypeInfo>& ti);

    const GUID& m_libid;
    WORD m_major;
    WORD m_minor;
    const IID& m_iid;
    ITypeInfo* m_info = nullptr;  // kept by its library, which stays loaded
    unsigned m_generation = 0;
};
