#pragma once
// Plain values of the request server's store: object ids, typed attribute
// values, fields, objects, links and journal entries. The value types are
// those of the model's variants (1 byte ... 13 system time; 0 = no value).
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

struct StoreObjId {
    int32_t no = 0;
    int16_t cls = 0;
    bool isNull() const { return no == 0 && cls == 0; }
    friend bool operator==(const StoreObjId& a, const StoreObjId& b) { return a.no == b.no && a.cls == b.cls; }
    friend bool operator<(const StoreObjId& a, const StoreObjId& b) {
        return std::tie(a.cls, a.no) < std::tie(b.cls, b.no);
    }
};

struct StoreValue {
    enum Type {
        None = 0, Byte = 1, Short = 2, UShort = 3, Long = 4, ULong = 5, Float = 6, Double = 7,
        Date = 8, String = 9, Time = 10, LinkAttr = 11, LinkVAttr = 12, SystemTime = 13
    };
    int type = None;
    int64_t i = 0;      // integer types, Date, Time
    double d = 0;       // Float, Double
    std::string s;      // String, LinkAttr, LinkVAttr; SystemTime: 8 little-endian 16-bit values

    static StoreValue ofLong(int64_t v, int t = Long) { StoreValue x; x.type = t; x.i = v; return x; }
    static StoreValue ofDouble(double v, int t = Double) { StoreValue x; x.type = t; x.d = v; return x; }
    static StoreValue ofText(std::string v, int t = String) { StoreValue x; x.type = t; x.s = std::move(v); return x; }
    bool isNone() const { return type == None; }
    bool isInteger() const;
    bool isText() const { return type == String || type == LinkAttr || type == LinkVAttr; }
    // The value as text (numbers in decimal, system time as
    // "YYYY-MM-DD hh:mm:ss.mmm"); "" for no value.
    std::string asText() const;
    friend bool operator==(const StoreValue& a, const StoreValue& b) {
        return a.type == b.type && a.i == b.i && a.d == b.d && a.s == b.s;
    }
};

struct StoreField {
    int32_t attrId = 0;
    StoreValue value;
};

struct StoreObject {
    StoreObjId id;
    std::string cid;   // four-letter class code
    std::string name;
};

struct StoreLink {
    std::string type;  // link-type code
    StoreObjId src;
    StoreObjId dst;
    int32_t flags = 0;
    friend bool operator==(const StoreLink& a, const StoreLink& b) {
        return a.type == b.type && a.src == b.src && a.dst == b.dst && a.flags == b.flags;
    }
};

// A link to make together with a new object: the object at the other end,
// and the side the new object takes (1: it is the source, 2: the destination).
struct StoreLinkArg {
    enum Side { NewIsSource = 1, NewIsDestination = 2 };
    std::string type;
    StoreObjId other;
    int32_t side = NewIsDestination;
    int32_t flags = 0;
};

// Link flags: the destination's parent is the source (1); the destination is
// a child of the source (2). Containment links carry both.
enum StoreLinkFlags : int32_t { LinkParent = 1, LinkChild = 2, LinkContainment = 3 };

// One recorded change of an object's state: when (the server's time as
// "YYYY-MM-DD hh:mm:ss"), the state objects' numbers and the alert state.
struct StoreHistoryEntry {
    int64_t seqNo = 0;
    StoreObjId obj;
    std::string srcTime;
    int64_t currentState = 0;
    int64_t desiredState = 0;
    int64_t alertState = 0;
};

// One journaled change. Codes are the event codes the polling clients read:
// 9 attribute updated, 15 object deleted, 18 attribute invalidated, 22 object
// created, 24 link created, 25 link deleted; and 10 object renamed, 11 object
// moved, 19 object-type attribute updated, which polling clients skip.
struct JournalEntry {
    enum Code {
        AttrUpdated = 9, Renamed = 10, Moved = 11, Deleted = 15, AttrInvalidated = 18,
        ObjTypeAttrUpdated = 19, Created = 22, LinkCreated = 24, LinkDeleted = 25
    };
    int64_t eventNo = 0;
    int code = 0;
    StoreObjId obj;          // object concerned; link source for 24/25
    StoreObjId other;        // parent (22), new parent (11), link destination (24/25)
    int32_t attrId = 0;      // 9, 18, 19
    int32_t flags = 0;       // link flags (22, 24, 25)
    std::string linkType;    // 22, 24, 25
    std::string typeCode;    // class code of the object (22); of the type (19)
    std::string text;        // name (22), new name (10, 11)
    StoreValue value;        // 9, 19
};
