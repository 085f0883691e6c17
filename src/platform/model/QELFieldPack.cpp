#include "QELFieldPack.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// A value in the bytes: the attribute id (4 bytes), the type (1), flags (1)
// and the payload: nothing for a null value; the number for types 1 to 8,
// 10 and 13 in its own width; for a text, its length (4) and characters.
namespace {
constexpr size_t kHead = 6;
constexpr uint8_t kNull = 1;
constexpr uint8_t kTaken = 2;

bool isText(uint16_t type)
{
    return type == QELV_QELString || type == QELV_QELLinkAttribute || type == QELV_QELLinkVAttribute;
}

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
    default: return false;
    }
}

size_t textLength(const tagQELVARIANT* v) { return ::strnlen(v->u.string->text, v->u.string->count); }

size_t payloadSize(const tagQELVARIANT* v)
{
    if (isNull(v))
        return 0;
    return isText(v->type) ? 4 + textLength(v) : numberWidth(v->type);
}

unsigned char* put(unsigned char* at, const void* from, size_t n)
{
    std::memcpy(at, from, n);
    return at + n;
}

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
        at = put(at, &n, 4);
        return put(at, v->u.string->text, n);
    }
    }
}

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
    p->~QELFieldPack();
    ::operator delete(p);
}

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
        if (i && record.fields[i - 1].attrID >= record.fields[i].attrID)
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
    for (uint32_t k = 0; k < count; ++k)
        size += kHead + payloadSize(fieldAt(k).value);
    Ptr pack(new (::operator new(sizeof(QELFieldPack) + size)) QELFieldPack);
    pack->m_count = pack->m_left = count;
    unsigned char* at = pack->bytes();
    for (uint32_t k = 0; k < count; ++k) {
        const tagQELVFIELD& f = fieldAt(k);
        const uint32_t id = static_cast<uint32_t>(f.attrID);
        const uint8_t type = f.value ? static_cast<uint8_t>(f.value->type) : uint8_t(QELV_NONE);
        const bool null = isNull(f.value);
        at = put(at, &id, 4);
        *at++ = type;
        *at++ = null ? kNull : 0;
        if (!null)
            at = writePayload(at, f.value);
    }
    return pack;
}

QELFieldPack::Entry QELFieldPack::entryAt(unsigned char* at)
{
    Entry e;
    e.id = get<uint32_t>(at);
    e.type = at[4];
    e.null = at[5] & kNull;
    e.taken = at[5] & kTaken;
    e.payload = at + kHead;
    size_t n = 0;
    if (!e.null)
        n = isText(e.type) ? 4 + get<uint32_t>(e.payload) : numberWidth(e.type);
    e.next = at + kHead + n;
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
    default:
        value = QELVariant(QELString(reinterpret_cast<const char*>(p + 4), get<uint32_t>(p)), type);
        break;
    }
}

void QELFieldPack::markTaken(unsigned char* at)
{
    at[5] |= kTaken;
    --m_left;
}

unsigned char* QELFieldPack::find(uint32_t id, Entry& e) const
{
    unsigned char* at = bytes();
    for (uint32_t i = 0; i < m_count; ++i) {
        e = entryAt(at);
        if (e.id >= id)
            return e.id == id && !e.taken ? at : nullptr;
        at = e.next;
    }
    return nullptr;
}

bool QELFieldPack::peek(uint32_t id, QELVariant& value) const
{
    Entry e;
    if (!m_left || !find(id, e))
        return false;
    read(e, value);
    return true;
}

bool QELFieldPack::take(uint32_t id, QELVariant& value)
{
    Entry e;
    unsigned char* at = m_left ? find(id, e) : nullptr;
    if (!at)
        return false;
    read(e, value);
    markTaken(at);
    return true;
}
