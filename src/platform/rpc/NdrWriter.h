#pragma once
// Writes NDR 2.0 stub data (little-endian, ASCII, IEEE floats).
//
// Every primitive is aligned to its own size, counted from the start of the
// stub data. Embedded pointers write their referent id in place and queue
// their pointee; the queue is emptied, depth first and in order, when the
// outermost construct is complete (`param`). Each record gets a pair of
// functions, for example:
//
//   void writeLink(NdrWriter& w, const tagLINK& l) {
//       w.align(4);
//       w.uniqueString(l.lnkType);            // referent id now, text later
//       writeObjId(w, l.srcID); writeObjId(w, l.dstID);
//       w.i32(l.flags);
//   }
//   NdrWriter w;
//   w.param([&] { w.pointer(origin != nullptr, [&] { writeOrigin(w, *origin); }); });
//   w.param([&] { writeLinkV(w, *links); });  // [in, ref]: no referent id
//
// Runs of fixed-size elements (the items of a conformant array) can be
// written in one piece: `block` hands out their bytes at once, the caller
// stores each field with `put16`/`put32` at its offset, and
// `referent` numbers the element's pointers.
//
// The buffer grows by doubling; `data` hands out exactly the bytes written.
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "NdrDeferred.h"

class NdrWriter {
public:
    NdrWriter() = default;
    explicit NdrWriter(size_t reserve) { m_buf.resize(reserve); }

    // Pads with zeros to a multiple of n (1, 2, 4 or 8).
    void align(size_t n)
    {
        uint8_t* p = room(8);
        std::memset(p, 0, 8);
        m_size = (m_size + n - 1) & ~(n - 1);
    }
    void u8(uint8_t v)
    {
        *room(1) = v;
        ++m_size;
    }
    void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
    void u16(uint16_t v) { put(v); }
    void i16(int16_t v) { put(static_cast<uint16_t>(v)); }
    void u32(uint32_t v) { put(v); }
    void i32(int32_t v) { put(static_cast<uint32_t>(v)); }
    void u64(uint64_t v) { put(v); }
    void f32(float v) { put(v); }
    void f64(double v) { put(v); }
    void bytes(const void* p, size_t n)
    {
        if (n == 0) return;
        std::memcpy(room(n), p, n);
        m_size += n;
    }

    // Embedded unique pointer: referent id (0 for null) now, pointee later.
    template <class F>
    void pointer(bool present, F&& pointee)
    {
        if (!present) {
            u32(0);
            return;
        }
        u32(referent());
        m_pending.push(std::forward<F>(pointee));
    }
    // Queues the pointee of a pointer whose referent id is already handled.
    template <class F>
    void queue(F&& pointee)
    {
        m_pending.push(std::forward<F>(pointee));
    }

    // One top-level parameter: the construct, then every pointee it queued.
    template <class F>
    void param(F&& construct)
    {
        construct();
        flush();
    }
    void flush() { m_pending.flush(); }
    // True when no pointee waits: the pointees of a construct that starts
    // now come right after it, so it may write them itself, in order.
    bool nothingPending() const { return m_pending.empty(); }
    // Makes room for n more pointees.
    void expectPointees(size_t n) { m_pending.reserve(n); }

    // [string] char*: a unique pointer to a conformant varying string.
    void uniqueString(const char* s);
    // The pointee of a [string] pointer: max count, offset 0, actual count,
    // the characters and the terminating zero.
    void stringBody(std::string_view s)
    {
        uint32_t n = static_cast<uint32_t>(s.size() + 1);
        uint8_t* p = room(3 + 12 + n);
        std::memset(p, 0, 4);
        m_size = (m_size + 3) & ~size_t(3);
        p = m_buf.data() + m_size;
        put32(p, n);
        put32(p + 4, 0);
        put32(p + 8, n);
        copyText(p + 12, s.data(), s.size());
        p[12 + s.size()] = 0;
        m_size += 12 + n;
    }

    // The next referent id of a pointer that is not null.
    uint32_t referent()
    {
        uint32_t id = m_nextReferent;
        m_nextReferent += 4;
        return id;
    }
    // `n` bytes at the next multiple of `alignment`, for the caller to fill
    // every one of them (padding included) before anything else is written.
    uint8_t* block(size_t n, size_t alignment)
    {
        align(alignment);
        uint8_t* p = room(n);
        m_size += n;
        return p;
    }
    static void put16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
    static void put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

    const std::vector<uint8_t>& data() const
    {
        m_buf.resize(m_size);
        return m_buf;
    }
    size_t size() const { return m_size; }
    // Bytes the buffer holds, written or not.
    size_t capacity() const { return m_buf.capacity(); }
    // The bytes written, without trimming the buffer (valid until the next write).
    std::span<const uint8_t> written() const { return {m_buf.data(), m_size}; }
    // Overwrites bytes already written (a length known only at the end).
    void patch(size_t at, const void* p, size_t n) { std::memcpy(m_buf.data() + at, p, n); }
    // Hands the bytes over and starts empty.
    std::vector<uint8_t> take()
    {
        m_buf.resize(m_size);
        std::vector<uint8_t> out = std::move(m_buf);
        m_buf.clear();
        clear();
        return out;
    }
    void clear()
    {
        m_size = 0;
        m_pending.clear();
        m_nextReferent = 0x00020000;
    }

private:
    // Copies n bytes; the short runs most texts are, without a library call.
    static void copyText(uint8_t* to, const char* from, size_t n)
    {
        if (n > 16) {
            std::memcpy(to, from, n);
        } else if (n >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + n - 8, from + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else {
            for (size_t i = 0; i < n; ++i) to[i] = static_cast<uint8_t>(from[i]);
        }
    }

    template <class T>
    void put(T v)
    {
        constexpr size_t n = sizeof(T);
        uint8_t* p = room(2 * n);
        std::memset(p, 0, n);  // covers any padding before the value
        m_size = (m_size + n - 1) & ~(n - 1);
        std::memcpy(m_buf.data() + m_size, &v, n);
        m_size += n;
    }
    // At least n writable bytes at the end of the data.
    uint8_t* room(size_t n)
    {
        if (m_buf.size() < m_size + n) grow(n);
        return m_buf.data() + m_size;
    }
    void grow(size_t n);

    // Sized to its capacity (or beyond the data): bytes past m_size are not
    // data yet. `data` trims it.
    mutable std::vector<uint8_t> m_buf;
    size_t m_size = 0;
    NdrDeferred m_pending;
    uint32_t m_nextReferent = 0x00020000;
};
