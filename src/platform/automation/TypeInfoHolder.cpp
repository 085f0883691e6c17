/*
 * Answers type information queries and late-bound calls for one interface by looking its ITypeInfo
 * up in the registered type library and passing the work on to it. GetIDsOfNames and Invoke go
 * through forCall, which checks the riid, and then GetTI, which loads or reuses the pointer. One
 * mutex guards that pointer and the shared generation counter.
 */
#include "TypeInfoHolder.h"

#include <mutex>

#include "ComPtr.h"
#include "TypeLibRegistry.h"

namespace {
std::mutex& loadMutex()
{
    static std::mutex m;
    return m;
}
unsigned g_generation = 1;
}  // namespace

TypeInfoHolder::TypeInfoHolder(const GUID& libid, WORD major, WORD minor, const IID& iid)
    : m_libid(libid), m_major(major), m_minor(minor), m_iid(iid)
{
}

void TypeInfoHolder::ForgetLoaded()
{
    std::lock_guard<std::mutex> lock(loadMutex());
    // No holder is touched here. A holder stamped 1 finds the counter at 2 in its next GetTI and
    // loads again.
    ++g_generation;
}

HRESULT TypeInfoHolder::GetTI(ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    std::lock_guard<std::mutex> lock(loadMutex());
    if (!m_info || m_generation != g_generation) {
        m_info = nullptr;
        ComPtr<ITypeLib> lib;
        HRESULT hr = LoadRegTypeLib(m_libid, m_major, m_minor, 0, lib.put());
        if (FAILED(hr))
            return hr;
        ComPtr<ITypeInfo> ti;
        hr = lib->GetTypeInfoOfGuid(m_iid, ti.put());
        if (FAILED(hr))
            return hr;
        // Only the raw pointer is kept, and ti gives its reference back at the end of the block.
        m_info = ti.get();
        m_generation = g_generation;
    }
    *info = m_info;
    m_info->AddRef();
    return S_OK;
}

HRESULT TypeInfoHolder::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    // One interface is served, so 0 is the only index.
    if (index != 0)
        return DISP_E_BADINDEX;
    return GetTI(info);
}

HRESULT TypeInfoHolder::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids)
{
    ComPtr<ITypeInfo> ti;
    HRESULT hr = forCall(riid, ti);
    return FAILED(hr) ? hr : ti->GetIDsOfNames(names, count, ids);
}

HRESULT TypeInfoHolder::forCall(REFIID riid, ComPtr<ITypeInfo>& ti)
{
    return riid != IID_NULL ? DISP_E_UNKNOWNINTERFACE : GetTI(ti.put());
}

HRESULT TypeInfoHolder::Invoke(void* instance, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params,
                               VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr)
{
    ComPtr<ITypeInfo> ti;
    HRESULT hr = forCall(riid, ti);
    return FAILED(hr) ? hr : ti->Invoke(instance, id, flags, params, result, excepInfo, argErr);
}
