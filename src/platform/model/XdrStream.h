#pragma once
// External data representation (RFC 4506) primitives: big-endian 4-byte
// units, 8-byte hypers and doubles, opaque data padded to a multiple of
// four, optional data as a 4-byte boolean followed by the item.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

class XdrWriter {
public:
    XdrWriter() = default;
    ~XdrWriter() { std::free(m_buf); }
    XdrWriter(const XdrWriter&) = delete;
    XdrWriter& operator=(const XdrWriter&) = delete;

    void reserve(size_t n)
    {
        if (m_size + n > m_cap)
            grow(m_size + n);
    }
    void putU32(uint32_t v)
    {
        reserve(4);
        v = __builtin_bswap32(v);
        std::memcpy(m_buf + m_size, &v, 4);
        m_size += 4;
    }
    void putI32(int32_t v) { putU32(static_cast<uint32_t>(v)); }
    void putBool(bool b) { putU32(b ? 1u : 0u); }
    void putU64(uint64_t v)
    {
        reserve(8);
        v = __builtin_bswap64(v);
        std::memcpy(m_buf + m_size, &v, 8);
        m_size += 8;
    }
    void putFloat(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        putU32(u);
    }
    void putDouble(double d)
    {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        putU64(u);
    }
    // Opaque bytes without the length, padded with zeros to a multiple of four.
    void putFixedOpaque(const void* p, size_t n)
    {
        size_t padded = (n + 3) & ~size_t(3);
        reserve(padded);
        if (n)
            std::memcpy(m_buf + m_size, p, n);
        std::memset(m_buf + m_size + n, 0, padded - n);
        m_size += padded;
    }
    // Variable-length opaque data: length, then the padded bytes.
    void putOpaque(const void* p, size_t n)
    {
        putU32(static_cast<uint32_t>(n));
        putFixedOpaque(p, n);
    }
    // An optional zero-terminated text: presence flag, then the string.
    void putOptionalText(const char* s)
    {
        putBool(s != nullptr);
        if (s)
            putOpaque(s, std::strlen(s));
    }
    void patchU32(size_t at, uint32_t v)
    {
        v = __builtin_bswap32(v);
        std::memcpy(m_buf + at, &v, 4);
    }

    uint8_t* data() { return m_buf; }
    size_t size() const { return m_size; }
    // Hands the buffer (allocated with std::malloc) to the caller.
    uint8_t* release()
    {
        uint8_t* b = m_buf;
        m_buf = nullptr;
        m_size = m_cap = 0;
        return b;
    }

private:
    void grow(size_t need)
    {
        size_t cap = m_cap ? m_cap * 2 : 4096;
        while (cap < need)
            cap *= 2;
        auto* b = static_cast<uint8_t*>(std::realloc(m_buf, cap));
        if (!b)
            throw std::bad_alloc();
        m_buf = b;
        m_cap = cap;
    }

    uint8_t* m_buf = nullptr;
    size_t m_size = 0;
    size_t m_cap = 0;
};

// Reads XDR from a buffer; every read checks the bounds and sets the failed
// state instead of reading past the end. After a failure every read yields
// zero, so a decoder may check once per item.
class XdrReader {
public:
    XdrReader(const uint8_t* p, size_t n) : m_p(p), m_end(p + n) {}

    bool failed() const { return m_failed; }
    void fail() { m_failed = true; m_p = m_end; }
    size_t remaining() const { return size_t(m_end - m_p); }
    bool atEnd() const { return m_p == m_end; }

    uint32_t getU32()
    {
        if (remaining() < 4) {
            fail();
            return 0;
        }
        uint32_t v;
        std::memcpy(&v, m_p, 4);
        m_p += 4;
        return __builtin_bswap32(v);
    }
    int32_t getI32() { return static_cast<int32_t>(getU32()); }
    // A boolean must be 0 or 1.
    bool getBool()
    {
        uint32_t v = getU32();
        if (v > 1)
            fail();
        return v == 1;
    }
    uint64_t getU64()
    {
        if (remaining() < 8) {
            fail();
            return 0;
        }
        uint64_t v;
        std::memcpy(&v, m_p, 8);
        m_p += 8;
        return __builtin_bswap64(v);
    }
    float getFloat()
    {
        uint32_t u = getU32();
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    double getDouble()
    {
        uint64_t u = getU64();
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }
    // n bytes plus padding; null (and failed) when they are not there. The
    // padding must be zero.
    const uint8_t* getFixedOpaque(size_t n)
    {
        size_t padded = (n + 3) & ~size_t(3);
        if (padded < n || remaining() < padded) {
            fail();
            return nullptr;
        }
        const uint8_t* p = m_p;
        for (size_t i = n; i < padded; ++i)
            if (p[i] != 0) {
                fail();
                return nullptr;
            }
        m_p += padded;
        return p;
    }
    // A count of items each taking at least `minItemBytes` of the rest: a
    // count that cannot fit fails at once (no huge allocation for a lying
    // count).
    uint32_t getCount(size_t minItemBytes)
    {
        uint32_t n = getU32();
        if (!m_failed && minItemBytes && uint64_t(n) * minItemBytes > remaining())
            fail();
        return m_failed ? 0 : n;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
    bool m_failed = false;
};
