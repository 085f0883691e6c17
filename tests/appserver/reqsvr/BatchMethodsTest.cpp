// The batch workload methods against the sample enterprise: the cycles and
// jobs with their filters, predecessor links, and moving scheduled times.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "BatchMethods.h"
#include "MethodRegistry.h"
#include "ObjIDVText.h"
#include "StoreFixture.h"

namespace {

// Builds the 16 bytes of a system time value by hand: eight 16-bit fields, low byte first, in the
// order year, month, weekday, day, hour, minute, second, millisecond. The year 2026 is 0x07EA, so
// the value starts with the bytes EA 07. Weekday and millisecond stay 0, and the date is not
// checked against the calendar, which lets a test build 30 February.
StoreValue at(const char* when)
{
    int v[6] = {};
    std::sscanf(when, "%d-%d-%d %d:%d:%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    // The third field is the weekday, so the day of the month goes fourth. Dropping the 0 would
    // shift every field after the month.
    const int parts[8] = {v[0], v[1], 0, v[2], v[3], v[4], v[5], 0};
    std::string bytes(16, '\0');
    for (int i = 0; i < 8; ++i) {
        bytes[2 * i] = static_cast<char>(parts[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(parts[i] >> 8);
    }
    return StoreValue::ofText(bytes, StoreValue::SystemTime);
}

// "YYYY-MM-DD hh:mm" of a system time, or "-".
std::string text(const std::optional<StoreValue>& v)
{
    // A missing value or one of another type gives "-", so a comparison with an expected time
    // fails with a readable text instead of reading an empty optional.
    if (!v || v->type != StoreValue::SystemTime) return "-";
    return v->asText().substr(0, 16);
}

// Drives the batch methods through the registry as a client call would. A test runs call(), which
// leaves its result in last, then reads that result with names() and cell(). attr() goes past the
// methods to the store, to show what a call really changed. Since each call() replaces last,
// anything needed later must be copied out before the next one.
class BatchMethodsTest : public StoreFixture {
protected:
    using Params = std::vector<std::pair<int, StoreValue>>;
    // Params pairs a method's parameter number with its value, so a test can leave out numbers or
    // give them in any order. Authority 2 runs as the administrator and the default 1 as an
    // operator. The object must exist in the sample, because the lookup is dereferenced unchecked.
    int call(const char* method, const char* cid, const char* name, const Params& params, int authority = 1)
    {
        // Starting from an empty call matters because parameters are appended below: without it,
        // those of the previous call would be sent again and its rows could be taken for this
        // call's.
        last = MethodCall{};
        last.user = authority == 2 ? "admin" : "operator";
        last.authority = authority;
        last.obj = store->findObjByName(cid, name)->id;
        last.methodId = store->methodId(method).value_or(0);
        for (const auto& [no, v] : params) last.in.push_back(MethodParamValue::ofValue(no, v));
        return registry.invoke(*store, last);
    }
    // The names of the rows of the last call, in order.
    std::vector<std::string> names() const
    {
        // Column 2 holds the name in the tables read here. A call without output gives an empty
        // list, just as an empty table does, so the tests check the return code first.
        std::vector<std::string> out;
        if (!last.out.empty())
            for (const auto& row : last.out.at(0).table.rows) out.push_back(row.at(2).s);
        return out;
    }
    // A cell of the last call's row of that name, by column name.
    StoreValue cell(const std::string& row, const char* column) const
    {
        // Needs a call that returned a table, since at(0) throws otherwise. If several rows share
        // the name, the first one counts.
        const MethodTable& t = last.out.at(0).table;
        for (size_t c = 0; c < t.columns.size(); ++c)
            if (t.columns[c].name == column)
                for (const auto& r : t.rows)
                    if (r.at(2).s == row) return r.at(c);
        // An unknown row or column marks the test as failed but lets it run on with a default
        // value.
        ADD_FAILURE() << row << " / " << column;
        return {};
    }
    std::optional<StoreValue> attr(const char* cid, const char* name, const char* attribute)
    {
        return store->objAttr(store->findObjByName(cid, name)->id, attrId(attribute));
    }
    // Gives the text form of a single object id. The tests join several of these with commas to
    // make the id list that OffsetScheduleTimes takes as parameter 1.
    std::string idText(const char* cid, const char* name)
    {
        const auto o = store->findObjByName(cid, name);
        return ObjIDVText::encode({ObjID(static_cast<uint32_t>(o->id.no), static_cast<uint16_t>(o->id.cls))});
    }
    static StoreValue textValue(const std::string& s) { return StoreValue::ofText(s); }
    static StoreValue number(int64_t n) { return StoreValue::ofLong(n); }

    // The batch methods are added on top of the core ones, so both can be reached through the same
    // registry.
    MethodRegistry registry = BatchMethods::withBatchMethods(MethodRegistry::withCoreMethods());
    MethodCall last;
};

TEST_F(BatchMethodsTest, CyclesOfASystemAndASetFilteredByState)
{
    ASSERT_EQ(call("GetBatchCycles", "MVSS", "SYSA", {}), RET_OK) << last.message;
    EXPECT_EQ(names(), (std::vector<std::string>{"PAYROLL DAILY", "PAYROLL NIGHTLY"}));
    EXPECT_EQ(cell("PAYROLL NIGHTLY", "CurrentStateID").i, 65);
    EXPECT_EQ(cell("PAYROLL DAILY", "schedule").s, "Daily 06:00");
    EXPECT_EQ(cell("PAYROLL DAILY", "TotalRuns").i, 120);
    EXPECT_EQ(text(cell("PAYROLL NIGHTLY", "CurrEstComplete")), "2026-02-01 01:15");

    // Parameter 2 is compared with the current state: 65 is the CurrentStateID read from PAYROLL
    // NIGHTLY above, so only that cycle remains.
    ASSERT_EQ(call("GetBatchCycles", "MVSS", "SYSA", {{2, textValue("=65")}}), RET_OK);
    EXPECT_EQ(names(), (std::vector<std::string>{"PAYROLL NIGHTLY"}));
    ASSERT_EQ(call("GetBatchCycles", "BCYS", "SYSB Production Batch", {{1, textValue("=42")}}), RET_OK);
    // The whole vector is compared, so the order is part of the result; here it is not
    // alphabetical.
    EXPECT_EQ(names(), (std::vector<std::string>{"TRADING SETTLEMENT", "TRADING REPORTS"}));
    // Expressions are parsed strictly and bound: anything but "=n" is refused.
    for (const char* bad : {"=41 OR 1=1", "41; DROP TABLE objects", "='x'", ""})
        EXPECT_EQ(call("GetBatchCycles", "MVSS", "SYSA", {{2, textValue(bad)}}), RET_REFUSED) << bad;

    ASSERT_EQ(call("GetBatchCycleSets", "MVSS", "SYSB", {}), RET_OK);
    EXPECT_EQ(names(), (std::vector<std::string>{"SYSB Production Batch"}));
    EXPECT_EQ(cell("SYSB Production Batch", "scheduleset").s, "PRODB");
    // A well-formed pattern that matches nothing succeeds with no rows, unlike a malformed
    // expression, which is refused.
    ASSERT_EQ(call("GetBatchCycleSets", "MVSS", "SYSB", {{1, textValue("TEST%")}}), RET_OK);
    EXPECT_TRUE(names().empty());
}

TEST_F(BatchMethodsTest, JobsOfACycleByEstimatedStartWithTheirKeyJobsAndFilters)
{
    ASSERT_EQ(call("GetBatchCycleJobs", "BTCY", "PAYROLL DAILY", {}), RET_OK) << last.message;
    EXPECT_EQ(names(), (std::vector<std::string>{"PAYD10", "PAYD20", "PAYD30", "PAYD40", "PAYD50", "PAYD60"}));
    EXPECT_EQ(cell("PAYD30", "batc_id").i, 1);  // stands for ABACKUP
    // 0 marks an entry that stands for no key job.
    EXPECT_EQ(cell("PAYD20", "batc_id").i, 0);
    EXPECT_EQ(cell("PAYD30", "CurrentStateID").i, 53);  // BCJ_RUNNING
    EXPECT_EQ(cell("PAYD30", "npred").i, 1);
    EXPECT_EQ(cell("PAYD60", "nsucc").i, 0);
    EXPECT_EQ(cell("PAYD10", "schedtime").s, "06:00");
    EXPECT_EQ(text(cell("PAYD20", "CurrEstStart")), "2026-01-06 06:10");

    // The nightly cycle lists its linked key job among its entries, by time.
    ASSERT_EQ(call("GetBatchCycleJobs", "BTCY", "PAYROLL NIGHTLY", {}), RET_OK);
    EXPECT_EQ(names(), (std::vector<std::string>{"PAYN10", "PAYN20", "PAYN30", "PAYN40", "PAYN50", "PAYN60",
                                                 "AEXTRACT"}));
    // This row is the key job object itself, class BATC, whereas PAYD30 above is a BCJ entry that
    // only refers to one.
    EXPECT_EQ(cell("AEXTRACT", "cid").s, "BATC");
    EXPECT_EQ(cell("AEXTRACT", "batc_id").i, 2);
    EXPECT_EQ(cell("PAYN30", "npred").i, 1);

    // Parameter 6 selects by key job (1 without, 2 with) and parameter 5 by schedule (1
    // unscheduled, 2 scheduled). Filters given together must all hold: 5=2 drops PAYD60 and 6=1
    // drops PAYD30, which leaves four jobs. The swapped date is a valid day, 1 June, so it yields
    // an empty list and not a refusal.
    struct Case {
        const char* what;
        Params params;
        std::vector<std::string> jobs;
    } cases[] = {
        {"key jobs", {{6, number(2)}}, {"PAYD30"}},
        {"non-key jobs", {{6, number(1)}}, {"PAYD10", "PAYD20", "PAYD40", "PAYD50", "PAYD60"}},
        {"unscheduled", {{5, number(1)}}, {"PAYD60"}},
        {"scheduled non-key", {{5, number(2)}, {6, number(1)}}, {"PAYD10", "PAYD20", "PAYD40", "PAYD50"}},
        {"the day, month first", {{4, textValue("01/06/2026")}}, {"PAYD10", "PAYD20", "PAYD30", "PAYD40", "PAYD50", "PAYD60"}},
        {"day and month swapped", {{4, textValue("06/01/2026")}}, {}},
        {"name pattern", {{3, textValue("PAYD_0")}}, {"PAYD10", "PAYD20", "PAYD30", "PAYD40", "PAYD50", "PAYD60"}},
        {"running", {{2, textValue("=53")}}, {"PAYD30"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(call("GetBatchCycleJobs", "BTCY", "PAYROLL DAILY", c.params), RET_OK) << c.what << last.message;
        EXPECT_EQ(names(), c.jobs) << c.what;
    }
    // Refused are a date in year-first form, a day that does not exist, a date without leading
    // zeros, and selector values outside the accepted ones.
    for (const Params& bad : std::vector<Params>{{{4, textValue("2026-01-06")}}, {{4, textValue("02/30/2026")}},
                                                 {{4, textValue("1/6/2026")}}, {{5, number(4)}}, {{6, number(0)}}})
        EXPECT_EQ(call("GetBatchCycleJobs", "BTCY", "PAYROLL DAILY", bad), RET_REFUSED);
    // A job that is no longer a key job lists as a plain entry.
    ASSERT_TRUE(store->setObjAttr(store->findObjByName("BATC", "ABACKUP")->id,
                                  {attrId("KeyStatus"), StoreValue::ofLong(1, StoreValue::ULong)}));
    // PAYD30 was the only match of this filter before, through ABACKUP. Changing the key job's
    // KeyStatus is enough to empty the list; the entry itself was not touched.
    ASSERT_EQ(call("GetBatchCycleJobs", "BTCY", "PAYROLL DAILY", {{6, number(2)}}), RET_OK);
    EXPECT_TRUE(names().empty());
}

TEST_F(BatchMethodsTest, PredecessorsAreLinkedOnlyWithTheRightAndNeverInACycle)
{
    ASSERT_EQ(call("GetPredecessors", "BCJ", "PAYD30", {}), RET_OK);
    EXPECT_EQ(names(), (std::vector<std::string>{"PAYD20"}));
    ASSERT_EQ(call("GetSuccessors", "BCJ", "PAYD30", {}), RET_OK);
    EXPECT_EQ(names(), (std::vector<std::string>{"PAYD40"}));

    // Parameter 1 names the class of the predecessor and parameter 2 its number within that class.
    const Params abackup = {{1, textValue("BATC")}, {2, StoreValue::ofLong(1, StoreValue::ULong)}};
    EXPECT_EQ(call("AddPredecessor", "BCJ", "PAYD20", abackup, 1), RET_REFUSED);  // an operator may not
    EXPECT_EQ(call("AddPredecessor", "BCJ", "PAYD20", abackup, 2), RET_OK) << last.message;
    ASSERT_EQ(call("GetPredecessors", "BCJ", "PAYD20", {}), RET_OK);
    // Sorted because the order of the predecessors is not what is checked here.
    auto listed = names();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"ABACKUP", "PAYD10"}));
    // Once more changes nothing.
    EXPECT_EQ(call("AddPredecessor", "BCJ", "PAYD20", abackup, 2), RET_OK);
    // Counts the links in the store itself: PAYD10 and ABACKUP, with no second link for the
    // repeated call. PRED links run from the predecessor to the job that waits.
    EXPECT_EQ(store->findLinks("PRED", std::nullopt, store->findObjByName("BCJ", "PAYD20")->id).size(), 2u);

    const auto bcj = [&](int no) { return Params{{1, textValue("BCJ")}, {2, StoreValue::ofLong(no, StoreValue::ULong)}}; };
    // PAYD10 leads to PAYD20, PAYD30 and PAYD40 in turn, so the refusal has to look along the
    // chain and not just at PAYD10's own links.
    EXPECT_EQ(call("AddPredecessor", "BCJ", "PAYD10", bcj(6), 2), RET_REFUSED);  // PAYD60 waits for PAYD10
    EXPECT_EQ(call("AddPredecessor", "BCJ", "PAYD10", bcj(1), 2), RET_REFUSED);  // itself
    EXPECT_EQ(call("AddPredecessor", "BCJ", "PAYD10", bcj(999), 2), RET_REFUSED);
    EXPECT_EQ(call("AddPredecessor", "BCJ", "PAYD10", {{1, textValue("MVSS")}, {2, StoreValue::ofLong(1, StoreValue::ULong)}}, 2),
              RET_REFUSED);
    // None of the refused calls may leave a link behind.
    EXPECT_EQ(store->findLinks("PRED", std::nullopt, store->findObjByName("BCJ", "PAYD10")->id).size(), 0u);
}

// The navigator of every job of SYSB's cycles has something to show: each
// job but a cycle's first waits for another, and each but the last has a
// successor; the panes list the jobs the counts say.
TEST_F(BatchMethodsTest, EveryJobOfSYSBsCyclesHasItsPredecessorsOrSuccessors)
{
    ASSERT_EQ(call("GetBatchCycles", "MVSS", "SYSB", {}), RET_OK) << last.message;
    // Copied because the calls in the loop replace the result that names() reads.
    const std::vector<std::string> cycles = names();
    ASSERT_EQ(cycles.size(), 2u);
    for (const std::string& cycle : cycles) {
        ASSERT_EQ(call("GetBatchCycleJobs", "BTCY", cycle.c_str(), {}), RET_OK) << last.message;
        const std::vector<std::string> jobs = names();
        ASSERT_GE(jobs.size(), 2u) << cycle;
        // The counts are collected for all jobs before the loop below, whose calls overwrite the
        // job list that cell() reads.
        std::map<std::string, std::pair<int64_t, int64_t>> counts;
        for (const std::string& job : jobs) counts[job] = {cell(job, "npred").i, cell(job, "nsucc").i};
        for (size_t i = 0; i < jobs.size(); ++i) {
            SCOPED_TRACE(cycle + " " + jobs[i]);
            const auto [npred, nsucc] = counts[jobs[i]];
            // Relies on the list being in order of estimated start, so that index 0 is the cycle's
            // first job.
            if (i > 0) {
                EXPECT_GT(npred, 0);
            }
            if (i + 1 < jobs.size()) {
                EXPECT_GT(nsucc, 0);
            }
            // Looks each job up as a BCJ, so a key job listed as a BATC row in these cycles would
            // not be found.
            ASSERT_EQ(call("GetPredecessors", "BCJ", jobs[i].c_str(), {}), RET_OK) << last.message;
            EXPECT_EQ(static_cast<int64_t>(names().size()), npred);
            ASSERT_EQ(call("GetSuccessors", "BCJ", jobs[i].c_str(), {}), RET_OK) << last.message;
            EXPECT_EQ(static_cast<int64_t>(names().size()), nsucc);
        }
    }
}

// A cycle's offset moves what its lists show: the estimated start and end
// of each of its jobs (its own and its key jobs, each once, even when the
// list names one too), and a longer duration in the cycle list's column.
TEST_F(BatchMethodsTest, ACyclesOffsetMovesItsJobsAndTheDurationItsListShows)
{
    // PAYROLL NIGHTLY starts 2026-01-31 22:00, its jobs ten minutes apart;
    // AEXTRACT is its key job, at 23:50.
    const std::string cycle = idText("BTCY", "PAYROLL NIGHTLY");
    // Parameter 2 chooses what moves, 1 the times and 3 the duration, and parameter 3 is the
    // number of minutes. 135 minutes take 22:00 to 00:15 on the next day, which is also the next
    // month.
    const Params later = {{1, textValue(cycle + "," + idText("BCJ", "PAYN20"))}, {2, number(1)}, {3, number(135)}};
    ASSERT_EQ(call("OffsetScheduleTimes", "BCYS", "SYSA Production Batch", later, 2), RET_OK) << last.message;
    EXPECT_EQ(text(attr("BTCY", "PAYROLL NIGHTLY", "CurrEstStart")), "2026-02-01 00:15");
    const struct {
        const char* cid;
        const char* name;
        const char* start;
        const char* complete;
    } moved[] = {
        {"BCJ", "PAYN10", "2026-02-01 00:15", "2026-02-01 00:23"},
        {"BCJ", "PAYN20", "2026-02-01 00:25", "2026-02-01 00:33"},  // named as well: once
        {"BCJ", "PAYN60", "2026-02-01 01:05", "2026-02-01 01:13"},
        {"BATC", "AEXTRACT", "2026-02-01 02:05", "2026-02-01 02:35"},
        {"BCJ", "PAYD10", "2026-01-06 06:00", "2026-01-06 06:08"},  // another cycle's job stays
    };
    for (const auto& m : moved) {
        EXPECT_EQ(text(attr(m.cid, m.name, "CurrEstStart")), m.start) << m.name;
        EXPECT_EQ(text(attr(m.cid, m.name, "CurrEstComplete")), m.complete) << m.name;
    }
    // The duration: the one the list shows grows with the estimate; a cycle
    // without one shows the estimate grown.
    const Params longer = {{1, textValue(cycle + "," + idText("BTCY", "PAYROLL DAILY"))}, {2, number(3)}, {3, number(20)}};
    ASSERT_EQ(call("OffsetScheduleTimes", "MVSS", "SYSA", longer, 2), RET_OK) << last.message;
    // The 195 minutes from 22:00 to 01:15, plus 20.
    EXPECT_EQ(attr("BTCY", "PAYROLL NIGHTLY", "CurrEstDuration")->i, 215);
    EXPECT_EQ(attr("BTCY", "PAYROLL NIGHTLY", "EstDuration")->i, 200);
    EXPECT_EQ(attr("BTCY", "PAYROLL DAILY", "EstDuration")->i, 110);
    EXPECT_EQ(text(attr("BCJ", "PAYN10", "CurrEstStart")), "2026-02-01 00:15") << "a longer cycle moves no job";
    ASSERT_EQ(call("GetBatchCycles", "MVSS", "SYSA", {}), RET_OK);
    EXPECT_EQ(cell("PAYROLL NIGHTLY", "EstDuration").i, 200);
    const Params unset = {{1, textValue(idText("BTCY", "TRADING REPORTS"))}, {2, number(3)}, {3, number(30)}};
    ASSERT_EQ(call("OffsetScheduleTimes", "MVSS", "SYSB", unset, 2), RET_OK) << last.message;
    EXPECT_EQ(attr("BTCY", "TRADING REPORTS", "EstDuration")->i, 300);
    // A duration the list shows that would turn negative: nothing changes.
    const Params shorter = {{1, textValue(cycle)}, {2, number(3)}, {3, number(-210)}};
    EXPECT_EQ(call("OffsetScheduleTimes", "MVSS", "SYSA", shorter, 2), RET_REFUSED);
    EXPECT_EQ(attr("BTCY", "PAYROLL NIGHTLY", "CurrEstDuration")->i, 215);
}

TEST_F(BatchMethodsTest, OffsetsMoveTheEstimatedTimesOfJobsBelowTheTargetAcrossMidnight)
{
    const std::string two = idText("BCJ", "PAYN10") + "," + idText("BATC", "AEXTRACT");
    // Parameter 4 carries the text "admin", yet the operator's call below is refused: the right
    // comes from the authority of the call, not from a parameter.
    const Params minus90 = {{1, textValue(two)}, {2, number(1)}, {3, number(-90)}, {4, textValue("admin")}};
    EXPECT_EQ(call("OffsetScheduleTimes", "BTCY", "PAYROLL NIGHTLY", minus90, 1), RET_REFUSED);  // operator
    EXPECT_EQ(text(attr("BCJ", "PAYN10", "CurrEstStart")), "2026-01-31 22:00");
    ASSERT_EQ(call("OffsetScheduleTimes", "BTCY", "PAYROLL NIGHTLY", minus90, 2), RET_OK) << last.message;
    EXPECT_EQ(text(attr("BCJ", "PAYN10", "CurrEstStart")), "2026-01-31 20:30");
    // 23:50 less 90 minutes.
    EXPECT_EQ(text(attr("BATC", "AEXTRACT", "CurrEstStart")), "2026-01-31 22:20");
    EXPECT_EQ(text(attr("BATC", "AEXTRACT", "CurrEstComplete")), "2026-01-31 22:50");  // back over midnight
    // Forward again by 01:30 twice: over midnight and the month's end.
    const Params plus180 = {{1, textValue(two)}, {2, number(1)}, {3, number(180)}};
    ASSERT_EQ(call("OffsetScheduleTimes", "MVSS", "SYSA", plus180, 2), RET_OK) << last.message;
    EXPECT_EQ(text(attr("BATC", "AEXTRACT", "CurrEstStart")), "2026-02-01 01:20");
    // A duration grows the job and moves its end, not its start.
    const Params longer = {{1, textValue(idText("BCJ", "PAYN10"))}, {2, number(3)}, {3, number(30)}};
    ASSERT_EQ(call("OffsetScheduleTimes", "BTCY", "PAYROLL NIGHTLY", longer, 2), RET_OK);
    // 8 minutes plus 30.
    EXPECT_EQ(attr("BCJ", "PAYN10", "CurrEstDuration")->i, 38);
    EXPECT_EQ(text(attr("BCJ", "PAYN10", "CurrEstStart")), "2026-01-31 23:30");

    // Every id must lie below the target, or nothing moves at all.
    const std::string stranger = idText("BCJ", "PAYN20") + "," + idText("BCJ", "PAYD10");
    // PAYN20 belongs to this cycle and PAYD10 to PAYROLL DAILY. The valid id stands first in the
    // list, so its unchanged time shows that nothing is written before all ids have been checked.
    EXPECT_EQ(call("OffsetScheduleTimes", "BTCY", "PAYROLL NIGHTLY",
                   {{1, textValue(stranger)}, {2, number(1)}, {3, number(60)}}, 2),
              RET_REFUSED);
    EXPECT_EQ(text(attr("BCJ", "PAYN20", "CurrEstStart")), "2026-01-31 22:10");
    // In order: a kind of move that is not accepted, an offset of zero, one that is too large, an
    // empty id after the last comma, a duration that would fall to 38 - 600, and no id list at
    // all.
    for (const Params& bad : std::vector<Params>{
             {{1, textValue(two)}, {2, number(2)}, {3, number(60)}},
             {{1, textValue(two)}, {2, number(1)}, {3, number(0)}},
             {{1, textValue(two)}, {2, number(1)}, {3, number(600000)}},
             {{1, textValue(two + ",")}, {2, number(1)}, {3, number(60)}},
             {{1, textValue(idText("BCJ", "PAYN10"))}, {2, number(3)}, {3, number(-600)}},
             {{2, number(1)}, {3, number(60)}}})
        EXPECT_EQ(call("OffsetScheduleTimes", "BTCY", "PAYROLL NIGHTLY", bad, 2), RET_REFUSED);
    // Still the time left by the move of 180 minutes: 20:30 plus three hours.
    EXPECT_EQ(text(attr("BCJ", "PAYN10", "CurrEstStart")), "2026-01-31 23:30");
}

TEST_F(BatchMethodsTest, MinutesAreAddedOnTheNaiveCalendar)
{
    // The pair around 1 March shows the leap year rule: an hour before 00:30 is 29 February in
    // 2028 but 28 February in 2027. The last case takes off exactly one day, and the clock time
    // stays the same.
    struct Case {
        const char* from;
        int64_t minutes;
        const char* to;
    } cases[] = {
        {"2026-01-31 23:30:00", 90, "2026-02-01 01:00"},
        {"2028-02-28 23:00:00", 120, "2028-02-29 01:00"},
        {"2028-03-01 00:30:00", -60, "2028-02-29 23:30"},
        {"2027-03-01 00:30:00", -60, "2027-02-28 23:30"},
        {"2026-12-31 23:59:00", 1, "2027-01-01 00:00"},
        // A wall-clock time that does not exist where the clocks go forward is kept as the naive time it is.
        {"2026-03-29 01:30:00", 60, "2026-03-29 02:30"},
        {"2026-10-25 02:45:00", -1440, "2026-10-24 02:45"},
    };
    for (const Case& c : cases) {
        // addMinutes returns an optional; an empty one becomes "-" in text() and fails the
        // comparison.
        auto moved = BatchMethods::addMinutes(at(c.from), c.minutes);
        EXPECT_EQ(text(moved), c.to) << c.from << " " << c.minutes;
    }
    // A date that is not on the calendar gives no value instead of rolling over into March. The
    // same goes for a value that is plain text and not a system time, even if it reads like a
    // date.
    EXPECT_FALSE(BatchMethods::addMinutes(at("2026-02-30 00:00:00"), 1));
    EXPECT_FALSE(BatchMethods::addMinutes(StoreValue::ofText("2026-01-01"), 1));
}

}  // namespace
