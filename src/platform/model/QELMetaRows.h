#pragma once
// The rows of the seventeen meta tables, one plain record per row type, with
// the table's column names in comments (the names the request server and the
// meta-data bundle use). The object-static table shares the attribute row.
#include <cstdint>

#include "QELString.h"

// attr_type (table class 1)
struct AttrTypeRow {
    int32_t id = 0;           // id: the number attribute rows refer to
    QELString name;           // name
    QELString descr;          // descr
    QELString sqlType;        // sql_type: SQL type written for attributes of this type
    int32_t defaultSize = 0;  // length: used when an attribute gives no length
    QELString format;         // format
    QELString remarks;        // remarks
    int32_t flags = 0;        // flags
    int32_t nativeType = 0;   // native_type: the value type (tagQELVARIANT_TYPE) of attributes of this type
};

// link_type (2)
struct LinkTypeRow {
    QELString linkType;       // link_type
    QELString descr;          // descr
    uint16_t flags = 0;       // flags: bit 0x1 also containment
    int32_t priority = 0;     // priority
};

// obj_class (3)
struct ObjClassRow {
    QELString cid;            // cid: four-letter class code
    uint16_t cno = 0;         // cno: class number
    QELString name;           // name: stem of the class's table names
    QELString descr;          // descr
    QELString remarks;        // remarks
    int32_t hasAttrs = 0;     // has_attrs: non-zero when the class has attributes
    QELString label;          // label: display name of the class
    int32_t flags = 0;        // flags
};

// obj_link (4)
struct ObjLinkRow {
    QELString linkType;       // link_type
    QELString srcCid;         // src_cid
    QELString dstCid;         // dst_cid
    uint16_t ordinality = 0;  // ordinality: most links one source may hold, 0 no limit
    uint16_t priority = 0;    // priority
    int32_t iflags = 0;       // iflags
    int32_t flags = 0;        // flags
};

// obj_attr (5) and obj_static (6)
struct ObjAttrRow {
    QELString cid;            // cid
    int32_t id = 0;           // id: attribute id
    QELString name;           // name
    int32_t type = 0;         // type: attr_type id
    int32_t length = 0;       // length: -1 unbounded, 0 the type's default size
    QELString descr;          // descr
    QELString label;          // label
    QELString expression;     // expression: check constraint or formula
    QELString defaultValue;   // defval
    int32_t flags = 0;        // flags
};

// method (7)
struct MethodRow {
    int32_t id = 0;           // id
    QELString name;           // name
    QELString descr;          // descr
    QELString label;          // label
    int32_t flags = 0;        // flags
};

// method_param (8)
struct MethodParamRow {
    int32_t methodID = 0;     // method_id
    int16_t position = 0;     // position, from 1
    QELString name;           // name
    QELString descr;          // descr
    QELString paramType;      // param_type: a method_param_type name
    int32_t flags = 0;        // flags: bit 0 shown in the parameter grid
    QELString defaultValue;   // defval
};

// method_param_type (9)
struct MethodParamTypeRow {
    QELString name;           // name
    int32_t type = 0;         // type
};

// obj_method (10)
struct ObjMethodRow {
    QELString cid;            // cid
    int32_t methodID = 0;     // method_id
    QELString descr;          // descr
    int32_t flags = 0;        // flags: 2 called on creation, 4 on deletion
};

// enumeration (11)
struct EnumerationRow {
    int32_t id = 0;           // id
    QELString name;           // name
    QELString descr;          // descr
    QELString label;          // label
    QELString remarks;        // remarks
    int32_t flags = 0;        // flags
};

// enum_value (12)
struct EnumValueRow {
    int32_t enumID = 0;       // enum_id
    QELString name;           // name
    int32_t value = 0;        // value
    QELString descr;          // descr
    int32_t seq = 0;          // seq
    QELString label;          // label: the text enumeration lists show
    QELString abbrev;         // abbrev
    QELString remarks;        // remarks
    int32_t flags = 0;        // flags
};

// method_param_range (13)
struct MethodParamRangeRow {
    int32_t methodID = 0;     // method_id
    int16_t position = 0;     // position
    int32_t enumID = 0;       // enum_id: the allowed values
    int32_t flags = 0;        // flags
};

// obj_attr_range (14) and obj_static_range (15)
struct ObjAttrRangeRow {
    QELString cid;            // cid
    int32_t attrID = 0;       // attr_id
    int32_t enumID = 0;       // enum_id: the allowed values
    int32_t flags = 0;        // flags
};

// isa (16): cid is a kind of isaCid
struct IsARow {
    QELString cid;            // cid
    QELString isaCid;         // isa_cid
    int32_t flags = 0;        // flags
};

// isa_chain (17): one step of the chain from cid up to rootCid
struct IsAChainRow {
    QELString cid;            // cid
    int16_t level = 0;        // level: 1 for the direct base
    QELString isaCid;         // isa_cid
    QELString rootCid;        // root_cid
};
