// The hyper view's tree methods over the sample model: the rows of a line
// of business and its entries with the objects they stand for, the depth,
// an entry whose object is gone, and the lines of business that depend on
// an object.
#include <gtest/gtest.h>

#include "HyperMethods.h"
#include "MethodRegistry.h"
#include "ObjID.h"
#include "StoreFixture.h"

namespace {

using namespace HyperMethods;

enum Col { Key, Level, Cid, Number, TypeText, Name, Alert, Icon, Owned, Priority, Children, TypeCid, Deleted, Linked };

class HyperMethodsTest : public StoreFixture {
protected:
    MethodCall call(const char* method, StoreObjId obj, std::optional<int64_t> depth = std::nullopt)
    {
        MethodCall c;
        c.session = "s1";
        c.user = "operator";
        c.authority = 1;
        c.obj = obj;
        c.methodId = store->methodId(method).value_or(-1);
        if (depth) c.in = {MethodParamValue::ofValue(1, StoreValue::ofLong(*depth, StoreValue::UShort))};
        return c;
    }
    StoreObjId id(const char* cid, const char* name) { return store->findObjByName(cid, name).value().id; }
    const std::vector<StoreValue>* row(const MethodCall& c, const std::string& key)
    {
        for (const auto& r : c.out.at(0).table.rows)
            if (r[Key].s == key) return &r;
        return nullptr;
    }

    MethodRegistry registry = withHyperMethods(MethodRegistry::withCoreMethods());
};

TEST_F(HyperMethodsTest, ALineOfBusinessWithItsEntriesInTreeOrder)
{
    MethodCall c = call(kDescendents, id("LOB", "Trading"), 2);
    ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
    const MethodTable& t = c.out.at(0).table;
    ASSERT_EQ(t.columns.size(), 14u);
    ASSERT_EQ(t.rows.size(), 7u) << "the line of business and its six entries, no deeper";
    const auto& top = t.rows[0];
    EXPECT_EQ(top[Key].s, "00001");
    EXPECT_EQ(top[Level].i, 0);
    EXPECT_EQ(top[Cid].s, "LOB");
    EXPECT_EQ(top[Name].s, "Trading");
    EXPECT_EQ(top[TypeText].s, "Line of Business");
    EXPECT_EQ(top[Children].i, 6);
    EXPECT_EQ(top[TypeCid].s, "LOB");
    EXPECT_EQ(top[Deleted].i, 0);
    // Children by name, keyed below the parent.
    for (size_t i = 1; i < t.rows.size(); ++i) {
        EXPECT_EQ(t.rows[i][Level].i, 1);
        EXPECT_EQ(t.rows[i][Key].s, "00001.0000" + std::to_string(i));
    }
    // The entry for the red system SYSB shows the system: its class, type,
    // state, priority and picture; its children are the system's.
    const auto* sysb = row(c, "00001.00003");
    ASSERT_NE(sysb, nullptr);
    EXPECT_EQ((*sysb)[Name].s, "SYSB");
    EXPECT_EQ((*sysb)[Cid].s, "LOB");
    EXPECT_EQ((*sysb)[TypeCid].s, "MVSS");
    EXPECT_EQ((*sysb)[Linked].i, id("MVSS", "SYSB").no);
    EXPECT_EQ((*sysb)[TypeText].s, "MVS System");
    EXPECT_EQ((*sysb)[Alert].i, 3) << "the number after ALRS- in the system's alert state";
    EXPECT_EQ((*sysb)[Priority].i, 2);
    EXPECT_EQ((*sysb)[Icon].s.front(), '#');
    EXPECT_GT((*sysb)[Children].i, 0);
}

TEST_F(HyperMethodsTest, TheDepthCountsLevelsAndIsBounded)
{
    const StoreObjId trading = id("LOB", "Trading");
    struct Case {
        std::optional<int64_t> depth;
        int deepest;
    } cases[] = {{std::nullopt, 2}, {0, 2}, {1, 0}, {2, 1}, {3, 2}, {30000, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.depth.value_or(-1));
        MethodCall c = call(kDescendents, trading, k.depth);
        ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
        int deepest = 0;
        for (const auto& r : c.out.at(0).table.rows) deepest = std::max<int>(deepest, static_cast<int>(r[Level].i));
        // The sample's systems hold three levels at most below an entry;
        // 30000 is cut to the server's limit, which reaches further.
        if (k.depth && *k.depth > 3)
            EXPECT_GE(deepest, 2);
        else
            EXPECT_EQ(deepest, k.deepest);
    }
}

TEST_F(HyperMethodsTest, ListedObjectsGiveOneTreeEachKeyedByTheirPlaceInTheList)
{
    const StoreObjId trading = id("LOB", "Trading"), sysb = id("MVSS", "SYSB");
    auto text = [](StoreObjId o) {
        return std::string(ObjID(static_cast<uint32_t>(o.no), static_cast<uint16_t>(o.cls)).asString().c_str());
    };
    MethodCall whole = call(kDescendents, sysb, 2);
    ASSERT_EQ(registry.invoke(*store, whole), RET_OK) << whole.message;
    const size_t sysbRows = whole.out.at(0).table.rows.size();
    ASSERT_GT(sysbRows, 1u);

    // Called on Trading, listing SYSB, a missing object and Trading: the
    // missing one's number stays unused, the called object is not listed
    // by itself.
    MethodCall c = call(kDescendents, trading, 2);
    c.in.push_back(MethodParamValue::ofValue(
        2, StoreValue::ofText("  " + text(sysb) + " " + text(StoreObjId{987654, sysb.cls}) + "  " + text(trading))));
    ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
    const auto& rows = c.out.at(0).table.rows;
    ASSERT_EQ(rows.size(), sysbRows + 7);
    EXPECT_EQ(rows[0][Key].s, "00001");
    EXPECT_EQ(rows[0][Name].s, "SYSB");
    EXPECT_EQ(rows[0][Level].i, 0);
    for (size_t i = 1; i < sysbRows; ++i) {
        EXPECT_EQ(rows[i][Key].s.rfind("00001.", 0), 0u) << rows[i][Key].s;
        EXPECT_EQ(rows[i][Level].i, 1);
    }
    EXPECT_EQ(rows[sysbRows][Key].s, "00003");
    EXPECT_EQ(rows[sysbRows][Name].s, "Trading");
    EXPECT_EQ(rows[sysbRows + 1][Key].s, "00003.00001");
    EXPECT_EQ(row(c, "00002"), nullptr);

    // A text that is not a list of ids is refused, nothing answered.
    for (const char* bad : {"SYSB", "00000x0000"}) {
        MethodCall refused = call(kDescendents, trading, 2);
        refused.in.push_back(MethodParamValue::ofValue(2, StoreValue::ofText(text(sysb) + " " + bad)));
        EXPECT_EQ(registry.invoke(*store, refused), RET_REFUSED) << bad;
        EXPECT_TRUE(refused.out.empty());
    }
    // An empty list answers no rows.
    MethodCall none = call(kDescendents, trading, 2);
    none.in.push_back(MethodParamValue::ofValue(2, StoreValue::ofText("")));
    ASSERT_EQ(registry.invoke(*store, none), RET_OK) << none.message;
    EXPECT_TRUE(none.out.at(0).table.rows.empty());
}

TEST_F(HyperMethodsTest, AnEntryWhoseObjectIsGoneIsMarkedDeleted)
{
    const StoreObjId trading = id("LOB", "Trading");
    auto cidAttr = store->stringToId("DeletedCID").value();
    auto made = store->createObj("OLDSYS", "LOB", {StoreField{cidAttr, StoreValue::ofText("MVSS")}},
                                 {StoreLinkArg{"LOBC", trading, StoreLinkArg::NewIsDestination, 3}});
    ASSERT_TRUE(made.has_value());
    MethodCall c = call(kDescendents, trading, 2);
    ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
    const std::vector<StoreValue>* gone = nullptr;
    for (const auto& r : c.out.at(0).table.rows)
        if (r[Name].s == "OLDSYS") gone = &r;
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ((*gone)[Deleted].i, 1);
    EXPECT_EQ((*gone)[TypeCid].s, "MVSS");
    EXPECT_EQ((*gone)[TypeText].s, "MVS System");
    EXPECT_EQ((*gone)[Linked].i, 0);
}

TEST_F(HyperMethodsTest, DependenciesAreTheLinesOfBusinessHoldingTheObject)
{
    MethodCall c = call(kDependencies, id("MVSS", "SYSB"));
    ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
    const auto& rows = c.out.at(0).table.rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][Name].s, "SYSB");
    EXPECT_EQ(rows[0][Children].i, 1);
    EXPECT_EQ(rows[1][Key].s, "00001.00001");
    EXPECT_EQ(rows[1][Name].s, "Trading");

    MethodCall missing = call(kDependencies, StoreObjId{987654, 20});
    EXPECT_NE(registry.invoke(*store, missing), RET_OK);
}

}  // namespace
