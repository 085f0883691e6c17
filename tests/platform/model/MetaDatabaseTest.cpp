/*
 * Builds a meta-data bundle from sample rows, passes it through the XCMETHOD_PARAMS encoding and
 * back, loads the decoded tables into a QELMetaDatabase and checks its lookups and iterators.
 * bundle() makes the parameter list, tableVector() sorts the decoded tables into slots with the
 * help of the names table, and the fixture runs both before each of its tests. The tests without
 * the fixture check the table names, or hand over a few tables directly to check inheritance
 * order, column matching and empty slots.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "QELDBTableBuilder.h"
#include "QELMetaDatabase.h"
#include "QELMethodParam.h"
#include "SampleMeta.h"
#include "XCMETHOD_PARAMS.h"

namespace {

using MD = QELMetaDatabase;
using V = QELVariant;

V L(int32_t v) { return V(v); }
V S(const char* s) { return V(s); }
using SampleMeta::rows;

// The meta-data bundle as the server sends it: one parameter per table (in
// an order of its own), then the table of their names, then the stamp.
tagMETHOD_PARAMS* bundle(int32_t stamp)
{
    auto rows = SampleMeta::rows();
    std::vector<int> order;
    // Counting down puts table class 17 into parameter 0 and class 1 into parameter 16, so code
    // that took a parameter's position for its class would fill the wrong slots.
    for (int c = MD::kTables; c >= 1; --c)
        order.push_back(c);
    auto* p = new tagMETHOD_PARAMS{};
    // 17 tables and two more make 19 parameters: the names table is at index 17 and the stamp at
    // 18, and both are found by counting back from the end.
    p->count = static_cast<uint32_t>(order.size() + 2);
    p->params = QELXmit::alloc<tagMETHOD_PARAM>(p->count);
    QELDBTableBuilder names;
    names.column("name", 39);
    for (size_t i = 0; i < order.size(); ++i) {
        p->params[i].id = static_cast<uint16_t>(i + 1);
        p->params[i].type = METHOD_PARAM_DBTABLE;
        p->params[i].table = SampleMeta::table(order[i], rows[order[i]]);
        // Row i of the names table has to describe parameter i, as that is the only link between a
        // table and its name. So the row is added in the same pass that fills the parameter.
        names.row({V(MD::TableName(order[i]))});
    }
    names.row({V("not_a_meta_table")}); // the names table names itself: unknown
    tagMETHOD_PARAM& n = p->params[order.size()];
    n.id = static_cast<uint16_t>(order.size() + 1);
    n.type = METHOD_PARAM_DBTABLE;
    n.table = names.take();
    tagMETHOD_PARAM& s = p->params[order.size() + 1];
    s.id = static_cast<uint16_t>(order.size() + 2);
    s.type = METHOD_PARAM_VALUE;
    V(stamp).fromTargetToXmit(&s.value);
    // The caller owns the list with its tables and gives it back through XCMETHOD_PARAMS::release.
    return p;
}

// What the login does with a bundle: table class of each parameter by the
// names table, into the 18-slot vector.
std::vector<const tagQELDBTABLE*> tableVector(const tagMETHOD_PARAMS* p)
{
    // The pointers are borrowed from p, so p must stay alive until the database has been
    // initialized from them. A slot for which no table was sent stays null.
    std::vector<const tagQELDBTABLE*> v(MD::kSlots, nullptr);
    QELMethodParam names(p, p->count - 2);
    // The bound leaves out the names table and the stamp: with 19 parameters i runs from 0 to 16,
    // so the names table's own row, 17, is not looked up.
    for (uint32_t i = 0; i + 2 < p->count; ++i) {
        int cls = MD::TableClass(names.cell(i, 0).asString().c_str());
        // Class 0 means an unknown name. Without this test such a table would land in slot 0,
        // which belongs to no table.
        if (cls)
            v[cls] = QELMethodParam(p, i).table();
    }
    return v;
}

class MetaDatabaseTest : public ::testing::Test {
protected:
    // A failed ASSERT in here keeps the test body from running, so the tests can use m_db without
    // checking that it was loaded.
    void SetUp() override
    {
        tagMETHOD_PARAMS* sent = bundle(42);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(XCMETHOD_PARAMS(sent).encode(bytes));
        // Encoding only borrows the list, so it is released by hand. From here on the tests depend
        // on the decoded copy alone.
        XCMETHOD_PARAMS::release(sent);
        m_decoded = std::make_unique<XCMETHOD_PARAMS>(bytes.data(), bytes.size());
        ASSERT_TRUE(m_decoded->valid()) << m_decoded->error();
        ASSERT_TRUE(m_db.initialize(tableVector(*m_decoded)));
    }
    std::unique_ptr<XCMETHOD_PARAMS> m_decoded;
    MD m_db;
};

} // namespace

TEST(MetaDatabaseNames, TableClassOfEveryName)
{
    // The index is the table class and entry 0 is a filler, so the loop below can check both
    // directions, name to class and class to name, for 1 to 17.
    const char* names[] = {nullptr, "attr_type", "link_type", "obj_class", "obj_link", "obj_attr", "obj_static",
                           "method", "method_param", "method_param_type", "obj_method", "enumeration", "enum_value",
                           "method_param_range", "obj_attr_range", "obj_static_range", "isa", "isa_chain"};
    for (int c = 1; c < MD::kSlots; ++c) {
        EXPECT_EQ(MD::TableClass(names[c]), c) << names[c];
        EXPECT_STREQ(MD::TableName(c), names[c]);
        EXPECT_FALSE(MD::columnNames(c).empty());
    }
    // Case is ignored, but the whole name has to match: a mere beginning, a trailing space or an
    // extra letter gives 0, as the loop below shows.
    EXPECT_EQ(MD::TableClass("OBJ_CLASS"), MD::ObjClass);
    for (const char* unknown : {"", "obj", "obj_class ", "isa_chains"})
        EXPECT_EQ(MD::TableClass(unknown), 0) << unknown;
    EXPECT_EQ(MD::TableClass(nullptr), 0);
    EXPECT_EQ(MD::TableName(0), nullptr);
    EXPECT_EQ(MD::TableName(18), nullptr);
}

TEST_F(MetaDatabaseTest, BundleSurvivesTheCacheEncodingWithItsStamp)
{
    const tagMETHOD_PARAMS* p = *m_decoded;
    EXPECT_EQ(p->count, 19u);
    EXPECT_EQ(QELMethodParam(p, p->count - 1).value().asLong(), 42);
    EXPECT_EQ(m_db.objClasses().size(), 5u);
    EXPECT_EQ(m_db.isAChains().size(), 2u);
}

TEST_F(MetaDatabaseTest, LookupsByEveryKey)
{
    ASSERT_NE(m_db.objClass("MVSS"), nullptr);
    EXPECT_EQ(m_db.objClass("MVSS")->cno, 3);
    EXPECT_EQ(m_db.objClass(uint16_t(4))->cid, "CICS");
    // The cast picks the lookup by number; a plain 0 could also be taken as a null text pointer.
    // It also shows that 0 is a valid class number here, not a sign for none.
    EXPECT_EQ(m_db.objClass(uint16_t(0))->cid, "ROOT");
    EXPECT_EQ(m_db.objClassByName("cics_region")->cid, "CICS");
    EXPECT_EQ(m_db.objClass("NONE"), nullptr);
    EXPECT_EQ(m_db.objClass(static_cast<const char*>(nullptr)), nullptr);

    EXPECT_EQ(m_db.attrType(2)->sqlType, "varchar");
    EXPECT_EQ(m_db.attrType(0, "int")->defaultSize, 4);
    EXPECT_EQ(m_db.linkType("CONT")->flags, 1);
    EXPECT_EQ(m_db.linkType("LOBL")->priority, 5);
    EXPECT_EQ(m_db.objLink("LOBL", "MVSS", "CICS")->ordinality, 8);
    // A link has a direction: the row leads from MVSS to CICS, so asking with the ends swapped
    // finds nothing.
    EXPECT_EQ(m_db.objLink("LOBL", "CICS", "MVSS"), nullptr);

    EXPECT_EQ(m_db.objAttr("MVSS", "State")->id, 101);
    EXPECT_EQ(m_db.objAttr("MVSS", 101)->expression, "State in (1,2,3)");
    // applid belongs to CICS, which derives from MVSS. Attributes pass from base to derived class
    // and not back, so MVSS does not see it.
    EXPECT_EQ(m_db.objAttr("MVSS", "applid"), nullptr);
    // Derived classes see the attributes of their bases, nearest first.
    EXPECT_EQ(m_db.objAttr("CICT", "name")->cid, "MVSS");
    EXPECT_EQ(m_db.objAttr("CICT", 102)->name, "applid");
    EXPECT_EQ(m_db.objStatic("MVSS", "LargeIcon")->length, -1);
    EXPECT_EQ(m_db.objStatic("CICS", 200)->id, 200);

    EXPECT_EQ(m_db.method("GetAddressSpaces")->id, 17);
    EXPECT_EQ(m_db.method(1073741824)->name, "GetMetaData");
    EXPECT_EQ(m_db.methodParam(17, int16_t(2))->name, "jobname");
    EXPECT_EQ(m_db.methodParam(17, "system")->position, 1);
    EXPECT_EQ(m_db.methodParamType("long")->type, 4);
    EXPECT_EQ(m_db.objMethod("CICS", 17)->flags, 2);
    // The row found through a base class is that base's own row, so its cid is CICS and not the
    // CICT that was asked for. The range lookup for CICT below behaves the same way.
    EXPECT_EQ(m_db.objMethod("CICT", 17)->cid, "CICS");
    EXPECT_EQ(m_db.objMethod("ROOT", 17), nullptr);

    EXPECT_EQ(m_db.enumeration(7)->name, "AlertState");
    EXPECT_EQ(m_db.enumeration("AlertState")->id, 7);
    EXPECT_EQ(m_db.enumValue(7, 3)->label, "Red");
    EXPECT_EQ(m_db.enumValue(7, 2), nullptr);
    EXPECT_EQ(m_db.methodParamRange(17, 1)->enumID, 7);
    EXPECT_EQ(m_db.objAttrRange("MVSS", 101)->enumID, 7);
    EXPECT_EQ(m_db.objAttrRange("CICT", 101)->cid, "MVSS");
    EXPECT_EQ(m_db.objStaticRange("MVSS", 200)->flags, 1);
    EXPECT_NE(m_db.isA("CICT", "CICS"), nullptr);
    EXPECT_EQ(m_db.isAChain("CICT", "MVSS", "MVSS")->level, 2);
    EXPECT_TRUE(m_db.isKindOf("CICT", "MVSS"));
    EXPECT_FALSE(m_db.isKindOf("MVSS", "CICT"));

    EXPECT_EQ(m_db.stringToId("State"), 101u);
    EXPECT_EQ(m_db.stringToId("LargeIcon"), 200u);
    // A miss looks different in each of these calls: stringToId gives kNoID, idToString gives
    // null, and methodAndParamNameToID gives 0.
    EXPECT_EQ(m_db.stringToId("nope"), MD::kNoID);
    EXPECT_STREQ(m_db.idToString(102), "applid");
    EXPECT_STREQ(m_db.idToString(200), "LargeIcon");
    EXPECT_EQ(m_db.idToString(999), nullptr);
    EXPECT_EQ(m_db.methodAndParamNameToID("GetAddressSpaces", "jobname"), 2u);
    EXPECT_EQ(m_db.methodAndParamNameToID("GetAddressSpaces", "nope"), 0u);
}

TEST_F(MetaDatabaseTest, IteratorsFilterAndKeepOrder)
{
    // Each call of an iterator gives the next match and null at the end. The iterator is taken by
    // value, so counting uses up only the copy.
    auto count = [](auto it) {
        size_t n = 0;
        while (it())
            ++n;
        return n;
    };
    EXPECT_EQ(count(m_db.objClassIterator()), 5u);
    EXPECT_EQ(count(m_db.objLinkIterator(nullptr, "MVSS", nullptr)), 2u);
    // An empty text filters no more than a null one does, so all three link rows come back.
    EXPECT_EQ(count(m_db.objLinkIterator("", "", "")), 3u);
    EXPECT_EQ(count(m_db.objLinkIterator("CONT", nullptr, "CICS")), 1u);
    // Both ends named: every row between them in table order, any link type
    // unless one is named, none the other way round.
    auto between = m_db.objLinkIterator(nullptr, "MVSS", "CICS");
    std::vector<std::string> types;
    while (const ObjLinkRow* l = between())
        types.push_back(l->linkType);
    EXPECT_EQ(types, (std::vector<std::string>{"CONT", "LOBL"}));
    EXPECT_EQ(count(m_db.objLinkIterator("LOBL", "MVSS", "CICS")), 1u);
    EXPECT_EQ(count(m_db.objLinkIterator(nullptr, "CICS", "MVSS")), 0u);
    // With no link type named, the first match in table order wins, here CONT before LOBL.
    EXPECT_EQ(m_db.objLink("", "MVSS", "CICS")->linkType, "CONT");

    auto attrs = m_db.objAttrIterator("CICT");
    std::vector<std::string> names;
    while (const ObjAttrRow* a = attrs())
        names.push_back(a->name);
    // The order follows the lineage, not the ids: applid (102) of CICS comes before name (100) and
    // State (101) of its base MVSS.
    EXPECT_EQ(names, (std::vector<std::string>{"tsversion", "applid", "name", "State"}));
    attrs.reset();
    EXPECT_EQ(attrs()->name, "tsversion");

    auto params = m_db.methodParamIterator(17); // by position
    EXPECT_EQ(params()->name, "system");
    EXPECT_EQ(params()->name, "jobname");
    EXPECT_EQ(params(), nullptr);

    EXPECT_EQ(count(m_db.objMethodIterator("", 17)), 2u);
    EXPECT_EQ(count(m_db.objMethodIterator("MVSS")), 1u);
    EXPECT_EQ(count(m_db.enumValueTableIterator(7)), 2u);
    EXPECT_EQ(count(m_db.enumValueTableIterator(8)), 0u);
    EXPECT_EQ(count(m_db.objAttrRangeIterator("MVSS")), 1u);
    EXPECT_EQ(count(m_db.isAIterator(nullptr, "CICS")), 1u);
    EXPECT_EQ(count(m_db.isAChainIterator("CICT", nullptr, nullptr)), 2u);
    EXPECT_EQ(count(m_db.methodParamRangeIterator(17)), 1u);
}

TEST(MetaDatabaseLoad, AttributesByIdFollowTheLineageNearestFirst)
{
    // A derived class that names an id of its base again, and a second
    // row for the same class and id.
    auto rows = SampleMeta::rows();
    auto& attrs = rows[MD::ObjAttr];
    attrs.push_back({S("CICT"), L(100), S("regionName"), L(2), L(64), S(""), S(""), S(""), S(""), L(0)});
    attrs.push_back({S("CICS"), L(102), S("applid2"), L(2), L(8), S(""), S(""), S(""), S(""), L(0)});
    // Only the class, attribute and inheritance tables are supplied; the other slots stay null,
    // which initialize has to accept.
    std::vector<tagQELDBTABLE*> owned(MD::kSlots, nullptr);
    for (int slot : {MD::ObjClass, MD::ObjAttr, MD::IsA, MD::IsAChain})
        owned[slot] = SampleMeta::table(slot, rows[slot]);
    MD db;
    ASSERT_TRUE(db.initialize(owned));
    // The tables are gone before the first lookup, so the rows checked below must be the
    // database's own.
    for (auto* t : owned)
        QELXmit::release(t);
    // CICT finds its own regionName for id 100 before the name it would inherit from MVSS. For
    // CICS and id 102 the earlier row, applid, wins over the added applid2, and CICT inherits that
    // same choice. An unknown class, a null class and an unknown id all give null.
    struct Case {
        const char* cid;
        int32_t id;
        const char* name;  // null: none
    } cases[] = {
        {"MVSS", 100, "name"},       {"CICS", 100, "name"},     {"CICT", 100, "regionName"},
        {"CICT", 101, "State"},      {"CICT", 102, "applid"},   {"CICS", 102, "applid"},
        {"MVSS", 102, nullptr},      {"CICS", 103, nullptr},    {"CICT", 999, nullptr},
        {"NONE", 100, nullptr},      {nullptr, 100, nullptr},
    };
    for (const Case& c : cases) {
        // The null class is replaced by a text first, because a std::string must not be built from
        // a null pointer.
        SCOPED_TRACE(std::string(c.cid ? c.cid : "(null)") + " " + std::to_string(c.id));
        const ObjAttrRow* row = db.objAttr(c.cid, c.id);
        if (!c.name) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->name, c.name);
        EXPECT_EQ(row->id, c.id);
    }
}

TEST(MetaDatabaseLoad, TablesWithoutColumnsReadByPositionAndMissingSlotsAreEmpty)
{
    auto rows = SampleMeta::rows();
    std::vector<tagQELDBTABLE*> owned(MD::kSlots, nullptr);
    owned[MD::ObjClass] = SampleMeta::table(MD::ObjClass, rows[MD::ObjClass], false);
    // Columns in another order are found by name.
    QELDBTableBuilder b;
    // Only three of the ten values an attribute row has elsewhere are given, along with a column
    // the database does not know. Neither the absent columns nor the extra one may make the load
    // fail.
    b.column("name", 39).column("cid", 39).column("id", 56).column("extra", 39);
    b.row({S("State"), S("MVSS"), L(101), S("x")});
    owned[MD::ObjAttr] = b.take();

    MD db;
    // A vector with 5 slots instead of 18 is refused and leaves the database uninitialized, yet
    // the same object can still be loaded afterwards.
    EXPECT_FALSE(db.initialize(std::vector<const tagQELDBTABLE*>(5, nullptr)));
    EXPECT_FALSE(db.isInitialized());
    ASSERT_TRUE(db.initialize(owned));
    EXPECT_EQ(db.objClass("CICS")->label, "CICS Region");
    EXPECT_EQ(db.objAttr("MVSS", 101)->name, "State");
    // The slot for methods was null, so its table is simply empty and a lookup in it is an
    // ordinary miss.
    EXPECT_TRUE(db.methods().empty());
    EXPECT_EQ(db.method(17), nullptr);
    for (auto* t : owned)
        QELXmit::release(t);
    // The database keeps its own copy.
    EXPECT_EQ(db.objClass(uint16_t(3))->cid, "MVSS");
}
