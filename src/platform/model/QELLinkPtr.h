#pragma once
// A counted handle to a link held by the in-memory store; empty when there
// is no link. The link stays readable while a handle holds it, also after
// the store dropped it.
#include <memory>

#include "QELLink.h"

class QELLinkPtr {
public:
    QELLinkPtr() = default;
    explicit QELLinkPtr(std::shared_ptr<QELLink> p) : m_p(std::move(p)) {}

    bool isNull() const { return !m_p; }
    explicit operator bool() const { return bool(m_p); }
    const QELLink* operator->() const { return m_p.get(); }
    const QELLink& operator*() const { return *m_p; }
    const QELLink* get() const { return m_p.get(); }
    friend bool operator==(const QELLinkPtr& a, const QELLinkPtr& b) { return a.m_p == b.m_p; }

private:
    std::shared_ptr<QELLink> m_p;
};
