#pragma once
// The root of every automation interface: reference counting and the
// request for another interface by its IID. An interface is an abstract
// struct whose static member `iid` is its identifier; QueryInterface answers
// S_OK with one reference added, or E_NOINTERFACE with *object null.
#include "Guid.h"

struct IUnknown {
    static constexpr IID iid = MakeGuid("00000000-0000-0000-c000-000000000046");
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

inline constexpr IID IID_IUnknown = IUnknown::iid;

// IID of an interface type.
template <class T> constexpr const IID& IIDOf() { return T::iid; }

// QueryInterface of an object whose interfaces are the listed ones: the
// first also answers IID_IUnknown. With one reference added on success;
// E_NOINTERFACE and null otherwise.
//
//   HRESULT QueryInterface(REFIID riid, void** object) override {
//       return QueryInterfaceOf<IMine, IDispatch, ISupportErrorInfo>(this, riid, object);
//   }
template <class First, class... Rest, class Self> HRESULT QueryInterfaceOf(Self* self, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    auto offer = [&](auto* itf, const IID& iid) {
        if (riid != iid)
            return false;
        *object = itf;
        itf->AddRef();
        return true;
    };
    if (riid == IID_IUnknown)
        return offer(static_cast<First*>(self), IID_IUnknown), S_OK;
    if (offer(static_cast<First*>(self), First::iid) || (offer(static_cast<Rest*>(self), Rest::iid) || ...))
        return S_OK;
    *object = nullptr;
    return E_NOINTERFACE;
}
