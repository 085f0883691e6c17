#pragma once
// A holder of attribute fields, found by attribute id, by name or by a field
// with the same id. A miss calls the callbacks registered under
// lookupCallback with a QELAttributeLookup request: a callback that can
// supply the attribute inserts the field into the container (which then
// owns it) and stores it in the request. A lookup that a callback starts
// for the same id while it runs does not call the callbacks again.
//
// The fields of a record may be held packed (holdPackedFields): each is made
// when it is first asked for, by id or name, and all of them when the
// fields are walked (attributes(), fields(), QELAttributeIterator) or
// copied. A made field is then held as any other; packedFieldMade tells the
// container's class, which gives it what its fields carry. Counting does
// not make them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "QELCallbackObj.h"
#include "QELFieldPack.h"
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
    // The field when the container holds it (made now when it was packed);
    // a miss calls no lookup callbacks.
    QELVField* heldAttribute(uint32_t id) const;
    // Copies the value of the attribute while it is still packed, without
    // making its field (the value the field would hold, read as asString or
    // isNull read it); false when it is not packed (its field is made, or
    // the container holds none: findAttribute answers then).
    virtual bool packedValue(uint32_t id, QELVariant& value) const;
    // The attribute's value: the packed one (copied into `held`), else its
    // field (findAttribute); null when there is neither.
    const QELVariant* attributeValue(uint32_t id, QELVariant& held) const
    {
        if (packedValue(id, held))
            return &held;
        return findAttribute(id);
    }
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
    // Keeps the values of a record's fields packed, each to be made into
    // its field when first asked for, and takes the pack; false (the pack
    // stays the caller's, who inserts the fields) when the container holds
    // fields or packed values already.
    virtual bool holdPackedFields(QELFieldPack::Ptr& pack);
    // Copies of the fields, in id order.
    QELVFieldV fields() const;
    // Every field (the packed ones made first), in id order.
    const QELVFieldDictionary& attributes() const;
    // The fields made so far: values still packed are not among them.
    const QELVFieldDictionary& madeAttributes() const { return m_attributes; }

protected:
    // Called with each field made from a packed value once the container
    // holds it, the container's fields lock held.
    virtual void packedFieldMade(QELVField&) {}
    // The lock that guards the container's fields while packed values are
    // made: an application's, or null for the container's own.
    virtual std::recursive_mutex* fieldsMutex() const { return nullptr; }
    // The lookup callbacks of the container, and the callbacks of its fields
    // (a write sent to the server), take the fields' lock: it is taken
    // before the callback list's own.
    std::recursive_mutex* callbackOuterMutex(const QELString& name) const override
    {
        return name == lookupCallback ? fieldsMutex() : nullptr;
    }
    friend class QELVField;
    friend class QELLinkVAttribute;

    QELVFieldDictionary m_attributes;

private:
    class FieldsLock;
    // Makes the field of id from its packed value, or every packed field
    // (all); answers the field of id held afterwards.
    QELVField* makePacked(uint32_t id, bool all) const;
    // Drops the packed value of id, if any, without making its field.
    bool dropPacked(uint32_t id);
    void freePack();

    mutable QELRecursiveLock m_lookupMutex;
    // The record's values not made into fields yet; null once all are.
    mutable std::atomic<QELFieldPack*> m_packed{nullptr};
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
