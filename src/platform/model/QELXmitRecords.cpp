/*
 * Allocates, frees, compares and deep-copies the transmit records. Memory for records comes
 * zero-filled from allocBytes and goes back through freeBytes, and the code relies on unset
 * pointers being null. Clearing works from the inside out: what the pointers address is released
 * first, then the fields are zeroed, so a second clear finds nothing left to free.
 * Method-parameter lists differ: their block belongs to new and delete, and a list with an arena
 * gives up its parts in one step.
 */
#include "QELXmitRecords.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "QELXmitArena.h"

namespace QELXmit {

// calloc may return null for zero bytes, so zero becomes one and a null result can only mean that
// memory ran out. Callers depend on the zeroing: newText stores no terminator, and the deep copies
// leave absent parts null without writing them.
void* allocBytes(size_t bytes)
{
    void* p = std::calloc(1, bytes ? bytes : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void freeBytes(void* p) { std::free(p); }

// The explicit length lets the source be a piece of a longer text without a terminator of its own;
// len characters must be readable there.
char* newText(const char* text, size_t len)
{
    if (!text)
        return nullptr;
    char* p = static_cast<char*>(allocBytes(len + 1));
    std::memcpy(p, text, len);
    return p;
}

char* newText(const char* text) { return text ? newText(text, std::strlen(text)) : nullptr; }

tagQELSTRING* newString(const char* text, size_t len)
{
    auto* s = alloc<tagQELSTRING>();
    s->count = static_cast<uint32_t>(len + 1);
    s->text = static_cast<char*>(allocBytes(len + 1));
    // text may be null when len is 0. The result is then an empty text with count 1, which differs
    // from a null text with count 0.
    if (len)
        std::memcpy(s->text, text, len);
    return s;
}

// Frees a counted array after clearing each element.
template <class T> static void clearArray(uint32_t& count, T*& items)
{
    // A null array is skipped whatever count says. Otherwise count must match the elements really
    // held, and they are cleared before the array goes because their pointers lie inside it.
    if (items)
        for (uint32_t i = 0; i < count; ++i)
            clear(items[i]);
    freeBytes(items);
    items = nullptr;
    count = 0;
}

static void freeText(char*& t)
{
    freeBytes(t);
    t = nullptr;
}

void clear(tagQELSTRING& r)
{
    freeText(r.text);
    r.count = 0;
}

void clear(tagQELVARIANT& r)
{
    // The type selects the live union member, so it must agree with what was stored. Dates and
    // times share one pointer type and storage, as do the three text kinds, so one case serves
    // each group; the other types own no memory.
    switch (r.type) {
    case QELV_QELDate:
    case QELV_QELTime:
        freeBytes(r.u.date);
        break;
    case QELV_QELString:
    case QELV_QELLinkAttribute:
    case QELV_QELLinkVAttribute:
        release(r.u.string);
        break;
    case QELV_QELSystemTime:
        freeBytes(r.u.systemTime);
        break;
    default:
        break;
    }
    // Type 0 is QELV_NONE, so the cleared variant is a valid one without a value.
    std::memset(&r, 0, sizeof r);
}

void clear(tagQELVFIELD& r)
{
    release(r.value);
    r.value = nullptr;
    r.attrID = 0;
}

void clear(tagQELVFIELDV& r) { clearArray(r.count, r.fields); }

void clear(tagLINK& r)
{
    freeText(r.linkType);
    std::memset(&r, 0, sizeof r);
}

void clear(tagLINKV& r) { clearArray(r.count, r.links); }

void clear(tagLOB& r)
{
    freeText(r.name);
    release(r.fields);
    release(r.links);
    release(r.parentLinks);
    // release takes its pointer by value and cannot null the member; this does it, and resets the
    // ids as well.
    std::memset(&r, 0, sizeof r);
}

void clear(tagLOBLIST& r)
{
    clearArray(r.count, r.lobs);
    r.reserved = 0;
}

void clear(tagOBJIDV& r)
{
    freeBytes(r.ids);
    r.ids = nullptr;
    r.count = 0;
}

void clear(tagOBJTYPEIDV& r)
{
    freeBytes(r.ids);
    r.ids = nullptr;
    r.count = 0;
}

void clear(tagLINKARG& r)
{
    freeText(r.linkType);
    std::memset(&r, 0, sizeof r);
}

void clear(tagLINKARGV& r) { clearArray(r.count, r.args); }

void clear(tagOBJID_CONTEXT& r)
{
    freeText(r.binding);
    std::memset(&r, 0, sizeof r);
}

void clear(tagNOTIFYORIGIN& r)
{
    freeText(r.text1);
    freeText(r.text2);
    freeText(r.text3);
    std::memset(&r, 0, sizeof r);
}

void clear(tagNOTIFYCONTEXT& r)
{
    freeText(r.text);
    std::memset(&r, 0, sizeof r);
}

void clear(tagCREATEOBJNOTIFY& r)
{
    release(r.lob);
    release(r.context);
    r.lob = nullptr;
    r.context = nullptr;
}

void clear(tagCREATEOBJNOTIFYV& r) { clearArray(r.count, r.items); }

void clear(tagRENAMEOBJNOTIFY& r)
{
    freeText(r.newName);
    std::memset(&r, 0, sizeof r);
}

void clear(tagRENAMEOBJNOTIFYV& r) { clearArray(r.count, r.items); }

void clear(tagCOPYOBJNOTIFY& r)
{
    release(r.lob);
    release(r.context);
    std::memset(&r, 0, sizeof r);
}

void clear(tagCOPYOBJNOTIFYV& r) { clearArray(r.count, r.items); }

void clear(tagMOVEOBJNOTIFY& r)
{
    freeText(r.text);
    std::memset(&r, 0, sizeof r);
}

void clear(tagMOVEOBJNOTIFYV& r) { clearArray(r.count, r.items); }

void clear(tagOBJATTRCHANGE& r)
{
    release(r.value);
    std::memset(&r, 0, sizeof r);
}

void clear(tagOBJATTRCHANGEV& r) { clearArray(r.count, r.items); }

void clear(tagOBJTYPEATTRCHANGE& r)
{
    release(r.value);
    std::memset(&r, 0, sizeof r);
}

void clear(tagOBJTYPEATTRCHANGEV& r) { clearArray(r.count, r.items); }

void clear(tagQELCOLUMNDESC& r)
{
    freeText(r.name);
    std::memset(&r, 0, sizeof r);
}

void clear(tagQELCOLUMNDESCV& r) { clearArray(r.count, r.descs); }

void clear(tagQELDBROW& r)
{
    // The array holds pointers to separately allocated cells, so clearArray, which clears elements
    // in place, would not free the cells themselves. Null cells are ignored by release.
    if (r.values)
        for (uint32_t i = 0; i < r.count; ++i)
            release(r.values[i]);
    freeBytes(r.values);
    r.values = nullptr;
    r.count = 0;
}

void clear(tagQELDBTABLE& r)
{
    release(r.columns);
    // Releasing a row frees its cells too. The pointer array must outlive the loop that reads it.
    if (r.rows)
        for (uint32_t i = 0; i < r.rowCount; ++i)
            release(r.rows[i]);
    freeBytes(r.rows);
    std::memset(&r, 0, sizeof r);
}

void clear(tagMETHOD_PARAM& r)
{
    // The value and the table are both freed without asking the parameter's type, so a mismatch
    // between type and content leaks nothing.
    clear(r.value);
    release(r.table);
    std::memset(&r, 0, sizeof r);
}

void clear(tagMETHOD_PARAMS& r)
{
    if (r.arena) {
        // Every part lives in the arena.
        QELXmitArena::destroy(r.arena);
        // Zeroing also drops the arena pointer, so another clear takes the ordinary path with a
        // null array.
        std::memset(&r, 0, sizeof r);
        return;
    }
    clearArray(r.count, r.params);
}

int compare(const tagQELSYSTEMTIME& a, const tagQELSYSTEMTIME& b)
{
    // Fields stand from most to least significant and the first difference decides. For 2026-03-01
    // against 2026-02-28 the years tie, then month 3 against 2 gives 1, and the days are not
    // reached.
    const int16_t fa[] = {a.year, a.month, a.day, a.hour, a.minute, a.second, a.milliseconds};
    const int16_t fb[] = {b.year, b.month, b.day, b.hour, b.minute, b.second, b.milliseconds};
    for (int i = 0; i < 7; ++i)
        if (fa[i] != fb[i])
            return fa[i] < fb[i] ? -1 : 1;
    return 0;
}

// Overload resolution prefers this function to the release template, which would pass a block made
// with new to std::free.
void release(tagMETHOD_PARAMS* r)
{
    if (!r)
        return;
    clear(*r);
    delete r;
}

void copy(const tagQELVARIANT& from, tagQELVARIANT& to)
{
    // Copies the scalars and, for now, the source's pointers; the switch then replaces each
    // non-null pointer with a separate copy. The old content of the target is overwritten, not
    // freed, so clear it beforehand if it owns anything.
    to = from;
    switch (from.type) {
    case QELV_QELDate:
    case QELV_QELTime:
        if (from.u.date) {
            to.u.date = alloc<int32_t>();
            *to.u.date = *from.u.date;
        }
        break;
    case QELV_QELString:
    case QELV_QELLinkAttribute:
    case QELV_QELLinkVAttribute:
        if (from.u.string) {
            to.u.string = alloc<tagQELSTRING>();
            to.u.string->count = from.u.string->count;
            if (from.u.string->text && from.u.string->count) {
                // The extra byte stays zero, so the copied text is terminated even if its last
                // counted character is not a zero.
                to.u.string->text = static_cast<char*>(allocBytes(from.u.string->count + 1));
                std::memcpy(to.u.string->text, from.u.string->text, from.u.string->count);
            }
        }
        break;
    case QELV_QELSystemTime:
        if (from.u.systemTime) {
            to.u.systemTime = alloc<tagQELSYSTEMTIME>();
            *to.u.systemTime = *from.u.systemTime;
        }
        break;
    default:
        break;
    }
}

tagQELVARIANT* copy(const tagQELVARIANT* from)
{
    if (!from)
        return nullptr;
    auto* v = alloc<tagQELVARIANT>();
    copy(*from, *v);
    return v;
}

tagQELDBTABLE* copy(const tagQELDBTABLE* from)
{
    if (!from)
        return nullptr;
    auto* t = alloc<tagQELDBTABLE>();
    t->tableClass = from->tableClass;
    t->reserved1 = from->reserved1;
    t->reserved2 = from->reserved2;
    if (from->columns) {
        t->columns = alloc<tagQELCOLUMNDESCV>();
        t->columns->count = from->columns->count;
        if (from->columns->count) {
            t->columns->descs = alloc<tagQELCOLUMNDESC>(from->columns->count);
            for (uint32_t c = 0; c < from->columns->count; ++c) {
                t->columns->descs[c] = from->columns->descs[c];
                // The assignment above also copied the name pointer. Without this replacement both
                // tables would free the same name.
                t->columns->descs[c].name = newText(from->columns->descs[c].name);
            }
        }
    }
    t->rowCount = from->rowCount;
    if (from->rowCount) {
        t->rows = alloc<tagQELDBROW*>(from->rowCount);
        for (uint32_t r = 0; r < from->rowCount; ++r) {
            const tagQELDBROW* src = from->rows[r];
            // A null row keeps its place as a null slot, so row numbers stay the same in the copy.
            if (!src)
                continue;
            auto* row = alloc<tagQELDBROW>();
            row->count = src->count;
            if (src->count) {
                row->values = alloc<tagQELVARIANT*>(src->count);
                for (uint32_t c = 0; c < src->count; ++c)
                    row->values[c] = copy(src->values[c]);
            }
            t->rows[r] = row;
        }
    }
    return t;
}

void copy(const tagMETHOD_PARAMS& from, tagMETHOD_PARAMS& to)
{
    // The target starts with a null arena even when the source has one. Its parts are separate
    // allocations, so a later clear must free them one by one. Previous content of the target is
    // not freed here.
    std::memset(&to, 0, sizeof to);
    to.count = from.count;
    if (!from.count)
        return;
    to.params = alloc<tagMETHOD_PARAM>(from.count);
    for (uint32_t i = 0; i < from.count; ++i) {
        const tagMETHOD_PARAM& p = from.params[i];
        tagMETHOD_PARAM& q = to.params[i];
        q.id = p.id;
        q.reserved = p.reserved;
        q.type = p.type;
        copy(p.value, q.value);
        q.table = copy(p.table);
    }
}

} // namespace QELXmit
