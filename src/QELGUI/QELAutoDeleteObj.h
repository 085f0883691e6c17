#pragma once
// Owns one object (possibly null) and deletes it when it goes.
#include <memory>

template <class T>
class QELAutoDeleteObj {
public:
    QELAutoDeleteObj() = default;
    explicit QELAutoDeleteObj(T* p) : m_p(p) {}
    T* get() const { return m_p.get(); }
    T* operator->() const { return m_p.get(); }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    T* release() { return m_p.release(); }

private:
    std::unique_ptr<T> m_p;
};
