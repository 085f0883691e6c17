#pragma once
// A holder of one interface reference: made from a pointer it adds a
// reference (Adopt takes over one the caller owns), releases it when it
// goes. put() hands out the address for an out-parameter after letting go
// of what it held.
//
//   ComPtr<IDispatch> disp;
//   if (SUCCEEDED(unknown->QueryInterface(IID_IDispatch, disp.putVoid()))) ...
//   ComPtr<ICollectionX> items;
//   if (SUCCEEDED(disp.As(items))) ...
#include <cstddef>
#include <utility>

#include "IUnknown.h"

template <class T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    ComPtr(T* p) : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    ComPtr(const ComPtr& o) : ComPtr(o.m_p) {}
    ComPtr(ComPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    ~ComPtr() { reset(); }
    ComPtr& operator=(const ComPtr& o)
    {
        ComPtr copy(o);
        std::swap(m_p, copy.m_p);
        return *this;
    }
    ComPtr& operator=(ComPtr&& o) noexcept
    {
        if (this != &o) {
            reset();
            m_p = std::exchange(o.m_p, nullptr);
        }
        return *this;
    }
    ComPtr& operator=(T* p) { return *this = ComPtr(p); }

    // Takes over a reference the caller owns.
    static ComPtr Adopt(T* p)
    {
        ComPtr c;
        c.m_p = p;
        return c;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    void reset()
    {
        if (T* p = std::exchange(m_p, nullptr))
            p->Release();
    }
    // Hands the reference to the caller.
    T* detach() { return std::exchange(m_p, nullptr); }
    T** put()
    {
        reset();
        return &m_p;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    // A new reference for an out-parameter (null stays null).
    T* copy() const
    {
        if (m_p)
            m_p->AddRef();
        return m_p;
    }

    template <class U> HRESULT As(ComPtr<U>& out) const
    {
        if (!m_p) {
            out.reset();
            return E_POINTER;
        }
        return m_p->QueryInterface(U::iid, out.putVoid());
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_p == b.m_p; }

private:
    T* m_p = nullptr;
};
