#pragma once
// A counted IDispatch that is invoked by dispatch id only: no names, no
// type information. The host's sinks and sites derive from it and give
// Invoke; it answers IUnknown, IDispatch and one further interface id (the
// event interface a sink stands for).
#include "IDispatch.h"

class IdDispatch : public IDispatch {
public:
    explicit IdDispatch(const IID& also = IDispatch::iid) : m_also(also) {}
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (!object) return E_POINTER;
        if (riid == IID_IUnknown || riid == IDispatch::iid || riid == m_also) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG n = --m_refs;
        if (n == 0) delete this;
        return n;
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }

protected:
    virtual ~IdDispatch() = default;

private:
    IID m_also;
    ULONG m_refs = 1;
};
