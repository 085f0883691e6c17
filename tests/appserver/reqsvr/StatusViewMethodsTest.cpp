// The status views' methods against the sample enterprise: the files of a
// region and of a system, filtered by where clauses the console writes, and
// clauses the strict parser refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "MethodRegistry.h"
#include "StatusViewMethods.h"
#include "StoreFixture.h"

namespace {

// Calls methods straight through the registry, without a service, a token or wire structures. The
// message and the column names of the last call are kept in members, so a test can print or
// compare them after findFiles returns.
class StatusViewMethodsTest : public StoreFixture {
protected:
    // Runs "FindFiles" on an object; the names of the files listed.
    int findFiles(const char* cid, const char* name, const std::optional<std::string>& where,
                  std::vector<std::string>& names, std::vector<std::vector<StoreValue>>* rows = nullptr)
    {
        MethodCall c;
        c.user = "operator";
        // The level of an operator: listing files asks for nothing higher.
        c.authority = 1;
        c.obj = store->findObjByName(cid, name)->id;
        c.methodId = store->methodId("FindFiles").value_or(0);
        // No clause and an empty clause are different calls. Without a value the parameter is left
        // out and every file is listed; an empty text is sent as it is and refused.
        if (where) c.in.push_back(MethodParamValue::ofValue(1, StoreValue::ofText(*where)));
        const int r = registry.invoke(*store, c);
        message = c.message;
        // Cleared before the early return, so a refused call leaves no names from the call before
        // it. The rows and columns are touched only on success and keep their earlier contents
        // otherwise.
        names.clear();
        if (r != RET_OK) return r;
        const MethodTable& t = c.out.at(0).table;
        // Column 2 is the name in the tables read here, after the class code and the id.
        for (const auto& row : t.rows) names.push_back(row.at(2).s);
        if (rows) *rows = t.rows;
        columns.clear();
        for (const auto& col : t.columns) columns.push_back(col.name);
        return r;
    }
    // The files of a region in the store, with a value test.
    std::vector<std::string> filesWhere(const char* region, const std::function<bool(StoreObjId)>& keep)
    {
        // Finds the expected files by following the region's "FILC" links, without the method
        // under test. The names come in the order of the links, and tests compare them with the
        // method's list without sorting, so both orders must agree.
        std::vector<std::string> out;
        for (const auto& l : store->findLinks("FILC", store->findObjByName("CICS", region)->id, std::nullopt))
            if (keep(l.dst)) out.push_back(store->findObj(l.dst)->name);
        return out;
    }
    std::string text(StoreObjId id, const char* attr)
    {
        auto v = store->objAttr(id, attrId(attr));
        // A missing attribute reads as an empty text, so a predicate comparing it with a real
        // value simply answers false. For a link attribute this is the link's path.
        return v ? v->s : std::string();
    }

    MethodRegistry registry = StatusViewMethods::withStatusViewMethods(MethodRegistry::withCoreMethods());
    std::string message;
    std::vector<std::string> columns;
};

// The File Status view opens with files that are not open and enabled, of
// priority Critical to Low, registered: the sample's systems and regions
// with such files (closed or disabled files are registered) show them.
TEST_F(StatusViewMethodsTest, TheFileStatusViewsFirstFilterFindsTheSamplesUnavailableFiles)
{
    const std::string first =
        "(((f._Open<>'OPE' or f._Enabled<>'ENA') and f._PriorityID>=1 and f._PriorityID<=4) and f._DISCOVERY_IND='MON')";
    // The system's list is what its regions show together: CUSTMST from CICSPA1 and TRANLOG from
    // CICSPA2 make up the two names expected for SYSA.
    struct Case {
        const char* cid;
        const char* name;
        std::vector<std::string> files;
    } cases[] = {{"MVSS", "SYSA", {"CUSTMST", "TRANLOG"}},
                 {"CICS", "CICSPA1", {"CUSTMST"}},
                 {"CICS", "CICSPA2", {"TRANLOG"}},
                 {"CICS", "CICSTC2", {"ACCTMST", "CUSTMST"}}};
    for (const Case& c : cases) {
        std::vector<std::string> names;
        ASSERT_EQ(findFiles(c.cid, c.name, first, names), RET_OK) << message;
        // The expected names are written alphabetically, so this test leaves the order of the list
        // open.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.files) << c.name;
    }
}

TEST_F(StatusViewMethodsTest, FilesOfARegionAndOfASystemWithTheColumnsTheListReads)
{
    std::vector<std::string> names;
    std::vector<std::vector<StoreValue>> rows;
    ASSERT_EQ(findFiles("CICS", "CICSPA1", std::nullopt, names, &rows), RET_OK) << message;
    // A predicate that keeps everything: without a clause the method must list each file linked
    // from the region, in the same order.
    EXPECT_EQ(names, filesWhere("CICSPA1", [](StoreObjId) { return true; }));
    EXPECT_EQ(names.size(), 4u);
    // The order matters as much as the names, because the checks below read the cells of a row by
    // position.
    EXPECT_EQ(columns, (std::vector<std::string>{"cid", "id", "name", "DDName", "Dataset", "Status", "LastUpdateTime",
                                                 "Priority", "DISCOVERY_IND", "Stale", "Path"}));
    std::set<std::string> statuses, priorities, registrations;
    ASSERT_EQ(findFiles("MVSS", "SYSA", std::nullopt, names, &rows), RET_OK) << message;
    EXPECT_EQ(names.size(), 8u);  // the files of the two regions it runs
    // By position the cells are 2 name, 3 DDName, 4 dataset, 5 status, 6 last update, 7 priority,
    // 8 registration and 10 path. For the file CUSTMST the dataset must be "CICS.VSAM.CUSTMST" and
    // the path must end in "/CUSTMST".
    for (const auto& r : rows) {
        statuses.insert(r[5].s);
        priorities.insert(r[7].s);
        registrations.insert(r[8].s);
        EXPECT_EQ(r[6].type, StoreValue::SystemTime);
        EXPECT_EQ(r[3].s, r[2].s);
        EXPECT_EQ(r[4].s, "CICS.VSAM." + r[2].s);
        EXPECT_TRUE(r[10].s.starts_with("/") && r[10].s.ends_with("/" + r[2].s)) << r[10].s;
    }
    // The sample holds files in several states for the views to show.
    EXPECT_TRUE(statuses.count("Open/Enabled") && statuses.size() >= 2) << statuses.size();
    EXPECT_GE(priorities.size(), 3u);
    EXPECT_EQ(registrations, (std::set<std::string>{"AUTO", "MON"}));
}

TEST_F(StatusViewMethodsTest, WhereClausesOfTheConsoleSelectTheFilesTheySay)
{
    // The clause's f._Open stands for the stored Status and f._Enabled for EnableStatus. Negating
    // this predicate gives the clause's "not open or not enabled".
    auto openEnabled = [&](StoreObjId id) { return text(id, "Status") == "OPE" && text(id, "EnableStatus") == "ENA"; };
    auto priority = [&](StoreObjId id) {
        const std::string link = text(id, "Priority");
        // Takes the number out of the link path: from "GENC/STCR-1/OPRI-3/T/Priority" the text
        // after "OPRI-" is "3/T/Priority", and stoi stops at the slash and gives 3. The file must
        // therefore have a priority link.
        return std::stoi(link.substr(link.find("OPRI-") + 5));
    };
    auto monitored = [&](StoreObjId id) { return text(id, "DISCOVERY_IND") == "MON"; };
    // Each predicate says in terms of stored attributes what its clause says in terms of the view.
    // The second clause, for instance, spans 2 to 5 and then excludes 4 and 3, which leaves
    // exactly 2 and 5.
    struct Case {
        const char* where;
        std::function<bool(StoreObjId)> keep;
    } cases[] = {
        {"(((f._Open<>'OPE' or f._Enabled<>'ENA') and f._PriorityID>=1 and f._PriorityID<=4) and "
         "f._DISCOVERY_IND='MON')",
         [&](StoreObjId id) { return !openEnabled(id) && priority(id) <= 4 && monitored(id); }},
        {"(f._PriorityID>=2 and f._PriorityID<=5 and f._PriorityID<>4 and f._PriorityID<>3)",
         [&](StoreObjId id) { return priority(id) == 2 || priority(id) == 5; }},
        {"(f._DISCOVERY_IND in ('MON', 'AUTO'))", [](StoreObjId) { return true; }},
        {"(f._DISCOVERY_IND='AUTO')", [&](StoreObjId id) { return !monitored(id); }},
    };
    size_t nonEmpty = 0;
    for (const Case& c : cases) {
        std::vector<std::string> names, want;
        for (const char* region : {"CICSPA1", "CICSPA2", "CICSPB1"}) {
            ASSERT_EQ(findFiles("CICS", region, std::string(c.where), names), RET_OK) << c.where << ": " << message;
            const auto expected = filesWhere(region, c.keep);
            EXPECT_EQ(names, expected) << c.where << " on " << region;
            // Adds one for each pair of clause and region that should list something. Four clauses
            // on three regions make twelve pairs, and more than half of them have to be non-empty
            // for the comparison to mean much.
            nonEmpty += !expected.empty();
        }
    }
    EXPECT_GT(nonEmpty, 6u);  // the clauses are not all vacuous on the sample
}

TEST_F(StatusViewMethodsTest, AClauseTheParserRefusesOrAnEmptyOneRefusesTheCall)
{
    std::vector<std::string> names;
    // A clause is refused as a whole and never run up to the part that fails: the second one
    // begins like an ordinary comparison and still lists nothing. The others include a text
    // compared with a numeric column, a column compared with a column, and a bracket left open.
    for (const char* where : {"", "f._Open='OPE'; DROP TABLE objects", "f.Desc='x'", "f._PriorityID='High'",
                              "f._Open=f._Enabled", "(f._Open='OPE'", "1=1 --"}) {
        EXPECT_EQ(findFiles("CICS", "CICSPA1", std::string(where), names), RET_REFUSED) << where;
        EXPECT_TRUE(names.empty()) << where;
    }
    // A quote inside a value stays a value.
    ASSERT_EQ(findFiles("CICS", "CICSPA1", std::string("f.name='A'' OR ''1''=''1'"), names), RET_OK) << message;
    // A doubled quote is one quote inside the value, so the clause looks for a file named A' OR
    // '1'='1. It is valid and matches nothing, which is why the call succeeds with an empty list.
    EXPECT_TRUE(names.empty());
    ASSERT_EQ(findFiles("CICS", "CICSPA1", std::string("f.name='ACCTMST'"), names), RET_OK) << message;
    EXPECT_EQ(names, std::vector<std::string>{"ACCTMST"});
}


// Runs a method of the state lists on an object; the names listed, in order.
class StateListMethodsTest : public StatusViewMethodsTest {
protected:
    // Works like findFiles for any method and any set of numbered parameters, but keeps only the
    // names. A filter that is not in params is not sent at all, which means no restriction.
    int run(const char* method, const char* cid, const char* name, std::vector<std::pair<int, std::string>> params,
            std::vector<std::string>& names)
    {
        MethodCall c;
        c.user = "operator";
        c.authority = 1;
        c.obj = store->findObjByName(cid, name)->id;
        c.methodId = store->methodId(method).value_or(0);
        // State expressions go out as texts too: "=25" is an expression for the method to parse,
        // not a number.
        for (auto& [n, v] : params) c.in.push_back(MethodParamValue::ofValue(n, StoreValue::ofText(v)));
        const int r = registry.invoke(*store, c);
        message = c.message;
        names.clear();
        if (r == RET_OK)
            for (const auto& row : c.out.at(0).table.rows) names.push_back(row.at(2).s);
        return r;
    }
    // The datasets below a catalogue, found through the store alone and in the store's order, as
    // the value to compare a method's list with.
    std::vector<std::string> datasetsWhere(const char* catalogue, const std::function<bool(StoreObjId)>& keep)
    {
        std::vector<std::string> out;
        for (const auto& d : store->findDescendents(store->findObjByName("MCAT", catalogue)->id, {"DSN"}, ""))
            if (keep(d.id)) out.push_back(d.name);
        return out;
    }
};

TEST_F(StateListMethodsTest, StateExpressionsAndPatternsSelectWhatTheySay)
{
    auto is = [&](const char* attr, std::string link) {
        // The returned predicate copies attr and link, because both are parameters of the outer
        // lambda and are gone by the time the loop calls it.
        return [=, this](StoreObjId id) { return text(id, attr) == link; };
    };
    // For GetDatasets parameter 1 filters by desired state, 2 by current state, 3 by alert state
    // and 4 by a name pattern in which % stands for any run of characters. So "=25" on parameter 2
    // keeps the datasets whose current state links to "STTP-25". Two filters together keep only
    // what passes both, as the last case shows.
    struct Case {
        std::vector<std::pair<int, std::string>> params;
        std::function<bool(StoreObjId)> keep;
    } cases[] = {
        {{}, [](StoreObjId) { return true; }},
        {{{2, "=25"}}, is("CurrentState", "DSN/STCR-1/STTP-25/T/State")},
        {{{1, "=26"}}, is("DesiredState", "DSN/STCR-1/STTP-26/T/State")},
        {{{3, "=3"}}, is("AlertState", "GENC/STCR-1/ALRS-3/T/Desc")},
        {{{4, "TRD.SYSB.%LIB"}}, [&](StoreObjId id) { return store->findObj(id)->name.ends_with("LIB"); }},
        {{{4, "%.SYSB.P%"}, {3, "=1"}},
         [&](StoreObjId id) {
             return store->findObj(id)->name.find(".SYSB.P") != std::string::npos &&
                    text(id, "AlertState") == "GENC/STCR-1/ALRS-1/T/Desc";
         }},
    };
    std::vector<std::string> names;
    for (const Case& c : cases) {
        ASSERT_EQ(run("GetDatasets", "MCAT", "CATALOG.SYSB.USER", c.params, names), RET_OK) << message;
        EXPECT_EQ(names, datasetsWhere("CATALOG.SYSB.USER", c.keep)) << c.params.size();
    }
    // A volume lists the datasets on it; a system its catalogues and volumes.
    ASSERT_EQ(run("GetDatasets", "SYLV", "PRDB02", {}, names), RET_OK) << message;
    // Without this check an empty list would pass the loop below without testing anything.
    EXPECT_FALSE(names.empty());
    for (const auto& n : names) EXPECT_EQ(text(store->findObjByName("DSN", n)->id, "VolumeSerial"), "PRDB02") << n;
    ASSERT_EQ(run("GetMVSCatalogs", "MVSS", "SYSB", {{1, "%USER"}}, names), RET_OK) << message;
    // The system has two catalogues, and the pattern keeps the one whose name ends in "USER".
    EXPECT_EQ(names, std::vector<std::string>{"CATALOG.SYSB.USER"});
    ASSERT_EQ(run("GetLogicalVolumes", "MVSS", "SYSB", {{2, "=32"}}, names), RET_OK) << message;
    EXPECT_EQ(names, (std::vector<std::string>{"PRDB02", "PRDB06"}));
    ASSERT_EQ(run("GetDatasetDependencies", "DSN", "SYS1.SYSA.MASTER.FILE", {}, names), RET_OK) << message;
    // The batch job's name is read from the store instead of being written out, so the expectation
    // follows the sample if the job is renamed.
    const auto batch = store->findObj(StoreObjId{1, *store->classNumber("BATC")});
    ASSERT_TRUE(batch);
    // Compared as sets: neither the order of the dependants nor a repeated name matters here.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"CICSPA1", "CICSPA2", "DB2A", batch->name}));
}

// What an operator of Trading opens has its dependants: every dataset of
// SYSB, through its catalogues, lists what depends on it.
TEST_F(StateListMethodsTest, EveryDatasetOfSYSBListsWhatDependsOnIt)
{
    // Three separate lists, because run clears the one it fills: the loops still walk over
    // catalogs and datasets while the inner calls refill names.
    std::vector<std::string> catalogs, datasets, names;
    ASSERT_EQ(run("GetMVSCatalogs", "MVSS", "SYSB", {}, catalogs), RET_OK) << message;
    ASSERT_EQ(catalogs.size(), 2u);
    size_t seen = 0;
    for (const std::string& catalog : catalogs) {
        ASSERT_EQ(run("GetDatasets", "MCAT", catalog.c_str(), {}, datasets), RET_OK) << message;
        for (const std::string& dataset : datasets) {
            ++seen;
            ASSERT_EQ(run("GetDatasetDependencies", "DSN", dataset.c_str(), {}, names), RET_OK) << message;
            EXPECT_FALSE(names.empty()) << dataset;
        }
    }
    // Counts the datasets visited over both catalogues, so lists that came back short or empty
    // cannot let the loops pass unnoticed.
    EXPECT_EQ(seen, 16u);
}

// An address space names the system that reports it as the system's name
// and its SMF id, as the list shows them.
TEST_F(StateListMethodsTest, AnAddressSpaceNamesItsReportingSystemByName)
{
    // Filled by hand because run gives back only the names, while this test reads other columns of
    // the table.
    MethodCall c;
    c.user = "operator";
    c.authority = 1;
    c.obj = store->findObjByName("MVSS", "SYSB")->id;
    c.methodId = store->methodId("GetMVSAddressSpaces").value_or(0);
    ASSERT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
    const MethodTable& t = c.out.at(0).table;
    ASSERT_FALSE(t.rows.empty());
    // Fixes the positions before the loop relies on them: a column moved within the table stops
    // the test here instead of comparing the wrong cells.
    ASSERT_EQ(t.columns.at(3).name, "ReportingSystem");
    ASSERT_EQ(t.columns.at(5).name, "SMFID");
    for (const auto& row : t.rows) {
        EXPECT_EQ(row.at(3).s, "SYSB") << row.at(2).s;
        // The expected id comes from the system object the method was called on, so each address
        // space must carry that system's own value.
        EXPECT_EQ(row.at(5).s, text(c.obj, "SMFID")) << row.at(2).s;
    }
}

// Every logical volume wants a state ("Online"): none has desired state 0.
TEST_F(StateListMethodsTest, LogicalVolumesCarryTheirDesiredState)
{
    // The same list is asked for three times: unfiltered, with desired state 31 and with desired
    // state 0.
    std::vector<std::string> all, online, none;
    ASSERT_EQ(run("GetLogicalVolumes", "MVSS", "SYSA", {}, all), RET_OK) << message;
    ASSERT_EQ(run("GetLogicalVolumes", "MVSS", "SYSA", {{1, "=31"}}, online), RET_OK) << message;
    ASSERT_EQ(run("GetLogicalVolumes", "MVSS", "SYSA", {{1, "=0"}}, none), RET_OK) << message;
    EXPECT_EQ(all.size(), 6u);
    // All six volumes want state 31, so this filter removes none of them and leaves their order as
    // it was.
    EXPECT_EQ(online, all);
    EXPECT_TRUE(none.empty());
}

TEST_F(StateListMethodsTest, AnythingButAStateNumberOrAPatternIsRefused)
{
    std::vector<std::string> names;
    // The values go to different state parameters to show that each one is parsed strictly. An
    // empty expression is refused and does not mean "no filter", and "=1 or 1=1" is refused
    // although it starts with the valid "=1".
    for (auto [param, value] : std::vector<std::pair<int, std::string>>{
             {2, ""}, {2, "=x"}, {2, "25; DROP TABLE objects"}, {3, "=1 or 1=1"}, {1, "name='x'"}}) {
        EXPECT_EQ(run("GetDatasets", "MCAT", "CATALOG.SYSB.USER", {{param, value}}, names), RET_REFUSED) << value;
        EXPECT_TRUE(names.empty());
    }
    // A quote in a pattern is a character of the name, never the end of a text.
    ASSERT_EQ(run("GetDatasets", "MCAT", "CATALOG.SYSB.USER", {{4, "%' OR '1'='1"}}, names), RET_OK) << message;
    // The pattern is accepted as an ordinary one and succeeds with an empty list, since no dataset
    // of the catalogue has a name ending that way.
    EXPECT_TRUE(names.empty());
}

}  // namespace
