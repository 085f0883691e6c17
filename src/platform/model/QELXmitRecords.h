#pragma once
// Transmit records: the plain structures in which identifiers, values,
// fields, links, objects and method parameters travel between the console,
// the request server and the notification peers. The RPC layer marshals
// them field by field in NDR; the value classes of the model convert to and
// from them (fromTargetToXmit, fromXmitToTarget) and release what they
// allocated (freeXmit).
//
// Memory rules, the same for every record:
// - every pointer in a record addresses memory of its own, allocated with
//   QELXmit::alloc / QELXmit::newText (std::calloc / std::malloc); a null
//   pointer is a "unique" pointer that is absent;
// - QELXmit::clear (record&) frees everything a record points to and zeroes
//   it; QELXmit::release (record*) does that and frees the record itself;
// - a counted vector (count, then count items) holds its items in one array
//   of exactly count elements; count 0 goes with a null array.
// Method-parameter lists differ in two ways: the tagMETHOD_PARAMS block
// itself is allocated with new (its holder deletes it after
// XCMETHOD_PARAMS::free, or calls XCMETHOD_PARAMS::release), and a list
// decoded from a buffer carries the arena that holds all its parts
// (tagMETHOD_PARAMS::arena), which XCMETHOD_PARAMS::free releases as a whole
// - never free a part of such a list on its own.
#include <cstddef>
#include <cstdint>

// Result of every request-server and notification call, sent as a 16-bit
// enumeration.
enum tagQEL_RET : uint16_t {
    QEL_RET_SUCCESS = 0,   // the call did what was asked
    QEL_RET_FAILED = 2,    // a handler failed
    QEL_RET_NOROWS = 5,    // a table query found no rows
    QEL_RET_PENDING = 6,   // an operation on the object is still pending
};

// Value type codes of QELVariant, sent as a 16-bit enumeration.
enum tagQELVARIANT_TYPE : uint16_t {
    QELV_NONE = 0,               // no value
    QELV_BYTE = 1,               // unsigned 8-bit
    QELV_SHORT = 2,              // signed 16-bit
    QELV_USHORT = 3,             // unsigned 16-bit
    QELV_LONG = 4,               // signed 32-bit
    QELV_ULONG = 5,              // unsigned 32-bit
    QELV_FLOAT = 6,              // 32-bit floating point
    QELV_DOUBLE = 7,             // 64-bit floating point
    QELV_QELDate = 8,            // calendar date (day number of QELDate)
    QELV_QELString = 9,          // text
    QELV_QELTime = 10,           // point in time shown as a time of day (QELTime number)
    QELV_QELLinkAttribute = 11,  // link attribute, carried as its text
    QELV_QELLinkVAttribute = 12, // link-vector attribute, carried as its text
    QELV_QELSystemTime = 13,     // point in time with calendar fields (QELSystemTime)
};
constexpr int QELV_LAST = QELV_QELSystemTime;

// Kind of one method parameter.
enum tagMETHOD_PARAM_TYPE : uint32_t {
    METHOD_PARAM_NONE = 0,    // a parameter without a value (a by-reference slot to fill)
    METHOD_PARAM_VALUE = 1,   // a single value (tagMETHOD_PARAM::value)
    METHOD_PARAM_DBTABLE = 11, // a table of transmitted values (tagMETHOD_PARAM::table)
    METHOD_PARAM_ROWS = 12,   // a table of rows of cells; carried like METHOD_PARAM_DBTABLE,
                              // the cells read by their column's SQL type
};

// Object identifier.
struct tagSTRUCT_OBJID {
    int32_t objNum;   // object number (the "id" of the object within its class)
    int16_t classNum; // object-class number (the class's number in the meta database)
};

// A counted text: count characters, the last of which is the terminating
// zero ("abc" has count 4, the empty text count 1). Count 0 is a null text
// (text then may be null). A receiver reads at most count characters.
struct tagQELSTRING {
    uint32_t count; // number of characters in text, terminating zero included
    char* text;     // the characters
};

// Calendar fields of a point in time, each 16-bit signed.
struct tagQELSYSTEMTIME {
    int16_t year;         // e.g. 2026
    int16_t month;        // 1 to 12
    int16_t dayOfWeek;    // 0 Sunday to 6 Saturday
    int16_t day;          // day of the month, 1 to 31
    int16_t hour;         // 0 to 23
    int16_t minute;       // 0 to 59
    int16_t second;       // 0 to 59
    int16_t milliseconds; // 0 to 999
};

// A QELVariant in transmit form: an encapsulated union whose discriminant is
// the type; the arm starts at the next 8-byte boundary. Types 8 to 13 point
// to a record of their own; a null pointer there is a null value.
struct tagQELVARIANT {
    tagQELVARIANT_TYPE type; // discriminant, QELV_NONE to QELV_QELSystemTime
    union {
        uint8_t byteVal;            // QELV_BYTE
        int16_t shortVal;           // QELV_SHORT
        uint16_t ushortVal;         // QELV_USHORT
        int32_t longVal;            // QELV_LONG
        uint32_t ulongVal;          // QELV_ULONG
        float floatVal;             // QELV_FLOAT
        double doubleVal;           // QELV_DOUBLE
        int32_t* date;              // QELV_QELDate: the day number a QELDate is made from
        tagQELSTRING* string;       // QELV_QELString
        int32_t* time;              // QELV_QELTime: the number a QELTime is made from
        tagQELSTRING* link;         // QELV_QELLinkAttribute: the link attribute's text
        tagQELSTRING* linkV;        // QELV_QELLinkVAttribute: the link-vector attribute's text
        tagQELSYSTEMTIME* systemTime; // QELV_QELSystemTime
    } u;
};

// One attribute field: attribute id and value.
struct tagQELVFIELD {
    int32_t attrID;        // attribute id (the meta database's obj_attr id)
    tagQELVARIANT* value;  // the value; null for no value
};

struct tagQELVFIELDV {
    uint32_t count;        // number of fields
    tagQELVFIELD* fields;  // count fields
};

// One link between two objects.
struct tagLINK {
    char* linkType;        // link-type name, zero-terminated
    tagSTRUCT_OBJID src;   // source object
    tagSTRUCT_OBJID dst;   // destination object
    int32_t flags;         // link flags
};

struct tagLINKV {
    uint32_t count;        // number of links
    tagLINK* links;        // count links
};

// One object as the request server sends it.
struct tagLOB {
    char* name;              // object name
    tagSTRUCT_OBJID id;      // object id
    int32_t objTypeID;       // object-type id (ObjTypeID::id)
    int32_t reserved;        // 0 in records this system builds
    tagQELVFIELDV* fields;   // the object's fields, or null
    tagLINKV* links;         // the object's own links (it is their source), or null
    tagLINKV* parentLinks;   // the links that lead to the object (its parent links), or null
};

struct tagLOBLIST {
    uint32_t reserved;     // not read
    uint32_t count;        // number of objects
    tagLOB* lobs;          // count objects
};

struct tagOBJIDV {
    uint32_t count;        // number of ids
    tagSTRUCT_OBJID* ids;  // count ids
};

struct tagOBJTYPEIDV {
    uint32_t count;        // number of object-type ids
    int32_t* ids;          // count ids
};

// A link to create together with a new object: the other end and the side
// the new object takes (QELLinkArg::Side).
struct tagLINKARG {
    char* linkType;        // link-type name
    tagSTRUCT_OBJID other; // the object at the other end
    int32_t side;          // 1: the new object is the source, 2: the destination
    int32_t flags;         // link flags
};

struct tagLINKARGV {
    uint32_t count;        // number of link arguments
    tagLINKARG* args;      // count link arguments
};

// Creation context sent with a copy or a creation.
struct tagOBJID_CONTEXT {
    char* binding;         // binding string of the client's notification server
    tagSTRUCT_OBJID id;    // id of the new in-memory object (null id when none)
    uint32_t threadID;     // id of the calling thread
};

// Where a notification came from; the sender fills it as it sees fit and
// this system does not read it.
struct tagNOTIFYPAIR {
    int32_t first;
    int32_t second;
};

struct tagNOTIFYORIGIN {
    char* text1;
    char* text2;
    char* text3;
    tagNOTIFYPAIR pair1;
    tagNOTIFYPAIR pair2;
};

struct tagNOTIFYCONTEXT {
    char* text;            // sender's text
    tagSTRUCT_OBJID id;    // sender's id
};

struct tagCREATEOBJNOTIFY {
    tagLOB* lob;                // the new object, or null
    tagNOTIFYCONTEXT* context;  // or null
};

struct tagCREATEOBJNOTIFYV {
    uint32_t count;
    tagCREATEOBJNOTIFY* items;
};

struct tagRENAMEOBJNOTIFY {
    tagSTRUCT_OBJID id;    // the renamed object
    char* newName;         // its new name
};

struct tagRENAMEOBJNOTIFYV {
    uint32_t count;
    tagRENAMEOBJNOTIFY* items;
};

struct tagCOPYOBJNOTIFY {
    tagLOB* lob;                // the copy, or null
    tagSTRUCT_OBJID id1;        // first id (the copied object)
    tagSTRUCT_OBJID id2;        // second id (the object copied to)
    tagNOTIFYCONTEXT* context;  // or null
};

struct tagCOPYOBJNOTIFYV {
    uint32_t count;
    tagCOPYOBJNOTIFY* items;
};

struct tagMOVEOBJNOTIFY {
    tagSTRUCT_OBJID id;    // the moved object
    tagSTRUCT_OBJID id2;   // second id (its new parent)
    tagSTRUCT_OBJID id3;   // third id (its old parent)
    char* text;            // sender's text
};

struct tagMOVEOBJNOTIFYV {
    uint32_t count;
    tagMOVEOBJNOTIFY* items;
};

struct tagOBJATTRCHANGE {
    tagSTRUCT_OBJID id;    // the object
    int32_t attrID;        // the attribute
    tagQELVARIANT* value;  // the new value, or null
};

struct tagOBJATTRCHANGEV {
    uint32_t count;
    tagOBJATTRCHANGE* items;
};

struct tagOBJTYPEATTRCHANGE {
    int32_t objTypeID;     // the object type
    int32_t attrID;        // the attribute
    tagQELVARIANT* value;  // the new value, or null
};

struct tagOBJTYPEATTRCHANGEV {
    uint32_t count;
    tagOBJTYPEATTRCHANGE* items;
};

// Column description of a result table.
struct tagQELCOLUMNDESC {
    int32_t id;            // column number, passed on to database columns
    char* name;            // column name, or null
    int32_t type;          // SQL type code of the column (DB-Library codes: 38, 39, 47, 48,
                           // 52, 56, 59, 61, 62, 109, 111)
    int32_t size;          // column size in bytes, 0 when not known
};

struct tagQELCOLUMNDESCV {
    uint32_t count;           // number of columns
    tagQELCOLUMNDESC* descs;  // count descriptions
};

// One row of a table: one value per column, in column order. A null value
// pointer is a null cell.
struct tagQELDBROW {
    uint32_t count;           // number of values
    tagQELVARIANT** values;   // count value pointers
};

// A table: a meta table or the result table of a method.
struct tagQELDBTABLE {
    int32_t tableClass;          // table class (QELMetaDatabase::TableClass), 0 when not a meta table
    int32_t reserved1;           // not read
    int32_t reserved2;           // not read
    tagQELCOLUMNDESCV* columns;  // column descriptions, or null
    uint32_t rowCount;           // number of rows
    tagQELDBROW** rows;          // rowCount row pointers
};

// One parameter of a method call or of its result.
struct tagMETHOD_PARAM {
    uint16_t id;               // parameter number, counted from 1
    uint16_t reserved;         // 0
    tagMETHOD_PARAM_TYPE type; // kind of the parameter
    tagQELVARIANT value;       // METHOD_PARAM_VALUE: the value
    tagQELDBTABLE* table;      // METHOD_PARAM_DBTABLE / METHOD_PARAM_ROWS: the table, or null
};

// The parameters of a method call, or its results.
struct tagMETHOD_PARAMS {
    uint32_t count;            // number of parameters
    tagMETHOD_PARAM* params;   // count parameters
    void* arena;               // null, or the arena that owns every part (decoded lists)
};

// Allocation and release of transmit records.
namespace QELXmit {
// Zero-filled array of n records (at least one byte is allocated); throws
// std::bad_alloc when memory runs out.
void* allocBytes(size_t bytes);
template <class T> T* alloc(size_t n = 1) { return static_cast<T*>(allocBytes(sizeof(T) * (n ? n : 1))); }
// A zero-terminated copy of text (null stays null).
char* newText(const char* text);
char* newText(const char* text, size_t len);
// A counted text for the characters (count = len + 1).
tagQELSTRING* newString(const char* text, size_t len);
void freeBytes(void* p);

// Free what a record points to and zero it (the record itself stays).
void clear(tagQELSTRING& r);
void clear(tagQELVARIANT& r);
void clear(tagQELVFIELD& r);
void clear(tagQELVFIELDV& r);
void clear(tagLINK& r);
void clear(tagLINKV& r);
void clear(tagLOB& r);
void clear(tagLOBLIST& r);
void clear(tagOBJIDV& r);
void clear(tagOBJTYPEIDV& r);
void clear(tagLINKARG& r);
void clear(tagLINKARGV& r);
void clear(tagOBJID_CONTEXT& r);
void clear(tagNOTIFYORIGIN& r);
void clear(tagNOTIFYCONTEXT& r);
void clear(tagCREATEOBJNOTIFY& r);
void clear(tagCREATEOBJNOTIFYV& r);
void clear(tagRENAMEOBJNOTIFY& r);
void clear(tagRENAMEOBJNOTIFYV& r);
void clear(tagCOPYOBJNOTIFY& r);
void clear(tagCOPYOBJNOTIFYV& r);
void clear(tagMOVEOBJNOTIFY& r);
void clear(tagMOVEOBJNOTIFYV& r);
void clear(tagOBJATTRCHANGE& r);
void clear(tagOBJATTRCHANGEV& r);
void clear(tagOBJTYPEATTRCHANGE& r);
void clear(tagOBJTYPEATTRCHANGEV& r);
void clear(tagQELCOLUMNDESC& r);
void clear(tagQELCOLUMNDESCV& r);
void clear(tagQELDBROW& r);
void clear(tagQELDBTABLE& r);
void clear(tagMETHOD_PARAM& r);
void clear(tagMETHOD_PARAMS& r);

// clear, then free the record itself (null is ignored).
template <class T> void release(T* r)
{
    if (!r)
        return;
    clear(*r);
    freeBytes(r);
}

// A method-parameter list block is allocated with new (its holders delete
// it after releasing its contents): release clears it, then deletes it.
void release(tagMETHOD_PARAMS* r);

// Order of two system times, field by field from the year to the
// milliseconds (the day of the week does not count): -1, 0 or 1.
int compare(const tagQELSYSTEMTIME& a, const tagQELSYSTEMTIME& b);

// Deep copies (the copy owns everything it points to; arenas are not shared).
void copy(const tagQELVARIANT& from, tagQELVARIANT& to);
tagQELVARIANT* copy(const tagQELVARIANT* from);
tagQELDBTABLE* copy(const tagQELDBTABLE* from);
void copy(const tagMETHOD_PARAMS& from, tagMETHOD_PARAMS& to);
} // namespace QELXmit
