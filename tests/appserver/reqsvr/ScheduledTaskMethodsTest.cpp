// Scheduled tasks on the stand-in server: the next-run calculator (month
// ends, leap days, weeks over a new year, daylight-saving gaps and repeats),
// the strict reading of a task's call, who may run and stop a task, what a
// run does with the call and records, the listing of an object's tasks, and
// runs at their times with the rights of the task's owner.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "ScheduledTaskMethods.h"
#include "ReqSvrServer.h"
#include "ServiceFixture.h"
#include "StoreFixture.h"

#include "../../fixtures/ZoneScope.h"

namespace {

using namespace ScheduledTaskMethods;

// Dates and times are plain numbers written digit by digit: 20230131 is 31 January 2023 and 60000
// is 06:00:00. The tests start from this once-a-day schedule and change only the fields that
// matter to them.
Schedule daily(int32_t start, int32_t time)
{
    Schedule s;
    s.freqType = 4;
    s.freqSubType = 1;
    s.freqInterval = 1;
    s.activeStartDate = start;
    s.activeStartTime = time;
    return s;
}

TEST(NextRun, FollowsTheStatedRules)
{
    // Day 31 each month. In a shorter month the run falls on the last day, so the cases expect 30
    // April, 29 February 2024 and 28 February 2023.
    Schedule monthEnd = daily(20230131, 60000);
    monthEnd.freqType = 16;
    monthEnd.freqInterval = 31;
    monthEnd.freqRecurrenceFactor = 1;
    // The weekdays are a bit set: 42 is 2 + 8 + 32. The start, 15 December 2024, is a Sunday and
    // opens the first week; with a factor of 2 the next one begins on 29 December. That gives runs
    // on 30 December, 1 and 3 January, and then 13 January.
    Schedule weekly = daily(20241215, 63000);
    weekly.freqType = 8;
    weekly.freqInterval = 42;  // Monday, Wednesday, Friday
    weekly.freqRecurrenceFactor = 2;
    // Slots at 0:00, 2:00, 4:00 and so on by the clock on the wall. On the day the clocks go
    // forward in Berlin the 2:00 slot does not exist and runs at 3:00, while the next stays at
    // 4:00.
    Schedule twoHours = daily(20240301, 0);
    twoHours.freqSubType = 8;
    twoHours.freqSubInterval = 2;
    // The end of the window belongs to it: after 8:45 the next run is 9:00, and after 9:00 it is
    // 8:00 on the following day.
    Schedule quarterHours = daily(20240301, 80000);
    quarterHours.freqSubType = 4;
    quarterHours.freqSubInterval = 15;
    quarterHours.activeEndTime = 90000;
    // Here the interval is the number of a weekday and not a bit set as in the weekly schedule.
    // The last Friday of December 2024 is the 27th.
    Schedule lastFriday = daily(20240105, 170000);
    lastFriday.freqType = 32;
    lastFriday.freqRelativeInterval = 16;
    lastFriday.freqInterval = 6;
    lastFriday.freqRecurrenceFactor = 1;
    Schedule once = daily(20240331, 23000);
    once.freqType = 1;
    // Days are counted from the start date, not from the moment asked about: 1, 4 and 7 January,
    // so a question on 2 January gives the 4th.
    Schedule everyThird = daily(20240101, 120000);
    everyThird.freqInterval = 3;
    Schedule ended = daily(20240101, 120000);
    ended.activeEndDate = 20240630;

    struct Case {
        const char* what;
        const char* zone;
        Schedule schedule;
        WallTime after;
        std::optional<WallTime> next;
    };
    // The moment asked about is itself excluded. Asking at 06:00 on 30 April, when a run is due,
    // gives 31 May; this lets a caller pass the time of the last run and get the one after it.
    const Case cases[] = {
        {"day 31 in April", "UTC", monthEnd, {20240401, 0}, WallTime{20240430, 60000}},
        {"day 31 in February of a leap year", "UTC", monthEnd, {20240201, 0}, WallTime{20240229, 60000}},
        {"day 31 in February of a common year", "UTC", monthEnd, {20230201, 0}, WallTime{20230228, 60000}},
        {"day 31 in a long month", "UTC", monthEnd, {20240430, 60000}, WallTime{20240531, 60000}},
        {"weekly over New Year, the week of the start counts", "UTC", weekly, {20241227, 0},
         WallTime{20241230, 63000}},
        {"weekly: the next day of the same week", "UTC", weekly, {20241230, 63000}, WallTime{20250101, 63000}},
        {"weekly: a week off after the Friday", "UTC", weekly, {20250103, 63000}, WallTime{20250113, 63000}},
        {"midnight is a time", "UTC", daily(20240101, 0), {20241214, 0}, WallTime{20241215, 0}},
        {"every 2 hours on a 23-hour day", "Europe/Berlin", twoHours, {20240331, 10000}, WallTime{20240331, 30000}},
        {"every 2 hours after the gap", "Europe/Berlin", twoHours, {20240331, 30000}, WallTime{20240331, 40000}},
        {"a time in the gap runs when it ends", "Europe/Berlin", once, {20240330, 0}, WallTime{20240331, 30000}},
        {"a repeated time runs once", "Europe/Berlin", daily(20240101, 23000), {20241027, 23000},
         WallTime{20241028, 23000}},
        {"midnight skipped by the clock", "America/Santiago", daily(20240101, 0), {20240907, 120000},
         WallTime{20240908, 10000}},
        {"every 15 minutes within the window", "UTC", quarterHours, {20240510, 84500}, WallTime{20240510, 90000}},
        {"every 15 minutes: after the window the next day", "UTC", quarterHours, {20240510, 90000},
         WallTime{20240511, 80000}},
        {"last Friday of the month", "UTC", lastFriday, {20241201, 0}, WallTime{20241227, 170000}},
        {"every third day from the start", "UTC", everyThird, {20240102, 0}, WallTime{20240104, 120000}},
        {"the end date has passed", "UTC", ended, {20240701, 0}, std::nullopt},
        {"a one-time task that ran", "UTC", once, {20240401, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The zone is set for the length of one case, so the clock changes of Berlin or Santiago
        // do not carry over into the next.
        ZoneScope zone(c.zone);
        EXPECT_EQ(nextRun(c.schedule, c.after), c.next);
    }
}

TEST(NextRun, SchedulesThatCannotRunHaveNone)
{
    // Lies after the usual start date, so that a schedule here has no next run because of its own
    // settings and not because of the question.
    const WallTime after{20240601, 0};
    Schedule onDemand = daily(20240101, 0);
    onDemand.freqType = 2;
    Schedule disabled = daily(20240101, 0);
    disabled.enabled = false;
    Schedule noStart = daily(0, 0);
    Schedule zeroDays = daily(20240101, 0);
    zeroDays.freqInterval = 0;
    Schedule noDays = daily(20240101, 0);
    // A weekly schedule with no weekday chosen. The calculator has to answer with nothing and not
    // search for a day that never comes.
    noDays.freqType = 8;
    noDays.freqRecurrenceFactor = 1;
    noDays.freqInterval = 0;
    // The window would run from 22:00 to 02:00. An end earlier than the start is not taken as
    // reaching into the next day.
    Schedule overMidnight = daily(20240101, 220000);
    overMidnight.freqSubType = 8;
    overMidnight.freqSubInterval = 1;
    overMidnight.activeEndTime = 20000;
    Schedule zeroMinutes = daily(20240101, 0);
    zeroMinutes.freqSubType = 4;
    Schedule endBeforeStart = daily(20240601, 0);
    endBeforeStart.activeEndDate = 20240501;
    // Day 31 is moved to the end of a shorter month, but a number that no month has is no day at
    // all and gives no run.
    Schedule day45 = daily(20240101, 0);
    day45.freqType = 16;
    day45.freqInterval = 45;
    day45.freqRecurrenceFactor = 1;
    ZoneScope zone("UTC");
    for (const Schedule& s : {onDemand, disabled, noStart, zeroDays, noDays, overMidnight, zeroMinutes,
                              endBeforeStart, day45})
        EXPECT_EQ(nextRun(s, after), std::nullopt) << s.freqType << "/" << s.freqSubType;
}

// A call is an optional class code, an underscore and the method, then the quoted class, the
// object number and named arguments. Text that does not fit as a whole gives no command, and
// nothing is read in part.
TEST(TaskCommand, IsReadStrictly)
{
    struct Case {
        const char* text;
        bool reads;
        const char* method;
        size_t args;
    };
    // A class code before the underscore must match the quoted class, so "CICS_Run" with 'MVSS' is
    // not read. Either kind of quote will do, and spaces around the comma and the equals sign are
    // allowed. Text after the last argument, an open quote or a value that is neither quoted nor a
    // number makes the call unreadable.
    const Case cases[] = {
        {"_SendMVSFileStatusReq 'MVSS',1,@FileName='SYS1.PARMLIB',@Priority=2", true, "SendMVSFileStatusReq", 2},
        {"MVSS_SendMVSFileStatusReq 'MVSS',1,@FileName='A'", true, "SendMVSFileStatusReq", 1},
        {"_Run \"MVSS\",7, @Text = 'it''s; rm -rf /'", true, "Run", 1},
        {"_Run 'MVSS',7", true, "Run", 0},
        {"CICS_Run 'MVSS',7", false, nullptr, 0},
        {"rm -rf /", false, nullptr, 0},
        {"_Run 'MVSS',1; rm -rf /", false, nullptr, 0},
        {"_Run 'MVSS',1,@A='x' extra", false, nullptr, 0},
        {"_Run 'MVSS',1,@A=$(id)", false, nullptr, 0},
        {"_Run 'MVSS',1,@A='open", false, nullptr, 0},
        {"_Run 'MV SS',1", false, nullptr, 0},
        {"_Run 'MVSS',", false, nullptr, 0},
        {"", false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto cmd = parseCommand(c.text);
        // Stops the test when the outcome is not the expected one, so that the lines below never
        // look into a command that is missing.
        ASSERT_EQ(cmd.has_value(), c.reads);
        if (!cmd) continue;
        EXPECT_EQ(cmd->method, c.method);
        EXPECT_EQ(cmd->args.size(), c.args);
    }
    // A doubled quote inside a quoted value stands for one quote, and a semicolon there is
    // ordinary text: 'it''s; rm -rf /' is read as it's; rm -rf / and remains a single argument.
    auto quoted = parseCommand("_Run \"MVSS\",7, @Text = 'it''s; rm -rf /'");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->cid, "MVSS");
    EXPECT_EQ(quoted->objNo, 7);
    EXPECT_EQ(quoted->args[0].value, "it's; rm -rf /");
    EXPECT_TRUE(quoted->args[0].quoted);
}

class ScheduledTasks : public StoreFixture {
protected:
    // 2024-12-15 10:00:00 in the zone of the test.
    static std::time_t fixedNow()
    {
        // The year counts from 1900 and the month from 0, so 124 and 11 mean December 2024. With
        // -1 in tm_isdst, mktime decides about daylight saving by the zone in force.
        std::tm tm{};
        tm.tm_year = 124;
        tm.tm_mon = 11;
        tm.tm_mday = 15;
        tm.tm_hour = 10;
        tm.tm_isdst = -1;
        return std::mktime(&tm);
    }
    // The class numbers are written out so that ids can be formed without a lookup; they must
    // agree with those of the store.
    static constexpr int16_t kMVSS = 20, kSTSK = 3400;

    // The user name goes with the level: 2 is admin, and other levels use operator. An unknown
    // method becomes -1, so the registry finds out about it and not this helper.
    MethodCall call(const char* method, StoreObjId obj, int authority)
    {
        MethodCall c;
        c.session = "s1";
        c.user = authority == 2 ? "admin" : "operator";
        c.authority = authority;
        c.obj = obj;
        c.methodId = store->methodId(method).value_or(-1);
        return c;
    }
    StoreObjId task(int no) const { return {no, kSTSK}; }
    // A missing value reads as an empty text here and as 0 in the helper below, which keeps the
    // comparisons short but does not tell the two cases apart.
    std::string text(StoreObjId id, const char* attr) { return store->objAttr(id, attrId(attr)).value_or(StoreValue{}).s; }
    int64_t number(StoreObjId id, const char* attr) { return store->objAttr(id, attrId(attr)).value_or(StoreValue{}).i; }
    void setText(StoreObjId id, const char* attr, const std::string& v)
    {
        ASSERT_TRUE(store->setObjAttr(id, {attrId(attr), StoreValue::ofText(v)}));
    }

    // The zone stays set for as long as the fixture lives. The registry gets fixedNow as a
    // function and may call it later, so a zone that ended earlier would change what 10:00 means.
    ZoneScope zone{"UTC"};
    MethodRegistry registry = withScheduledTaskMethods(MethodRegistry::withCoreMethods(), &fixedNow);
};

// The right comes from level 2 or from the task's tag. A tag that marks an operator task opens it
// to level 1, but not to level 0.
TEST_F(ScheduledTasks, RunAndStopAreForTheModifyRightOrOperatorTasks)
{
    struct Case {
        const char* tag;
        int level;
        int run;
    };
    // Upper and lower case do not matter, and "operator" alone is enough. "Oper" is too short and
    // an empty tag gives no right, so both are refused at level 1.
    const Case cases[] = {
        {"Operator May Run Task", 1, RET_OK},     {"OPERATOR MAY RUN TASK", 1, RET_OK},
        {"operator", 1, RET_OK},                  {"Administrator Only Task", 1, RET_REFUSED},
        {"Oper", 1, RET_REFUSED},                 {"", 1, RET_REFUSED},
        {"Administrator Only Task", 2, RET_OK},   {"Operator May Run Task", 2, RET_OK},
        {"Operator May Run Task", 0, RET_REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at level " + std::to_string(c.level));
        // One task serves all the cases, and its tag is rewritten before each one.
        setText(task(1), "tagadditionalinfo", c.tag);
        MethodCall run = call(kRunScheduledTask, task(1), c.level);
        EXPECT_EQ(registry.invoke(*store, run), c.run) << run.message;
        MethodCall stop = call(kStopScheduledTask, task(1), c.level);
        // Nothing is ever left running: a permitted stop says that nothing was stopped.
        EXPECT_EQ(registry.invoke(*store, stop), c.run == RET_OK ? RET_FAILED : RET_REFUSED);
        if (c.run == RET_OK) {
            EXPECT_NE(stop.message.find("not running"), std::string::npos);
        }
    }
}

TEST_F(ScheduledTasks, ARunRunsTheCallOnTheTargetAndRecordsWhatHappened)
{
    struct Case {
        const char* command;
        int result;
        int level;  // the last run's completion level recorded
    };
    // The outcome of the called method becomes the outcome of the run: even when the method
    // refuses its values, the run counts as failed and not as refused, because the caller was
    // allowed to start it.
    const Case cases[] = {
        {"_SendMVSFileStatusReq 'MVSS',1,@FileName='SYS1.PARMLIB',@Priority=2", RET_OK, 1},
        {"MVSS_SendMVSFileStatusReq 'MVSS',1,@FileName='PAY.MASTER'", RET_OK, 1},
        // the method refuses its values
        {"_SendMVSFileStatusReq 'MVSS',1,@FileName='X',@Priority=12", RET_FAILED, 0},
        // a value of the wrong type, a parameter the method does not have
        {"_SendMVSFileStatusReq 'MVSS',1,@FileName='X',@Priority='high'", RET_FAILED, 0},
        {"_SendMVSFileStatusReq 'MVSS',1,@FileName='X',@Shell='sh'", RET_FAILED, 0},
        // another object than the task's target, a method tasks may not run, no call at all
        {"_SendMVSFileStatusReq 'MVSS',2,@FileName='X'", RET_FAILED, 0},
        {"_GetLinks 'MVSS',1", RET_FAILED, 0},
        {"_ExecSQL 'MVSS',1,@Query='x'", RET_FAILED, 0},
        {"/bin/sh -c 'touch /tmp/x'", RET_FAILED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        setText(task(2), "command", c.command);
        // Sets a level that no case expects. If the run recorded nothing, the 5 would still be
        // there and fail the check, where an old 0 or 1 could pass unnoticed.
        ASSERT_TRUE(store->setObjAttr(task(2), {attrId("lastruncompletionlevel"), StoreValue::ofLong(5)}));
        MethodCall run = call(kRunScheduledTask, task(2), 2);
        EXPECT_EQ(registry.invoke(*store, run), c.result) << run.message;
        if (c.result != RET_OK) {
            EXPECT_FALSE(run.message.empty());
        }
        EXPECT_EQ(number(task(2), "lastruncompletionlevel"), c.level);
        // Date and time are recorded after a failed run as well. They come from the fixed clock,
        // 10:00:00 on 15 December 2024, which is written 100000.
        EXPECT_EQ(number(task(2), "lastrundate"), 20241215);
        EXPECT_EQ(number(task(2), "lastruntime"), 100000);
    }
}

TEST_F(ScheduledTasks, AnObjectListsItsTasksWithTheirRuns)
{
    // The listing is asked for at level 1, so seeing an object's tasks does not take the right to
    // run them.
    auto list = [&](StoreObjId obj) {
        MethodCall c = call(kGetScheduledTasks, obj, 1);
        EXPECT_EQ(registry.invoke(*store, c), RET_OK) << c.message;
        return c;
    };
    MethodCall c = list({1, kMVSS});
    ASSERT_EQ(c.out.size(), 1u);
    const MethodTable& t = c.out[0].table;
    // Finds a column by name, so the test does not depend on their order. An unknown name is
    // reported as a failure and gives column 0, which lets the remaining checks go on.
    auto col = [&](const char* name) {
        for (size_t i = 0; i < t.columns.size(); ++i)
            if (t.columns[i].name == name) return i;
        ADD_FAILURE() << name;
        return size_t(0);
    };
    ASSERT_EQ(t.rows.size(), 8u);
    for (const auto& row : t.rows) {
        EXPECT_EQ(row[col("src_id")].i, 1);
        EXPECT_EQ(row[col("src_cid")].s, "MVSS");
        EXPECT_EQ(row[col("cid")].s, "STSK");
        const int64_t no = row[col("id")].i;
        SCOPED_TRACE(no);
        // The next run is counted from the clock and not from the last run. At 10:00 on the 15th
        // that day's midnight has passed, so it is the 16th, although the last recorded run was on
        // the 14th.
        if (no == 1) {  // daily at midnight, last ran at midnight
            EXPECT_EQ(row[col("lastrundatetime")].s, "20241214000000");
            EXPECT_EQ(row[col("nextrundatetime")].s, "20241216000000");
            EXPECT_EQ(row[col("nextrundate")].i, 20241216);
            EXPECT_EQ(row[col("nextruntime")].i, 0);
        }
        // The run at 10:15 lies a quarter of an hour after the fixed clock, so it still falls on
        // the same day.
        if (no == 2) {
            EXPECT_EQ(row[col("nextrundatetime")].s, "20241215101500");
        }
        if (no == 5) {
            EXPECT_EQ(row[col("nextrundatetime")].s, "20241231230000");
        }
        // The last run of this task reads as an empty text and not as a row of zeros.
        if (no == 7) {
            EXPECT_EQ(row[col("lastrundatetime")].s, "");
        }
        if (no == 8) {
            EXPECT_EQ(row[col("nextrundatetime")].s, "");  // on demand
        }
    }
    // Another system has none of them; a line-of-business entry lists its system's.
    EXPECT_TRUE(list({2, kMVSS}).out[0].table.rows.empty());
    // The link runs from the entry to the system, so the search gives the system as destination
    // and takes the entry from the source.
    auto entries = store->findLinks("LOBL", std::nullopt, StoreObjId{1, kMVSS});
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(list(entries[0].src).out[0].table.rows.size(), 8u);
}

// The window leaves out its start and takes in its end. Windows that follow one another therefore
// find a run exactly once: the midnight run belongs to the window ending at midnight and not to
// the one beginning there.
TEST_F(ScheduledTasks, ATaskIsDueOnceItsTimeHasCome)
{
    // Task 1 runs daily at midnight; task 2 is due at 10:15 on 2024-12-15.
    auto due = [&](WallTime after, WallTime upTo, int no) {
        // Other tasks may be due in the same window, so only the presence of the one asked about
        // is checked.
        const std::vector<StoreObjId> tasks = dueTasks(*store, after, upTo);
        return std::find(tasks.begin(), tasks.end(), task(no)) != tasks.end();
    };
    EXPECT_TRUE(due({20241214, 235930}, {20241215, 0}, 1));
    EXPECT_FALSE(due({20241215, 0}, {20241215, 30}, 1));  // its run was in the window before
    EXPECT_FALSE(due({20241214, 235930}, {20241214, 235959}, 1));
    // The same rule at the second: a window from 10:14:59 to 10:15:00 holds the run, and one that
    // starts at 10:15:00 does not.
    EXPECT_TRUE(due({20241215, 101459}, {20241215, 101500}, 2));
    EXPECT_FALSE(due({20241215, 101500}, {20241215, 101600}, 2));
}

// Nobody calls here, so the rights are looked up from the owner's name when the run takes place.
// An owner who is unknown or left empty has none, even for a task that operators may run.
TEST_F(ScheduledTasks, ARunAtItsTimeHasTheRightsOfTheTasksOwnerAsTheyAreNow)
{
    // Sets the levels that the owners have at the time of the run. "gone" is deliberately not
    // among them.
    store->setUser("admin", "a", 2, 1000);
    store->setUser("operator", "o", 1, 1000);
    store->setUser("demoted", "d", 1, 1000);
    struct Case {
        const char* owner;
        const char* tag;
        int result;
        int level;  // the completion level recorded
    };
    const Case cases[] = {
        {"admin", "Administrator Only Task", RET_OK, 1},
        {"operator", "Operator May Run Task", RET_OK, 1},
        // the caller's rights do not count: there is none
        {"operator", "Administrator Only Task", RET_REFUSED, 0},
        {"demoted", "Administrator Only Task", RET_REFUSED, 0},
        {"gone", "Operator May Run Task", RET_REFUSED, 0},
        {"", "Operator May Run Task", RET_REFUSED, 0},
    };
    const WallTime at{20241215, 100000};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.owner) + ", " + c.tag);
        setText(task(2), "owner", c.owner);
        setText(task(2), "tagadditionalinfo", c.tag);
        // As in the test of runs by call, the 5 shows that a level was really written, here also
        // for a refused run.
        ASSERT_TRUE(store->setObjAttr(task(2), {attrId("lastruncompletionlevel"), StoreValue::ofLong(5)}));
        EXPECT_EQ(runAsOwner(registry, *store, task(2), at), c.result);
        EXPECT_EQ(number(task(2), "lastruncompletionlevel"), c.level);
        // A refusal leaves its date as well, so the task shows that its time came and that it was
        // not simply passed over.
        EXPECT_EQ(number(task(2), "lastrundate"), 20241215);
    }
}

TEST_F(ScheduledTasks, TheServerRunsATaskAtItsTimeAsItsOwner)
{
    store->setUser("admin", "a", 2, 1000);
    // Task 2 (the administrator's, for administrators only) once, two seconds from now.
    const WallTime at = wallTimeOf(std::time(nullptr) + 2);
    // Clearing the last run date is what makes the wait below work, since it takes a date other
    // than 0 as the sign that the task ran.
    for (auto [attr, value] : {std::pair{"freqtype", 1}, {"activestartdate", at.date},
                               {"activestarttimeofday", at.time}, {"lastrundate", 0}})
        ASSERT_TRUE(store->setObjAttr(task(2), {attrId(attr), StoreValue::ofLong(value)}));
    // The run is checked for success, which depends on the owner being an administrator. Stopping
    // here keeps a change in the sample from looking like a fault of the server.
    ASSERT_EQ(text(task(2), "owner"), "admin");
    ReqSvrServer::Options o;
    o.tcpEndpoint = "0";
    o.probeInterval = std::chrono::milliseconds(0);
    // Short against the ten seconds allowed below, so that the wait is governed by the task's own
    // time and not by this interval.
    o.taskInterval = std::chrono::milliseconds(100);
    ReqSvrServer server(*store, o);
    ASSERT_TRUE(server.Start());
    // The limit uses the steady clock, which a change of the system time does not move. The loop
    // ends as soon as the date appears, so the full ten seconds pass only when no run is recorded.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (number(task(2), "lastrundate") == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The server is stopped before the results are compared, so that it no longer works on the
    // store while they are read.
    server.Stop();
    // Compared with the date of the planned time, not with today's, so a run planned just across
    // midnight is judged correctly.
    EXPECT_EQ(number(task(2), "lastrundate"), at.date);
    EXPECT_EQ(number(task(2), "lastruncompletionlevel"), 1);
}

// Tasks made through the service: the owner is the creating user and stays so.
class TaskOwners : public ServiceFixture {};

TEST_F(TaskOwners, TheServerStampsTheCreatorAsOwnerAndNoClientChangesIt)
{
    constexpr int16_t kMVSS = 20;
    StoreObjId made{};
    // The client sends another owner along with the new task. The creation succeeds all the same,
    // but the value sent is replaced by the name of the user whose token was used.
    ASSERT_EQ(create(adminToken, "STSK", {1, kMVSS}, "STKL",
                     {{attrId("owner"), StoreValue::ofText("operator")},
                      {attrId("description"), StoreValue::ofText("Parmlib now")}},
                     &made),
              RET_OK);
    auto owner = [&] { return store->objAttr(made, attrId("owner")).value_or(StoreValue{}).s; };
    EXPECT_EQ(owner(), "admin");
    // The administrator who owns the task is refused like the operator, so the owner does not
    // depend on the rights of whoever asks.
    for (const std::string* token : {&adminToken, &opToken})
        EXPECT_EQ(setAttr(*token, made, attrId("owner"), StoreValue::ofText("operator")), RET_REFUSED);
    EXPECT_EQ(owner(), "admin");
    // Another attribute of the same task can still be changed, which shows that the refusals above
    // concern the owner and not the task as a whole.
    EXPECT_EQ(setAttr(adminToken, made, attrId("description"), StoreValue::ofText("Parmlib at noon")), RET_OK);
}

}  // namespace
