// The graph view's method over the sample model: the two tables, the
// links between listed objects, the depth and its bounds, an object under
// two parents, and an unknown object.
#include <gtest/gtest.h>

#include <set>

#include "GraphMethods.h"
#include "MethodRegistry.h"
#include "StoreFixture.h"

namespace {

using namespace GraphMethods;

// The columns of the object rows and of the link rows.
struct ObjCol {
    // The values are positions in a row, so their order must follow the method's columns. The
    // first test checks that there are 11.
    enum { Cid, Number, Level, Name, TypeText, Icon, Owned, Alert, Priority, RowValue, ChildMethod };
};
// A struct of its own keeps these names apart from those of ObjCol, while the plain enum inside
// still converts to an index.
struct LinkCol {
    enum { ParentCid, ParentNo, ChildCid, ChildNo };
};

// Each test builds a request with call(), passes it to registry.invoke and reads two tables from
// the same MethodCall: objects in out[0], links in out[1].
class GraphMethodsTest : public StoreFixture {
protected:
    MethodCall call(StoreObjId obj, std::optional<int64_t> depth = std::nullopt)
    {
        MethodCall c;
        c.session = "s1";
        c.user = "operator";
        c.authority = 1;
        c.obj = obj;
        c.methodId = store->methodId(kGraphDescendents).value_or(-1);
        // Without a depth the parameter list stays empty, which is how the tests reach the
        // method's default.
        if (depth) c.in = {MethodParamValue::ofValue(1, StoreValue::ofLong(*depth, StoreValue::UShort))};
        return c;
    }
    // value() throws when the sample has no such object, so a wrong name fails the test at once
    // instead of passing on a bad id.
    StoreObjId id(const char* cid, const char* name) { return store->findObjByName(cid, name).value().id; }

    MethodRegistry registry = withGraphMethods(MethodRegistry::withCoreMethods());
};

TEST_F(GraphMethodsTest, ObjectsAndLinksOfALineOfBusiness)
{
    const StoreObjId trading = id("LOB", "Trading");
    // The depth counts the starting object's own level, so 2 means Trading and its direct entries.
    MethodCall c = call(trading, 2);
    ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
    ASSERT_EQ(c.out.size(), 2u) << "objects and links";
    const MethodTable& objects = c.out[0].table;
    const MethodTable& links = c.out[1].table;
    ASSERT_EQ(objects.columns.size(), 11u);
    ASSERT_EQ(links.columns.size(), 4u);
    ASSERT_EQ(objects.rows.size(), 7u) << "the line of business and its six entries";
    const auto& top = objects.rows[0];
    EXPECT_EQ(top[ObjCol::Cid].s, "LOB");
    EXPECT_EQ(top[ObjCol::Number].i, trading.no);
    EXPECT_EQ(top[ObjCol::Name].s, "Trading");
    EXPECT_EQ(top[ObjCol::TypeText].s, "Line of Business");
    EXPECT_EQ(top[ObjCol::Alert].i, 3);
    EXPECT_EQ(top[ObjCol::Priority].i, 1);
    EXPECT_EQ(top[ObjCol::Icon].s, "#402");
    EXPECT_EQ(top[ObjCol::ChildMethod].s, kGraphDescendents) << "an object with children names the method";
    // Every link joins the root to a listed child; every child has its link.
    ASSERT_EQ(links.rows.size(), 6u);
    // Collects the numbers of the listed children, so that each link can be checked against the
    // object table. The loop starts at 1 because row 0 is the line of business itself.
    std::set<int64_t> children;
    for (size_t i = 1; i < objects.rows.size(); ++i) {
        EXPECT_EQ(objects.rows[i][ObjCol::Level].i, 1);
        children.insert(objects.rows[i][ObjCol::Number].i);
    }
    for (const auto& l : links.rows) {
        EXPECT_EQ(l[LinkCol::ParentCid].s, "LOB");
        EXPECT_EQ(l[LinkCol::ParentNo].i, trading.no);
        EXPECT_EQ(children.count(l[LinkCol::ChildNo].i), 1u);
    }
}

TEST_F(GraphMethodsTest, TheDepthCountsLevelsAndIsBounded)
{
    const StoreObjId trading = id("LOB", "Trading");
    struct Case {
        std::optional<int64_t> depth;
        int deepest;
    } cases[] = {{std::nullopt, 2}, {0, 2}, {-4, 2}, {1, 0}, {2, 1}, {3, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.depth.value_or(-1));
        MethodCall c = call(trading, k.depth);
        ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
        int deepest = 0;
        for (const auto& r : c.out.at(0).table.rows)
            deepest = std::max<int>(deepest, static_cast<int>(r[ObjCol::Level].i));
        EXPECT_EQ(deepest, k.deepest);
        // At depth 1 the object stands alone, and with no child listed there must be no link
        // either.
        if (k.deepest == 0) {
            EXPECT_EQ(c.out.at(0).table.rows.size(), 1u);
            EXPECT_TRUE(c.out.at(1).table.rows.empty());
        }
    }
    MethodCall deep = call(trading, 30000);
    ASSERT_EQ(registry.invoke(*store, deep), RET_OK) << deep.message;
    EXPECT_GE(deep.out.at(0).table.rows.size(), 7u) << "a depth beyond the limit is cut to it, not refused";
}

TEST_F(GraphMethodsTest, AnObjectUnderTwoParentsIsListedOnceWithBothLinks)
{
    // Builds a diamond: SHARED-A and SHARED-B under Trading, and SHARED-C under both of them.
    const StoreObjId trading = id("LOB", "Trading");
    auto first = store->createObj("SHARED-A", "LOB", {}, {StoreLinkArg{"LOBC", trading, StoreLinkArg::NewIsDestination, 3}});
    auto second = store->createObj("SHARED-B", "LOB", {}, {StoreLinkArg{"LOBC", trading, StoreLinkArg::NewIsDestination, 3}});
    ASSERT_TRUE(first && second);
    // Two links in one call give the new object both parents from the start.
    auto shared = store->createObj("SHARED-C", "LOB", {},
                                   {StoreLinkArg{"LOBC", *first, StoreLinkArg::NewIsDestination, 3},
                                    StoreLinkArg{"LOBC", *second, StoreLinkArg::NewIsDestination, 3}});
    ASSERT_TRUE(shared.has_value());
    // Depth 3 is the least that shows SHARED-C, which lies at level 2 below Trading.
    MethodCall c = call(trading, 3);
    ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
    // Counts rows by name, since a walk that followed both paths without remembering what it had
    // listed would give 2.
    int listed = 0;
    for (const auto& r : c.out[0].table.rows) listed += r[ObjCol::Name].s == "SHARED-C";
    EXPECT_EQ(listed, 1);
    std::set<int64_t> parents;
    for (const auto& l : c.out[1].table.rows)
        if (l[LinkCol::ChildNo].i == shared->no) parents.insert(l[LinkCol::ParentNo].i);
    // Comparing whole sets shows that neither parent's link was dropped when the object was met a
    // second time, and that no other object is given as its parent.
    EXPECT_EQ(parents, (std::set<int64_t>{first->no, second->no}));
    for (const auto& r : c.out[0].table.rows)
        if (r[ObjCol::Name].s == "SHARED-C") {
            EXPECT_EQ(r[ObjCol::ChildMethod].s, "") << "a leaf has no child graph method";
        }
}

TEST_F(GraphMethodsTest, AnUnknownObjectIsRefused)
{
    // No object of the sample is expected under this number. Any result but RET_OK passes, as long
    // as no table is answered.
    MethodCall missing = call(StoreObjId{987654, 20});
    EXPECT_NE(registry.invoke(*store, missing), RET_OK);
    EXPECT_TRUE(missing.out.empty());
}

}  // namespace
