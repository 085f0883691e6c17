// The CICS region summary against the sample enterprise: the regions of a
// CICSPlex and of a system, their state names and the file counts.
#include <gtest/gtest.h>

#include <algorithm>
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
    // Runs "GetTransactions" on a region with (number, text) parameters; the
    // transactions' names, in the order sent.
    int transactions(const char* region, const std::vector<std::pair<int, std::string>>& params,
                     std::vector<std::string>& names)
    {
        MethodCall c;
        c.user = "operator";
        c.authority = 1;
        c.obj = store->findObjByName("CICS", region)->id;
        c.methodId = store->methodId("GetTransactions").value_or(0);
        for (const auto& [no, text] : params) c.in.push_back(MethodParamValue::ofValue(no, StoreValue::ofText(text)));
        const int r = registry.invoke(*store, c);
        names.clear();
        if (r == RET_OK) {
            columns.clear();
            for (const auto& col : c.out.at(0).table.columns) columns.push_back(col.name);
            for (const auto& row : c.out.at(0).table.rows) names.push_back(row.at(2).s);
            lastRows = c.out.at(0).table.rows;
        }
        return r;
    }
    std::vector<std::vector<StoreValue>> lastRows;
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
    // CICSPA1: files 1 to 4, CUSTMST disabled; ACCTMST and RATETAB
    // registered (every third file), and the disabled CUSTMST.
    const auto& pa1 = rows.at("PLEXPROD/CICSPA1");
    EXPECT_EQ(pa1[5].i, 1);
    EXPECT_EQ(pa1[6].i + pa1[7].i, 4);
    EXPECT_EQ(pa1[6].i, 3);  // files 1, 2 and 4

    // A system lists the regions it runs.
    auto sysa = summary("MVSS", "SYSA");
    EXPECT_EQ(sysa.size(), 2u);
    EXPECT_TRUE(sysa.count("PLEXPROD/CICSPA1") && sysa.count("PLEXPROD/CICSPA2"));
    // An aggregation folder lists the regions it holds, named after their CICSPlex.
    auto folder = summary("CICF", "PAYMENTS");
    EXPECT_EQ(folder.size(), 4u);
    EXPECT_TRUE(folder.count("PLEXPROD/CICSPB1"));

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

TEST_F(CICSStatusMethodsTest, TransactionsOfARegionFilteredByEachParameter)
{
    std::vector<std::string> names;
    // A transaction whose name holds a quote.
    const auto pb1 = store->findObjByName("CICS", "CICSPB1")->id;
    ASSERT_TRUE(store->createObj("OBRIEN", "TRAN", {{store->stringToId("TName").value(), StoreValue::ofText("O'BRIEN1")}},
                                 {{"PHYC", pb1, StoreLinkArg::NewIsDestination, LinkContainment}}));
    // TB1B yellow beside the red TB1D.
    store->setObjAttr(store->findObjByName("TRAN", "TB1B")->id,
                      {store->stringToId("AlertState").value(), StoreValue::ofText("GENC/STCR-1/ALRS-2/T/Desc")});
    ASSERT_EQ(transactions("CICSPB1", {}, names), RET_OK);
    EXPECT_EQ(columns, (std::vector<std::string>{"cid", "id", "name", "AlertStateID", "PriorityID", "CurrentStateID",
                                                 "DesiredStateID", "LastUpdateTime", "Location", "TName", "TPriority",
                                                 "TClass", "Program", "TWASize", "RegStatus"}));
    ASSERT_EQ(names.size(), 11u);
    // TRAN-24 (TB1D): red and disabled; its state is the enumeration's value 2.
    for (const auto& row : lastRows)
        if (row.at(2).s == "TB1D") {
            EXPECT_EQ(row.at(3).i, 3);
            EXPECT_EQ(row.at(5).i, 2);
            EXPECT_EQ(row.at(6).i, 1);
            EXPECT_EQ(row.at(8).s, "PLEXPROD/CICSPB1");
        }
    // CICSPB1 holds TRAN-21 to TRAN-30 (TB1A to TB1J) and OBRIEN: TRAN-21
    // registered, TRAN-22 yellow, TRAN-24 red and disabled; TPriority is the
    // number, TClass DFHTCL and its last digit.
    struct Case {
        std::vector<std::pair<int, std::string>> params;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{{1, "LIKE 'O''BRIEN%'"}}, {"OBRIEN"}},
        {{{1, "LIKE 'O''BRIAN%'"}}, {}},
        {{{1, "LIKE 'TB1_'"}}, {"TB1A", "TB1B", "TB1C", "TB1D", "TB1E", "TB1F", "TB1G", "TB1H", "TB1I", "TB1J"}},
        {{{2, "LIKE 'PGMTB1A'"}}, {"TB1A"}},
        {{{3, "LIKE 'DFHTCL3'"}}, {"TB1C"}},
        {{{5, "2"}}, {"TB1D"}},
        {{{4, "2"}}, {}},
        {{{6, "1"}}, {"TB1A"}},
        {{{7, "2,3"}}, {"TB1B", "TB1D"}},
        {{{8, "BETWEEN 22 AND 23"}}, {"TB1B", "TB1C"}},
        {{{8, ">=29"}}, {"TB1I", "TB1J"}},
        {{{8, "<=21"}}, {"TB1A"}},
        {{{5, "1,2"}, {6, "0"}, {7, "1,3"}}, {"TB1C", "TB1D", "TB1E", "TB1F", "TB1G", "TB1H", "TB1I", "TB1J"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.front().second);
        ASSERT_EQ(transactions("CICSPB1", c.params, names), RET_OK);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected);
    }
    // Texts the parser refuses, an empty text included, refuse the call.
    for (const auto& [no, text] : std::vector<std::pair<int, std::string>>{
             {1, "O'B%"}, {1, "LIKE 'A' OR 1=1"}, {5, "2) OR (1=1"}, {8, "BETWEEN 1 AND x"}, {6, ""}})
        EXPECT_EQ(transactions("CICSPB1", {{no, text}}, names), RET_REFUSED) << text;
}

TEST_F(CICSStatusMethodsTest, AutomationMappingsOfASystemWithTheirPatternsAndParents)
{
    MethodCall c;
    c.user = "operator";
    c.authority = 1;
    c.obj = store->findObjByName("MVSS", "SYSA")->id;
    c.methodId = store->methodId("GetAutoResTypeMap").value_or(0);
    ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
    const auto& table = c.out.at(0).table;
    std::vector<std::string> names;
    for (const auto& col : table.columns) names.push_back(col.name);
    EXPECT_EQ(names, (std::vector<std::string>{"cid", "id", "name", "SMFID_PAT", "RESOURCE_TYPE_PAT", "OBJECT_NAME_PAT",
                                               "priority", "enabled", "target_cid", "parent_cid", "parent_id"}));
    ASSERT_EQ(table.rows.size(), 3u);
    std::map<int64_t, std::vector<StoreValue>> rows;
    for (const auto& row : table.rows) rows[row.at(1).i] = row;
    EXPECT_EQ(rows[1].at(3).s, "SYSA");
    EXPECT_EQ(rows[1].at(6).i, 10);
    EXPECT_EQ(rows[1].at(9).s, "CIPX");
    EXPECT_EQ(rows[2].at(7).i, 0);
    EXPECT_EQ(rows[2].at(9).s, "");  // no parent
    // A system without mappings has none.
    c.obj = store->findObjByName("MVSS", "SYSB")->id;
    c.out.clear();
    ASSERT_EQ(registry.invoke(*store, c), RET_OK);
    EXPECT_TRUE(c.out.at(0).table.rows.empty());
}

}  // namespace
