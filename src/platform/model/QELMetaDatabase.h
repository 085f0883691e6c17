#pragma once
// The model's meta data: object classes, their attributes, statics, links and
// methods, link and attribute types, methods and parameters, enumerations and
// their values, value ranges and the is-a relations, in seventeen tables
// numbered by table class 1 to 17.
//
// initialize takes the tables as the request server sends them (a vector of
// 18 slots indexed by table class, slot 0 unused, a null slot an empty
// table), reads every row into its own records and builds the key indexes;
// the given tables stay the caller's. Columns are found by name (case
// ignored); a table without column descriptions is read by position in the
// order of columnNames. After initialize the database is read-only: lookups
// take no lock.
//
// Class-scoped lookups (objAttr, objStatic, objMethod, the ranges) look in
// the class first and then up its is-a relations, nearest base first.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "QELMetaRows.h"
#include "QELXmitRecords.h"

// The rows of one lookup, in table order: operator() answers the next row,
// null at the end.
template <class Row> class QELMetaRowIterator {
public:
    QELMetaRowIterator() = default;
    explicit QELMetaRowIterator(std::vector<const Row*> rows) : m_rows(std::move(rows)) {}
    const Row* operator()() { return m_next < m_rows.size() ? m_rows[m_next++] : nullptr; }
    void reset() { m_next = 0; }
    size_t entries() const { return m_rows.size(); }

private:
    std::vector<const Row*> m_rows;
    size_t m_next = 0;
};

class QELMetaDatabase {
public:
    enum TableClassNumber : int {
        AttrType = 1, LinkType = 2, ObjClass = 3, ObjLink = 4, ObjAttr = 5, ObjStatic = 6,
        Method = 7, MethodParam = 8, MethodParamType = 9, ObjMethod = 10, Enumeration = 11,
        EnumValue = 12, MethodParamRange = 13, ObjAttrRange = 14, ObjStaticRange = 15,
        IsA = 16, IsAChain = 17,
    };
    static constexpr int kTables = 17;
    static constexpr int kSlots = 18;
    static constexpr uint32_t kNoID = 0xFFFFFFFFu;

    // Table class of a meta table name ("obj_class" ...), case ignored; 0 for
    // an unknown name or null.
    static int TableClass(const char* name);
    // The name of a table class, null for none.
    static const char* TableName(int tableClass);
    // The column names of a table class, in their standard order.
    static const std::vector<const char*>& columnNames(int tableClass);

    QELMetaDatabase() = default;
    // Replaces the contents with the given tables; false (and empty) when
    // the vector is not of 18 slots.
    bool initialize(const std::vector<const tagQELDBTABLE*>& tables);
    bool initialize(const std::vector<tagQELDBTABLE*>& tables);
    void clear();
    bool isInitialized() const { return m_initialized; }

    // ---- lookups (null when there is no such row) ----
    const AttrTypeRow* attrType(int32_t id, const char* name = nullptr) const; // id 0: by name
    const LinkTypeRow* linkType(const char* code) const;
    const ObjClassRow* objClass(const char* cid) const;
    const ObjClassRow* objClass(uint16_t cno) const;
    const ObjClassRow* objClassByName(const char* name) const;
    const ObjLinkRow* objLink(const char* linkType, const char* srcCid, const char* dstCid) const;
    const ObjAttrRow* objAttr(const char* cid, const char* name) const;
    const ObjAttrRow* objAttr(const char* cid, int32_t id) const;
    const ObjAttrRow* objStatic(const char* cid, const char* name) const;
    const ObjAttrRow* objStatic(const char* cid, int32_t id) const;
    const MethodRow* method(const char* name) const;
    const MethodRow* method(int32_t id) const;
    const MethodParamRow* methodParam(int32_t methodID, int16_t position) const;
    const MethodParamRow* methodParam(int32_t methodID, const char* name) const;
    const MethodParamTypeRow* methodParamType(const char* name) const;
    const ObjMethodRow* objMethod(const char* cid, int32_t methodID) const;
    const EnumerationRow* enumeration(int32_t id) const;
    const EnumerationRow* enumeration(const char* name) const;
    const EnumValueRow* enumValue(int32_t enumID, int32_t value) const;
    const MethodParamRangeRow* methodParamRange(int32_t methodID, int16_t position) const;
    const ObjAttrRangeRow* objAttrRange(const char* cid, int32_t attrID) const;
    const ObjAttrRangeRow* objStaticRange(const char* cid, int32_t attrID) const;
    const IsARow* isA(const char* cid, const char* isaCid) const;
    const IsAChainRow* isAChain(const char* cid, const char* isaCid, const char* rootCid) const;

    // ---- iterators; a null or empty key matches every row ----
    QELMetaRowIterator<AttrTypeRow> attrTypeIterator() const;
    QELMetaRowIterator<LinkTypeRow> linkTypeIterator() const;
    QELMetaRowIterator<ObjClassRow> objClassIterator() const;
    QELMetaRowIterator<ObjLinkRow> objLinkIterator(const char* linkType, const char* srcCid, const char* dstCid) const;
    // A class's attributes, its own first, then those of its bases.
    QELMetaRowIterator<ObjAttrRow> objAttrIterator(const char* cid) const;
    QELMetaRowIterator<ObjAttrRow> objStaticIterator(const char* cid) const;
    QELMetaRowIterator<MethodRow> methodIterator() const;
    QELMetaRowIterator<MethodParamRow> methodParamIterator(int32_t methodID) const; // by position
    QELMetaRowIterator<MethodParamTypeRow> methodParamTypeIterator() const;
    // methodID -1: every method of the class; an empty cid: every class.
    QELMetaRowIterator<ObjMethodRow> objMethodIterator(const char* cid, int32_t methodID = -1) const;
    QELMetaRowIterator<EnumerationRow> enumerationIterator() const;
    QELMetaRowIterator<EnumValueRow> enumValueTableIterator(int32_t enumID) const;
    QELMetaRowIterator<MethodParamRangeRow> methodParamRangeIterator(int32_t methodID, int16_t position = 0) const;
    // attrID -1: every attribute.
    QELMetaRowIterator<ObjAttrRangeRow> objAttrRangeIterator(const char* cid, int32_t attrID = -1) const;
    QELMetaRowIterator<ObjAttrRangeRow> objStaticRangeIterator(const char* cid, int32_t attrID = -1) const;
    QELMetaRowIterator<IsARow> isAIterator(const char* cid, const char* isaCid) const;
    QELMetaRowIterator<IsAChainRow> isAChainIterator(const char* cid, const char* isaCid, const char* rootCid) const;

    // ---- names and ids ----
    // The attribute id of an attribute name (the first attribute or static
    // of that name), kNoID when unknown.
    uint32_t stringToId(const char* name) const;
    // The name of an attribute id, null when unknown.
    const char* idToString(uint32_t id) const;
    // The position of a method's parameter, 0 when unknown.
    uint32_t methodAndParamNameToID(const char* methodName, const char* paramName) const;
    // True when cid is baseCid or one of its is-a bases.
    bool isKindOf(const char* cid, const char* baseCid) const;

    // ---- whole tables ----
    const std::vector<AttrTypeRow>& attrTypes() const { return m_attrTypes; }
    const std::vector<LinkTypeRow>& linkTypes() const { return m_linkTypes; }
    const std::vector<ObjClassRow>& objClasses() const { return m_objClasses; }
    const std::vector<ObjLinkRow>& objLinks() const { return m_objLinks; }
    const std::vector<ObjAttrRow>& objAttrs() const { return m_objAttrs; }
    const std::vector<ObjAttrRow>& objStatics() const { return m_objStatics; }
    const std::vector<MethodRow>& methods() const { return m_methods; }
    const std::vector<MethodParamRow>& methodParams() const { return m_methodParams; }
    const std::vector<MethodParamTypeRow>& methodParamTypes() const { return m_methodParamTypes; }
    const std::vector<ObjMethodRow>& objMethods() const { return m_objMethods; }
    const std::vector<EnumerationRow>& enumerations() const { return m_enumerations; }
    const std::vector<EnumValueRow>& enumValues() const { return m_enumValues; }
    const std::vector<MethodParamRangeRow>& methodParamRanges() const { return m_methodParamRanges; }
    const std::vector<ObjAttrRangeRow>& objAttrRanges() const { return m_objAttrRanges; }
    const std::vector<ObjAttrRangeRow>& objStaticRanges() const { return m_objStaticRanges; }
    const std::vector<IsARow>& isAs() const { return m_isAs; }
    const std::vector<IsAChainRow>& isAChains() const { return m_isAChains; }

private:
    void buildIndexes();
    // cid and its bases, nearest first: the one worked out when the tables
    // were read for a class they name, else worked out now.
    std::vector<std::string> lineage(const char* cid) const;
    std::vector<std::string> lineageOfRows(const char* cid) const;
    // The object-link rows between two named classes (none: null, when
    // either is not named).
    const std::vector<size_t>* linksBetween(const char* srcCid, const char* dstCid) const;
    template <class Key>
    const ObjAttrRow* findAttr(const char* cid, const std::unordered_map<std::string, size_t>& index,
                               const std::vector<ObjAttrRow>& rows, Key key) const;

    bool m_initialized = false;
    std::vector<AttrTypeRow> m_attrTypes;
    std::vector<LinkTypeRow> m_linkTypes;
    std::vector<ObjClassRow> m_objClasses;
    std::vector<ObjLinkRow> m_objLinks;
    std::vector<ObjAttrRow> m_objAttrs;
    std::vector<ObjAttrRow> m_objStatics;
    std::vector<MethodRow> m_methods;
    std::vector<MethodParamRow> m_methodParams;
    std::vector<MethodParamTypeRow> m_methodParamTypes;
    std::vector<ObjMethodRow> m_objMethods;
    std::vector<EnumerationRow> m_enumerations;
    std::vector<EnumValueRow> m_enumValues;
    std::vector<MethodParamRangeRow> m_methodParamRanges;
    std::vector<ObjAttrRangeRow> m_objAttrRanges;
    std::vector<ObjAttrRangeRow> m_objStaticRanges;
    std::vector<IsARow> m_isAs;
    std::vector<IsAChainRow> m_isAChains;

    // Indexes into the vectors above.
    std::unordered_map<std::string, size_t> m_classByCid;
    std::unordered_map<uint16_t, size_t> m_classByCno;
    std::unordered_map<std::string, size_t> m_attrByKey;   // cid '\n' name, and cid '\t' id
    std::unordered_map<std::string, size_t> m_staticByKey;
    std::unordered_map<std::string, uint32_t> m_idByName;
    std::unordered_map<uint32_t, size_t> m_nameByID;       // index into m_objAttrs (or statics, high bit)
    std::unordered_map<int32_t, size_t> m_methodByID;
    std::unordered_map<std::string, size_t> m_methodByName;
    std::unordered_map<std::string, std::vector<std::string>> m_lineageByCid;
    // Object links by source and destination class (src '\n' dst): the rows
    // in table order (asked for every object a child list brings).
    std::unordered_map<std::string, std::vector<size_t>> m_linksByEnds;
    // Object attributes of each class m_lineageByCid knows, its bases'
    // included: attribute id -> index into m_objAttrs (asked for every
    // field of every object read).
    std::unordered_map<std::string, std::unordered_map<int32_t, size_t>> m_attrByClassID;
};
