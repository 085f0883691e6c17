// "GetEventHistory": the recorded changes of an object and the objects below
// it, newest first, within the bounds asked for; a bound that is not a time
// is refused.
#include <gtest/gtest.h>

#include <ctime>
#include <set>

#include "EventHistoryMethods.h"
#include "RowTableMethods.h"
#include "StoreFixture.h"

namespace {

class GetEventHistory : public StoreFixture {
protected:
    explicit GetEventHistory(bool loadModelFile = false) : StoreFixture(loadModelFile) {}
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
    EXPECT_EQ(states, (std::set<std::string>{"Scheduled", "Running", "Completed"}));
    EXPECT_FALSE(day.rows.front()[static_cast<size_t>(seq)].s.empty());
}

// An entry of a line of business has no history of its own: asked on the
// entry, the method reads the history of the object the entry stands for
// (Payroll's "SYSA" gives SYSA's changes, as SYSA itself does).
TEST_F(GetEventHistory, AnEntryOfALineOfBusinessListsTheHistoryOfItsObject)
{
    const auto entry = store->findObjByName("LOB", "SYSA");
    const auto sysa = store->findObjByName("MVSS", "SYSA");
    ASSERT_TRUE(entry && sysa);
    MethodTable viaEntry, direct;
    ASSERT_EQ(run(entry->id, "", "", &viaEntry), RET_OK);
    ASSERT_EQ(run(sysa->id, "", "", &direct), RET_OK);
    ASSERT_FALSE(direct.rows.empty());
    ASSERT_EQ(viaEntry.rows.size(), direct.rows.size());
    const size_t seq = static_cast<size_t>(column(direct, "seqno"));
    for (size_t i = 0; i < direct.rows.size(); ++i) EXPECT_EQ(viaEntry.rows[i][seq].s, direct.rows[i][seq].s);
}

// Every entry of the sample's lines of business has a history, and in it
// changes of the object the entry stands for, not only of objects below it:
// an operator's "All" on any of his entries lists that object's own events.
TEST_F(GetEventHistory, EachEntryOfTheLinesOfBusinessListsChangesOfItsOwnObject)
{
    const struct {
        const char* entry;
        const char* cls;
        const char* object = nullptr;  // the object's name where the entry has another
    } entries[] = {
        {"SYSA", "MVSS"}, {"PAYROLL DAILY", "BTCY"}, {"PAYROLL NIGHTLY", "BTCY"}, {"PAY.SYSA.MASTER.FILE", "DSN"},
        {"CICSPA1", "CICS"}, {"FILESRV-01", "WNTH"}, {"SYSB", "MVSS"}, {"CICSPB1", "CICS"},
        {"TRADING SETTLEMENT", "BTCY"}, {"TRD.SYSB.MASTER.FILE", "DSN"}, {"unixhost3", "UNXH"},
        {"Branch Office", "SMSS", "Branch Office B02"}, {"PLEXPROD", "CIPX"}, {"CICSPA2", "CICS"}, {"unixhost1", "UNXH"},
        {"10.1.20.0", "IPSN"}, {"OPS-CONSOLE-01", "SMSM"},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        const auto entry = store->findObjByName("LOB", e.entry);
        ASSERT_TRUE(entry);
        MethodTable all;
        ASSERT_EQ(run(entry->id, "", "", &all), RET_OK);
        const size_t name = static_cast<size_t>(column(all, "name")), kind = static_cast<size_t>(column(all, "cid"));
        const std::string object = e.object ? e.object : e.entry;
        bool own = false;
        for (const auto& row : all.rows) own = own || (row[kind].s == e.cls && row[name].s == object);
        EXPECT_TRUE(own) << all.rows.size() << " events, none of the " << e.cls << " itself";
    }
}

TEST_F(GetEventHistory, ABoundThatIsNotATimeIsRefused)
{
    for (const char* bad : {"yesterday", "2026-01-02", "2026-13-01 00:00:00", "2026-01-02 00:00:00'; --"}) {
        EXPECT_EQ(run(cycle(), bad, ""), RET_REFUSED) << bad;
        EXPECT_EQ(run(cycle(), "", bad), RET_REFUSED) << bad;
    }
}

// Offered by count above the server's threshold: the notice names the
// events the period holds; the handle fetches them once, for the period
// first asked, and goes back unspent with a row limit of 0.
TEST_F(GetEventHistory, ALongHistoryIsOfferedByCountAndFetchedForThePeriodFirstAsked)
{
    auto handles = std::make_shared<LargeResultHandles>();
    MethodRegistry registry = ::EventHistoryMethods::withEventHistoryMethods(MethodRegistry::withCoreMethods());
    registry.add("GetEventHistory", RowTableMethods::offeredByCount(registry.handler("GetEventHistory"), 250, handles));
    const StoreObjId host = store->findObjByName("UNXH", "unixhost1")->id;
    auto call = [&](MethodParams in) {
        MethodCall c;
        c.session = "s1";
        c.user = "operator";
        c.authority = 1;
        c.obj = host;
        c.methodId = store->methodId("GetEventHistory").value_or(0);
        c.in = std::move(in);
        c.status = static_cast<uint32_t>(registry.invoke(*store, c));
        return c;
    };
    auto text = [](int n, const char* t) { return MethodParamValue::ofValue(n, StoreValue::ofText(t)); };
    auto number = [](int n, int64_t v) { return MethodParamValue::ofValue(n, StoreValue::ofLong(v, StoreValue::ULong)); };
    // Twelve days of hourly changes: 288 events, more than 250.
    const MethodCall notice = call({text(1, "2026-11-01 00:00:00"), text(2, "2026-11-12 23:59:59")});
    ASSERT_EQ(notice.status, static_cast<uint32_t>(RET_OK));
    ASSERT_EQ(notice.out.size(), 3u);
    EXPECT_EQ(notice.out[0].kind, MethodParamValue::Empty);
    EXPECT_EQ(notice.out[1].number, 5);
    EXPECT_EQ(notice.out[1].value.i, 288);
    EXPECT_EQ(notice.out[2].number, 4);
    const int64_t handle = notice.out[2].value.i;
    const MethodCall some = call({number(3, 100), number(4, handle)});
    ASSERT_EQ(some.status, static_cast<uint32_t>(RET_OK));
    ASSERT_EQ(some.out.size(), 1u);
    EXPECT_EQ(some.out[0].table.rows.size(), 100u);
    EXPECT_EQ(call({number(3, 100), number(4, handle)}).status, static_cast<uint32_t>(RET_REFUSED)) << "spent";
    const MethodCall all = call({text(1, "2026-11-01 00:00:00"), text(2, "2026-11-12 23:59:59")});
    ASSERT_EQ(all.out.size(), 3u);
    const MethodCall every = call({number(3, 1000), number(4, all.out[2].value.i)});
    ASSERT_EQ(every.out.size(), 1u);
    EXPECT_EQ(every.out[0].table.rows.size(), 288u) << "the period of the first call";
    // A day's changes come whole; a cancelled notice leaves no handle.
    EXPECT_EQ(call({text(1, "2026-11-02 00:00:00"), text(2, "2026-11-02 23:59:59")}).out.front().table.rows.size(), 24u);
    const MethodCall again = call({text(1, ""), text(2, "")});
    ASSERT_EQ(again.out.size(), 3u);
    EXPECT_EQ(again.out[1].value.i, 300);
    const MethodCall cancel = call({number(3, 0), number(4, again.out[2].value.i)});
    EXPECT_EQ(cancel.status, static_cast<uint32_t>(RET_OK));
    EXPECT_TRUE(cancel.out.empty());
    EXPECT_EQ(handles->outstanding(), 0u);
}

// "Today" lists what happened today: each change of an object's states is
// recorded as an event of the object at the server's time (a value written
// again unchanged is none), and the sample, made afresh, holds today's runs
// of its batch cycles beside its fixed days.
class TodayInTheHistory : public GetEventHistory {
protected:
    TodayInTheHistory() : GetEventHistory(true) {}
    static std::string Today(const char* time)
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char day[16];
        std::strftime(day, sizeof day, "%Y-%m-%d", &local);
        return std::string(day) + " " + time;
    }
    std::vector<std::string> TodaysStates(StoreObjId obj, const char* name)
    {
        MethodTable today;
        EXPECT_EQ(run(obj, Today("00:00:00"), Today("23:59:59"), &today), RET_OK);
        const int who = column(today, "name"), state = column(today, "eventName"), alert = column(today, "alertStateID");
        std::vector<std::string> states;
        for (const auto& row : today.rows)
            if (row[static_cast<size_t>(who)].s == name)
                states.push_back(row[static_cast<size_t>(state)].s + "/" +
                                 std::to_string(row[static_cast<size_t>(alert)].i));
        return states;
    }
};

TEST_F(TodayInTheHistory, AChangeOfAnObjectsStatesIsAnEventOfTheObjectToday)
{
    const StoreObjId sysa = store->findObjByName("MVSS", "SYSA")->id;
    ASSERT_TRUE(TodaysStates(sysa, "SYSA").empty());
    const auto alert = store->stringToId("AlertState");
    ASSERT_TRUE(alert);
    const std::string red = "GENC/STCR-1/ALRS-3/T/Desc";
    ASSERT_TRUE(store->setObjAttr(sysa, {*alert, StoreValue::ofText(red, StoreValue::LinkAttr)}));
    ASSERT_TRUE(store->setObjAttr(sysa, {*alert, StoreValue::ofText(red, StoreValue::LinkAttr)}));
    const auto states = TodaysStates(sysa, "SYSA");
    ASSERT_EQ(states.size(), 1u) << "the same value again is no change";
    EXPECT_EQ(states.front().substr(states.front().rfind('/')), "/3") << states.front();
    // Another attribute is not a change of the object's states.
    ASSERT_TRUE(store->setObjAttr(sysa, {*store->stringToId("Desc"), StoreValue::ofText("a new description")}));
    EXPECT_EQ(TodaysStates(sysa, "SYSA").size(), 1u);
}

// An event's priority is one of the event priorities (Critical 1 to Ignore
// 5): an object's own priority as it is, Inherit or none as its class's
// default (Medium).
TEST_F(TodayInTheHistory, AnEventsPriorityIsAnEventPriorityEvenWhereTheObjectInherits)
{
    const StoreObjId sysa = store->findObjByName("MVSS", "SYSA")->id;
    const auto alert = store->stringToId("AlertState"), priority = store->stringToId("Priority");
    ASSERT_TRUE(alert && priority);
    struct Case {
        const char* priority;  // the object's own, empty for none
        int64_t expected;
    };
    int turn = 0;
    for (const Case& c : {Case{"GENC/STCR-1/OPRI-2/T/Priority", 2}, Case{"GENC/STCR-1/OPRI-5/T/Priority", 5},
                          Case{"GENC/STCR-1/OPRI-6/T/Priority", 3}, Case{"", 3}}) {
        SCOPED_TRACE(c.priority);
        if (*c.priority)
            ASSERT_TRUE(store->setObjAttr(sysa, {*priority, StoreValue::ofText(c.priority, StoreValue::LinkAttr)}));
        else
            ASSERT_TRUE(store->setObjAttr(sysa, {*priority, StoreValue()}));
        // A change of the alert state records an event of SYSA.
        const std::string state = "GENC/STCR-1/ALRS-" + std::to_string(turn++ % 2 ? 1 : 3) + "/T/Desc";
        ASSERT_TRUE(store->setObjAttr(sysa, {*alert, StoreValue::ofText(state, StoreValue::LinkAttr)}));
        MethodTable today;
        ASSERT_EQ(run(sysa, Today("00:00:00"), Today("23:59:59"), &today), RET_OK);
        const int who = column(today, "name"), pri = column(today, "priorityID");
        ASSERT_GE(pri, 0);
        bool seen = false;
        for (const auto& row : today.rows)
            if (row[static_cast<size_t>(who)].s == "SYSA") {
                EXPECT_EQ(row[static_cast<size_t>(pri)].i, c.expected);
                seen = true;
            }
        EXPECT_TRUE(seen);
    }
}

TEST_F(TodayInTheHistory, TheSampleHoldsTodaysRunsOfItsCyclesBesideTheFixedDays)
{
    const auto states = TodaysStates(cycle(), "TRADING SETTLEMENT");
    EXPECT_EQ(states, (std::vector<std::string>{"Completed/1", "Running/1"})) << "newest first";
    MethodTable fixedDay;
    ASSERT_EQ(run(cycle(), "2026-01-02 00:00:00", "2026-01-02 23:59:59", &fixedDay), RET_OK);
    EXPECT_FALSE(fixedDay.rows.empty());
}

}  // namespace
