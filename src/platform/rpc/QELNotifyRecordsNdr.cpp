/*
 * Turns the notification records into NDR bytes and back, each write function paired with a read
 * function that must visit the same fields in the same order and at the same offsets. Single
 * records go field by field through the stream, while arrays pass an item size and two callbacks
 * to writeConformant or readConformant: one for the fixed part of an item, one for what its
 * pointers lead to. Pointer bodies come after the fixed parts, so the lambdas made here may run
 * after the function that made them has returned. What the readers build lives in the arena or,
 * for texts kept in place, in the stub data.
 */
#include "QELNotifyRecordsNdr.h"

#include <cstring>

#include "NdrConformantArray.h"

namespace QELNotifyNdr {

namespace {

// A unique pointer to a record, with its body written or read later.
template <class T, class F>
void writeRef(NdrWriter& w, const T* p, F&& body)
{
    // The lambda is built even for a null p, but p is dereferenced only inside it. It holds p and
    // body by value, because the parameters are gone when a delayed body runs.
    w.pointer(p != nullptr, [&w, p, body] { body(w, *p); });
}

template <class T, class F>
void readRef(NdrReader& r, QELXmitArena& a, T*& p, F&& body)
{
    // Cleared first, so that a pointer sent as null leaves null here and not an old value.
    p = nullptr;
    // The destination field is captured by reference and filled when the pointee is read, so the
    // record holding it must stay at the same address until then.
    r.pointer([&r, &a, &p, body] {
        p = a.alloc<T>(1);
        body(r, a, *p);
    });
}

// Fields inside the fixed part of an array item.
void putObjId(uint8_t* p, const tagSTRUCT_OBJID& id)
{
    // Fills only 6 bytes: the number in 0 to 3 and the class in 4 and 5. Items reserve 8 bytes per
    // id, so bytes 6 and 7 of such a place are not touched here.
    NdrWriter::put32(p, static_cast<uint32_t>(id.objNum));
    NdrWriter::put16(p + 4, static_cast<uint16_t>(id.classNum));
}

// The inverse of putObjId. The casts bring back the sign: a class of -1 travels as 0xFFFF and
// comes back as -1.
tagSTRUCT_OBJID getObjId(const NdrReader& r, const uint8_t* p)
{
    return {static_cast<int32_t>(r.get32(p)), static_cast<int16_t>(r.get16(p + 4))};
}

int32_t getLong(const NdrReader& r, const uint8_t* p) { return static_cast<int32_t>(r.get32(p)); }

// The referent id of a pointer in an item: a fresh one, or 0 for null.
uint32_t ref(NdrWriter& w, const void* p) { return p ? w.referent() : 0; }
// Only zero means null. The id's actual value is not looked at, so any nonzero referent announces
// a pointee.
bool present(const NdrReader& r, const uint8_t* p) { return r.get32(p) != 0; }

void writeCountedText(NdrWriter& w, const tagQELSTRING& s)
{
    // A null text is accepted with a count of 0, where there is nothing to copy.
    if (s.count && !s.text) throw NdrError("text missing");
    // The same number goes out twice, first as the conformance and then as the count field. A text
    // "abc" with count 3 becomes 3, 3 and the three characters, without a terminator.
    w.u32(s.count);
    w.u32(s.count);
    w.bytes(s.text, s.count);
}

void readCountedText(NdrReader& r, QELXmitArena& a, tagQELSTRING& s)
{
    uint32_t max = r.count(1);
    s.count = r.u32();
    // Checked before allocating, since the count sizes the buffer and the copy below. The count
    // stays the sent length and leaves out the extra terminating byte.
    if (s.count != max) throw NdrError("count does not match the conformance");
    // One more zero than sent, so that the text is always terminated.
    s.text = a.alloc<char>(size_t(s.count) + 1);
    r.bytes(s.text, s.count);
}

void writeLong(NdrWriter& w, const int32_t& v) { w.i32(v); }
// The arena is not needed for a plain number; the parameter is there because readRef calls each
// body with reader, arena and target.
void readLong(NdrReader& r, QELXmitArena&, int32_t& v) { v = r.i32(); }

void writeSystemTime(NdrWriter& w, const tagQELSYSTEMTIME& t)
{
    // The order of this list is the order on the wire, with the day of the week between month and
    // day. readSystemTime must list the fields in the same way.
    for (int16_t v : {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds}) w.i16(v);
}

void readSystemTime(NdrReader& r, QELXmitArena&, tagQELSYSTEMTIME& t)
{
    // Loops over pointers so that each value read lands in the record itself; a loop over values
    // would fill copies.
    for (int16_t* v : {&t.year, &t.month, &t.dayOfWeek, &t.day, &t.hour, &t.minute, &t.second, &t.milliseconds})
        *v = r.i16();
}

void writeContext(NdrWriter& w, const tagNOTIFYCONTEXT& c)
{
    w.align(4);
    w.uniqueString(c.text);
    writeObjId(w, c.id);
}

void readContext(NdrReader& r, QELXmitArena& a, tagNOTIFYCONTEXT& c)
{
    r.align(4);
    readText(r, a, c.text);
    c.id = readObjId(r);
}

// Pointee bodies of array items: texts, records, and values (all the values
// of one array in one allocation).
auto textOf(NdrWriter& w, const char* s)
{
    // Makes no null test of its own; the pointee call at the place of use gets the pointer and
    // decides whether this body runs.
    return [&w, s] { w.stringBody(s); };
}

// `out` is a field of an array item and is captured by reference, so the item array must be in its
// final place before this is called.
auto textInto(NdrReader& r, QELXmitArena& a, char*& out)
{
    return [&r, &a, &out] { readTextBody(r, a, out); };
}

// The body of a record that an item points to.
template <class T>
auto recordOf(NdrWriter& w, const T* p, void (*write)(NdrWriter&, const T&))
{
    return [&w, p, write] { write(w, *p); };
}

// Differs from readRef in that it reads no pointer: the item's fixed part has already supplied the
// referent, and only the record remains to be read.
template <class T>
auto recordInto(NdrReader& r, QELXmitArena& a, T*& out, void (*read)(NdrReader&, QELXmitArena&, T&))
{
    return [&r, &a, &out, read] {
        out = a.alloc<T>(1);
        read(r, a, *out);
    };
}

// The values of one array's items, made in one piece when the first is read.
class ValueSlots {
public:
    // The count is kept by reference because this object is created before readConformant has
    // filled it in. A copy would hold the value from before the read.
    ValueSlots(QELXmitArena& a, const uint32_t& count) : m_a(a), m_count(count) {}
    // `item` is the index in the array and must be below the count. The slots are allocated for
    // all items at once, so an item without a value leaves its slot unused: with values in items 0
    // and 2 of three, slot 1 stays idle.
    tagQELVARIANT* at(ptrdiff_t item)
    {
        if (!m_values) m_values = m_a.alloc<tagQELVARIANT>(m_count);
        return m_values + item;
    }

private:
    QELXmitArena& m_a;
    const uint32_t& m_count;
    tagQELVARIANT* m_values = nullptr;
};

// Reads a value into `slot` (its place in the array's values) and points
// `out` at it.
auto valueInto(NdrReader& r, QELXmitArena& a, tagQELVARIANT*& out, tagQELVARIANT* slot)
{
    // `out` changes only if this body runs, so an item whose value was sent as null is not pointed
    // at its slot.
    return [&r, &a, &out, slot] {
        out = slot;
        readVariant(r, a, *slot);
    };
}

}  // namespace

// In the stub data itself when the reader allows it and the text is
// terminated there, else copied into the arena.
void readTextBody(NdrReader& r, QELXmitArena& a, char*& out)
{
    size_t n = 0;
    bool terminated = false;
    const char* p = r.stringChars(n, terminated);
    // A text used in place costs no allocation, but it lives only as long as the stub data, and
    // writing through the pointer would change that data.
    if (terminated && r.textInPlace()) {
        out = const_cast<char*>(p);
        return;
    }
    // Only n characters are copied, so the terminator depends on the arena handing out zeroed
    // memory. An empty text still gets one byte and is thus distinct from null.
    out = a.alloc<char>(n + 1);
    if (n) std::memcpy(out, p, n);
}

void readText(NdrReader& r, QELXmitArena& a, char*& out)
{
    out = nullptr;
    r.pointer([&r, &a, &out] { readTextBody(r, a, out); });
}

// The stream form of an object id, for records written field by field; putObjId does the same at a
// fixed offset inside an array item.
void writeObjId(NdrWriter& w, const tagSTRUCT_OBJID& id)
{
    w.i32(id.objNum);
    w.i16(id.classNum);
}

tagSTRUCT_OBJID readObjId(NdrReader& r)
{
    tagSTRUCT_OBJID id;
    id.objNum = r.i32();
    id.classNum = r.i16();
    return id;
}

void writeVariant(NdrWriter& w, const tagQELVARIANT& v)
{
    // Both alignments matter. Starting on an 8-byte boundary puts the type at 0 and the arm at 8
    // for every type: a short takes bytes 0 and 1 for its type and 8 and 9 for its value. Begun at
    // offset 4, the arm would follow only 4 bytes later.
    w.align(8);
    w.u16(v.type);
    w.align(8);
    switch (v.type) {
    case QELV_BYTE: w.u8(v.u.byteVal); break;
    case QELV_SHORT: w.i16(v.u.shortVal); break;
    case QELV_USHORT: w.u16(v.u.ushortVal); break;
    case QELV_LONG: w.i32(v.u.longVal); break;
    case QELV_ULONG: w.u32(v.u.ulongVal); break;
    case QELV_FLOAT: w.f32(v.u.floatVal); break;
    case QELV_DOUBLE: w.f64(v.u.doubleVal); break;
    // From here on the arm is only a pointer, and its record follows as a pointee. Date and time
    // each point to one 32-bit number.
    case QELV_QELDate: writeRef(w, v.u.date, writeLong); break;
    case QELV_QELTime: writeRef(w, v.u.time, writeLong); break;
    case QELV_QELString: writeRef(w, v.u.string, writeCountedText); break;
    case QELV_QELLinkAttribute: writeRef(w, v.u.link, writeCountedText); break;
    case QELV_QELLinkVAttribute: writeRef(w, v.u.linkV, writeCountedText); break;
    case QELV_QELSystemTime: writeRef(w, v.u.systemTime, writeSystemTime); break;
    // The type has already been written at this point, so the writer's contents are not a complete
    // message once this is thrown.
    default: throw NdrError("value type outside 1 to 13");
    }
}

void readVariant(NdrReader& r, QELXmitArena& a, tagQELVARIANT& v)
{
    r.align(8);
    uint16_t type = r.u16();
    r.align(8);
    v.type = static_cast<tagQELVARIANT_TYPE>(type);
    // Switches on the 16-bit number as received, so that a value matching no enumerator reaches
    // the default branch and is refused.
    switch (type) {
    case QELV_BYTE: v.u.byteVal = r.u8(); break;
    case QELV_SHORT: v.u.shortVal = r.i16(); break;
    case QELV_USHORT: v.u.ushortVal = r.u16(); break;
    case QELV_LONG: v.u.longVal = r.i32(); break;
    case QELV_ULONG: v.u.ulongVal = r.u32(); break;
    case QELV_FLOAT: v.u.floatVal = r.f32(); break;
    case QELV_DOUBLE: v.u.doubleVal = r.f64(); break;
    case QELV_QELDate: readRef(r, a, v.u.date, readLong); break;
    case QELV_QELTime: readRef(r, a, v.u.time, readLong); break;
    case QELV_QELString: readRef(r, a, v.u.string, readCountedText); break;
    case QELV_QELLinkAttribute: readRef(r, a, v.u.link, readCountedText); break;
    case QELV_QELLinkVAttribute: readRef(r, a, v.u.linkV, readCountedText); break;
    case QELV_QELSystemTime: readRef(r, a, v.u.systemTime, readSystemTime); break;
    default: throw NdrError("value type outside 1 to 13");
    }
}

void writeOrigin(NdrWriter& w, const tagNOTIFYORIGIN& o)
{
    w.align(4);
    w.uniqueString(o.text1);
    w.uniqueString(o.text2);
    w.uniqueString(o.text3);
    // Goes by pointer to avoid copying the pairs; the four numbers leave as pair1.first,
    // pair1.second, pair2.first, pair2.second.
    for (const tagNOTIFYPAIR* p : {&o.pair1, &o.pair2}) {
        w.i32(p->first);
        w.i32(p->second);
    }
}

void readOrigin(NdrReader& r, QELXmitArena& a, tagNOTIFYORIGIN& o)
{
    r.align(4);
    readText(r, a, o.text1);
    readText(r, a, o.text2);
    readText(r, a, o.text3);
    for (tagNOTIFYPAIR* p : {&o.pair1, &o.pair2}) {
        p->first = r.i32();
        p->second = r.i32();
    }
}

// Items of the arrays below, fixed part by fixed part (offsets from the
// start of the item): a link is its type's referent (0), source (4),
// destination (12) and flags (20).
void writeLinkV(NdrWriter& w, const tagLINKV& v)
{
    // The 24 bytes are 4 for the referent, 8 for each of two ids and 4 for the flags. The 0 after
    // it says that the last item is sent at full length, unlike in writeObjIdV.
    writeConformant(w, v.count, v.links, 24, 0,
        [&w](uint8_t* p, const tagLINK& l) {
            NdrWriter::put32(p, ref(w, l.linkType));
            putObjId(p + 4, l.src);
            putObjId(p + 12, l.dst);
            NdrWriter::put32(p + 20, static_cast<uint32_t>(l.flags));
        },
        [&w](const tagLINK& l, auto&& pointee) { pointee(l.linkType, textOf(w, l.linkType)); });
}

void readLinkV(NdrReader& r, QELXmitArena& a, tagLINKV& v)
{
    // The second callback gets the item's raw bytes again, because whether a text follows is known
    // only from the referent in them, which the first callback does not store.
    readConformant(r, a, 24, 0, v.count, v.links,
        [&r](const uint8_t* p, tagLINK& l) {
            l.src = getObjId(r, p + 4);
            l.dst = getObjId(r, p + 12);
            l.flags = getLong(r, p + 20);
        },
        [&r, &a](const uint8_t* p, tagLINK& l, auto&& pointee) { pointee(present(r, p), textInto(r, a, l.linkType)); });
}

// A field: attribute id (0), value's referent (4).
void writeVFieldV(NdrWriter& w, const tagQELVFIELDV& v)
{
    writeConformant(w, v.count, v.fields, 8, 0,
        [&w](uint8_t* p, const tagQELVFIELD& f) {
            NdrWriter::put32(p, static_cast<uint32_t>(f.attrID));
            NdrWriter::put32(p + 4, ref(w, f.value));
        },
        [&w](const tagQELVFIELD& f, auto&& pointee) { pointee(f.value, recordOf(w, f.value, writeVariant)); });
}

void readVFieldV(NdrReader& r, QELXmitArena& a, tagQELVFIELDV& v)
{
    // Must be created before the read, yet is used only in the pointee callback, when count and
    // array are both set.
    ValueSlots values(a, v.count);
    readConformant(r, a, 8, 0, v.count, v.fields,
        [&r](const uint8_t* p, tagQELVFIELD& f) { f.attrID = getLong(r, p); },
        [&](const uint8_t* p, tagQELVFIELD& f, auto&& pointee) {
            // The slot index is the item's distance from the start of the array. at() runs as an
            // argument even for a null value, so the slots are allocated whether or not the first
            // item has one.
            pointee(present(r, p + 4), valueInto(r, a, f.value, values.at(&f - v.fields)));
        });
}

void writeLob(NdrWriter& w, const tagLOB& l)
{
    w.align(4);
    w.uniqueString(l.name);
    writeObjId(w, l.id);
    w.i32(l.objTypeID);
    w.i32(l.reserved);
    // Each of the three lists may be null on its own. Their bodies are delayed, and the order of
    // these calls fixes the order in which the reader must ask for them.
    writeRef(w, l.fields, writeVFieldV);
    writeRef(w, l.links, writeLinkV);
    writeRef(w, l.parentLinks, writeLinkV);
}

void readLob(NdrReader& r, QELXmitArena& a, tagLOB& l)
{
    r.align(4);
    readText(r, a, l.name);
    l.id = readObjId(r);
    l.objTypeID = r.i32();
    l.reserved = r.i32();
    // Same order as in writeLob. links and parentLinks share one layout, so swapping them would go
    // unnoticed by the reader.
    readRef(r, a, l.fields, readVFieldV);
    readRef(r, a, l.links, readLinkV);
    readRef(r, a, l.parentLinks, readLinkV);
}

// A creation: the object's referent (0), the context's (4).
void writeCreateObjNotifyV(NdrWriter& w, const tagCREATEOBJNOTIFYV& v)
{
    writeConformant(w, v.count, v.items, 8, 0,
        [&w](uint8_t* p, const tagCREATEOBJNOTIFY& i) {
            NdrWriter::put32(p, ref(w, i.lob));
            NdrWriter::put32(p + 4, ref(w, i.context));
        },
        [&w](const tagCREATEOBJNOTIFY& i, auto&& pointee) {
            // Object before context, as their referents stand in the item; the bodies carry no
            // label, so only this order tells them apart.
            pointee(i.lob, recordOf(w, i.lob, writeLob));
            pointee(i.context, recordOf(w, i.context, writeContext));
        });
}

void readCreateObjNotifyV(NdrReader& r, QELXmitArena& a, tagCREATEOBJNOTIFYV& v)
{
    // The first callback is empty because both fields are pointers, which the second callback
    // sets.
    readConformant(r, a, 8, 0, v.count, v.items, [](const uint8_t*, tagCREATEOBJNOTIFY&) {},
        [&r, &a](const uint8_t* p, tagCREATEOBJNOTIFY& i, auto&& pointee) {
            pointee(present(r, p), recordInto(r, a, i.lob, readLob));
            pointee(present(r, p + 4), recordInto(r, a, i.context, readContext));
        });
}

// Object ids, 8 bytes apart; the last one ends after its 6 bytes.
void writeObjIdV(NdrWriter& w, const tagOBJIDV& v)
{
    // The 2 is the padding left off after the last id: three ids take 8 + 8 + 6 = 22 bytes. This
    // works because putObjId never writes past the sixth byte.
    writeConformant(w, v.count, v.ids, 8, 2, [](uint8_t* p, const tagSTRUCT_OBJID& id) { putObjId(p, id); },
                    [](const tagSTRUCT_OBJID&, auto&&) {});
}

void readObjIdV(NdrReader& r, QELXmitArena& a, tagOBJIDV& v)
{
    // Size and cut-off must equal those of writeObjIdV, or the reader would expect two bytes that
    // were not sent.
    readConformant(r, a, 8, 2, v.count, v.ids, [&r](const uint8_t* p, tagSTRUCT_OBJID& id) { id = getObjId(r, p); },
                   [](const uint8_t*, tagSTRUCT_OBJID&, auto&&) {});
}

// A renaming: the object (0), the new name's referent (8).
void writeRenameObjNotifyV(NdrWriter& w, const tagRENAMEOBJNOTIFYV& v)
{
    // The id ends at byte 6 and the referent needs a 4-byte boundary after its 8-byte place, which
    // gives 8 + 4 = 12 bytes per item.
    writeConformant(w, v.count, v.items, 12, 0,
        [&w](uint8_t* p, const tagRENAMEOBJNOTIFY& i) {
            putObjId(p, i.id);
            NdrWriter::put32(p + 8, ref(w, i.newName));
        },
        [&w](const tagRENAMEOBJNOTIFY& i, auto&& pointee) { pointee(i.newName, textOf(w, i.newName)); });
}

void readRenameObjNotifyV(NdrReader& r, QELXmitArena& a, tagRENAMEOBJNOTIFYV& v)
{
    readConformant(r, a, 12, 0, v.count, v.items,
        [&r](const uint8_t* p, tagRENAMEOBJNOTIFY& i) { i.id = getObjId(r, p); },
        [&r, &a](const uint8_t* p, tagRENAMEOBJNOTIFY& i, auto&& pointee) {
            pointee(present(r, p + 8), textInto(r, a, i.newName));
        });
}

// A copy: the copy's referent (0), the two ids (4, 12), the context's
// referent (20).
void writeCopyObjNotifyV(NdrWriter& w, const tagCOPYOBJNOTIFYV& v)
{
    writeConformant(w, v.count, v.items, 24, 0,
        [&w](uint8_t* p, const tagCOPYOBJNOTIFY& i) {
            NdrWriter::put32(p, ref(w, i.lob));
            putObjId(p + 4, i.id1);
            putObjId(p + 12, i.id2);
            NdrWriter::put32(p + 20, ref(w, i.context));
        },
        [&w](const tagCOPYOBJNOTIFY& i, auto&& pointee) {
            // A copied object is sent whole, with its fields and links, through the same writeLob
            // as a creation.
            pointee(i.lob, recordOf(w, i.lob, writeLob));
            pointee(i.context, recordOf(w, i.context, writeContext));
        });
}

void readCopyObjNotifyV(NdrReader& r, QELXmitArena& a, tagCOPYOBJNOTIFYV& v)
{
    readConformant(r, a, 24, 0, v.count, v.items,
        [&r](const uint8_t* p, tagCOPYOBJNOTIFY& i) {
            i.id1 = getObjId(r, p + 4);
            i.id2 = getObjId(r, p + 12);
        },
        [&r, &a](const uint8_t* p, tagCOPYOBJNOTIFY& i, auto&& pointee) {
            // The pointees must be taken in the order of writeCopyObjNotifyV, the object first,
            // although the context's referent lies 20 bytes further on.
            pointee(present(r, p), recordInto(r, a, i.lob, readLob));
            pointee(present(r, p + 20), recordInto(r, a, i.context, readContext));
        });
}

// A move: the three ids (0, 8, 16), the text's referent (24).
void writeMoveObjNotifyV(NdrWriter& w, const tagMOVEOBJNOTIFYV& v)
{
    // Three id places of 8 bytes and one referent make 28 bytes.
    writeConformant(w, v.count, v.items, 28, 0,
        [&w](uint8_t* p, const tagMOVEOBJNOTIFY& i) {
            putObjId(p, i.id);
            putObjId(p + 8, i.id2);
            putObjId(p + 16, i.id3);
            NdrWriter::put32(p + 24, ref(w, i.text));
        },
        [&w](const tagMOVEOBJNOTIFY& i, auto&& pointee) { pointee(i.text, textOf(w, i.text)); });
}

void readMoveObjNotifyV(NdrReader& r, QELXmitArena& a, tagMOVEOBJNOTIFYV& v)
{
    readConformant(r, a, 28, 0, v.count, v.items,
        [&r](const uint8_t* p, tagMOVEOBJNOTIFY& i) {
            i.id = getObjId(r, p);
            i.id2 = getObjId(r, p + 8);
            i.id3 = getObjId(r, p + 16);
        },
        [&r, &a](const uint8_t* p, tagMOVEOBJNOTIFY& i, auto&& pointee) {
            pointee(present(r, p + 24), textInto(r, a, i.text));
        });
}

// An attribute change: the object (0), the attribute (8), the value's
// referent (12).
void writeObjAttrChangeV(NdrWriter& w, const tagOBJATTRCHANGEV& v)
{
    writeConformant(w, v.count, v.items, 16, 0,
        [&w](uint8_t* p, const tagOBJATTRCHANGE& i) {
            putObjId(p, i.id);
            NdrWriter::put32(p + 8, static_cast<uint32_t>(i.attrID));
            NdrWriter::put32(p + 12, ref(w, i.value));
        },
        [&w](const tagOBJATTRCHANGE& i, auto&& pointee) { pointee(i.value, recordOf(w, i.value, writeVariant)); });
}

void readObjAttrChangeV(NdrReader& r, QELXmitArena& a, tagOBJATTRCHANGEV& v)
{
    // As in readVFieldV, the values of all items share one allocation, which is indexed by item.
    ValueSlots values(a, v.count);
    readConformant(r, a, 16, 0, v.count, v.items,
        [&r](const uint8_t* p, tagOBJATTRCHANGE& i) {
            i.id = getObjId(r, p);
            i.attrID = getLong(r, p + 8);
        },
        [&](const uint8_t* p, tagOBJATTRCHANGE& i, auto&& pointee) {
            pointee(present(r, p + 12), valueInto(r, a, i.value, values.at(&i - v.items)));
        });
}

// An object-type attribute change: the type (0), the attribute (4), the
// value's referent (8).
void writeObjTypeAttrChangeV(NdrWriter& w, const tagOBJTYPEATTRCHANGEV& v)
{
    writeConformant(w, v.count, v.items, 12, 0,
        [&w](uint8_t* p, const tagOBJTYPEATTRCHANGE& i) {
            NdrWriter::put32(p, static_cast<uint32_t>(i.objTypeID));
            NdrWriter::put32(p + 4, static_cast<uint32_t>(i.attrID));
            NdrWriter::put32(p + 8, ref(w, i.value));
        },
        [&w](const tagOBJTYPEATTRCHANGE& i, auto&& pointee) { pointee(i.value, recordOf(w, i.value, writeVariant)); });
}

void readObjTypeAttrChangeV(NdrReader& r, QELXmitArena& a, tagOBJTYPEATTRCHANGEV& v)
{
    ValueSlots values(a, v.count);
    readConformant(r, a, 12, 0, v.count, v.items,
        [&r](const uint8_t* p, tagOBJTYPEATTRCHANGE& i) {
            // Both ids are plain 32-bit numbers here, so the value's referent follows at 8 and not
            // at 12 as in an object's attribute change.
            i.objTypeID = getLong(r, p);
            i.attrID = getLong(r, p + 4);
        },
        [&](const uint8_t* p, tagOBJTYPEATTRCHANGE& i, auto&& pointee) {
            pointee(present(r, p + 8), valueInto(r, a, i.value, values.at(&i - v.items)));
        });
}

}  // namespace QELNotifyNdr
