#pragma once
// An attribute field of an object: the attribute id and its value. The unit
// of attribute reads and writes; the value is the field's QELVariant part.
#include <cstdint>

#include "QELVariant.h"

class QELAttributeContainer;

class QELVField : public QELVariant {
public:
    QELVField() = default;
    explicit QELVField(uint32_t id, const QELVariant& value = QELVariant()) : QELVariant(value), m_id(id) {}
    // A null value of the type.
    QELVField(uint32_t id, tagQELVARIANT_TYPE type) : QELVariant(type), m_id(id) {}
    QELVField(const QELVField& other) : QELVariant(other), m_id(other.m_id), m_name(other.m_name) {}
    // Copies the id, the name and the value; the container stays.
    QELVField& operator=(const QELVField& other);
    // Assigns the value; the id stays.
    QELVField& operator=(const QELVariant& value);
    virtual ~QELVField() = default;

    uint32_t id() const { return m_id; }
    void setId(uint32_t id) { m_id = id; }
    // The attribute's name when one was given, else "".
    const QELString& name() const { return m_name; }
    void setName(const QELString& name) { m_name = name; }
    const QELVariant& value() const { return *this; }

    // The container that owns the field, or null.
    QELAttributeContainer* getContainer() const { return m_container; }
    void setContainer(QELAttributeContainer* c) { m_container = c; }

    // Transmit form (attribute id and a pointer to the value). A record
    // without a value gives a null value without a type.
    bool fromXmitToTarget(const tagQELVFIELD* x);
    bool fromXmitToTarget(int32_t attrID, const tagQELVARIANT* value);
    bool fromTargetToXmit(tagQELVFIELD* x) const;
    static void freeXmit(tagQELVFIELD* x);

protected:
    // Called after the value changed through assignment.
    virtual void valueChanged() {}

private:
    uint32_t m_id = 0;
    QELString m_name;
    QELAttributeContainer* m_container = nullptr;
};
