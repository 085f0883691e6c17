#include "QELNotifyRecordsNdr.h"

#include <cstring>

namespace QELNotifyNdr {

namespace {

// A [string, unique] text read into the arena.
void readText(NdrReader& r, QELXmitArena& a, char*& out)
{
    out = nullptr;
    r.pointer([&r, &a, &out] {
        size_t n = 0;
        const char* p = r.stringChars(n);
        out = a.alloc<char>(n + 1);
        if (n) std::memcpy(out, p, n);
    });
}

// "count, then count items" as a conformant structure: conformance, count,
// then each item; `minSize` is the least wire size of one item.
template <class T, class F>
void writeCounted(NdrWriter& w, uint32_t count, const T* items, F&& writeItem)
{
    if (count && !items) throw NdrError("items missing");
    w.u32(count);
    w.u32(count);
    for (uint32_t i = 0; i < count; ++i) writeItem(items[i]);
}

template <class T, class F>
void readCounted(NdrReader& r, QELXmitArena& a, size_t minSize, uint32_t& count, T*& items, F&& readItem)
{
    uint32_t max = r.count(minSize);
    count = r.u32();
    if (count != max) throw NdrError("count does not match the conformance");
    items = count ? a.alloc<T>(count) : nullptr;
    for (uint32_t i = 0; i < count; ++i) readItem(items[i]);
}

// A unique pointer to a record, with its body written or read later.
template <class T, class F>
void writeRef(NdrWriter& w, const T* p, F&& body)
{
    w.pointer(p != nullptr, [&w, p, body] { body(w, *p); });
}

template <class T, class F>
void readRef(NdrReader& r, QELXmitArena& a, T*& p, F&& body)
{
    p = nullptr;
    r.pointer([&r, &a, &p, body] {
        p = a.alloc<T>(1);
        body(r, a, *p);
    });
}

void writeCountedText(NdrWriter& w, const tagQELSTRING& s)
{
    if (s.count && !s.text) throw NdrError("text missing");
    w.u32(s.count);
    w.u32(s.count);
    w.bytes(s.text, s.count);
}

void readCountedText(NdrReader& r, QELXmitArena& a, tagQELSTRING& s)
{
    uint32_t max = r.count(1);
    s.count = r.u32();
    if (s.count != max) throw NdrError("count does not match the conformance");
    // One more zero than sent, so that the text is always terminated.
    s.text = a.alloc<char>(size_t(s.count) + 1);
    r.bytes(s.text, s.count);
}

void writeLong(NdrWriter& w, const int32_t& v) { w.i32(v); }
void readLong(NdrReader& r, QELXmitArena&, int32_t& v) { v = r.i32(); }

void writeSystemTime(NdrWriter& w, const tagQELSYSTEMTIME& t)
{
    for (int16_t v : {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds}) w.i16(v);
}

void readSystemTime(NdrReader& r, QELXmitArena&, tagQELSYSTEMTIME& t)
{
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

}  // namespace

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
    case QELV_QELDate: writeRef(w, v.u.date, writeLong); break;
    case QELV_QELTime: writeRef(w, v.u.time, writeLong); break;
    case QELV_QELString: writeRef(w, v.u.string, writeCountedText); break;
    case QELV_QELLinkAttribute: writeRef(w, v.u.link, writeCountedText); break;
    case QELV_QELLinkVAttribute: writeRef(w, v.u.linkV, writeCountedText); break;
    case QELV_QELSystemTime: writeRef(w, v.u.systemTime, writeSystemTime); break;
    default: throw NdrError("value type outside 1 to 13");
    }
}

void readVariant(NdrReader& r, QELXmitArena& a, tagQELVARIANT& v)
{
    r.align(8);
    uint16_t type = r.u16();
    r.align(8);
    v.type = static_cast<tagQELVARIANT_TYPE>(type);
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

void writeLinkV(NdrWriter& w, const tagLINKV& v)
{
    writeCounted(w, v.count, v.links, [&w](const tagLINK& l) {
        w.uniqueString(l.linkType);
        writeObjId(w, l.src);
        writeObjId(w, l.dst);
        w.i32(l.flags);
    });
}

void readLinkV(NdrReader& r, QELXmitArena& a, tagLINKV& v)
{
    readCounted(r, a, 24, v.count, v.links, [&r, &a](tagLINK& l) {
        readText(r, a, l.linkType);
        l.src = readObjId(r);
        l.dst = readObjId(r);
        l.flags = r.i32();
    });
}

void writeVFieldV(NdrWriter& w, const tagQELVFIELDV& v)
{
    writeCounted(w, v.count, v.fields, [&w](const tagQELVFIELD& f) {
        w.i32(f.attrID);
        writeRef(w, f.value, writeVariant);
    });
}

void readVFieldV(NdrReader& r, QELXmitArena& a, tagQELVFIELDV& v)
{
    readCounted(r, a, 8, v.count, v.fields, [&r, &a](tagQELVFIELD& f) {
        f.attrID = r.i32();
        readRef(r, a, f.value, readVariant);
    });
}

void writeLob(NdrWriter& w, const tagLOB& l)
{
    w.align(4);
    w.uniqueString(l.name);
    writeObjId(w, l.id);
    w.i32(l.objTypeID);
    w.i32(l.reserved);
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
    readRef(r, a, l.fields, readVFieldV);
    readRef(r, a, l.links, readLinkV);
    readRef(r, a, l.parentLinks, readLinkV);
}

void writeCreateObjNotifyV(NdrWriter& w, const tagCREATEOBJNOTIFYV& v)
{
    writeCounted(w, v.count, v.items, [&w](const tagCREATEOBJNOTIFY& i) {
        writeRef(w, i.lob, writeLob);
        writeRef(w, i.context, writeContext);
    });
}

void readCreateObjNotifyV(NdrReader& r, QELXmitArena& a, tagCREATEOBJNOTIFYV& v)
{
    readCounted(r, a, 8, v.count, v.items, [&r, &a](tagCREATEOBJNOTIFY& i) {
        readRef(r, a, i.lob, readLob);
        readRef(r, a, i.context, readContext);
    });
}

void writeObjIdV(NdrWriter& w, const tagOBJIDV& v)
{
    writeCounted(w, v.count, v.ids, [&w](const tagSTRUCT_OBJID& id) { writeObjId(w, id); });
}

void readObjIdV(NdrReader& r, QELXmitArena& a, tagOBJIDV& v)
{
    readCounted(r, a, 6, v.count, v.ids, [&r](tagSTRUCT_OBJID& id) { id = readObjId(r); });
}

void writeRenameObjNotifyV(NdrWriter& w, const tagRENAMEOBJNOTIFYV& v)
{
    writeCounted(w, v.count, v.items, [&w](const tagRENAMEOBJNOTIFY& i) {
        writeObjId(w, i.id);
        w.uniqueString(i.newName);
    });
}

void readRenameObjNotifyV(NdrReader& r, QELXmitArena& a, tagRENAMEOBJNOTIFYV& v)
{
    readCounted(r, a, 12, v.count, v.items, [&r, &a](tagRENAMEOBJNOTIFY& i) {
        i.id = readObjId(r);
        readText(r, a, i.newName);
    });
}

void writeCopyObjNotifyV(NdrWriter& w, const tagCOPYOBJNOTIFYV& v)
{
    writeCounted(w, v.count, v.items, [&w](const tagCOPYOBJNOTIFY& i) {
        writeRef(w, i.lob, writeLob);
        writeObjId(w, i.id1);
        writeObjId(w, i.id2);
        writeRef(w, i.context, writeContext);
    });
}

void readCopyObjNotifyV(NdrReader& r, QELXmitArena& a, tagCOPYOBJNOTIFYV& v)
{
    readCounted(r, a, 24, v.count, v.items, [&r, &a](tagCOPYOBJNOTIFY& i) {
        readRef(r, a, i.lob, readLob);
        i.id1 = readObjId(r);
        i.id2 = readObjId(r);
        readRef(r, a, i.context, readContext);
    });
}

void writeMoveObjNotifyV(NdrWriter& w, const tagMOVEOBJNOTIFYV& v)
{
    writeCounted(w, v.count, v.items, [&w](const tagMOVEOBJNOTIFY& i) {
        writeObjId(w, i.id);
        writeObjId(w, i.id2);
        writeObjId(w, i.id3);
        w.uniqueString(i.text);
    });
}

void readMoveObjNotifyV(NdrReader& r, QELXmitArena& a, tagMOVEOBJNOTIFYV& v)
{
    readCounted(r, a, 28, v.count, v.items, [&r, &a](tagMOVEOBJNOTIFY& i) {
        i.id = readObjId(r);
        i.id2 = readObjId(r);
        i.id3 = readObjId(r);
        readText(r, a, i.text);
    });
}

void writeObjAttrChangeV(NdrWriter& w, const tagOBJATTRCHANGEV& v)
{
    writeCounted(w, v.count, v.items, [&w](const tagOBJATTRCHANGE& i) {
        writeObjId(w, i.id);
        w.i32(i.attrID);
        writeRef(w, i.value, writeVariant);
    });
}

void readObjAttrChangeV(NdrReader& r, QELXmitArena& a, tagOBJATTRCHANGEV& v)
{
    readCounted(r, a, 16, v.count, v.items, [&r, &a](tagOBJATTRCHANGE& i) {
        i.id = readObjId(r);
        i.attrID = r.i32();
        readRef(r, a, i.value, readVariant);
    });
}

void writeObjTypeAttrChangeV(NdrWriter& w, const tagOBJTYPEATTRCHANGEV& v)
{
    writeCounted(w, v.count, v.items, [&w](const tagOBJTYPEATTRCHANGE& i) {
        w.i32(i.objTypeID);
        w.i32(i.attrID);
        writeRef(w, i.value, writeVariant);
    });
}

void readObjTypeAttrChangeV(NdrReader& r, QELXmitArena& a, tagOBJTYPEATTRCHANGEV& v)
{
    readCounted(r, a, 12, v.count, v.items, [&r, &a](tagOBJTYPEATTRCHANGE& i) {
        i.objTypeID = r.i32();
        i.attrID = r.i32();
        readRef(r, a, i.value, readVariant);
    });
}

}  // namespace QELNotifyNdr
