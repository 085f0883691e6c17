#pragma once
// Support of the automation layer's tests: a private registry, a small
// dual interface with its type library, and a sink object that records the
// late-bound calls it receives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "../../fixtures/TempDir.h"
#include "ComBSTR.h"
#include "ComPtr.h"
#include "ComVariant.h"
#include "IDispatch.h"
#include "TypeInfoHolder.h"

namespace automation_test {

// Registry hives of one test.
class PrivateRegistry {
public:
    PrivateRegistry()
    {
        setenv("VELTRIX_REGISTRY_DIR", m_dir.file("").c_str(), 1);
        TypeInfoHolder::ForgetLoaded();
    }
    ~PrivateRegistry() { TypeInfoHolder::ForgetLoaded(); }
    std::string file(const std::string& name) const { return m_dir.file(name); }

private:
    TempDir m_dir;
};

// Counts references like the objects of the layer, for tests that check
// who holds what.
class CountedObject : public IDispatch {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == extra) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT GetTypeInfoCount(UINT* n) override
    {
        *n = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    // The default property answers `value`; every call is recorded.
    HRESULT Invoke(DISPID id, REFIID, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override
    {
        Call c{id, lcid, flags, {}};
        for (UINT i = 0; params && i < params->cArgs; ++i)
            c.args.emplace_back(params->rgvarg[i]);
        calls.push_back(c);
        if (id != DISPID_VALUE)
            return failure;
        if (result)
            VariantCopy(result, &value);
        return failure;
    }

    struct Call {
        DISPID id;
        LCID lcid;
        WORD flags;
        std::vector<ComVariant> args;  // as they came (reversed order)
    };
    ULONG refs = 1;
    IID extra = IID_NULL;
    ComVariant value;
    HRESULT failure = S_OK;
    std::vector<Call> calls;
};

inline std::u16string wide(const char* s) { return AnsiToWide(s); }

}  // namespace automation_test
