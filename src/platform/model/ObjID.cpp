/*
 * Converts an object identifier to and from its hexadecimal text and its transmit record. The
 * conversions that can fail check their input before they write, so a refused one changes nothing.
 */
#include "ObjID.h"

#include <cstdio>
#include <cstring>

QELString ObjID::asString() const
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%06x%04x", unsigned(m_objNum), unsigned(m_classNum));
    return QELString(buf);
}

static int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ObjID::set(const char* text)
{
    if (!text)
        return false;
    size_t n = std::strlen(text);
    // At least one object digit, at most eight, then four class digits.
    if (n < 5 || n > 12)
        return false;
    uint64_t obj = 0;
    unsigned cls = 0;
    for (size_t i = 0; i < n; ++i) {
        int d = hexDigit(text[i]);
        if (d < 0)
            return false;
        // The split counts from the end, as the object number varies in length: in "00002a0003"
        // the first six digits give 42, the last four 3.
        if (i < n - 4)
            obj = obj * 16 + unsigned(d);
        else
            cls = cls * 16 + unsigned(d);
    }
    m_objNum = static_cast<uint32_t>(obj);
    m_classNum = static_cast<uint16_t>(cls);
    return true;
}

bool ObjID::fromXmitToTarget(const tagSTRUCT_OBJID* x)
{
    if (!x)
        return false;
    // The record's fields are signed; the casts keep the bits, so object number 0xFFFFFFFF travels
    // as -1 and comes back unchanged.
    m_objNum = static_cast<uint32_t>(x->objNum);
    m_classNum = static_cast<uint16_t>(x->classNum);
    return true;
}

bool ObjID::fromTargetToXmit(tagSTRUCT_OBJID* x) const
{
    if (!x)
        return false;
    x->objNum = static_cast<int32_t>(m_objNum);
    x->classNum = static_cast<int16_t>(m_classNum);
    return true;
}
