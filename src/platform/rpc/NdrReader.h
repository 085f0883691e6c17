#pragma once
// Reads NDR 2.0 stub data, little- or big-endian integers as the sender
// declared them. Every read is bounds-checked; a short buffer, a count that
// the remaining data cannot hold or a malformed string raises NdrError.
// Pointers mirror NdrWriter: `pointer` reads the referent id and queues the
// pointee, `param` reads one top-level parameter and then its pointees.
//
//   NdrReader r(stub, size, bigEndian);
//   tagLINKV* v = ...;
//   r.param([&] { readLinkV(r, *v); });
//
// Pointee functions run after the construct; they must only touch storage
// that stays put (size vectors before reading their elements).
//
// Runs of fixed-size elements can be read in one piece: `block` checks that
// all their bytes are there once, and `get16`/`get32` read the fields at
// their offsets without further checks.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "NdrDeferred.h"
#include "NdrError.h"

class NdrReader {
public:
    NdrReader(const uint8_t* data, size_t size, bool bigEndian = false)
        : m_data(data), m_size(size), m_bigEndian(bigEndian) {}

    void align(size_t n)
    {
        size_t at = (m_pos + n - 1) & ~(n - 1);
        if (at > m_size) tooShort();
        m_pos = at;
    }
    uint8_t u8() { need(1); return m_data[m_pos++]; }
    int8_t i8() { return static_cast<int8_t>(u8()); }
    uint16_t u16() { return integer<uint16_t>(); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() { return integer<uint32_t>(); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    uint64_t u64() { return integer<uint64_t>(); }
    float f32();
    double f64();
    void bytes(void* out, size_t n)
    {
        need(n);
        if (n == 0) return;
        std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
    }
    const uint8_t* take(size_t n)
    {
        need(n);
        const uint8_t* p = m_data + m_pos;
        m_pos += n;
        return p;
    }
    // `n` bytes at the next multiple of `alignment`, checked once.
    const uint8_t* block(size_t n, size_t alignment)
    {
        align(alignment);
        return take(n);
    }
    uint16_t get16(const uint8_t* p) const
    {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return m_bigEndian ? __builtin_bswap16(v) : v;
    }
    uint32_t get32(const uint8_t* p) const
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return m_bigEndian ? __builtin_bswap32(v) : v;
    }

    // Embedded unique pointer: true when not null; the pointee is read later.
    template <class F>
    bool pointer(F&& pointee)
    {
        if (u32() == 0) return false;
        m_pending.push(std::forward<F>(pointee));
        return true;
    }
    // Queues the pointee of a pointer whose referent id is already handled.
    template <class F>
    void queue(F&& pointee)
    {
        m_pending.push(std::forward<F>(pointee));
    }
    template <class F>
    void param(F&& construct)
    {
        construct();
        flush();
    }
    void flush() { m_pending.flush(); }
    // True when no pointee waits: the pointees of a construct that starts
    // now come right after it, so it may read them itself, in order.
    bool nothingPending() const { return m_pending.empty(); }
    // Makes room for n more pointees.
    void expectPointees(size_t n) { m_pending.reserve(n); }

    // A conformance or count of elements of at least `minElementSize` bytes
    // each: refused when the rest of the data cannot hold that many.
    uint32_t count(size_t minElementSize);

    // The pointee of a [string] pointer (see NdrWriter::stringBody); the
    // terminating zero is not part of the result.
    std::string stringBody();
    // The same, without a copy: the characters in the buffer and their
    // number; `terminated` tells whether a zero follows them in the buffer.
    const char* stringChars(size_t& length, bool& terminated)
    {
        const uint8_t* head = block(12, 4);
        uint32_t max = get32(head);
        uint32_t offset = get32(head + 4);
        uint32_t actual = get32(head + 8);
        if (offset != 0 || actual > max) malformedString();
        const uint8_t* p = take(actual);
        length = actual;
        terminated = length > 0 && p[length - 1] == 0;
        if (terminated) --length;
        return reinterpret_cast<const char*>(p);
    }
    const char* stringChars(size_t& length)
    {
        bool terminated = false;
        return stringChars(length, terminated);
    }
    // A [string, unique] char*: false for a null pointer, else the text is
    // read into `out` with the pointees.
    bool uniqueString(std::string& out);

    // Texts read into records may point into the stub data itself when it
    // holds them zero-terminated, instead of being copied: for records that
    // are released before the data (a server stub's records).
    void setTextInPlace(bool on) { m_textInPlace = on; }
    bool textInPlace() const { return m_textInPlace; }

    size_t position() const { return m_pos; }
    size_t remaining() const { return m_size - m_pos; }
    bool bigEndian() const { return m_bigEndian; }

private:
    template <class T>
    T integer()
    {
        size_t at = (m_pos + sizeof(T) - 1) & ~(sizeof(T) - 1);
        if (at > m_size || m_size - at < sizeof(T)) tooShort();
        T v;
        std::memcpy(&v, m_data + at, sizeof(T));
        m_pos = at + sizeof(T);
        if (!m_bigEndian) return v;
        if constexpr (sizeof(T) == 2) return __builtin_bswap16(v);
        else if constexpr (sizeof(T) == 4) return __builtin_bswap32(v);
        else return __builtin_bswap64(v);
    }
    void need(size_t n) const
    {
        if (n > m_size - m_pos) tooShort();
    }
    [[noreturn]] static void tooShort();
    [[noreturn]] static void malformedString();

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_bigEndian;
    bool m_textInPlace = false;
    NdrDeferred m_pending;
};
