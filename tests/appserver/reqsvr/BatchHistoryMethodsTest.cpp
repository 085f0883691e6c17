// The batch history methods against the sample enterprise: the changes of a
// cycle and of its jobs within a range of naive times, their filters, and
// the refusal of bounds and expressions in any other form.
#include <gtest/gtest.h>

#include "BatchHistoryMethods.h"
#include "MethodRegistry.h"
#include "StoreFixture.h"

namespace {

class BatchHistoryMethodsTest : public StoreFixture {
protected:
    using Params = std::vector<std::pair<int, StoreValue>>;
    int call(const char* method, const char* cid, const char* name, const Params& params)
    {
        last = MethodCall{};
        last.user = "operator";
        last.authority = 1;
        last.obj = store->findObjByName(cid, name)->id;
        last.methodId = store->methodId(method).value_or(0);
        for (const auto& [no, v] : params) last.in.push_back(MethodParamValue::ofValue(no, v));
        return registry.invoke(*store, last);
    }
    // "name time" of each row of the last call, in order (time as YYYY-MM-DD hh:mm).
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        if (last.out.empty()) return out;
        const MethodTable& t = last.out.at(0).table;
        for (const auto& r : t.rows) out.push_back(r.at(1).s + " " + r.at(2).asText().substr(0, 16));
        return out;
    }
    std::string cell(size_t row, const char* column) const
    {
        const MethodTable& t = last.out.at(0).table;
        for (size_t c = 0; c < t.columns.size(); ++c)
            if (t.columns[c].name == column) return t.rows.at(row).at(c).asText();
        ADD_FAILURE() << column;
        return {};
    }
    static StoreValue text(const char* s) { return StoreValue::ofText(s); }

    MethodRegistry registry = BatchHistoryMethods::withBatchHistoryMethods(MethodRegistry::withCoreMethods());
    MethodCall last;
};

TEST_F(BatchHistoryMethodsTest, ACyclesChangesWithinTheBoundsNewestFirst)
{
    // across the night the clocks go forward: 02:30 is kept as recorded
    ASSERT_EQ(call("GetBatchCycleHist", "BTCY", "TEST REGRESSION",
                   {{4, text("2026-03-29 00:00:00")}, {5, text("2026-03-29 23:59:59")}}), RET_OK);
    EXPECT_EQ(rows(), (std::vector<std::string>{"TEST REGRESSION 2026-03-29 03:30", "TEST REGRESSION 2026-03-29 02:30",
                                                "TEST REGRESSION 2026-03-29 01:30"}));
    EXPECT_EQ(cell(1, "alertStateID"), "2");
    EXPECT_EQ(cell(0, "parent_cid"), "BCYS");

    // across a month end, from one bound only (the sample's runs of today,
    // newer, come first)
    ASSERT_EQ(call("GetBatchCycleHist", "BTCY", "PAYROLL NIGHTLY", {{4, text("2026-01-31 12:00:00")}}), RET_OK);
    const std::vector<std::string> fromMonthEnd = rows();
    ASSERT_GE(fromMonthEnd.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(fromMonthEnd.end() - 2, fromMonthEnd.end()),
              (std::vector<std::string>{"PAYROLL NIGHTLY 2026-02-01 01:15", "PAYROLL NIGHTLY 2026-01-31 22:00"}));
    for (size_t i = 0; i + 2 < fromMonthEnd.size(); ++i) EXPECT_GT(fromMonthEnd[i], "PAYROLL NIGHTLY 2026-02-01 01:15");

    // 29 February, and the state filters
    const Params leapDay = {{4, text("2028-02-29 00:00:00")}, {5, text("2028-02-29 23:59:59")}};
    ASSERT_EQ(call("GetBatchCycleHist", "BTCY", "TRADING SETTLEMENT", leapDay), RET_OK);
    EXPECT_EQ(rows().size(), 2u);
    Params failed = leapDay;
    failed.push_back({3, text("=44")});
    ASSERT_EQ(call("GetBatchCycleHist", "BTCY", "TRADING SETTLEMENT", failed), RET_OK);
    EXPECT_EQ(rows(), (std::vector<std::string>{"TRADING SETTLEMENT 2028-02-29 19:10"}));
    Params alert = leapDay;
    alert.push_back({6, text("=1")});
    ASSERT_EQ(call("GetBatchCycleHist", "BTCY", "TRADING SETTLEMENT", alert), RET_OK);
    EXPECT_EQ(rows(), (std::vector<std::string>{"TRADING SETTLEMENT 2028-02-29 18:30"}));
    // an id expression of another cycle lists nothing
    ASSERT_EQ(call("GetBatchCycleHist", "BTCY", "TRADING SETTLEMENT", {{1, text("=1")}}), RET_OK);
    EXPECT_TRUE(rows().empty());
}

TEST_F(BatchHistoryMethodsTest, BoundsAndExpressionsInAnyOtherFormAreRefused)
{
    const Params refused[] = {
        {{4, text("02/01/2026 00:00:00")}},  // the display form of a locale: day and month are ambiguous
        {{4, text("01.02.2026 00:00:00")}},
        {{5, text("2026-02-30 00:00:00")}},
        {{5, text("2026-01-31 24:00:00")}},
        {{4, text("2026-01-31 00:00:00' OR 1=1")}},
        {{2, text("=1 OR 1=1")}},
        {{6, text("")}},
        {{1, StoreValue::ofLong(2)}},
    };
    for (const Params& p : refused) {
        EXPECT_EQ(call("GetBatchCycleHist", "BTCY", "PAYROLL NIGHTLY", p), RET_REFUSED) << p.at(0).second.asText();
        EXPECT_FALSE(last.message.empty());
        EXPECT_TRUE(last.out.empty());
    }
    EXPECT_EQ(call("GetBatchCycleHist", "MVSS", "SYSA", {}), RET_REFUSED);
    EXPECT_EQ(call("GetBatchCycleJobHist", "BTCY", "PAYROLL NIGHTLY", {{8, StoreValue::ofLong(4)}}), RET_REFUSED);
}

TEST_F(BatchHistoryMethodsTest, JobHistoryOfACycleAJobOrAKeyJob)
{
    const Params night = {{5, text("2026-01-31 12:00:00")}, {6, text("2026-02-01 12:00:00")}};
    // a cycle: its own entries and the key jobs linked to it, with their class
    ASSERT_EQ(call("GetBatchCycleJobHist", "BTCY", "PAYROLL NIGHTLY", night), RET_OK);
    EXPECT_EQ(rows(), (std::vector<std::string>{"PAYN30 2026-02-01 00:20", "AEXTRACT 2026-02-01 00:05",
                                                "PAYN30 2026-01-31 23:50", "AEXTRACT 2026-01-31 23:45"}));
    EXPECT_EQ(cell(1, "obj_cid"), "BATC");
    EXPECT_EQ(cell(0, "obj_cid"), "BCJ");

    struct Case {
        Params extra;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{{8, StoreValue::ofLong(2, StoreValue::ULong)}}, {"AEXTRACT", "AEXTRACT"}},
        {{{8, StoreValue::ofLong(1, StoreValue::ULong)}}, {"PAYN30", "PAYN30"}},
        {{{1, text("=2")}}, {"PAYN30", "AEXTRACT", "PAYN30", "AEXTRACT"}},  // a key job's id keeps the entries
        {{{1, text("=3")}}, {"PAYN30", "PAYN30"}},
        {{{2, text("=9")}, {1, text("=1")}}, {"PAYN30", "PAYN30"}},
        {{{4, text("=50")}}, {"AEXTRACT"}},
    };
    for (const Case& c : cases) {
        Params p = night;
        p.insert(p.end(), c.extra.begin(), c.extra.end());
        ASSERT_EQ(call("GetBatchCycleJobHist", "BTCY", "PAYROLL NIGHTLY", p), RET_OK);
        std::vector<std::string> names;
        for (const std::string& r : rows()) names.push_back(r.substr(0, r.find(' ')));
        EXPECT_EQ(names, c.names) << c.extra.at(0).second.asText();
    }

    // one job
    ASSERT_EQ(call("GetBatchCycleJobHist", "BCJ", "PAYN30", night), RET_OK);
    EXPECT_EQ(rows(), (std::vector<std::string>{"PAYN30 2026-02-01 00:20", "PAYN30 2026-01-31 23:50"}));
    ASSERT_EQ(call("GetBatchCycleJobHist", "BATC", "AEXTRACT", night), RET_OK);
    EXPECT_EQ(rows().size(), 2u);
}

}  // namespace
