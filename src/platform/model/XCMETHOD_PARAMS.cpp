/*
 * Converts method-parameter lists to and from a byte buffer: a header with magic number, version,
 * body length and check value, then a body in XDR form. encode walks the list through putValue and
 * putTable; the constructor checks the header and lets Decoder read the body in exactly the same
 * order, so a change on one side needs its match on the other. Decoded parts live in one arena
 * that is handed to the list. m_owned records whether the destructor must release the list; detach
 * passes that duty to the caller.
 */
#include "XCMETHOD_PARAMS.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "Crc32c.h"
#include "QELXmitArena.h"
#include "XdrStream.h"

// ---- encoding ------------------------------------------------------------

namespace {

// The flag keeps an absent record (false) apart from a record whose text is null (true, then count
// 0). The count includes the terminating zero, so that byte is sent as well.
void putCountedText(XdrWriter& w, const tagQELSTRING* s)
{
    w.putBool(s != nullptr);
    if (!s)
        return;
    // A text record without characters is sent as a null text (count 0).
    uint32_t n = s->text ? s->count : 0;
    w.putU32(n);
    w.putFixedOpaque(s->text, n);
}

// The type goes first because the decoder needs it to know what follows. Narrow integers are
// widened to 32-bit words, and QELV_NONE has no data after its type.
void putValue(XdrWriter& w, const tagQELVARIANT& v)
{
    w.putU32(v.type);
    switch (v.type) {
    case QELV_BYTE: w.putU32(v.u.byteVal); break;
    case QELV_SHORT: w.putI32(v.u.shortVal); break;
    case QELV_USHORT: w.putU32(v.u.ushortVal); break;
    case QELV_LONG: w.putI32(v.u.longVal); break;
    case QELV_ULONG: w.putU32(v.u.ulongVal); break;
    case QELV_FLOAT: w.putFloat(v.u.floatVal); break;
    case QELV_DOUBLE: w.putDouble(v.u.doubleVal); break;
    case QELV_QELDate:
    case QELV_QELTime:
        w.putBool(v.u.date != nullptr);
        if (v.u.date)
            w.putI32(*v.u.date);
        break;
    case QELV_QELString:
    case QELV_QELLinkAttribute:
    case QELV_QELLinkVAttribute: putCountedText(w, v.u.string); break;
    case QELV_QELSystemTime:
        w.putBool(v.u.systemTime != nullptr);
        if (const tagQELSYSTEMTIME* t = v.u.systemTime) {
            // The order is that of the structure's declaration, day of the week included, because
            // the decoder fills the structure by position.
            const int16_t f[] = {t->year, t->month, t->dayOfWeek, t->day, t->hour, t->minute, t->second, t->milliseconds};
            for (int16_t x : f)
                w.putI32(x);
        }
        break;
    default: break;
    }
}

void putTable(XdrWriter& w, const tagQELDBTABLE& t)
{
    w.putI32(t.tableClass);
    w.putI32(t.reserved1);
    w.putI32(t.reserved2);
    w.putBool(t.columns != nullptr);
    if (const tagQELCOLUMNDESCV* c = t.columns) {
        // A missing array is written as count 0, so the number sent always matches the items that
        // follow; otherwise the reader would take later data for columns. Rows and cells below
        // follow the same rule.
        uint32_t n = c->descs ? c->count : 0;
        w.putU32(n);
        for (uint32_t i = 0; i < n; ++i) {
            const tagQELCOLUMNDESC& d = c->descs[i];
            w.putI32(d.id);
            w.putOptionalText(d.name);
            w.putI32(d.type);
            w.putI32(d.size);
        }
    }
    uint32_t rows = t.rows ? t.rowCount : 0;
    w.putU32(rows);
    for (uint32_t r = 0; r < rows; ++r) {
        const tagQELDBROW* row = t.rows[r];
        // A null row is a lone false flag, distinct from a row that is present with 0 values.
        // Cells are flagged the same way, which preserves null cells.
        w.putBool(row != nullptr);
        if (!row)
            continue;
        uint32_t n = row->values ? row->count : 0;
        w.putU32(n);
        for (uint32_t i = 0; i < n; ++i) {
            const tagQELVARIANT* v = row->values[i];
            w.putBool(v != nullptr);
            if (v)
                putValue(w, *v);
        }
    }
}

} // namespace

// Works on owned and borrowed lists alike and returns false when there is no list or no place for
// the result. On success the caller owns the buffer and frees it with std::free, as the overload
// below does.
bool XCMETHOD_PARAMS::encode(uint8_t** buffer, size_t* size) const
{
    if (!m_params || !buffer || !size)
        return false;
    XdrWriter w;
    w.reserve(kHeaderSize);
    // Four zero words hold the header's place, since the body's length and check value are known
    // only once the body is written.
    for (int i = 0; i < 4; ++i)
        w.putU32(0);
    const tagMETHOD_PARAMS& p = *m_params;
    uint32_t count = p.params ? p.count : 0;
    w.putU32(count);
    for (uint32_t i = 0; i < count; ++i) {
        const tagMETHOD_PARAM& m = p.params[i];
        w.putU32(m.id);
        w.putU32(m.reserved);
        w.putU32(m.type);
        putValue(w, m.value);
        w.putBool(m.table != nullptr);
        if (m.table)
            putTable(w, *m.table);
    }
    // The header is not counted. An empty list has a body of 4 bytes, its count; one QELV_LONG
    // parameter without a table makes 28: the count, id, reserved, type, value type, value and
    // table flag, at 4 bytes each.
    size_t body = w.size() - kHeaderSize;
    w.patchU32(0, kMagic);
    w.patchU32(4, kVersion);
    w.patchU32(8, static_cast<uint32_t>(body));
    // The check value covers the body only, and the constructor computes it over the same range.
    w.patchU32(12, Crc32c::compute(w.data() + kHeaderSize, body));
    *size = w.size();
    *buffer = w.release();
    return true;
}

bool XCMETHOD_PARAMS::encode(std::vector<uint8_t>& out) const
{
    uint8_t* b = nullptr;
    size_t n = 0;
    if (!encode(&b, &n))
        return false;
    out.assign(b, b + n);
    // The std:: prefix is needed: inside this class a plain free names the member that clears a
    // parameter list.
    std::free(b);
    return true;
}

// ---- decoding ------------------------------------------------------------

namespace {

// Reads a body into records placed in an arena it borrows, so the arena must outlive both the
// decoder and the records. A false result may leave a half-filled list; nothing is undone here,
// since the parts go with the arena. Absent parts are simply not written, so the arena's memory
// has to start out zeroed.
class Decoder {
public:
    Decoder(const uint8_t* p, size_t n, QELXmitArena& arena) : m_in(p, n), m_arena(arena) {}

    bool list(tagMETHOD_PARAMS& out)
    {
        // parameter: id, reserved, type, value type, table flag
        out.count = m_in.getCount(20);
        if (out.count)
            out.params = m_arena.alloc<tagMETHOD_PARAM>(out.count);
        for (uint32_t i = 0; i < out.count && !m_in.failed(); ++i) {
            tagMETHOD_PARAM& m = out.params[i];
            uint32_t id = m_in.getU32();
            uint32_t reserved = m_in.getU32();
            // The record keeps these in 16 bits. Without the check an id of 65537 would be cut to
            // 1 and name another parameter.
            if (id > 0xFFFF || reserved > 0xFFFF)
                return false;
            m.id = static_cast<uint16_t>(id);
            m.reserved = static_cast<uint16_t>(reserved);
            m.type = static_cast<tagMETHOD_PARAM_TYPE>(m_in.getU32());
            if (!value(m.value))
                return false;
            if (m_in.getBool()) {
                m.table = m_arena.alloc<tagQELDBTABLE>(1);
                if (!table(*m.table))
                    return false;
            }
        }
        // Bytes left over after the last parameter mean that body and list do not agree, so they
        // count as an error too.
        return !m_in.failed() && m_in.atEnd();
    }

private:
    bool value(tagQELVARIANT& v)
    {
        uint32_t type = m_in.getU32();
        // The upper bound is checked before the cast, so the switch below only meets type codes
        // that it has a case for.
        if (m_in.failed() || type > QELV_LAST)
            return false;
        v.type = static_cast<tagQELVARIANT_TYPE>(type);
        switch (v.type) {
        case QELV_NONE: break;
        case QELV_BYTE: {
            uint32_t x = m_in.getU32();
            // An oversized number is refused instead of cut: 256 would otherwise turn into 0. The
            // 16-bit cases below do the same.
            if (x > 0xFF)
                return false;
            v.u.byteVal = static_cast<uint8_t>(x);
            break;
        }
        case QELV_SHORT: {
            int32_t x = m_in.getI32();
            if (x < INT16_MIN || x > INT16_MAX)
                return false;
            v.u.shortVal = static_cast<int16_t>(x);
            break;
        }
        case QELV_USHORT: {
            uint32_t x = m_in.getU32();
            if (x > 0xFFFF)
                return false;
            v.u.ushortVal = static_cast<uint16_t>(x);
            break;
        }
        case QELV_LONG: v.u.longVal = m_in.getI32(); break;
        case QELV_ULONG: v.u.ulongVal = m_in.getU32(); break;
        case QELV_FLOAT: v.u.floatVal = m_in.getFloat(); break;
        case QELV_DOUBLE: v.u.doubleVal = m_in.getDouble(); break;
        case QELV_QELDate:
        case QELV_QELTime:
            if (m_in.getBool()) {
                v.u.date = m_arena.alloc<int32_t>(1);
                *v.u.date = m_in.getI32();
            }
            break;
        case QELV_QELString:
        case QELV_QELLinkAttribute:
        case QELV_QELLinkVAttribute:
            if (m_in.getBool()) {
                uint32_t n = m_in.getCount(1);
                const uint8_t* bytes = m_in.getFixedOpaque(n);
                if (m_in.failed())
                    return false;
                auto* s = m_arena.alloc<tagQELSTRING>(1);
                s->count = n;
                // One byte beyond the count is allocated, so the text has room for a terminator
                // even if the sender's characters lack one. With n at 0 the text is not null, but
                // its count still marks a null text.
                s->text = static_cast<char*>(m_arena.alloc(size_t(n) + 1));
                if (n)
                    std::memcpy(s->text, bytes, n);
                v.u.string = s;
            }
            break;
        case QELV_QELSystemTime:
            if (m_in.getBool()) {
                int16_t f[8];
                for (auto& x : f) {
                    int32_t i = m_in.getI32();
                    if (i < INT16_MIN || i > INT16_MAX)
                        return false;
                    x = static_cast<int16_t>(i);
                }
                auto* t = m_arena.alloc<tagQELSYSTEMTIME>(1);
                *t = tagQELSYSTEMTIME{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
                v.u.systemTime = t;
            }
            break;
        }
        return !m_in.failed();
    }

    // Null stands for an absent name as well as for a failure; the caller tells them apart by the
    // reader's failed state, which its loop tests.
    char* optionalText()
    {
        if (!m_in.getBool())
            return nullptr;
        uint32_t n = m_in.getCount(1);
        const uint8_t* bytes = m_in.getFixedOpaque(n);
        if (m_in.failed())
            return nullptr;
        // A zero inside the name would silently shorten it, since the record stores no length:
        // four bytes holding a, b, zero, c would read back as ab.
        if (std::memchr(bytes, 0, n)) {
            m_in.fail(); // a name holds no zero byte
            return nullptr;
        }
        char* t = static_cast<char*>(m_arena.alloc(size_t(n) + 1));
        if (n)
            std::memcpy(t, bytes, n);
        return t;
    }

    // Mirrors putTable. Values cannot contain tables, so the nesting depth stays fixed whatever
    // the input.
    bool table(tagQELDBTABLE& t)
    {
        t.tableClass = m_in.getI32();
        t.reserved1 = m_in.getI32();
        t.reserved2 = m_in.getI32();
        if (m_in.getBool()) {
            t.columns = m_arena.alloc<tagQELCOLUMNDESCV>(1);
            uint32_t n = m_in.getCount(16); // id, name flag, type, size
            t.columns->count = n;
            if (n)
                t.columns->descs = m_arena.alloc<tagQELCOLUMNDESC>(n);
            for (uint32_t i = 0; i < n && !m_in.failed(); ++i) {
                tagQELCOLUMNDESC& d = t.columns->descs[i];
                d.id = m_in.getI32();
                d.name = optionalText();
                d.type = m_in.getI32();
                d.size = m_in.getI32();
            }
        }
        // The smallest row is a single 4-byte flag, hence 4; the same holds for the cells of a
        // row.
        t.rowCount = m_in.getCount(4);
        if (t.rowCount)
            t.rows = m_arena.alloc<tagQELDBROW*>(t.rowCount);
        for (uint32_t r = 0; r < t.rowCount && !m_in.failed(); ++r) {
            if (!m_in.getBool())
                continue;
            auto* row = m_arena.alloc<tagQELDBROW>(1);
            row->count = m_in.getCount(4);
            if (row->count) {
                row->values = m_arena.alloc<tagQELVARIANT*>(row->count);
                // One block for all values of the row.
                auto* cells = m_arena.alloc<tagQELVARIANT>(row->count);
                for (uint32_t i = 0; i < row->count && !m_in.failed(); ++i) {
                    if (!m_in.getBool())
                        continue;
                    if (!value(cells[i]))
                        return false;
                    // Set only for cells that are present, so a null cell keeps a null pointer and
                    // its slot in the block stays unused. These pointers lead into a shared block
                    // and cannot be freed singly.
                    row->values[i] = &cells[i];
                }
            }
            t.rows[r] = row;
        }
        return !m_in.failed();
    }

    XdrReader m_in;
    QELXmitArena& m_arena;
};

uint32_t readU32(const uint8_t* p)
{
    uint32_t v;
    // memcpy allows any alignment of the buffer. XDR numbers are big-endian, so the swap gives the
    // host's value on a little-endian machine: bytes 00 00 00 1C become 28.
    std::memcpy(&v, p, 4);
    return __builtin_bswap32(v);
}

} // namespace

XCMETHOD_PARAMS::XCMETHOD_PARAMS(const void* buffer, size_t length)
{
    const auto* p = static_cast<const uint8_t*>(buffer);
    // The checks build on each other: the length test makes the header readable and keeps the
    // subtraction below from wrapping, and the body length must be proved before the check value
    // is computed over it. A failed check leaves its reason in m_error and takes over no list.
    if (!p || length < kHeaderSize) {
        m_error = "buffer too short for the header";
        return;
    }
    if (readU32(p) != kMagic) {
        m_error = "not an encoded method-parameter list (bad magic number)";
        return;
    }
    if (readU32(p + 4) != kVersion) {
        m_error = "unsupported format version";
        return;
    }
    size_t body = readU32(p + 8);
    // Only a shortfall is an error; bytes after the stated body are ignored.
    if (body > length - kHeaderSize) {
        m_error = "truncated buffer";
        return;
    }
    if (Crc32c::compute(p + kHeaderSize, body) != readU32(p + 12)) {
        m_error = "check value mismatch (corrupted buffer)";
        return;
    }
    // Sizes the arena from the body, as records take more room than their encoding, and keeps the
    // result between 4096 bytes and 64 MiB. A body of 1000 bytes asks for 3000 and gets 4096; one
    // of 100000 gets 300000.
    size_t firstBlock = body * 3;
    if (firstBlock < 4096)
        firstBlock = 4096;
    if (firstBlock > (size_t(64) << 20))
        firstBlock = size_t(64) << 20;
    // Both stay in smart pointers until decoding succeeds, so an early return or an exception
    // frees them.
    auto arena = std::make_unique<QELXmitArena>(firstBlock);
    auto params = std::make_unique<tagMETHOD_PARAMS>();
    Decoder d(p + kHeaderSize, body, *arena);
    if (!d.list(*params)) {
        m_error = "malformed body";
        return;
    }
    // From here the list owns the arena, and clearing the list destroys it.
    params->arena = arena.release();
    m_params = params.release();
    m_owned = true;
}

XCMETHOD_PARAMS::~XCMETHOD_PARAMS()
{
    if (m_owned)
        release(m_params);
}

// Returns null for a list this object does not own, so the caller never receives something it must
// not release. Either way the object ends up without a list, and encode then returns false.
tagMETHOD_PARAMS* XCMETHOD_PARAMS::detach()
{
    tagMETHOD_PARAMS* p = m_owned ? m_params : nullptr;
    m_params = nullptr;
    m_owned = false;
    return p;
}

// Empties the list but keeps its block, for holders that delete the block themselves.
void XCMETHOD_PARAMS::free(tagMETHOD_PARAMS* params)
{
    if (params)
        QELXmit::clear(*params);
}

void XCMETHOD_PARAMS::release(tagMETHOD_PARAMS* params)
{
    free(params);
    delete params;
}
