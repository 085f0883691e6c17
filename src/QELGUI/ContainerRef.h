#pragma once
// A handle that holds one reference on a row object of a list (an attribute
// container, normally a model object facade): copies count, moves do not,
// the last release deletes. Handles compare and hash by the object.
#include <cstddef>
#include <functional>
#include <utility>

#include "QELAttributeContainer.h"

class ContainerRef {
public:
    ContainerRef() = default;
    // Takes over a reference the caller owns (adds none).
    static ContainerRef adopt(QELAttributeContainer* c)
    {
        ContainerRef r;
        r.m_p = c;
        return r;
    }
    ContainerRef(const ContainerRef& o) : m_p(o.m_p)
    {
        if (m_p) m_p->AddRef();
    }
    ContainerRef(ContainerRef&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    ContainerRef& operator=(ContainerRef o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }
    ~ContainerRef()
    {
        if (m_p) m_p->Release();
    }

    QELAttributeContainer* get() const { return m_p; }
    QELAttributeContainer* operator->() const { return m_p; }
    bool operator!() const { return m_p == nullptr; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const ContainerRef& o) const { return m_p == o.m_p; }
    size_t hash() const { return std::hash<const void*>()(m_p); }

private:
    QELAttributeContainer* m_p = nullptr;
};

template <> struct std::hash<ContainerRef> {
    size_t operator()(const ContainerRef& r) const noexcept { return r.hash(); }
};
