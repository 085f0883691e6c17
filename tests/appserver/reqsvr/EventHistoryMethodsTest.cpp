// "GetEventHistory": the recorded changes of an object and the objects below
// it, newest first, within the bounds asked for; a bound that is not a time
// is refused.
#include <gtest/gtest.h>

#include <set>

#include "EventHistoryMethods.h"
#include "StoreFixture.h"

namespace {

class GetEventHistory : public StoreFixture {
protected:
    int run(StoreObjId obj, const std::string& from, const std::string& to, MethodTable* out = nullptr)
    {
        MethodRegistry registry = ::EventHistoryMethods::withEventHistoryMethods(MethodRegistry::withCoreMethods());
        MethodCall call;
        call.user = "operator";
        call.authority = 1;
        call.obj = obj;
        call.methodId = store->methodId("GetEventHistory").value_or(0);
        call.in = {MethodParamValue::ofValue(1, StoreValue::ofText(from)), MethodParamValue::ofValue(2, StoreValue::ofText(to))};
        const int r = registry.invoke(*store, call);
        if (out && !call.out.empty()) *out = call.out.front().table;
        return r;
    }
    int column(const MethodTable& t, const char* name)
    {
        for (size_t i = 0; i < t.columns.size(); ++i)
            if (t.columns[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // A system time's fields in the order that sorts it (year ... second).
    static std::vector<int> fields(const StoreValue& v)
    {
        std::vector<int> f;
        for (int i : {0, 1, 3, 4, 5, 6})
            f.push_back(static_cast<unsigned char>(v.s[2 * i]) | static_cast<unsigned char>(v.s[2 * i + 1]) << 8);
        return f;
    }
    StoreObjId cycle() { return store->findObjByName("BTCY", "TRADING SETTLEMENT")->id; }
};

TEST_F(GetEventHistory, ListsTheChangesBelowTheObjectNewestFirstWithinTheBounds)
{
    MethodTable all, day;
    ASSERT_EQ(run(cycle(), "", "", &all), RET_OK);
    ASSERT_EQ(all.columns.size(), 16u);
    ASSERT_FALSE(all.rows.empty());
    const int name = column(all, "name"), seq = column(all, "seqno"), state = column(all, "eventName");
    bool below = false;
    for (const auto& row : all.rows) below = below || row[static_cast<size_t>(name)].s != "TRADING SETTLEMENT";
    EXPECT_TRUE(below) << "the jobs of the cycle too";
    ASSERT_EQ(run(cycle(), "2026-01-02 00:00:00", "2026-01-02 23:59:59", &day), RET_OK);
    ASSERT_FALSE(day.rows.empty());
    EXPECT_LT(day.rows.size(), all.rows.size());
    const int when = column(day, "srctime");
    for (size_t i = 1; i < day.rows.size(); ++i)
        EXPECT_GE(fields(day.rows[i - 1][static_cast<size_t>(when)]), fields(day.rows[i][static_cast<size_t>(when)]))
            << "newest first";
    std::set<std::string> states;
    for (const auto& row : day.rows)
        if (row[static_cast<size_t>(name)].s == "TRADING SETTLEMENT") states.insert(row[static_cast<size_t>(state)].s);
    EXPECT_EQ(states, (std::set<std::string>{"BTCY_SCHEDULED", "BTCY_RUNNING", "BTCY_COMPLETED"}));
    EXPECT_FALSE(day.rows.front()[static_cast<size_t>(seq)].s.empty());
}

TEST_F(GetEventHistory, ABoundThatIsNotATimeIsRefused)
{
    for (const char* bad : {"yesterday", "2026-01-02", "2026-13-01 00:00:00", "2026-01-02 00:00:00'; --"}) {
        EXPECT_EQ(run(cycle(), bad, ""), RET_REFUSED) << bad;
        EXPECT_EQ(run(cycle(), "", bad), RET_REFUSED) << bad;
    }
}

}  // namespace
