/*
 * Holds the fixed layout of the meta tables and the lookups over it. The list is built on the
 * first call of tables(); byClass() and byName() search it and hand out pointers into it, which
 * callers do not own. A column's kind alone decides its type code, length and value type. The
 * definitions carry the store's column names, and wireName() translates the ones that travel under
 * another.
 */
#include "MetaSchema.h"

// A new kind needs a case here and in length() and variantType() alike, since the three describe
// the same cell: a Short is 52, 2 and 2.
int MetaColumn::dbType() const {
    switch (kind) {
    case MetaColumnKind::Long: return 56;
    case MetaColumnKind::Short: return 52;
    case MetaColumnKind::Text: return 39;
    }
    // Reached only by a value outside the enum, which is then treated as text, as in the two
    // methods below.
    return 39;
}

int MetaColumn::length() const {
    switch (kind) {
    case MetaColumnKind::Long: return 4;
    case MetaColumnKind::Short: return 2;
    case MetaColumnKind::Text: return 255;
    }
    return 255;
}

int MetaColumn::variantType() const {
    switch (kind) {
    case MetaColumnKind::Long: return 4;
    case MetaColumnKind::Short: return 2;
    case MetaColumnKind::Text: return 9;
    }
    return 9;
}

namespace MetaSchema {
namespace {
constexpr MetaColumnKind L = MetaColumnKind::Long;
constexpr MetaColumnKind S = MetaColumnKind::Short;
constexpr MetaColumnKind T = MetaColumnKind::Text;

// The entries run in the order of the TableClass values. The lookups compare the tableClass field
// and not the position, but callers that walk tables() see this order.
std::vector<MetaTableDef> build() {
    // Shared by obj_attr and obj_static, so a change here alters both. The renames in wireName()
    // are listed for each of the two separately and need the same care.
    const std::vector<MetaColumn> attrCols = {
        {"cid", T}, {"attr_id", L}, {"name", T}, {"attr_type", L}, {"length", L}, {"descr", T},
        {"label", T}, {"check_expr", T}, {"default_value", T}, {"flags", L}};
    // Shared by the two range tables, which have no renames: attr_id keeps its name there, while
    // in obj_attr it travels as "id".
    const std::vector<MetaColumn> attrRangeCols = {
        {"cid", T}, {"attr_id", L}, {"enum_id", L}, {"flags", L}};
    return {
        {"attr_type", AttrType,
         {{"attr_type", L}, {"name", T}, {"descr", T}, {"sql_type", T}, {"default_size", L},
          {"format", T}, {"native_name", T}, {"native_type", L}}},
        {"link_type", LinkType, {{"link_type", T}, {"descr", T}, {"flags", S}, {"iflags", L}}},
        {"obj_class", ObjClass,
         {{"cid", T}, {"cno", S}, {"table_name", T}, {"descr", T}, {"icon", T},
          {"has_attrs", L}, {"display_name", T}, {"flags", L}}},
        {"obj_link", ObjLink,
         {{"link_type", T}, {"src_cid", T}, {"dst_cid", T}, {"ordinality", S}, {"priority", S},
          {"iflags", L}, {"flags", L}}},
        {"obj_attr", ObjAttr, attrCols},
        {"obj_static", ObjStatic, attrCols},
        {"method", Method,
         {{"method_id", L}, {"name", T}, {"descr", T}, {"proc_name", T}, {"flags", L}}},
        {"method_param", MethodParam,
         {{"method_id", L}, {"param_no", S}, {"name", T}, {"param_type", T}, {"descr", T},
          {"flags", L}, {"default_value", T}}},
        {"method_param_type", MethodParamType, {{"name", T}, {"native_type", L}}},
        {"obj_method", ObjMethod, {{"cid", T}, {"method_id", L}, {"descr", T}, {"flags", L}}},
        {"enumeration", Enumeration,
         {{"enum_id", L}, {"name", T}, {"descr", T}, {"value_type", T}, {"format", T},
          {"flags", L}}},
        {"enum_value", EnumValue,
         {{"enum_id", L}, {"name", T}, {"value", L}, {"descr", T}, {"seq", L},
          {"display", T}, {"icon", T}, {"color", T}, {"flags", L}}},
        {"method_param_range", MethodParamRange,
         {{"method_id", L}, {"param_no", S}, {"enum_id", L}, {"flags", L}}},
        {"obj_attr_range", ObjAttrRange, attrRangeCols},
        {"obj_static_range", ObjStaticRange, attrRangeCols},
        {"isa", IsA, {{"cid", T}, {"base_cid", T}, {"flags", L}}},
        {"isa_chain", IsAChain, {{"cid", T}, {"depth", S}, {"base_cid", T}, {"root_cid", T}}},
    };
}
}  // namespace

// The local static is built once even when several threads make the first call together, and it
// does not depend on the order in which other files' globals are set up.
const std::vector<MetaTableDef>& tables() {
    static const std::vector<MetaTableDef> t = build();
    return t;
}

const MetaTableDef* byClass(int tableClass) {
    for (const auto& t : tables())
        if (t.tableClass == tableClass) return &t;
    return nullptr;
}

// The table class is part of the key because the same column can travel under different names:
// "attr_type" becomes "id" in AttrType but "type" in ObjAttr. Without a rename the caller's own
// pointer comes back, so it must outlive the use of the result.
const char* wireName(int tableClass, const char* column) {
    struct Rename {
        int tableClass;
        std::string_view store;
        const char* wire;
    };
    static constexpr Rename kRenames[] = {
        {AttrType, "attr_type", "id"},        {AttrType, "default_size", "length"},
        {ObjClass, "table_name", "name"},     {ObjClass, "display_name", "label"},
        {ObjAttr, "attr_id", "id"},           {ObjAttr, "attr_type", "type"},
        {ObjAttr, "check_expr", "expression"}, {ObjAttr, "default_value", "defval"},
        {ObjStatic, "attr_id", "id"},         {ObjStatic, "attr_type", "type"},
        {ObjStatic, "check_expr", "expression"}, {ObjStatic, "default_value", "defval"},
        {Method, "method_id", "id"},          {MethodParam, "param_no", "position"},
        {MethodParam, "default_value", "defval"}, {MethodParamType, "native_type", "type"},
        {Enumeration, "enum_id", "id"},       {EnumValue, "display", "label"},
        {MethodParamRange, "param_no", "position"}, {IsA, "base_cid", "isa_cid"},
        {IsAChain, "depth", "level"},         {IsAChain, "base_cid", "isa_cid"},
    };
    // The null test stands before the comparison, because a string_view cannot be made from a null
    // pointer.
    for (const auto& r : kRenames)
        if (r.tableClass == tableClass && column && r.store == column) return r.wire;
    return column;
}

// Matches the exact name without the store's prefix: "isa" is found, "meta_isa" gives null.
const MetaTableDef* byName(std::string_view name) {
    for (const auto& t : tables())
        if (name == t.name) return &t;
    return nullptr;
}
}  // namespace MetaSchema
