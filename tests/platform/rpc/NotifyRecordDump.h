/*
 * Overloads of dump turn each notification record into one line of text, working down from the
 * list through its objects to their fields, links and variant values. Missing pointers get words
 * of their own, so that null, empty and zero stay apart when strings are compared. The list
 * template writes the counted arrays, and its callers pass a lambda for one item; an overload has
 * to be declared above the lambda that calls it. RecordingHandler uses these texts to log the
 * calls it receives under a mutex, so a handler may run on other threads while a test reads the
 * log through calls().
 */
#pragma once
// Text forms of the notification records, so that tests compare what a
// handler received with what was sent, field by field, in one string.
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "QELNotifyHandler.h"

namespace notifytest {

// The quotes keep an empty string ("") apart from a null pointer (null), and keep neighbouring
// texts apart where they are joined without a separator.
inline std::string text(const char* s) { return s ? "\"" + std::string(s) + "\"" : "null"; }

inline std::string dump(const tagSTRUCT_OBJID& id)
{
    return "(" + std::to_string(id.objNum) + "," + std::to_string(id.classNum) + ")";
}

inline std::string dump(const tagQELSTRING* s)
{
    // The length comes from count and not from a terminator, so a zero character inside it is
    // printed as \0. A count of 4 over "abc" gives [4:abc\0], and a count of 0 gives [0:]. With a
    // null text the count is still printed but the loop does not run.
    if (!s) return "null";
    std::string t = "[" + std::to_string(s->count) + ":";
    for (uint32_t i = 0; s->text && i < s->count; ++i) t += s->text[i] ? std::string(1, s->text[i]) : std::string("\\0");
    return t + "]";
}

inline std::string dump(const tagQELVARIANT* v)
{
    // A missing variant reads "novalue", while a variant whose pointer is null reads
    // "v<type>=null"; the two must not compare equal. The type number comes first because arms of
    // different types can print the same value.
    if (!v) return "novalue";
    std::string t = "v" + std::to_string(v->type) + "=";
    char buf[64];
    switch (v->type) {
    case QELV_BYTE: return t + std::to_string(v->u.byteVal);
    case QELV_SHORT: return t + std::to_string(v->u.shortVal);
    case QELV_USHORT: return t + std::to_string(v->u.ushortVal);
    case QELV_LONG: return t + std::to_string(v->u.longVal);
    case QELV_ULONG: return t + std::to_string(v->u.ulongVal);
    case QELV_FLOAT: std::snprintf(buf, sizeof buf, "%g", v->u.floatVal); return t + buf;
    // 17 significant digits tell any two different doubles apart, so a changed bit in a finite
    // value shows up in the text.
    case QELV_DOUBLE: std::snprintf(buf, sizeof buf, "%.17g", v->u.doubleVal); return t + buf;
    // Date and time are held by pointer. The value behind the pointer is printed, never the
    // address, which would differ between sender and receiver.
    case QELV_QELDate: return t + (v->u.date ? std::to_string(*v->u.date) : "null");
    case QELV_QELTime: return t + (v->u.time ? std::to_string(*v->u.time) : "null");
    case QELV_QELString: return t + dump(v->u.string);
    case QELV_QELLinkAttribute: return t + dump(v->u.link);
    // linkV points to a counted string like the two arms above, not to a tagLINKV, so this call
    // picks the tagQELSTRING overload.
    case QELV_QELLinkVAttribute: return t + dump(v->u.linkV);
    // The braces are needed: without them the jump to default would cross the initialization of s,
    // which does not compile.
    case QELV_QELSystemTime: {
        if (!v->u.systemTime) return t + "null";
        const auto& s = *v->u.systemTime;
        std::snprintf(buf, sizeof buf, "%d-%d(%d)-%d %d:%d:%d.%d", s.year, s.month, s.dayOfWeek, s.day, s.hour,
                      s.minute, s.second, s.milliseconds);
        return t + buf;
    }
    // The union is not read for an unlisted type, since nothing tells which arm is valid.
    default: return t + "?";
    }
}

// Writes the count, then the items with a space between them: two ids give {2:(1,2) (-1,-32768)}.
// With a count of 0 items is not touched and may be null, which gives {0:}. The callable has to
// return a std::string, because the separator before it is a plain char pointer.
template <class T, class F>
std::string list(uint32_t count, const T* items, F&& one)
{
    std::string s = "{" + std::to_string(count) + ":";
    for (uint32_t i = 0; i < count; ++i) s += (i ? " " : "") + one(items[i]);
    return s + "}";
}

inline std::string dump(const tagLINKV* v)
{
    if (!v) return "null";
    return list(v->count, v->links, [](const tagLINK& l) {
        return text(l.linkType) + dump(l.src) + dump(l.dst) + "f" + std::to_string(l.flags);
    });
}

inline std::string dump(const tagQELVFIELDV* v)
{
    if (!v) return "null";
    // A field without a value stays in the list, as in 101=novalue.
    return list(v->count, v->fields, [](const tagQELVFIELD& f) { return std::to_string(f.attrID) + "=" + dump(f.value); });
}

inline std::string dump(const tagLOB* l)
{
    // A null fields or links pointer prints null, whereas a list that exists but is empty prints
    // {0:}.
    if (!l) return "nolob";
    return "lob(" + text(l->name) + dump(l->id) + "t" + std::to_string(l->objTypeID) + "r" + std::to_string(l->reserved) +
           dump(l->fields) + dump(l->links) + dump(l->parentLinks) + ")";
}

inline std::string dump(const tagNOTIFYCONTEXT* c)
{
    return c ? "ctx(" + text(c->text) + dump(c->id) + ")" : "noctx";
}

inline std::string dump(const tagNOTIFYORIGIN* o)
{
    // The three texts are joined directly and only the numbers have commas, for example
    // origin("a"null"ccc"1,-2,3,4).
    if (!o) return "noorigin";
    return "origin(" + text(o->text1) + text(o->text2) + text(o->text3) + std::to_string(o->pair1.first) + "," +
           std::to_string(o->pair1.second) + "," + std::to_string(o->pair2.first) + "," + std::to_string(o->pair2.second) + ")";
}

inline std::string dump(const tagCREATEOBJNOTIFYV* v)
{
    // From here on the overloads take the outermost record of a call and read v->count at once, so
    // v must not be null. Pointers inside the items may be: an item with neither object nor
    // context gives nolobnoctx.
    return list(v->count, v->items, [](const tagCREATEOBJNOTIFY& i) { return dump(i.lob) + dump(i.context); });
}
inline std::string dump(const tagOBJIDV* v)
{
    return list(v->count, v->ids, [](const tagSTRUCT_OBJID& id) { return dump(id); });
}
inline std::string dump(const tagRENAMEOBJNOTIFYV* v)
{
    return list(v->count, v->items, [](const tagRENAMEOBJNOTIFY& i) { return dump(i.id) + text(i.newName); });
}
inline std::string dump(const tagCOPYOBJNOTIFYV* v)
{
    return list(v->count, v->items, [](const tagCOPYOBJNOTIFY& i) {
        return dump(i.lob) + dump(i.id1) + dump(i.id2) + dump(i.context);
    });
}
inline std::string dump(const tagMOVEOBJNOTIFYV* v)
{
    return list(v->count, v->items, [](const tagMOVEOBJNOTIFY& i) {
        return dump(i.id) + dump(i.id2) + dump(i.id3) + text(i.text);
    });
}
inline std::string dump(const tagOBJATTRCHANGEV* v)
{
    return list(v->count, v->items, [](const tagOBJATTRCHANGE& i) {
        return dump(i.id) + std::to_string(i.attrID) + "=" + dump(i.value);
    });
}
inline std::string dump(const tagOBJTYPEATTRCHANGEV* v)
{
    return list(v->count, v->items, [](const tagOBJTYPEATTRCHANGE& i) {
        return "t" + std::to_string(i.objTypeID) + "." + std::to_string(i.attrID) + "=" + dump(i.value);
    });
}

// Keeps one line per call: "<procedure> <origin> <record>".
class RecordingHandler : public QELNotifyHandler {
public:
    // Returns a copy made under the lock, so the caller can go through it while further calls are
    // being added.
    std::vector<std::string> calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    // The handlers read this without taking m_mutex, so set it before calls can arrive on another
    // thread.
    tagQEL_RET answer = QEL_RET_SUCCESS;

// The record is turned into text during the call, so nothing in the log points into the caller's
// memory afterwards. The status is set to 0 whatever the answer is; a test that changes the answer
// changes the return value alone. override makes a record type that does not match the base class
// fail to compile.
#define NOTIFY_RECORD(name, type)                                                            \
    tagQEL_RET name(tagNOTIFYORIGIN* origin, type* rec, error_status_t* status) override    \
    {                                                                                        \
        add(#name " " + dump(origin) + " " + dump(rec));                                     \
        *status = 0;                                                                         \
        return answer;                                                                       \
    }
    NOTIFY_RECORD(OnNotifyCreateObj, tagCREATEOBJNOTIFYV)
    NOTIFY_RECORD(OnNotifyDeleteObj, tagOBJIDV)
    NOTIFY_RECORD(OnNotifyRenameObj, tagRENAMEOBJNOTIFYV)
    NOTIFY_RECORD(OnNotifyCopyObjTo, tagCOPYOBJNOTIFYV)
    NOTIFY_RECORD(OnNotifyMoveObjTo, tagMOVEOBJNOTIFYV)
    NOTIFY_RECORD(OnNotifyCreateLinks, tagLINKV)
    NOTIFY_RECORD(OnNotifyDeleteLinks, tagLINKV)
    NOTIFY_RECORD(QELOnNotifyObjAttrsChange, tagOBJATTRCHANGEV)
    NOTIFY_RECORD(OnNotifyObjTypeAttrsChange, tagOBJTYPEATTRCHANGEV)
    NOTIFY_RECORD(QELOnNotifyObjsInvalidate, tagOBJIDV)
    NOTIFY_RECORD(QELOnNotifyObjAttrsInvalidate, tagOBJATTRCHANGEV)
#undef NOTIFY_RECORD

    tagQEL_RET OnNotifyObjAttrValue(tagSTRUCT_OBJID id, int32_t attrID, tagQELVARIANT* value, error_status_t* status) override
    {
        // This procedure has no origin, so its line starts with the object id. The result comes
        // from the base class, and the answer field has no effect here or in OnProbe.
        add("OnNotifyObjAttrValue " + dump(id) + " " + std::to_string(attrID) + "=" + dump(value));
        return QELNotifyHandler::OnNotifyObjAttrValue(id, attrID, value, status);
    }
    tagQEL_RET OnProbe(int procedure, error_status_t* status) override
    {
        add("OnProbe " + std::to_string(procedure));
        return QELNotifyHandler::OnProbe(procedure, status);
    }

private:
    void add(std::string s)
    {
        // The text is complete before add is entered, so the lock covers no more than the append.
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(s));
    }
    // mutable, because the const method calls() has to lock it.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

}  // namespace notifytest
