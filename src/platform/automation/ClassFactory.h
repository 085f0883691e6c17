#pragma once
// The class factory of an in-process server's class T: CreateInstance makes
// a new T (count 0), refuses an outer object (CLASS_E_NOAGGREGATION) and
// asks the new object for the interface, destroying it when that fails;
// LockServer raises and lowers the library's lock count. T needs a default
// constructor and a virtual destructor reachable from the factory.
//
//   static ComModule s_module;
//   extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
//       static ClassFactory<CMyClass> factory(s_module);
//       if (clsid != CLSID_MyClass) return CLASS_E_CLASSNOTAVAILABLE;
//       return factory.QueryInterface(riid, out);
//   }
#include <new>

#include "ComModule.h"
#include "IClassFactory.h"

template <class T> class ClassFactory : public IClassFactory {
public:
    explicit ClassFactory(ComModule& module) : m_module(module) {}
    virtual ~ClassFactory() = default;

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        return QueryInterfaceOf<IClassFactory>(this, riid, object);
    }
    // The factory lives as long as its library: counting does not free it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        T* made = new (std::nothrow) T;
        if (!made)
            return E_OUTOFMEMORY;
        made->AddRef();
        HRESULT hr = made->QueryInterface(riid, object);
        made->Release();  // destroys the object when the interface was refused
        return hr;
    }
    HRESULT LockServer(int lock) override
    {
        if (lock)
            m_module.Lock();
        else
            m_module.Unlock();
        return S_OK;
    }

private:
    ComModule& m_module;
};
