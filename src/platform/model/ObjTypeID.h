#pragma once
// Identifier of an object type: the type's four-letter code (the class code
// of the meta database, e.g. "LOB ", "MVSS") packed into 32 bits, first
// letter in the highest byte, shorter codes filled with zero bytes. This
// number is the object-type id that objects carry in their transmit form
// (tagLOB::objTypeID). The description travels with it when known.
#include <cstdint>

#include "QELString.h"

class ObjTypeID {
public:
    ObjTypeID() = default;
    explicit ObjTypeID(int32_t id) : m_id(static_cast<uint32_t>(id)) {}
    // From the code (only its first four characters count) and a description.
    explicit ObjTypeID(const char* code, const char* descr = nullptr);

    static uint32_t codeToID(const char* code);
    int32_t id() const { return static_cast<int32_t>(m_id); }
    bool isNull() const { return m_id == 0; }
    // The four-letter code (trailing zero bytes dropped).
    QELString asString() const;
    const QELString& descr() const { return m_descr; }
    void setDescr(const QELString& d) { m_descr = d; }

    friend bool operator==(const ObjTypeID& a, const ObjTypeID& b) { return a.m_id == b.m_id; }
    friend bool operator<(const ObjTypeID& a, const ObjTypeID& b) { return a.m_id < b.m_id; }

private:
    uint32_t m_id = 0;
    QELString m_descr;
};
