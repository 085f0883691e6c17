#pragma once
// A holder of attribute fields, found by attribute id, by name or by a field
// with the same id. A miss calls the callbacks registered under
// lookupCallback with a QELAttributeLookup request: a callback that can
// supply the attribute inserts the field into the container (which then
// owns it) and stores it in the request. A lookup that a callback starts
// for the same id while it runs does not call the callbacks again.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "QELCallbackObj.h"
#include "QELIterator.h"
#include "QELVFieldDictionary.h"
#include "QELVFieldV.h"

struct QELAttributeLookup {
    uint32_t id;          // the attribute asked for
    QELVField** result;   // where the callback stores the field found (null first)
};

class QELAttributeContainer : public QELCallbackObj {
public:
    static const char* const lookupCallback;
    static constexpr uint32_t kNoID = 0xFFFFFFFFu;

    QELAttributeContainer() = default;
    // A copy holds copies of the fields (without their callbacks).
    QELAttributeContainer(const QELAttributeContainer& other);
    QELAttributeContainer& operator=(const QELAttributeContainer& other);
    ~QELAttributeContainer() override;

    virtual QELVField* findAttribute(uint32_t id) const;
    // By name: the application's id for the name (stringToId), else the
    // first field that carries the name.
    virtual QELVField* findAttribute(const char* name) const;
    virtual QELVField* findAttribute(const QELVField& field) const { return findAttribute(field.id()); }
    // The field, or QELException when there is none.
    virtual QELVField& operator[](uint32_t id) const;
    virtual QELVField& operator[](const char* name) const;
    virtual unsigned numAttributes() const;

    // Takes over the field (its reference) and makes this its container;
    // a field with the same id is replaced and released. False for null.
    virtual bool insertAttribute(QELVField* field);
    // Removes and releases the field; false when there is none.
    virtual bool removeAttribute(uint32_t id);
    // Removes the field and hands its reference to the caller.
    QELVField* takeAttribute(uint32_t id);
    // Makes room for n fields about to arrive at once, when the container
    // holds none yet (the fields of a record).
    void reserveAttributes(size_t n)
    {
        if (m_attributes.empty())
            m_attributes.reserveMore(n);
    }
    // Copies of the fields, in id order.
    QELVFieldV fields() const;
    const QELVFieldDictionary& attributes() const { return m_attributes; }

protected:
    QELVFieldDictionary m_attributes;

private:
    mutable QELRecursiveLock m_lookupMutex;
    // The ids being looked up (while a lookup runs only).
    mutable std::unique_ptr<std::vector<uint32_t>> m_pendingLookups;
};

// Walks the fields of a container in id order; operator() answers the next
// field (a QELVField), null at the end.
class QELAttributeIterator : public QELIterator {
public:
    explicit QELAttributeIterator(const QELAttributeContainer& c);
    QELObject* operator()() override;
    QELObject* key() const override { return m_key; }
    void reset() override;

private:
    std::vector<QELVField*> m_fields;
    size_t m_next = 0;
    QELVField* m_key = nullptr;
};
