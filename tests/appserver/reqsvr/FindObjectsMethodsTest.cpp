// "FindObjects": the objects of a class whose names match a pattern, by
// name, with the pattern bound as a value and the rows capped.
#include <gtest/gtest.h>

#include "FindObjectsMethods.h"
#include "MethodRegistry.h"
#include "StoreFixture.h"

namespace {

using namespace FindObjectsMethods;

// Sends searches through the registry and compares the rows answered with objects the tests make.
// call() builds the request, registry.invoke fills the same MethodCall with tables and message,
// and names() reads the name column back. The result code has to be checked before names() is
// trusted, because it gives an empty list for a missing table as well as for one without rows.
class FindObjects : public StoreFixture {
protected:
    MethodCall call(const std::string& cid, const std::string& pattern, StoreObjId obj = ReqSvrStore::kRootId)
    {
        MethodCall c;
        c.session = "s1";
        c.user = "operator";
        c.authority = 1;
        c.obj = obj;
        c.methodId = store->methodId(kMethodName).value_or(-1);
        // The pattern goes last, because the refusal test drops it with pop_back().
        c.in = {MethodParamValue::ofValue(SearchCID, StoreValue::ofText(cid)),
                MethodParamValue::ofValue(SearchString, StoreValue::ofText(pattern))};
        return c;
    }
    std::vector<std::string> names(const MethodCall& c)
    {
        std::vector<std::string> n;
        if (c.out.size() == 1)
            for (const auto& row : c.out[0].table.rows) n.push_back(row[2].s);
        return n;
    }

    MethodRegistry registry = withFindObjects(MethodRegistry::withCoreMethods());
};

TEST_F(FindObjects, ListsTheMatchingObjectsOfTheClassByName)
{
    // Made out of name order, so the sorted result cannot come from the order of creation.
    for (const char* name : {"ZETA-01", "ALPHA-01", "ALPHA-02", "BETA"}) makeObj(name, "WNTH");
    // % takes any run of characters and _ exactly one: ALPHA-01 splits into ALPH, A-0 and 1, while
    // BETA has no A-0.
    MethodCall c = call("WNTH", "%A-0_");
    ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
    ASSERT_EQ(c.out.size(), 1u);
    const MethodTable& t = c.out[0].table;
    ASSERT_EQ(t.columns.size(), 3u);
    EXPECT_EQ(t.columns[0].dbType, 56);
    EXPECT_EQ(t.columns[1].dbType, 39);
    EXPECT_EQ(t.columns[2].dbType, 39);
    EXPECT_EQ(names(c), (std::vector<std::string>{"ALPHA-01", "ALPHA-02", "ZETA-01"}));
    for (const auto& row : t.rows) {
        EXPECT_EQ(row[1].s, "WNTH");
        // Looking the name up again proves that the number in the row belongs to the object of
        // that class and name.
        auto o = store->findObjByName("WNTH", row[2].s);
        ASSERT_TRUE(o.has_value());
        EXPECT_EQ(row[0].i, o->id.no);
    }
    // Another class's objects of the same names are not listed.
    MethodCall other = call("MVSS", "ALPHA%");
    ASSERT_EQ(registry.invoke(*store, other), RET_OK);
    EXPECT_TRUE(names(other).empty());
}

TEST_F(FindObjects, ThePatternIsAValueNeverPartOfTheStatement)
{
    makeObj("O'BRIEN", "WNTH");
    makeObj("PLAIN", "WNTH");
    struct Case {
        const char* pattern;
        std::vector<std::string> found;
    };
    // Spliced into the SQL text, the second and third patterns could match every name; bound as
    // values they are only odd names that no object has.
    const Case cases[] = {{"O'BRIEN", {"O'BRIEN"}},
                          {"x' OR '1'='1", {}},
                          {"%' OR name LIKE '%", {}},
                          {"\"PLAIN\"", {}},
                          {"PLAIN", {"PLAIN"}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pattern);
        MethodCall c = call("WNTH", k.pattern);
        ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
        EXPECT_EQ(names(c), k.found);
    }
}

TEST_F(FindObjects, AtMostTheCapIsListedAndTheCallerIsToldSo)
{
    // Five over the cap of 500 gives HOST1000 to HOST1504. Starting at 1000 keeps four digits
    // throughout, so HOST100_ below matches just HOST1000 to HOST1009, ten names.
    for (size_t i = 0; i < kMaxRows + 5; ++i) makeObj("HOST" + std::to_string(1000 + i), "WNTH");
    MethodCall c = call("WNTH", "HOST%");
    ASSERT_EQ(registry.invoke(*store, c), RET_OK);
    EXPECT_EQ(names(c).size(), kMaxRows);
    // The expected text spells out 500, so it has to change along with kMaxRows.
    EXPECT_EQ(c.message, "More than 500 objects match; the first 500 are listed.");
    MethodCall few = call("WNTH", "HOST100_");
    ASSERT_EQ(registry.invoke(*store, few), RET_OK);
    EXPECT_EQ(names(few).size(), 10u);
    EXPECT_TRUE(few.message.empty());
}

TEST_F(FindObjects, AMissingOrUnknownClassIsRefused)
{
    for (const char* cid : {"", "NOPE"}) {
        SCOPED_TRACE(cid);
        MethodCall c = call(cid, "%");
        EXPECT_EQ(registry.invoke(*store, c), RET_REFUSED);
        EXPECT_TRUE(c.out.empty());
    }
    MethodCall noPattern = call("WNTH", "%");
    // Leaves the class as the only parameter, so the refusal is due to the absent pattern.
    noPattern.in.pop_back();
    EXPECT_EQ(registry.invoke(*store, noPattern), RET_REFUSED);
}

}  // namespace
