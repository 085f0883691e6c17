/*
 * Packs the fields of a transmitted record into one memory block, the pack object followed by its
 * bytes, and reads single values back out. make() measures all values, allocates once and then
 * writes, so the sizing and writing helpers must agree byte for byte. Ids are stored as steps from
 * the one before, so a lookup walks from the front and stops when it reaches or passes the id
 * wanted. Taking a value only flags its entry and lowers m_left; the bytes stay where they are.
 */
#include "QELFieldPack.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// A value in the bytes: how far its attribute id is past the one before
// (the first: past 0) as a variable-length number, one byte of type and
// flags, and the payload: nothing for a null value; the number for types 1
// to 8, 10 and 13 in its own width; for a text, its length as a
// variable-length number and its characters. Variable-length numbers take
// seven bits a byte, low bits first, the high bit set on all but the last.
namespace {
// The type shares its byte with the flags below, so type codes must fit in four bits (0 to 15).
constexpr uint8_t kTypeBits = 0x0F;
constexpr uint8_t kNull = 0x10;
// Set in place when a value is taken. The entry has to stay, because the ids after it are counted
// from its id.
constexpr uint8_t kTaken = 0x20;

// Must give the number of bytes putVar writes: 127 needs one, 128 needs two, the largest uint32_t
// five.
size_t varSize(uint32_t v)
{
    size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

unsigned char* putVar(unsigned char* at, uint32_t v)
{
    // For 300 the first pass writes 0xAC (the low seven bits, 0x2C, plus the high bit) and leaves
    // 2, which ends the number as 0x02. getVar adds 0x2C and 2 << 7 back to 300.
    while (v >= 0x80) {
        *at++ = static_cast<unsigned char>(v | 0x80);
        v >>= 7;
    }
    *at++ = static_cast<unsigned char>(v);
    return at;
}

const unsigned char* getVar(const unsigned char* at, uint32_t& v)
{
    v = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char b = *at++;
        v |= uint32_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return at;
    }
}

bool isText(uint16_t type)
{
    return type == QELV_QELString || type == QELV_QELLinkAttribute || type == QELV_QELLinkVAttribute;
}

// These widths must match what writePayload copies, since entryAt and find use them to step to the
// next entry.
size_t numberWidth(uint16_t type)
{
    switch (type) {
    case QELV_BYTE: return 1;
    case QELV_SHORT:
    case QELV_USHORT: return 2;
    case QELV_LONG:
    case QELV_ULONG:
    case QELV_FLOAT:
    case QELV_QELDate:
    case QELV_QELTime: return 4;
    case QELV_DOUBLE: return 8;
    case QELV_QELSystemTime: return sizeof(tagQELSYSTEMTIME);
    default: return 0;
    }
}

// Whether a transmitted value is null (as QELVariant reads it), and the
// bytes of its payload.
bool isNull(const tagQELVARIANT* v)
{
    if (!v || v->type == QELV_NONE)
        return true;
    switch (v->type) {
    case QELV_QELDate:
    case QELV_QELTime: return !v->u.date;
    case QELV_QELSystemTime: return !v->u.systemTime;
    case QELV_QELString:
    case QELV_QELLinkAttribute:
    case QELV_QELLinkVAttribute: return !v->u.string || v->u.string->count == 0 || !v->u.string->text;
    // Numbers have no null form here: a zero is a value and is stored with its payload.
    default: return false;
    }
}

// The count is only an upper bound, as a terminator inside it ends the text. A text that begins
// with a terminator has length 0 but is not null, and takes one length byte.
size_t textLength(const tagQELVARIANT* v) { return ::strnlen(v->u.string->text, v->u.string->count); }

size_t payloadSize(const tagQELVARIANT* v)
{
    if (isNull(v))
        return 0;
    if (!isText(v->type))
        return numberWidth(v->type);
    const size_t n = textLength(v);
    return varSize(static_cast<uint32_t>(n)) + n;
}

unsigned char* put(unsigned char* at, const void* from, size_t n)
{
    std::memcpy(at, from, n);
    return at + n;
}

// Callers rule out null values first: dates, system times and texts are read through their
// pointers here.
unsigned char* writePayload(unsigned char* at, const tagQELVARIANT* v)
{
    switch (v->type) {
    case QELV_BYTE: return put(at, &v->u.byteVal, 1);
    case QELV_SHORT: return put(at, &v->u.shortVal, 2);
    case QELV_USHORT: return put(at, &v->u.ushortVal, 2);
    case QELV_LONG: return put(at, &v->u.longVal, 4);
    case QELV_ULONG: return put(at, &v->u.ulongVal, 4);
    case QELV_FLOAT: return put(at, &v->u.floatVal, 4);
    case QELV_DOUBLE: return put(at, &v->u.doubleVal, 8);
    case QELV_QELDate:
    case QELV_QELTime: return put(at, v->u.date, 4);
    case QELV_QELSystemTime: return put(at, v->u.systemTime, sizeof(tagQELSYSTEMTIME));
    default: {
        const uint32_t n = static_cast<uint32_t>(textLength(v));
        return put(putVar(at, n), v->u.string->text, n);
    }
    }
}

// Payloads start at any offset, so the value is copied out rather than read through a cast
// pointer, which could be misaligned.
template <class T>
T get(const unsigned char* at)
{
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
} // namespace

void QELFieldPack::Free::operator()(QELFieldPack* p) const
{
    if (!p)
        return;
    // The block is larger than the object, so it is destroyed and freed in two steps; a delete
    // expression could pass on the size of the object alone.
    p->~QELFieldPack();
    ::operator delete(p);
}

// A null result has two meanings: with ok true the record has no fields, with ok false a value has
// a type above QELV_LAST.
QELFieldPack::Ptr QELFieldPack::make(const tagQELVFIELDV& record, bool& ok)
{
    ok = true;
    const uint32_t n = record.fields ? record.count : 0;
    if (!n)
        return nullptr;
    bool sorted = true;
    for (uint32_t i = 0; i < n; ++i) {
        const tagQELVARIANT* v = record.fields[i].value;
        if (v && v->type > QELV_LAST) {
            ok = false;
            return nullptr;
        }
        // Equal neighbours count as unsorted too, so that repeated ids go through the pass that
        // drops them. Ids are compared unsigned, as they are stored.
        if (i && uint32_t(record.fields[i - 1].attrID) >= uint32_t(record.fields[i].attrID))
            sorted = false;
    }
    // The fields in id order, the last of a repeated id only. Records come
    // in id order nearly always: the order is then the record's own.
    std::vector<uint32_t> order;
    if (!sorted) {
        order.resize(n);
        for (uint32_t i = 0; i < n; ++i)
            order[i] = i;
        auto idOf = [&record](uint32_t i) { return static_cast<uint32_t>(record.fields[i].attrID); };
        // Stability keeps repeated ids in record order, so the last of a run is the last one sent.
        // Ids 5, 3, 5 give the order 1, 0, 2; the loop below drops index 0 and leaves 1, 2.
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return idOf(a) < idOf(b); });
        size_t kept = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i + 1 < order.size() && idOf(order[i + 1]) == idOf(order[i]))
                continue;
            order[kept++] = order[i];
        }
        order.resize(kept);
    }
    const uint32_t count = sorted ? n : static_cast<uint32_t>(order.size());
    auto fieldAt = [&](uint32_t k) -> const tagQELVFIELD& { return record.fields[sorted ? k : order[k]]; };
    size_t size = 0;
    uint32_t previous = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t id = static_cast<uint32_t>(fieldAt(k).attrID);
        // Ids ascend here, so the difference cannot wrap: 3 and 5 are stored as steps 3 and 2. The
        // extra 1 is the type and flags byte.
        size += varSize(id - previous) + 1 + payloadSize(fieldAt(k).value);
        previous = id;
    }
    Ptr pack(new (::operator new(sizeof(QELFieldPack) + size)) QELFieldPack);
    pack->m_count = pack->m_left = count;
    unsigned char* at = pack->bytes();
    previous = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const tagQELVFIELD& f = fieldAt(k);
        const uint32_t id = static_cast<uint32_t>(f.attrID);
        // A null keeps its type beside kNull, so read() can rebuild a null of that type; an absent
        // value is stored as QELV_NONE.
        const bool null = isNull(f.value);
        at = putVar(at, id - previous);
        *at++ = static_cast<unsigned char>((f.value ? f.value->type : QELV_NONE) | (null ? kNull : 0));
        if (!null)
            at = writePayload(at, f.value);
        previous = id;
    }
    return pack;
}

// Decodes the entry at `at`; previous must be the id of the entry before it, or 0 for the first.
// The flags pointer leads into the pack itself, which lets markTaken change the entry.
QELFieldPack::Entry QELFieldPack::entryAt(unsigned char* at, uint32_t previous)
{
    Entry e;
    uint32_t delta = 0;
    e.flags = const_cast<unsigned char*>(getVar(at, delta));
    e.id = previous + delta;
    e.type = *e.flags & kTypeBits;
    e.null = *e.flags & kNull;
    e.taken = *e.flags & kTaken;
    e.payload = e.flags + 1;
    const unsigned char* end = e.payload;
    if (!e.null) {
        if (isText(e.type)) {
            uint32_t n = 0;
            end = getVar(end, n) + n;
        } else {
            end += numberWidth(e.type);
        }
    }
    e.next = const_cast<unsigned char*>(end);
    return e;
}

void QELFieldPack::read(const Entry& e, QELVariant& value)
{
    const auto type = static_cast<tagQELVARIANT_TYPE>(e.type);
    if (e.null) {
        value = QELVariant(type);
        return;
    }
    const unsigned char* p = e.payload;
    switch (type) {
    case QELV_BYTE: value = QELVariant(get<uint8_t>(p)); break;
    case QELV_SHORT: value = QELVariant(get<int16_t>(p)); break;
    case QELV_USHORT: value = QELVariant(get<uint16_t>(p)); break;
    case QELV_LONG: value = QELVariant(get<int32_t>(p)); break;
    case QELV_ULONG: value = QELVariant(get<uint32_t>(p)); break;
    case QELV_FLOAT: value = QELVariant(get<float>(p)); break;
    case QELV_DOUBLE: value = QELVariant(get<double>(p)); break;
    case QELV_QELDate: value = QELVariant::date(get<int32_t>(p)); break;
    case QELV_QELTime: value = QELVariant::time(get<int32_t>(p)); break;
    case QELV_QELSystemTime: value = QELVariant::systemTime(get<tagQELSYSTEMTIME>(p)); break;
    default: {
        uint32_t n = 0;
        const unsigned char* text = getVar(p, n);
        // The stored type is passed along so that a link attribute does not come back as a plain
        // string.
        value = QELVariant(QELString(reinterpret_cast<const char*>(text), n), type);
        break;
    }
    }
}

// Must run once per value, or m_left goes wrong; find() refuses taken entries, so take() cannot
// count one twice.
void QELFieldPack::markTaken(const Entry& e)
{
    *e.flags |= kTaken;
    --m_left;
}

bool QELFieldPack::find(uint32_t id, Entry& e) const
{
    // Values are taken but not added, so a remembered miss stays true. The memory is written even
    // through the const peek(), which therefore needs the same lock as take().
    if (id == m_missed && id != 0)
        return false;
    // The values before it are stepped over reading only their id steps,
    // flags and lengths.
    unsigned char* at = bytes();
    uint32_t previous = 0;
    for (uint32_t i = 0; i < m_count; ++i) {
        uint32_t delta = *at;
        const unsigned char* flags = delta < 0x80 ? at + 1 : getVar(at, delta);
        // With ids 3, 5 and 9, a search for 6 steps over 3 and 5 and ends at 9, a miss. An entry
        // of the right id that was already taken is a miss as well.
        if (previous + delta >= id) {
            e = entryAt(at, previous);
            if (e.id == id && !e.taken)
                return true;
            break;
        }
        previous += delta;
        const uint8_t f = *flags;
        const unsigned char* next = flags + 1;
        if (!(f & kNull)) {
            const uint8_t type = f & kTypeBits;
            if (isText(type)) {
                uint32_t n = 0;
                next = getVar(next, n) + n;
            } else {
                next += numberWidth(type);
            }
        }
        at = const_cast<unsigned char*>(next);
    }
    m_missed = id;
    return false;
}

bool QELFieldPack::peek(uint32_t id, QELVariant& value) const
{
    Entry e;
    // Once all values are taken, the walk over the flagged entries is spared.
    if (!m_left || !find(id, e))
        return false;
    read(e, value);
    return true;
}

bool QELFieldPack::take(uint32_t id, QELVariant& value)
{
    Entry e;
    if (!m_left || !find(id, e))
        return false;
    // Read before marking: if building the value throws, it is still packed and counted.
    read(e, value);
    markTaken(e);
    return true;
}
