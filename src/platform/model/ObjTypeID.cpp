/*
 * Packs a type code into a number and unpacks it again.
 */
#include "ObjTypeID.h"

ObjTypeID::ObjTypeID(const char* code, const char* descr) : m_id(codeToID(code)), m_descr(descr) {}

uint32_t ObjTypeID::codeToID(const char* code)
{
    uint32_t id = 0;
    for (int i = 0; i < 4; ++i) {
        // The pointer stops at the terminator, so the remaining bytes become zero: "LOB" gives
        // 0x4C4F4200, and a null code gives 0.
        unsigned char c = (code && *code) ? static_cast<unsigned char>(*code++) : 0;
        id = (id << 8) | c;
    }
    return id;
}

QELString ObjTypeID::asString() const
{
    QELString s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>((m_id >> shift) & 0xFF);
        if (!c)
            break;
        s.push_back(c);
    }
    return s;
}
