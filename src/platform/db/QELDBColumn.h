#pragma once
// One column of a database row: its DB-Library type code, name, length and
// size, and its value in a buffer laid out by the type (a 32-bit integer for
// 38 and 56, a zero-terminated text for 39 and 47, one byte for 48, 16 bits
// for 52, a float for 59, a double for 62 and 109, two 32-bit words - day
// number and time - for 61 and 111). A column without a value is null.
#include <cstdint>
#include <cstring>
#include <vector>

#include "QELString.h"

class QELDBColumn {
public:
    QELDBColumn(int32_t type, const char* name, int32_t length, int32_t size)
        : m_type(type), m_name(name), m_length(length), m_size(size) {}

    int32_t type() const { return m_type; }
    const QELString& name() const { return m_name; }
    int32_t length() const { return m_length; }
    int32_t size() const { return m_size; }

    bool isNull() const { return m_buffer.empty(); }
    const std::vector<uint8_t>& buffer() const { return m_buffer; }
    // Replaces the value with a copy of the bytes (none: null).
    void setBuffer(const void* data, size_t size);
    template <class T> void set(const T& v) { setBuffer(&v, sizeof v); }
    // The buffer read as T (zero when it is shorter).
    template <class T> T as() const
    {
        T v{};
        if (m_buffer.size() >= sizeof v) std::memcpy(&v, m_buffer.data(), sizeof v);
        return v;
    }
    // The text of a text column ("" when null).
    QELString text() const { return m_buffer.empty() ? QELString() : QELString(reinterpret_cast<const char*>(m_buffer.data())); }

private:
    int32_t m_type;
    QELString m_name;
    int32_t m_length;
    int32_t m_size;
    std::vector<uint8_t> m_buffer;
};
