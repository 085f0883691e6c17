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
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "NdrDeferred.h"

class NdrWriter {
public:
    NdrWriter() = default;
    explicit NdrWriter(size_t reserve) { m_buf.reserve(reserve); }

    void align(size_t n)
    {
        size_t pad = (n - (m_buf.size() % n)) % n;
        m_buf.insert(m_buf.end(), pad, 0);
    }
    void u8(uint8_t v) { m_buf.push_back(v); }
    void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
    void u16(uint16_t v) { align(2); raw(&v, 2); }
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void u32(uint32_t v) { align(4); raw(&v, 4); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u64(uint64_t v) { align(8); raw(&v, 8); }
    void f32(float v) { align(4); raw(&v, 4); }
    void f64(double v) { align(8); raw(&v, 8); }
    void bytes(const void* p, size_t n) { raw(p, n); }

    // Embedded unique pointer: referent id (0 for null) now, pointee later.
    template <class F>
    void pointer(bool present, F&& pointee)
    {
        if (!present) {
            u32(0);
            return;
        }
        u32(m_nextReferent);
        m_nextReferent += 4;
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

    // [string] char*: a unique pointer to a conformant varying string.
    void uniqueString(const char* s);
    // The pointee of a [string] pointer: max count, offset 0, actual count,
    // the characters and the terminating zero.
    void stringBody(std::string_view s);

    const std::vector<uint8_t>& data() const { return m_buf; }
    std::vector<uint8_t>& data() { return m_buf; }
    size_t size() const { return m_buf.size(); }
    void clear()
    {
        m_buf.clear();
        m_pending.clear();
        m_nextReferent = 0x00020000;
    }

private:
    void raw(const void* p, size_t n)
    {
        if (n == 0) return;
        size_t at = m_buf.size();
        m_buf.resize(at + n);
        std::memcpy(m_buf.data() + at, p, n);
    }

    std::vector<uint8_t> m_buf;
    NdrDeferred m_pending;
    uint32_t m_nextReferent = 0x00020000;
};
