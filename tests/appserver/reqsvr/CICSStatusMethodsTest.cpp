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

}  // namespace
