#pragma once
// An attribute field of an object: the attribute id and its value. The unit
// of attribute reads and writes; the value is the field's QELVariant part.
#include <cstdint>
#include <memory>
#include <utility>

#include "QELCallbackObj.h"
#include "QELVariant.h"

// Callbacks registered on a field under QELVariant::updateCallback run after
// its value was assigned, with the field as data; those under
// QELVariant::preCastCallback run when value() is about to be read. The
// field's container (QELObject::getContainer) is the attribute container
// that owns it. Where the container's fields are guarded by a wider lock
// (QELAttributeContainer::fieldsMutex: an application's), a field is
// assigned, and its callbacks run, under that lock.
class QELVField : public QELVariant, public QELCallbackObj {
public:
    QELVField() = default;
    explicit QELVField(uint32_t id, const QELVariant& value = QELVariant()) : QELVariant(value), m_id(id) {}
    QELVField(uint32_t id, QELVariant&& value) : QELVariant(std::move(value)), m_id(id) {}
    // A null value of the type.
    QELVField(uint32_t id, tagQELVARIANT_TYPE type) : QELVariant(type), m_id(id) {}
    // A copy has the id, name and value, and no callbacks.
    QELVField(const QELVField& other) : QELVariant(other), QELCallbackObj(other), m_id(other.m_id)
    {
        setName(other.name());
    }
    // Copies the id, the name and the value (firing the update callbacks);
    // the container and the callbacks stay.
    QELVField& operator=(const QELVField& other);
    // Assigns the value; the id stays.
    QELVField& operator=(const QELVariant& value);
    virtual ~QELVField() = default;

    uint32_t id() const { return m_id; }
    void setId(uint32_t id) { m_id = id; }
    // The attribute's name when one was given, else "".
    const QELString& name() const;
    void setName(const QELString& name);
    // The value, after the pre-read callbacks ran.
    const QELVariant& value() const;
    // Assigns the value without firing the update callbacks.
    void setValueSilently(const QELVariant& v) { QELVariant::operator=(v); }

    // Transmit form (attribute id and a pointer to the value). A record
    // without a value gives a null value without a type.
    bool fromXmitToTarget(const tagQELVFIELD* x);
    bool fromXmitToTarget(int32_t attrID, const tagQELVARIANT* value);
    bool fromTargetToXmit(tagQELVFIELD* x) const;
    static void freeXmit(tagQELVFIELD* x);

protected:
    // Called after the value changed through assignment: fires the update
    // callbacks.
    virtual void valueChanged();
    // The container's fields lock (see QELAttributeContainer).
    std::recursive_mutex* callbackOuterMutex(const QELString& name) const override;

private:
    uint32_t m_id = 0;
    // Few fields carry a name (server fields are known by id): the text is
    // kept apart, and only when there is one.
    std::unique_ptr<QELString> m_name;
};
