#pragma once
// The seventeen meta tables as the request server stores and sends them:
// table name, table class (1 to 17) and columns in row order. Column kinds
// carry the DB-Library type code the tables travel with and the value type
// their cells take.
#include <string_view>
#include <vector>

enum class MetaColumnKind { Long, Short, Text };

struct MetaColumn {
    const char* name;
    MetaColumnKind kind;
    int dbType() const;      // DB-Library code: 56 int4, 52 int2, 39 varchar
    int length() const;      // 4, 2 or 255
    int variantType() const; // QELV_LONG 4, QELV_SHORT 2, QELV_QELString 9
};

struct MetaTableDef {
    const char* name;  // also the store's table name after the prefix "meta_"
    int tableClass;
    std::vector<MetaColumn> columns;
};

namespace MetaSchema {
// All seventeen, ordered by table class.
const std::vector<MetaTableDef>& tables();
// The definition of a table class (1..17) or name; null when unknown.
const MetaTableDef* byClass(int tableClass);
const MetaTableDef* byName(std::string_view name);
// The name a column travels with to the consoles (the name their model
// library reads it by): the store's name unless the two differ.
const char* wireName(int tableClass, const char* column);

enum TableClass {
    AttrType = 1, LinkType = 2, ObjClass = 3, ObjLink = 4, ObjAttr = 5, ObjStatic = 6,
    Method = 7, MethodParam = 8, MethodParamType = 9, ObjMethod = 10, Enumeration = 11,
    EnumValue = 12, MethodParamRange = 13, ObjAttrRange = 14, ObjStaticRange = 15,
    IsA = 16, IsAChain = 17
};
}  // namespace MetaSchema
