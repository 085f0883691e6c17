/*
 * Loads the model's meta tables from transfer records into typed row vectors and answers lookups
 * and iterations over them. initialize has to run first: it clears everything, lets readTable fill
 * one vector per table through a list that pairs column names with setters, and then has
 * buildIndexes derive maps that hold positions in those vectors. A lookup goes through a map where
 * one exists and otherwise scans its vector. Class-scoped lookups take their search order from the
 * lineage of the class. Rows are handed out as pointers into the vectors, so they hold only until
 * the next initialize or clear.
 */
#include "QELMetaDatabase.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <type_traits>

#include "QELVariant.h"

namespace {

// The position is the table class number, so the order must follow TableClassNumber: kNames[3] is
// obj_class, as ObjClass is 3. Slot 0 stays null because class numbers start at 1.
const char* const kNames[QELMetaDatabase::kSlots] = {
    nullptr,         "attr_type",          "link_type",    "obj_class",      "obj_link",
    "obj_attr",      "obj_static",         "method",       "method_param",   "method_param_type",
    "obj_method",    "enumeration",        "enum_value",   "method_param_range", "obj_attr_range",
    "obj_static_range", "isa",             "isa_chain"};

// Null on either side is no match, so callers need not check a name before comparing it.
bool eqNoCase(const char* a, const char* b)
{
    return a && b && QELString::equalsNoCase(a, b);
}

// Exact match for the single-row lookups: a null key finds nothing and an empty key finds only an
// empty field, unlike matches, which lets both accept every row.
bool eq(const QELString& a, const char* b) { return b && a == b; }
// A null or empty key matches every row.
bool any(const char* key) { return !key || !*key; }
// The comparison is reached only with a non-empty key, so a null pointer is not compared with the
// field.
bool matches(const QELString& field, const char* key) { return any(key) || field == key; }

// ---- reading cells ----

QELString cellText(const tagQELVARIANT* v)
{
    // A missing cell, or one that fromXmitToTarget turns down, reads as empty text; the row is
    // kept with that field blank.
    QELVariant x;
    if (!v || !x.fromXmitToTarget(v))
        return QELString();
    return x.asString();
}

int64_t cellNumber(const tagQELVARIANT* v)
{
    // Missing, unconvertible and null cells all give 0, so a loaded row cannot tell them from a
    // stored 0.
    QELVariant x;
    if (!v || !x.fromXmitToTarget(v) || x.isNull())
        return 0;
    try {
        if (x.type() == QELV_ULONG)
            return x.asULong();
        return x.asLong();
    } catch (const QELVariantException&) {
        // A value the accessor refuses counts as 0 too, so one odd cell costs its own field and
        // not the whole load.
        return 0;
    }
}

// Ties a column name to the function that stores its cell, which lets one readTable serve all row
// types. A plain function pointer is enough because assign takes the member as a template argument
// and carries no state.
template <class Row> struct Column {
    const char* name;
    // Called with null for a column the table or the row lacks; the setter then stores empty text
    // or 0.
    void (*set)(Row&, const tagQELVARIANT*);
};

// The member's own type picks text or number at compile time. Numbers arrive as int64_t and are
// cast to that type, so it sets the range kept: a uint16_t member would hold 70000 as 4464.
template <class Row, auto Member> void assign(Row& row, const tagQELVARIANT* v)
{
    using T = std::remove_reference_t<decltype(row.*Member)>;
    // The branch not taken is dropped at compile time; with a plain if, the cast from number to
    // QELString would have to compile as well.
    if constexpr (std::is_same_v<T, QELString>)
        row.*Member = cellText(v);
    else
        row.*Member = static_cast<T>(cellNumber(v));
}

// Reads a table into rows: each column found by name, or by position when
// the table has no column descriptions.
template <class Row>
void readTable(const tagQELDBTABLE* t, const std::vector<Column<Row>>& cols, std::vector<Row>& out)
{
    // Cleared before the null checks, so a table that is left out gives an empty vector and not
    // the rows out held before.
    out.clear();
    if (!t || !t->rows)
        return;
    // -1 marks a column not found in the table; it stays when no description carries the name, and
    // the field then gets its default in each row.
    std::vector<int> at(cols.size(), -1);
    const tagQELCOLUMNDESCV* cd = t->columns;
    // With descriptions present, columns may come in any order and extra ones are ignored. If
    // column 0 is "name" and column 1 is "id", kAttrTypeCols gives at[0] = 1 for id and at[1] = 0
    // for name.
    if (cd && cd->descs && cd->count) {
        for (size_t i = 0; i < cols.size(); ++i)
            for (uint32_t c = 0; c < cd->count; ++c)
                if (eqNoCase(cd->descs[c].name, cols[i].name)) {
                    at[i] = static_cast<int>(c);
                    // When a table names a column twice, the first one is used.
                    break;
                }
    } else {
        // Position relies on the table having the order of the column list, so inserting or moving
        // an entry in a list changes what such a table loads.
        for (size_t i = 0; i < cols.size(); ++i)
            at[i] = static_cast<int>(i);
    }
    out.reserve(t->rowCount);
    for (uint32_t r = 0; r < t->rowCount; ++r) {
        const tagQELDBROW* row = t->rows[r];
        // A null row is dropped, so positions in out can run behind those in the table. The
        // indexes are built from the finished vectors and therefore still fit.
        if (!row)
            continue;
        Row rec;
        for (size_t i = 0; i < cols.size(); ++i) {
            int c = at[i];
            // A row may be shorter than the column list: a position past its count reaches the
            // setter as null. A row of 4 cells read by position leaves columns 4 and up at empty
            // text or 0.
            const tagQELVARIANT* v =
                (c >= 0 && uint32_t(c) < row->count && row->values) ? row->values[c] : nullptr;
            cols[i].set(rec, v);
        }
        out.push_back(std::move(rec));
    }
}

// The column layout of every table, in standard order.
const std::vector<Column<AttrTypeRow>> kAttrTypeCols = {
    {"id", &assign<AttrTypeRow, &AttrTypeRow::id>},         {"name", &assign<AttrTypeRow, &AttrTypeRow::name>},        {"descr", &assign<AttrTypeRow, &AttrTypeRow::descr>},
    {"sql_type", &assign<AttrTypeRow, &AttrTypeRow::sqlType>}, {"length", &assign<AttrTypeRow, &AttrTypeRow::defaultSize>}, {"format", &assign<AttrTypeRow, &AttrTypeRow::format>},
    {"remarks", &assign<AttrTypeRow, &AttrTypeRow::remarks>}, {"flags", &assign<AttrTypeRow, &AttrTypeRow::flags>},
    {"native_type", &assign<AttrTypeRow, &AttrTypeRow::nativeType>}};
const std::vector<Column<LinkTypeRow>> kLinkTypeCols = {{"link_type", &assign<LinkTypeRow, &LinkTypeRow::linkType>},
                                                       {"descr", &assign<LinkTypeRow, &LinkTypeRow::descr>},
                                                       {"flags", &assign<LinkTypeRow, &LinkTypeRow::flags>},
                                                       {"priority", &assign<LinkTypeRow, &LinkTypeRow::priority>}};
// cid and cno each identify a class, and buildIndexes makes a separate map for either one.
const std::vector<Column<ObjClassRow>> kObjClassCols = {
    {"cid", &assign<ObjClassRow, &ObjClassRow::cid>},         {"cno", &assign<ObjClassRow, &ObjClassRow::cno>},     {"name", &assign<ObjClassRow, &ObjClassRow::name>},
    {"descr", &assign<ObjClassRow, &ObjClassRow::descr>},     {"remarks", &assign<ObjClassRow, &ObjClassRow::remarks>}, {"has_attrs", &assign<ObjClassRow, &ObjClassRow::hasAttrs>},
    {"label", &assign<ObjClassRow, &ObjClassRow::label>},     {"flags", &assign<ObjClassRow, &ObjClassRow::flags>}};
// src_cid and dst_cid together form the key of m_linksByEnds; the link type is not part of it and
// is tested row by row.
const std::vector<Column<ObjLinkRow>> kObjLinkCols = {
    {"link_type", &assign<ObjLinkRow, &ObjLinkRow::linkType>}, {"src_cid", &assign<ObjLinkRow, &ObjLinkRow::srcCid>},   {"dst_cid", &assign<ObjLinkRow, &ObjLinkRow::dstCid>},
    {"ordinality", &assign<ObjLinkRow, &ObjLinkRow::ordinality>}, {"priority", &assign<ObjLinkRow, &ObjLinkRow::priority>}, {"iflags", &assign<ObjLinkRow, &ObjLinkRow::iflags>},
    {"flags", &assign<ObjLinkRow, &ObjLinkRow::flags>}};
// Serves obj_attr and obj_static alike, both kept as ObjAttrRow, so a change here alters how both
// tables are read.
const std::vector<Column<ObjAttrRow>> kObjAttrCols = {
    {"cid", &assign<ObjAttrRow, &ObjAttrRow::cid>},       {"id", &assign<ObjAttrRow, &ObjAttrRow::id>},         {"name", &assign<ObjAttrRow, &ObjAttrRow::name>},
    {"type", &assign<ObjAttrRow, &ObjAttrRow::type>},     {"length", &assign<ObjAttrRow, &ObjAttrRow::length>}, {"descr", &assign<ObjAttrRow, &ObjAttrRow::descr>},
    {"label", &assign<ObjAttrRow, &ObjAttrRow::label>},   {"expression", &assign<ObjAttrRow, &ObjAttrRow::expression>},
    {"defval", &assign<ObjAttrRow, &ObjAttrRow::defaultValue>}, {"flags", &assign<ObjAttrRow, &ObjAttrRow::flags>}};
const std::vector<Column<MethodRow>> kMethodCols = {{"id", &assign<MethodRow, &MethodRow::id>},
                                                   {"name", &assign<MethodRow, &MethodRow::name>},
                                                   {"descr", &assign<MethodRow, &MethodRow::descr>},
                                                   {"label", &assign<MethodRow, &MethodRow::label>},
                                                   {"flags", &assign<MethodRow, &MethodRow::flags>}};
// A parameter is found by method_id together with position or name; neither position nor name is
// looked up without the method.
const std::vector<Column<MethodParamRow>> kMethodParamCols = {
    {"method_id", &assign<MethodParamRow, &MethodParamRow::methodID>}, {"position", &assign<MethodParamRow, &MethodParamRow::position>},
    {"name", &assign<MethodParamRow, &MethodParamRow::name>},          {"descr", &assign<MethodParamRow, &MethodParamRow::descr>},
    {"param_type", &assign<MethodParamRow, &MethodParamRow::paramType>}, {"flags", &assign<MethodParamRow, &MethodParamRow::flags>},
    {"defval", &assign<MethodParamRow, &MethodParamRow::defaultValue>}};
const std::vector<Column<MethodParamTypeRow>> kMethodParamTypeCols = {{"name", &assign<MethodParamTypeRow, &MethodParamTypeRow::name>},
                                                                     {"type", &assign<MethodParamTypeRow, &MethodParamTypeRow::type>}};
const std::vector<Column<ObjMethodRow>> kObjMethodCols = {{"cid", &assign<ObjMethodRow, &ObjMethodRow::cid>},
                                                         {"method_id", &assign<ObjMethodRow, &ObjMethodRow::methodID>},
                                                         {"descr", &assign<ObjMethodRow, &ObjMethodRow::descr>},
                                                         {"flags", &assign<ObjMethodRow, &ObjMethodRow::flags>}};
const std::vector<Column<EnumerationRow>> kEnumerationCols = {
    {"id", &assign<EnumerationRow, &EnumerationRow::id>},       {"name", &assign<EnumerationRow, &EnumerationRow::name>},       {"descr", &assign<EnumerationRow, &EnumerationRow::descr>},
    {"label", &assign<EnumerationRow, &EnumerationRow::label>}, {"remarks", &assign<EnumerationRow, &EnumerationRow::remarks>}, {"flags", &assign<EnumerationRow, &EnumerationRow::flags>}};
const std::vector<Column<EnumValueRow>> kEnumValueCols = {
    {"enum_id", &assign<EnumValueRow, &EnumValueRow::enumID>}, {"name", &assign<EnumValueRow, &EnumValueRow::name>},   {"value", &assign<EnumValueRow, &EnumValueRow::value>},
    {"descr", &assign<EnumValueRow, &EnumValueRow::descr>},    {"seq", &assign<EnumValueRow, &EnumValueRow::seq>},     {"label", &assign<EnumValueRow, &EnumValueRow::label>},
    {"abbrev", &assign<EnumValueRow, &EnumValueRow::abbrev>},  {"remarks", &assign<EnumValueRow, &EnumValueRow::remarks>}, {"flags", &assign<EnumValueRow, &EnumValueRow::flags>}};
const std::vector<Column<MethodParamRangeRow>> kMethodParamRangeCols = {
    {"method_id", &assign<MethodParamRangeRow, &MethodParamRangeRow::methodID>}, {"position", &assign<MethodParamRangeRow, &MethodParamRangeRow::position>},
    {"enum_id", &assign<MethodParamRangeRow, &MethodParamRangeRow::enumID>},     {"flags", &assign<MethodParamRangeRow, &MethodParamRangeRow::flags>}};
// Shared by obj_attr_range and obj_static_range, which load into separate vectors of the same row
// type.
const std::vector<Column<ObjAttrRangeRow>> kObjAttrRangeCols = {{"cid", &assign<ObjAttrRangeRow, &ObjAttrRangeRow::cid>},
                                                               {"attr_id", &assign<ObjAttrRangeRow, &ObjAttrRangeRow::attrID>},
                                                               {"enum_id", &assign<ObjAttrRangeRow, &ObjAttrRangeRow::enumID>},
                                                               {"flags", &assign<ObjAttrRangeRow, &ObjAttrRangeRow::flags>}};
const std::vector<Column<IsARow>> kIsACols = {
    {"cid", &assign<IsARow, &IsARow::cid>}, {"isa_cid", &assign<IsARow, &IsARow::isaCid>}, {"flags", &assign<IsARow, &IsARow::flags>}};
// These rows are only stored and handed out by isAChain and its iterator; lineage and isKindOf
// work from the isa rows instead.
const std::vector<Column<IsAChainRow>> kIsAChainCols = {{"cid", &assign<IsAChainRow, &IsAChainRow::cid>},
                                                       {"level", &assign<IsAChainRow, &IsAChainRow::level>},
                                                       {"isa_cid", &assign<IsAChainRow, &IsAChainRow::isaCid>},
                                                       {"root_cid", &assign<IsAChainRow, &IsAChainRow::rootCid>}};

// Keeps the order of the list, which is the order readTable assumes for a table without
// descriptions. The names are string literals, so the pointers need no owner.
template <class Row> std::vector<const char*> namesOf(const std::vector<Column<Row>>& cols)
{
    std::vector<const char*> n;
    for (const auto& c : cols)
        n.push_back(c.name);
    return n;
}

// The predicate runs over the whole table before this returns, so the callers' lambdas may capture
// their arguments by reference. The result holds pointers to the rows, not copies.
template <class Row, class Pred> QELMetaRowIterator<Row> select(const std::vector<Row>& rows, Pred pred)
{
    std::vector<const Row*> out;
    for (const Row& r : rows)
        if (pred(r))
            out.push_back(&r);
    return QELMetaRowIterator<Row>(std::move(out));
}

// Table order decides between several matching rows; the cost grows with the size of the table.
template <class Row, class Pred> const Row* first(const std::vector<Row>& rows, Pred pred)
{
    for (const Row& r : rows)
        if (pred(r))
            return &r;
    return nullptr;
}

// The separator keeps the parts apart: without it class "AB" with name "C" and class "A" with name
// "BC" would share the key "ABC". Names are joined by a newline and ids by a tab, so an attribute
// named "5" and the attribute id 5 get different keys in one map.
std::string attrKey(const std::string& cid, const char* name) { return cid + '\n' + name; }
// Both ends must be non-null, which linksBetween checks before it calls this. The order counts: a
// link from A to B has a different key from one from B to A.
std::string linkEnds(const char* srcCid, const char* dstCid) { return std::string(srcCid) + '\n' + dstCid; }
std::string attrKey(const std::string& cid, int32_t id) { return cid + '\t' + std::to_string(id); }

} // namespace

int QELMetaDatabase::TableClass(const char* name)
{
    if (!name)
        return 0;
    // Slot 0 has no name and is skipped, which leaves 0 free to mean an unknown table.
    for (int c = 1; c < kSlots; ++c)
        if (eqNoCase(kNames[c], name))
            return c;
    return 0;
}

// Numbers outside 1 to 17 give null, so the array is not read past its ends.
const char* QELMetaDatabase::TableName(int tableClass)
{
    return tableClass >= 1 && tableClass < kSlots ? kNames[tableClass] : nullptr;
}

const std::vector<const char*>& QELMetaDatabase::columnNames(int tableClass)
{
    static const std::vector<const char*> none;
    // Entries follow the table class numbers, with an empty list at 0. The attribute and range
    // layouts are listed twice because two tables share each; leaving out a repeat would shift the
    // names of the tables after it. The lists are built on the first call and stay, so the
    // returned reference does not go stale.
    static const std::vector<std::vector<const char*>> all = {
        {},
        namesOf(kAttrTypeCols),
        namesOf(kLinkTypeCols),
        namesOf(kObjClassCols),
        namesOf(kObjLinkCols),
        namesOf(kObjAttrCols),
        namesOf(kObjAttrCols),
        namesOf(kMethodCols),
        namesOf(kMethodParamCols),
        namesOf(kMethodParamTypeCols),
        namesOf(kObjMethodCols),
        namesOf(kEnumerationCols),
        namesOf(kEnumValueCols),
        namesOf(kMethodParamRangeCols),
        namesOf(kObjAttrRangeCols),
        namesOf(kObjAttrRangeCols),
        namesOf(kIsACols),
        namesOf(kIsAChainCols),
    };
    return tableClass >= 1 && tableClass < kSlots ? all[tableClass] : none;
}

// A vector of pointers to non-const does not convert to one of pointers to const, so the pointers
// are copied into a new vector; the tables themselves are not.
bool QELMetaDatabase::initialize(const std::vector<tagQELDBTABLE*>& tables)
{
    return initialize(std::vector<const tagQELDBTABLE*>(tables.begin(), tables.end()));
}

bool QELMetaDatabase::initialize(const std::vector<const tagQELDBTABLE*>& t)
{
    // Done before the size check, so a vector of the wrong size leaves the database empty and
    // uninitialized, not with its former contents.
    clear();
    // With exactly 18 slots each index used below is in range; a null slot is dealt with in
    // readTable.
    if (t.size() != size_t(kSlots))
        return false;
    readTable(t[AttrType], kAttrTypeCols, m_attrTypes);
    readTable(t[LinkType], kLinkTypeCols, m_linkTypes);
    readTable(t[ObjClass], kObjClassCols, m_objClasses);
    readTable(t[ObjLink], kObjLinkCols, m_objLinks);
    readTable(t[ObjAttr], kObjAttrCols, m_objAttrs);
    readTable(t[ObjStatic], kObjAttrCols, m_objStatics);
    readTable(t[Method], kMethodCols, m_methods);
    readTable(t[MethodParam], kMethodParamCols, m_methodParams);
    readTable(t[MethodParamType], kMethodParamTypeCols, m_methodParamTypes);
    readTable(t[ObjMethod], kObjMethodCols, m_objMethods);
    readTable(t[Enumeration], kEnumerationCols, m_enumerations);
    readTable(t[EnumValue], kEnumValueCols, m_enumValues);
    readTable(t[MethodParamRange], kMethodParamRangeCols, m_methodParamRanges);
    readTable(t[ObjAttrRange], kObjAttrRangeCols, m_objAttrRanges);
    readTable(t[ObjStaticRange], kObjAttrRangeCols, m_objStaticRanges);
    readTable(t[IsA], kIsACols, m_isAs);
    readTable(t[IsAChain], kIsAChainCols, m_isAChains);
    // Must come after the tables are read: the maps hold positions in the vectors, and lineages
    // draw on both the class and the is-a rows.
    buildIndexes();
    m_initialized = true;
    return true;
}

// Assigning a fresh object empties tables and indexes together and resets m_initialized, so no
// index is left pointing into emptied rows. Row pointers and iterators given out earlier must not
// be used afterwards.
void QELMetaDatabase::clear()
{
    *this = QELMetaDatabase();
}

void QELMetaDatabase::buildIndexes()
{
    // The first row of a key wins, as a table scan would find it.
    for (size_t i = 0; i < m_objClasses.size(); ++i) {
        // emplace does nothing when the key is already there, which is what keeps the first row;
        // an assignment through operator[] would let the last one win.
        m_classByCid.emplace(m_objClasses[i].cid, i);
        m_classByCno.emplace(m_objClasses[i].cno, i);
    }
    for (size_t i = 0; i < m_objAttrs.size(); ++i) {
        const ObjAttrRow& a = m_objAttrs[i];
        // Each attribute is entered under its name and again under its id, so findAttr can serve
        // both kinds of key from one map.
        m_attrByKey.emplace(attrKey(a.cid, a.name.c_str()), i);
        m_attrByKey.emplace(attrKey(a.cid, a.id), i);
        // These two maps leave the class out: the first row in the table with the name or id
        // settles what stringToId and idToString answer.
        m_idByName.emplace(a.name, static_cast<uint32_t>(a.id));
        m_nameByID.emplace(static_cast<uint32_t>(a.id), i);
    }
    // Statics follow the attributes, so when an attribute and a static share a name or an id, the
    // attribute's entry stays in the two shared maps.
    for (size_t i = 0; i < m_objStatics.size(); ++i) {
        const ObjAttrRow& a = m_objStatics[i];
        m_staticByKey.emplace(attrKey(a.cid, a.name.c_str()), i);
        m_staticByKey.emplace(attrKey(a.cid, a.id), i);
        m_idByName.emplace(a.name, static_cast<uint32_t>(a.id));
        // The top bit marks a position in m_objStatics, and idToString tests it and strips it
        // again. Static row 2 is stored as 2^63 + 2, while attribute row 2 is plain 2. This needs
        // a 64-bit size_t.
        m_nameByID.emplace(static_cast<uint32_t>(a.id), i | (size_t(1) << 63));
    }
    // Positions are appended in rising order, so each list keeps table order and objLink finds the
    // row a full scan would find first.
    for (size_t i = 0; i < m_objLinks.size(); ++i)
        m_linksByEnds[linkEnds(m_objLinks[i].srcCid.c_str(), m_objLinks[i].dstCid.c_str())].push_back(i);
    for (size_t i = 0; i < m_methods.size(); ++i) {
        m_methodByID.emplace(m_methods[i].id, i);
        m_methodByName.emplace(m_methods[i].name, i);
    }
    // Attribute lookups walk a class's lineage for every field of every
    // object: worked out once per class.
    for (const ObjClassRow& c : m_objClasses)
        m_lineageByCid.try_emplace(c.cid, lineageOfRows(c.cid.c_str()));
    // Adds classes that have is-a rows but no class row. A class named only as a base gets no
    // entry here, and lineage works it out when asked.
    for (const IsARow& r : m_isAs)
        m_lineageByCid.try_emplace(r.cid, lineageOfRows(r.cid.c_str()));
    // Attributes by class and id, the lineage walked once: the nearest
    // class naming the id wins, and within a class its first row.
    std::unordered_map<std::string, std::vector<size_t>> rowsOf;
    // Grouping the rows by class first spares a scan of the whole attribute table for each base of
    // each class.
    for (size_t i = 0; i < m_objAttrs.size(); ++i)
        rowsOf[m_objAttrs[i].cid].push_back(i);
    for (const auto& [cid, line] : m_lineageByCid) {
        // The entry is made even for a class without attributes, which lets objAttr tell a known
        // class lacking the id from an unknown class. If a class and its base both have id 7, the
        // class comes first in line and try_emplace keeps its row.
        auto& ids = m_attrByClassID[cid];
        for (const std::string& c : line)
            if (auto rows = rowsOf.find(c); rows != rowsOf.end())
                for (size_t i : rows->second)
                    ids.try_emplace(m_objAttrs[i].id, i);
    }
}

// Returns a copy of the stored list; findAttr reads the map itself to avoid that copy. A null cid
// ends as an empty list.
std::vector<std::string> QELMetaDatabase::lineage(const char* cid) const
{
    if (cid)
        if (auto it = m_lineageByCid.find(cid); it != m_lineageByCid.end())
            return it->second;
    return lineageOfRows(cid);
}

std::vector<std::string> QELMetaDatabase::lineageOfRows(const char* cid) const
{
    std::vector<std::string> out;
    if (!cid)
        return out;
    // The class itself comes first even if no table names it, so its own rows are still searched.
    // With is-a rows D to B, D to C and B to A, the lineage of D is D, B, C, A.
    out.emplace_back(cid);
    // Breadth first over the is-a rows; a cycle or a deep tree stops at 32.
    for (size_t i = 0; i < out.size() && out.size() < 32; ++i)
        for (const IsARow& r : m_isAs)
            if (r.cid == out[i] && !r.isaCid.empty()) {
                // A class reached by two paths is listed once, at its nearest place. This also
                // ends a cycle: A to B and B to A gives just A, B.
                bool seen = false;
                for (const auto& s : out)
                    seen = seen || s == r.isaCid;
                if (!seen)
                    out.push_back(r.isaCid);
            }
    return out;
}

bool QELMetaDatabase::isKindOf(const char* cid, const char* baseCid) const
{
    if (!baseCid)
        return false;
    // The class counts as a kind of itself, also when no table names it. A null cid has an empty
    // lineage and so answers false.
    for (const auto& c : lineage(cid))
        if (c == baseCid)
            return true;
    return false;
}

// ---- lookups ----

const AttrTypeRow* QELMetaDatabase::attrType(int32_t id, const char* name) const
{
    // 0 is the switch to the name; with any other id the name is ignored. Id 0 with the default
    // null name finds nothing.
    if (id == 0)
        return first(m_attrTypes, [&](const AttrTypeRow& r) { return eq(r.name, name); });
    return first(m_attrTypes, [&](const AttrTypeRow& r) { return r.id == id; });
}

const LinkTypeRow* QELMetaDatabase::linkType(const char* code) const
{
    return first(m_linkTypes, [&](const LinkTypeRow& r) { return eq(r.linkType, code); });
}

const ObjClassRow* QELMetaDatabase::objClass(const char* cid) const
{
    // The map lookup builds a std::string from cid, which must not be done from null.
    if (!cid)
        return nullptr;
    auto it = m_classByCid.find(cid);
    return it == m_classByCid.end() ? nullptr : &m_objClasses[it->second];
}

const ObjClassRow* QELMetaDatabase::objClass(uint16_t cno) const
{
    // When two classes carry the same number, the one earlier in the table is found.
    auto it = m_classByCno.find(cno);
    return it == m_classByCno.end() ? nullptr : &m_objClasses[it->second];
}

const ObjClassRow* QELMetaDatabase::objClassByName(const char* name) const
{
    // Class names have no index, so each call scans the class table; the comparison respects case.
    return first(m_objClasses, [&](const ObjClassRow& r) { return eq(r.name, name); });
}

const std::vector<size_t>* QELMetaDatabase::linksBetween(const char* srcCid, const char* dstCid) const
{
    // The two empty answers differ: null means an end is left open and the caller has to scan,
    // while this shared empty list means both ends are named but no link joins them, so a scan is
    // pointless.
    static const std::vector<size_t> none;
    if (any(srcCid) || any(dstCid))
        return nullptr;
    auto ends = m_linksByEnds.find(linkEnds(srcCid, dstCid));
    return ends == m_linksByEnds.end() ? &none : &ends->second;
}

const ObjLinkRow* QELMetaDatabase::objLink(const char* linkType, const char* srcCid, const char* dstCid) const
{
    // A null key matches any row, as for the iterator.
    if (const std::vector<size_t>* rows = linksBetween(srcCid, dstCid)) {
        for (size_t i : *rows)
            if (matches(m_objLinks[i].linkType, linkType))
                return &m_objLinks[i];
        // Both ends were named, so the list held every candidate and the scan below could add
        // nothing.
        return nullptr;
    }
    // Reached with at least one end open, where the index cannot help because its key needs both
    // ends.
    return first(m_objLinks, [&](const ObjLinkRow& r) {
        return matches(r.linkType, linkType) && matches(r.srcCid, srcCid) && matches(r.dstCid, dstCid);
    });
}

template <class Key>
static const ObjAttrRow* findInLineage(const std::vector<std::string>& cids,
                                       const std::unordered_map<std::string, size_t>& index,
                                       const std::vector<ObjAttrRow>& rows, Key key)
{
    // Classes are tried in lineage order, so a key found in a near class hides the same key in its
    // bases. The type of key, name or id, picks the attrKey overload.
    for (const auto& c : cids) {
        auto it = index.find(attrKey(c, key));
        if (it != index.end())
            return &rows[it->second];
    }
    return nullptr;
}

template <class Key>
const ObjAttrRow* QELMetaDatabase::findAttr(const char* cid, const std::unordered_map<std::string, size_t>& index,
                                            const std::vector<ObjAttrRow>& rows, Key key) const
{
    // Follows the same rule as lineage but passes the stored list by reference, sparing a copy of
    // its strings on each attribute lookup.
    if (cid)
        if (auto it = m_lineageByCid.find(cid); it != m_lineageByCid.end())
            return findInLineage(it->second, index, rows, key);
    // A class without a stored lineage is walked now; for a null cid the list is empty and the
    // result null.
    return findInLineage(lineageOfRows(cid), index, rows, key);
}

const ObjAttrRow* QELMetaDatabase::objAttr(const char* cid, const char* name) const
{
    // A null name has to stop here, since attrKey appends it to a string.
    return name ? findAttr(cid, m_attrByKey, m_objAttrs, name) : nullptr;
}

const ObjAttrRow* QELMetaDatabase::objAttr(const char* cid, int32_t id) const
{
    if (cid)
        if (auto c = m_attrByClassID.find(cid); c != m_attrByClassID.end()) {
            auto row = c->second.find(id);
            // The map already includes the attributes of the bases, so for a class it knows a miss
            // is final. Only a class without an entry goes on to findAttr.
            return row == c->second.end() ? nullptr : &m_objAttrs[row->second];
        }
    return findAttr(cid, m_attrByKey, m_objAttrs, id);
}

const ObjAttrRow* QELMetaDatabase::objStatic(const char* cid, const char* name) const
{
    return name ? findAttr(cid, m_staticByKey, m_objStatics, name) : nullptr;
}

const ObjAttrRow* QELMetaDatabase::objStatic(const char* cid, int32_t id) const
{
    // Statics have no map by class and id, so this tries the joined key for each class of the
    // lineage in turn.
    return findAttr(cid, m_staticByKey, m_objStatics, id);
}

const MethodRow* QELMetaDatabase::method(const char* name) const
{
    if (!name)
        return nullptr;
    auto it = m_methodByName.find(name);
    return it == m_methodByName.end() ? nullptr : &m_methods[it->second];
}

const MethodRow* QELMetaDatabase::method(int32_t id) const
{
    auto it = m_methodByID.find(id);
    return it == m_methodByID.end() ? nullptr : &m_methods[it->second];
}

const MethodParamRow* QELMetaDatabase::methodParam(int32_t methodID, int16_t position) const
{
    // The position is compared as given; 0 is no wildcard here, as it is in
    // methodParamRangeIterator.
    return first(m_methodParams,
                 [&](const MethodParamRow& r) { return r.methodID == methodID && r.position == position; });
}

const MethodParamRow* QELMetaDatabase::methodParam(int32_t methodID, const char* name) const
{
    // A null name matches no parameter, so the result is null even when the method exists.
    return first(m_methodParams, [&](const MethodParamRow& r) { return r.methodID == methodID && eq(r.name, name); });
}

const MethodParamTypeRow* QELMetaDatabase::methodParamType(const char* name) const
{
    return first(m_methodParamTypes, [&](const MethodParamTypeRow& r) { return eq(r.name, name); });
}

const ObjMethodRow* QELMetaDatabase::objMethod(const char* cid, int32_t methodID) const
{
    // The outer loop goes over the classes, so a row of the nearer class wins even when a base's
    // row stands earlier in the table.
    for (const auto& c : lineage(cid))
        if (const ObjMethodRow* r =
                first(m_objMethods, [&](const ObjMethodRow& m) { return m.cid == c && m.methodID == methodID; }))
            return r;
    return nullptr;
}

const EnumerationRow* QELMetaDatabase::enumeration(int32_t id) const
{
    return first(m_enumerations, [&](const EnumerationRow& r) { return r.id == id; });
}

const EnumerationRow* QELMetaDatabase::enumeration(const char* name) const
{
    return first(m_enumerations, [&](const EnumerationRow& r) { return eq(r.name, name); });
}

const EnumValueRow* QELMetaDatabase::enumValue(int32_t enumID, int32_t value) const
{
    // Both parts are compared because different enumerations can use the same value.
    return first(m_enumValues, [&](const EnumValueRow& r) { return r.enumID == enumID && r.value == value; });
}

const MethodParamRangeRow* QELMetaDatabase::methodParamRange(int32_t methodID, int16_t position) const
{
    return first(m_methodParamRanges,
                 [&](const MethodParamRangeRow& r) { return r.methodID == methodID && r.position == position; });
}

static const ObjAttrRangeRow* rangeInLineage(const std::vector<std::string>& cids,
                                             const std::vector<ObjAttrRangeRow>& rows, int32_t attrID)
{
    // Lineage order outranks table order: with a row for Base and id 7 followed by one for Derived
    // and id 7, a lookup for Derived returns the second row.
    for (const auto& c : cids)
        for (const auto& r : rows)
            if (r.cid == c && r.attrID == attrID)
                return &r;
    return nullptr;
}

const ObjAttrRangeRow* QELMetaDatabase::objAttrRange(const char* cid, int32_t attrID) const
{
    // A range given for a base thus holds for the classes below it, until a nearer class has a row
    // for the same id.
    return rangeInLineage(lineage(cid), m_objAttrRanges, attrID);
}

const ObjAttrRangeRow* QELMetaDatabase::objStaticRange(const char* cid, int32_t attrID) const
{
    return rangeInLineage(lineage(cid), m_objStaticRanges, attrID);
}

const IsARow* QELMetaDatabase::isA(const char* cid, const char* isaCid) const
{
    // Finds only a relation stated directly in the table, where isKindOf also follows several
    // steps. A null key matches nothing here, though it matches everything in isAIterator.
    return first(m_isAs, [&](const IsARow& r) { return eq(r.cid, cid) && eq(r.isaCid, isaCid); });
}

const IsAChainRow* QELMetaDatabase::isAChain(const char* cid, const char* isaCid, const char* rootCid) const
{
    // The level is not compared, so among rows that differ only in level the first is returned.
    return first(m_isAChains, [&](const IsAChainRow& r) {
        return eq(r.cid, cid) && eq(r.isaCid, isaCid) && eq(r.rootCid, rootCid);
    });
}

// ---- iterators ----

QELMetaRowIterator<AttrTypeRow> QELMetaDatabase::attrTypeIterator() const
{
    // The predicate accepts everything, which yields the whole table in its own order.
    return select(m_attrTypes, [](const AttrTypeRow&) { return true; });
}

QELMetaRowIterator<LinkTypeRow> QELMetaDatabase::linkTypeIterator() const
{
    return select(m_linkTypes, [](const LinkTypeRow&) { return true; });
}

QELMetaRowIterator<ObjClassRow> QELMetaDatabase::objClassIterator() const
{
    return select(m_objClasses, [](const ObjClassRow&) { return true; });
}

QELMetaRowIterator<ObjLinkRow> QELMetaDatabase::objLinkIterator(const char* linkType, const char* srcCid,
                                                                const char* dstCid) const
{
    // A null key matches any row.
    if (const std::vector<size_t>* rows = linksBetween(srcCid, dstCid)) {
        std::vector<const ObjLinkRow*> out;
        // The listed rows agree on both ends, so only the link type is left to test. Their order
        // is table order, the same as the scan below gives.
        for (size_t i : *rows)
            if (matches(m_objLinks[i].linkType, linkType))
                out.push_back(&m_objLinks[i]);
        return QELMetaRowIterator<ObjLinkRow>(std::move(out));
    }
    return select(m_objLinks, [&](const ObjLinkRow& r) {
        return matches(r.linkType, linkType) && matches(r.srcCid, srcCid) && matches(r.dstCid, dstCid);
    });
}

static QELMetaRowIterator<ObjAttrRow> attrsOfLineage(const std::vector<std::string>& cids,
                                                     const std::vector<ObjAttrRow>& rows, const char* cid)
{
    // Without a class there is no lineage to follow, so all rows are given in table order.
    if (any(cid))
        return select(rows, [](const ObjAttrRow&) { return true; });
    std::vector<const ObjAttrRow*> out;
    // Rows are not merged: an attribute that a class and its base both define comes out twice, the
    // row of the class first. objAttr answers only the nearest one.
    for (const auto& c : cids)
        for (const auto& r : rows)
            if (r.cid == c)
                out.push_back(&r);
    return QELMetaRowIterator<ObjAttrRow>(std::move(out));
}

QELMetaRowIterator<ObjAttrRow> QELMetaDatabase::objAttrIterator(const char* cid) const
{
    return attrsOfLineage(lineage(cid), m_objAttrs, cid);
}

QELMetaRowIterator<ObjAttrRow> QELMetaDatabase::objStaticIterator(const char* cid) const
{
    return attrsOfLineage(lineage(cid), m_objStatics, cid);
}

QELMetaRowIterator<MethodRow> QELMetaDatabase::methodIterator() const
{
    return select(m_methods, [](const MethodRow&) { return true; });
}

QELMetaRowIterator<MethodParamRow> QELMetaDatabase::methodParamIterator(int32_t methodID) const
{
    std::vector<const MethodParamRow*> out;
    for (const auto& r : m_methodParams)
        if (r.methodID == methodID)
            out.push_back(&r);
    // Rows at positions 3, 1, 2 come out as 1, 2, 3. The stable sort keeps table order between
    // rows with an equal position.
    std::stable_sort(out.begin(), out.end(),
                     [](const MethodParamRow* a, const MethodParamRow* b) { return a->position < b->position; });
    return QELMetaRowIterator<MethodParamRow>(std::move(out));
}

QELMetaRowIterator<MethodParamTypeRow> QELMetaDatabase::methodParamTypeIterator() const
{
    return select(m_methodParamTypes, [](const MethodParamTypeRow&) { return true; });
}

QELMetaRowIterator<ObjMethodRow> QELMetaDatabase::objMethodIterator(const char* cid, int32_t methodID) const
{
    // Only rows stored for cid itself are given; unlike objMethod, this does not go up to the
    // bases.
    return select(m_objMethods, [&](const ObjMethodRow& r) {
        return matches(r.cid, cid) && (methodID == -1 || r.methodID == methodID);
    });
}

QELMetaRowIterator<EnumerationRow> QELMetaDatabase::enumerationIterator() const
{
    return select(m_enumerations, [](const EnumerationRow&) { return true; });
}

QELMetaRowIterator<EnumValueRow> QELMetaDatabase::enumValueTableIterator(int32_t enumID) const
{
    // Values come in table order and are not sorted by seq. The enumID has no wildcard, so an
    // unknown one gives an empty iterator.
    return select(m_enumValues, [&](const EnumValueRow& r) { return r.enumID == enumID; });
}

QELMetaRowIterator<MethodParamRangeRow> QELMetaDatabase::methodParamRangeIterator(int32_t methodID,
                                                                                  int16_t position) const
{
    // The method must match in any case; 0 widens the request to all positions of that method.
    return select(m_methodParamRanges, [&](const MethodParamRangeRow& r) {
        return r.methodID == methodID && (position == 0 || r.position == position);
    });
}

QELMetaRowIterator<ObjAttrRangeRow> QELMetaDatabase::objAttrRangeIterator(const char* cid, int32_t attrID) const
{
    // Looks at cid alone, without its bases; objAttrRange is the lookup that climbs the lineage.
    return select(m_objAttrRanges, [&](const ObjAttrRangeRow& r) {
        return matches(r.cid, cid) && (attrID == -1 || r.attrID == attrID);
    });
}

QELMetaRowIterator<ObjAttrRangeRow> QELMetaDatabase::objStaticRangeIterator(const char* cid, int32_t attrID) const
{
    // The same rules as for attribute ranges, applied to the rows of the statics.
    return select(m_objStaticRanges, [&](const ObjAttrRangeRow& r) {
        return matches(r.cid, cid) && (attrID == -1 || r.attrID == attrID);
    });
}

QELMetaRowIterator<IsARow> QELMetaDatabase::isAIterator(const char* cid, const char* isaCid) const
{
    // Either key may be left open: with only cid given the result is its direct bases, with only
    // isaCid the classes directly below it.
    return select(m_isAs, [&](const IsARow& r) { return matches(r.cid, cid) && matches(r.isaCid, isaCid); });
}

QELMetaRowIterator<IsAChainRow> QELMetaDatabase::isAChainIterator(const char* cid, const char* isaCid,
                                                                  const char* rootCid) const
{
    // The three keys are tested independently, so leaving all of them open yields the whole chain
    // table.
    return select(m_isAChains, [&](const IsAChainRow& r) {
        return matches(r.cid, cid) && matches(r.isaCid, isaCid) && matches(r.rootCid, rootCid);
    });
}

// ---- names and ids ----

uint32_t QELMetaDatabase::stringToId(const char* name) const
{
    if (!name)
        return kNoID;
    // The name is looked up without a class. Where classes use one name with different ids, the
    // first attribute row decides; objAttr gives the answer for a certain class.
    auto it = m_idByName.find(name);
    return it == m_idByName.end() ? kNoID : it->second;
}

const char* QELMetaDatabase::idToString(uint32_t id) const
{
    auto it = m_nameByID.find(id);
    if (it == m_nameByID.end())
        return nullptr;
    size_t i = it->second;
    constexpr size_t staticBit = size_t(1) << 63;
    // The top bit tells which vector the position belongs to and has to be masked off before
    // indexing. The text returned belongs to the row, so it lasts until the next initialize or
    // clear.
    return (i & staticBit) ? m_objStatics[i & ~staticBit].name.c_str() : m_objAttrs[i].name.c_str();
}

uint32_t QELMetaDatabase::methodAndParamNameToID(const char* methodName, const char* paramName) const
{
    const MethodRow* m = method(methodName);
    // An unknown method gives 0 just like an unknown parameter, so the caller cannot tell the two
    // apart.
    if (!m)
        return 0;
    const MethodParamRow* p = methodParam(m->id, paramName);
    return p ? static_cast<uint32_t>(p->position) : 0;
}
