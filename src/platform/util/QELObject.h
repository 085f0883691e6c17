#pragma once
// Root of the library classes: a reference count and a container pointer.
//
// An object starts with one reference, owned by whoever made it; AddRef adds
// one, Release gives one back and deletes the object when none is left. The
// container is a plain, non-owning pointer to the object that holds this one.
#include <atomic>
#include <cstdint>

class QELObject {
public:
    explicit QELObject(QELObject* container = nullptr) : m_container(container) {}
    // A copy is a new object with its own single reference.
    QELObject(const QELObject& other) : m_container(other.m_container) {}
    QELObject& operator=(const QELObject& other)
    {
        m_container = other.m_container;
        return *this;
    }
    virtual ~QELObject() = default;

    virtual void setContainer(QELObject* container) { m_container = container; }
    virtual QELObject* getContainer() const { return m_container; }

    // Both answer the count after the change.
    virtual unsigned long AddRef();
    virtual unsigned long Release();
    unsigned long refCount() const { return m_refs.load(); }

private:
    QELObject* m_container;
    // Thirty-two bits: the derived classes of the library place their first
    // small members in the four bytes this leaves.
    std::atomic<uint32_t> m_refs{1};
};
