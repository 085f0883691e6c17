#pragma once
// Identifier of a model object: the object number and the number of its
// object class. The key of every dictionary, tree and callback of the model.
#include <cstdint>
#include <functional>

#include "QELString.h"
#include "QELXmitRecords.h"

class ObjID {
public:
    constexpr ObjID() = default;
    constexpr ObjID(uint32_t objNum, uint16_t classNum) : m_objNum(objNum), m_classNum(classNum) {}
    explicit ObjID(const tagSTRUCT_OBJID& x) { fromXmitToTarget(&x); }

    constexpr uint32_t objNum() const { return m_objNum; }
    constexpr uint16_t classNum() const { return m_classNum; }
    void setObjNum(uint32_t n) { m_objNum = n; }
    void setClassNum(uint16_t n) { m_classNum = n; }
    // The null identifier: all fields zero.
    constexpr bool isNull() const { return m_objNum == 0 && m_classNum == 0; }

    // Text form of the log lines: the object number in hexadecimal,
    // zero-filled to at least six digits, directly followed by the class
    // number in hexadecimal, zero-filled to at least four ("00002a0003").
    QELString asString() const;
    // Reads the text form back (the last four digits are the class number,
    // the digits before them the object number). False, leaving the
    // identifier as it was, for anything else.
    bool set(const char* text);

    bool fromXmitToTarget(const tagSTRUCT_OBJID* x);
    bool fromTargetToXmit(tagSTRUCT_OBJID* x) const;
    // The identifier record owns no memory; nothing to release.
    static void freeXmit(tagSTRUCT_OBJID*) {}

    size_t hash() const { return (size_t(m_classNum) << 32) ^ m_objNum; }

    friend constexpr bool operator==(const ObjID& a, const ObjID& b)
    {
        return a.m_objNum == b.m_objNum && a.m_classNum == b.m_classNum;
    }
    friend constexpr bool operator<(const ObjID& a, const ObjID& b)
    {
        return a.m_classNum != b.m_classNum ? a.m_classNum < b.m_classNum : a.m_objNum < b.m_objNum;
    }

private:
    uint32_t m_objNum = 0;
    uint16_t m_classNum = 0;
};

// The root object of the model: object 0 of the class "ROOT", whose class
// number is 0.
inline constexpr ObjID OBJID_ROOT{0, 0};

template <> struct std::hash<ObjID> {
    size_t operator()(const ObjID& id) const noexcept { return id.hash(); }
};
