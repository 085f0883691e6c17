// The scheduled checks methods against the sample enterprise: the checks of
// the objects below an object, their filters under each method's own
// parameter names, and next evaluations computed at each call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "MetaSchema.h"
#include "MethodRegistry.h"
#include "ModelCatalog.h"
#include "ScheduledCheckMethods.h"
#include "StoreFixture.h"

namespace {

// Takes the year and month as people write them and shifts them to what std::tm stores: 2026
// becomes 126 and January becomes 0. The weekday, the day of the year and the daylight-saving flag
// stay 0.
std::tm at(int y, int m, int d, int hour, int minute, int second = 0)
{
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(ScheduledCheckTimes, TheNextEvaluationIsComputedFromTheMomentOfTheCall)
{
    // An offset is counted from the call and keeps its seconds: 23:58:30 plus 6 minutes is
    // 00:04:30 of the next day. A clock time is still due today when it equals the moment of the
    // call, and moves to tomorrow one second later. When both are given, the offset wins. "-"
    // stands for no next evaluation, as for an hour of 24, an hour of one digit, or an offset that
    // is too large or has trailing text.
    const struct {
        const char* timeExpr;
        const char* intTimeExpr;
        std::tm now;
        const char* next;
    } cases[] = {
        {"", "+6", at(2026, 1, 31, 23, 58, 30), "2026-02-01 00:04:30"},
        {"", "-4", at(2028, 3, 1, 0, 2), "2028-02-29 23:58:00"},
        {"19:30", "", at(2028, 2, 29, 19, 0), "2028-02-29 19:30:00"},
        {"19:30", "", at(2028, 2, 29, 20, 0), "2028-03-01 19:30:00"},
        {"19:30", "", at(2028, 2, 29, 19, 30, 0), "2028-02-29 19:30:00"},
        {"19:30", "", at(2028, 2, 29, 19, 30, 1), "2028-03-01 19:30:00"},
        // the night the clocks go forward: the naive time is what it says
        {"02:30", "", at(2026, 3, 29, 1, 0), "2026-03-29 02:30:00"},
        {"19:30", "+1", at(2026, 1, 1, 0, 0), "2026-01-01 00:01:00"},
        {"24:00", "", at(2026, 1, 1, 0, 0), "-"},
        {"7:30", "", at(2026, 1, 1, 0, 0), "-"},
        {"", "+1x", at(2026, 1, 1, 0, 0), "-"},
        {"", "+99999", at(2026, 1, 1, 0, 0), "-"},
        {"", "", at(2026, 1, 1, 0, 0), "-"},
    };
    for (const auto& c : cases) {
        const auto next = ScheduledCheckMethods::nextEvaluation(c.timeExpr, c.intTimeExpr, c.now);
        // The first 19 characters are the date and time down to the second, as in "2026-02-01
        // 00:04:30"; what follows them is not compared.
        EXPECT_EQ(next ? next->asText().substr(0, 19) : "-", c.next) << c.timeExpr << c.intTimeExpr;
    }
}

class ScheduledCheckMethodsTest : public StoreFixture {
protected:
    using Params = std::vector<std::pair<int, StoreValue>>;
    int call(const char* method, const char* cid, const char* name, const Params& params)
    {
        // The object is found by class and name and dereferenced at once, so the name must exist
        // in the sample.
        return call(method, store->findObjByName(cid, name)->id, params);
    }
    int call(const char* method, StoreObjId obj, const Params& params)
    {
        // Starts from an empty call each time. Output left over from an earlier call would
        // otherwise pass for the result of one that was refused.
        last = MethodCall{};
        last.user = "operator";
        last.authority = 1;
        last.obj = obj;
        // A name the store does not know becomes method 0, so a misspelt name shows up in the
        // result code of the call and not here.
        last.methodId = store->methodId(method).value_or(0);
        for (const auto& [no, v] : params) last.in.push_back(MethodParamValue::ofValue(no, v));
        return registry.invoke(*store, last);
    }
    // The rows' values of a column, sorted.
    std::vector<std::string> column(const char* name) const
    {
        // An unknown column gives an empty list. Sorting makes the expected lists independent of
        // the order of the rows, and at(0) throws when the call returned no table.
        std::vector<std::string> out;
        const MethodTable& t = last.out.at(0).table;
        for (size_t c = 0; c < t.columns.size(); ++c)
            if (t.columns[c].name == name)
                for (const auto& r : t.rows) out.push_back(r.at(c).asText());
        std::sort(out.begin(), out.end());
        return out;
    }
    static StoreValue text(const char* s) { return StoreValue::ofText(s); }
    using Names = std::vector<std::string>;

    // The scheduled-check methods are added to the core methods, so one registry serves both.
    MethodRegistry registry = ScheduledCheckMethods::withScheduledCheckMethods(MethodRegistry::withCoreMethods());
    MethodCall last;
};

TEST_F(ScheduledCheckMethodsTest, ThresholdChecksOfTheObjectsBelowWithTheirFilters)
{
    // Without parameters nothing is filtered, and the checks of both batch classes below the
    // system appear. The call on a single batch cycle then shows that the chosen object's own
    // check is included.
    ASSERT_EQ(call("GetScheduledChecksX", "MVSS", "SYSA", {}), RET_OK);
    EXPECT_EQ(column("name"), (Names{"ABILLING END", "AEXTRACT START", "PAYROLL DAILY END", "PAYROLL NIGHTLY START"}));
    EXPECT_EQ(column("TargetCID"), (Names{"BATC", "BATC", "BTCY", "BTCY"}));
    ASSERT_EQ(call("GetScheduledChecksX", "BTCY", "PAYROLL NIGHTLY", {}), RET_OK);
    EXPECT_EQ(column("name"), (Names{"PAYROLL NIGHTLY START"}));

    // A text filter takes a pattern with "%", a number filter an operator with a value. Several
    // filters narrow each other: parameter 6 with "=1" leaves the two PAYROLL checks, and
    // parameter 2 with "=2" takes PAYROLL NIGHTLY START away, so only PAYROLL DAILY END remains.
    const struct {
        Params params;
        Names names;
    } cases[] = {
        {{{1, text("PAYROLL%")}}, {"PAYROLL DAILY END", "PAYROLL NIGHTLY START"}},
        {{{2, text("=1")}}, {"AEXTRACT START", "PAYROLL NIGHTLY START"}},
        {{{3, text("=3")}}, {"ABILLING END", "PAYROLL NIGHTLY START"}},
        {{{4, text("=2")}}, {"AEXTRACT START", "PAYROLL DAILY END"}},
        {{{5, text("=3")}}, {"ABILLING END"}},
        {{{6, text("=2")}}, {"ABILLING END", "AEXTRACT START"}},
        {{{6, text("=1")}, {2, text("=2")}}, {"PAYROLL DAILY END"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(call("GetScheduledChecksX", "MVSS", "SYSA", c.params), RET_OK) << c.params.at(0).second.s;
        EXPECT_EQ(column("name"), c.names) << c.params.at(0).second.s;
    }
}

TEST_F(ScheduledCheckMethodsTest, ChecksFallDueAroundEveryCallAndTheRangeIsOfNaiveTimes)
{
    // The moment is taken once, so that the bounds of the range and the check at a fixed time are
    // computed from the same clock reading.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The checks due in -4, +6 and +9 minutes are due at every call.
    auto around = [&](int minutes) {
        // Builds the signed offset that nextEvaluation reads: -5 becomes "-5" and 7 becomes "+7",
        // as a plus sign has to be written out.
        return ScheduledCheckMethods::nextEvaluation("", (minutes < 0 ? "-" : "+") + std::to_string(std::abs(minutes)),
                                                     local)
            ->asText()
            .substr(0, 19);
    };
    // The range runs from 5 minutes before to 7 minutes after, which takes in the checks due at -4
    // and +6 and leaves out the one at +9. The spare minute at each end absorbs the time that
    // passes between reading the clock here and the call.
    ASSERT_EQ(call("GetScheduledChecksX", "MVSS", "SYSA", {{7, text(around(-5).c_str())}, {8, text(around(7).c_str())}}),
              RET_OK);
    Names due{"PAYROLL DAILY END", "PAYROLL NIGHTLY START"};
    // AEXTRACT's check runs at 23:50 each day: due too when the test runs then.
    const std::string extract = ScheduledCheckMethods::nextEvaluation("23:50", "", local)->asText().substr(0, 19);
    // These texts have a fixed width with the year first, so comparing them as strings compares
    // the times. The name goes in at the front because the expected list must be sorted like the
    // column.
    if (extract >= around(-5) && extract <= around(7)) due.insert(due.begin(), "AEXTRACT START");
    EXPECT_EQ(column("name"), due);

    // The refused values are a date in another notation, a day that February does not have, a
    // number filter with more text after the number, a number filter without an operator, and a
    // number where a text is wanted.
    const Params refused[] = {{{7, text("01/31/2026 00:00:00")}}, {{8, text("2026-02-30 00:00:00")}},
                              {{2, text("=1 OR 1=1")}},           {{6, text("BATC")}},
                              {{1, StoreValue::ofLong(3)}}};
    for (const Params& p : refused) {
        EXPECT_EQ(call("GetScheduledChecksX", "MVSS", "SYSA", p), RET_REFUSED) << p.at(0).second.asText();
        EXPECT_TRUE(last.out.empty());
    }
}

// The View menu offers both views on every object that holds child events:
// each runs its method there, and an object no check looks at has none,
// whether chosen itself or through its line-of-business entry.
TEST_F(ScheduledCheckMethodsTest, EveryObjectTheViewsAreOfferedOnRunsTheirMethods)
{
    const auto catalog = ModelCatalogCache().get(*store);
    const int32_t offeredBy = store->methodId("FindChildEvents").value_or(0);
    // Stops here when the method is unknown, because the loop below would otherwise ask about a
    // method number that means nothing.
    ASSERT_NE(offeredBy, 0);
    for (const char* method : {"GetScheduledChecksX", "GetScheduledChecks"}) {
        SCOPED_TRACE(method);
        const int32_t id = store->methodId(method).value_or(0);
        for (const auto& row : store->metaRows(MetaSchema::ObjClass)) {
            // The rule goes one way: a class that offers child events must have the method, while
            // a class that has the method need not offer child events.
            if (catalog->methodBound(row[0].s, offeredBy)) {
                EXPECT_TRUE(catalog->methodBound(row[0].s, id)) << row[0].s;
            }
        }
        const StoreObjId region = store->findObjByName("CICS", "CICSPA1")->id;
        const StoreObjId entry{14, *store->classNumber("LOB")};  // stands for CICSPA1
        // No checks is a success with an empty table. A refusal or a missing table would count as
        // a failure.
        for (StoreObjId obj : {region, entry}) {
            ASSERT_EQ(call(method, obj, {}), RET_OK) << last.message;
            ASSERT_EQ(last.out.size(), 1u);
            EXPECT_TRUE(last.out[0].table.rows.empty());
        }
        // An entry shows the checks of the object it stands for, as that object does.
        ASSERT_EQ(call(method, "MVSS", "SYSA", {}), RET_OK);
        // The system must show at least one check first, or two empty tables would pass for
        // agreement. The entry is then held to the same number of rows.
        const size_t checks = last.out.at(0).table.rows.size();
        EXPECT_GT(checks, 0u);
        ASSERT_EQ(call(method, StoreObjId{10, *store->classNumber("LOB")}, {}), RET_OK);  // stands for SYSA
        EXPECT_EQ(last.out.at(0).table.rows.size(), checks);
    }
}

TEST_F(ScheduledCheckMethodsTest, RuleChecksTakeTheirOwnParameterNames)
{
    // The rule checks are told apart by their notes. With two notes in the unfiltered result, each
    // case below shows which of them a filter keeps.
    ASSERT_EQ(call("GetScheduledChecks", "MVSS", "SYSA", {}), RET_OK);
    EXPECT_EQ(column("Note"), (Names{"Daily payroll ends by 07:45", "Nightly payroll must start"}));
    // The numbers are those of this method and differ from the other one's: the text pattern is
    // parameter 12 here and parameter 1 there. The case with two entries shows again that filters
    // are combined.
    const struct {
        Params params;
        Names notes;
    } cases[] = {
        {{{8, text("=0")}}, {"Daily payroll ends by 07:45"}},
        {{{11, text("=0")}}, {"Nightly payroll must start"}},
        {{{2, text("=2")}, {6, text("=3")}}, {"Nightly payroll must start"}},
        {{{12, text("Daily%")}}, {"Daily payroll ends by 07:45"}},
        {{{10, text("=1")}}, {"Nightly payroll must start"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(call("GetScheduledChecks", "MVSS", "SYSA", c.params), RET_OK);
        EXPECT_EQ(column("Note"), c.notes) << c.params.at(0).second.s;
    }
    // the method's parameters are named as its view sends them
    EXPECT_TRUE(store->methodId("GetScheduledChecks").has_value());
    // A filter value is read as a whole. A valid beginning does not save it when other text
    // follows.
    EXPECT_EQ(call("GetScheduledChecks", "MVSS", "SYSA", {{8, text("=1; DROP TABLE objects")}}), RET_REFUSED);
}

}  // namespace
