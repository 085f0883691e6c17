// The CICS region summary against the sample enterprise: the regions of a
// CICSPlex and of a system, their state names and the file counts.
#include <gtest/gtest.h>

#include <map>

#include "CICSStatusMethods.h"
#include "MethodRegistry.h"
#include "StoreFixture.h"

namespace {

class CICSStatusMethodsTest : public StoreFixture {
protected:
    // The rows by region name as sent.
    std::map<std::string, std::vector<StoreValue>> summary(const char* cid, const char* name)
    {
        MethodCall c;
        c.user = "operator";
        c.authority = 1;
        c.obj = store->findObjByName(cid, name)->id;
        c.methodId = store->methodId("CICSStatusSummary").value_or(0);
        std::map<std::string, std::vector<StoreValue>> rows;
        EXPECT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
        if (c.out.empty()) return rows;
        columns.clear();
        for (const auto& col : c.out.at(0).table.columns) columns.push_back(col.name);
        for (const auto& row : c.out.at(0).table.rows) rows[row.at(1).s] = row;
        return rows;
    }
    // Runs "CICSTranSummary" with (number, text) parameters; the rows by region name.
    int tranSummary(const char* name, const std::vector<std::pair<int, std::string>>& params,
                    std::map<std::string, std::vector<StoreValue>>& rows)
    {
        MethodCall c;
        c.user = "operator";
        c.authority = 1;
        c.obj = store->findObjByName("CIPX", name)->id;
        c.methodId = store->methodId("CICSTranSummary").value_or(0);
        for (const auto& [no, text] : params) c.in.push_back(MethodParamValue::ofValue(no, StoreValue::ofText(text)));
        const int r = registry.invoke(*store, c);
        rows.clear();
        if (r == RET_OK)
            for (const auto& row : c.out.at(0).table.rows) rows[row.at(2).s] = row;
        return r;
    }
    MethodRegistry registry = CICSStatusMethods::withCICSStatusMethods(MethodRegistry::withCoreMethods());
    std::vector<std::string> columns;
};

TEST_F(CICSStatusMethodsTest, RegionsOfAPlexAndOfASystemWithStatesAndFileCounts)
{
    auto rows = summary("CIPX", "PLEXPROD");
    EXPECT_EQ(columns, (std::vector<std::string>{"id", "name", "AlertState", "CurrentState", "DesiredState",
                                                 "UnavailableFiles", "RegisteredFiles", "UnregisteredFiles"}));
    ASSERT_EQ(rows.size(), 4u);
    const auto& pb1 = rows.at("PLEXPROD/CICSPB1");
    EXPECT_EQ(pb1[2].s, "Red");
    EXPECT_EQ(rows.at("PLEXPROD/CICSPA2")[2].s, "Yellow");
    EXPECT_EQ(rows.at("PLEXPROD/CICSPA1")[2].s, "Green");
    EXPECT_EQ(pb1[3].s, "Stopping");  // current
    EXPECT_EQ(pb1[4].s, "Active");    // desired
    // CICSPA1: files 1 to 4, CUSTMST disabled; ACCTMST registered (every third file).
    const auto& pa1 = rows.at("PLEXPROD/CICSPA1");
    EXPECT_EQ(pa1[5].i, 1);
    EXPECT_EQ(pa1[6].i + pa1[7].i, 4);
    EXPECT_EQ(pa1[6].i, 2);  // files 1 and 4

    // A system lists the regions it runs.
    auto sysa = summary("MVSS", "SYSA");
    EXPECT_EQ(sysa.size(), 2u);
    EXPECT_TRUE(sysa.count("PLEXPROD/CICSPA1") && sysa.count("PLEXPROD/CICSPA2"));

}

TEST_F(CICSStatusMethodsTest, TransactionSummaryCountsEachRegionsTransactionsAndFiltersByState)
{
    std::map<std::string, std::vector<StoreValue>> rows;
    ASSERT_EQ(tranSummary("PLEXPROD", {}, rows), RET_OK);
    ASSERT_EQ(rows.size(), 4u);
    // Columns 8 to 12: enabled, disabled, abended, unknown, all. CICSPB1's
    // TB1D (TRAN-24) is red and disabled: abended.
    const auto& pb1 = rows.at("CICSPB1");
    EXPECT_EQ(pb1.at(12).i, 10);
    EXPECT_EQ(pb1.at(10).i, 1);
    EXPECT_EQ(pb1.at(8).i + pb1.at(9).i + pb1.at(10).i + pb1.at(11).i, 10);
    EXPECT_EQ(rows.at("CICSPA1").at(8).i, 10);
    // The region's alert state (red: 3) filters; a text that is no state expression is refused.
    ASSERT_EQ(tranSummary("PLEXPROD", {{3, "=3"}}, rows), RET_OK);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows.count("CICSPB1"));
    EXPECT_EQ(tranSummary("PLEXPROD", {{2, "=9 OR 1=1"}}, rows), RET_REFUSED);
}

}  // namespace
