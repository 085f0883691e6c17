/*
 * Works with tasks whose timing, command and last run are attributes of task objects. scheduleOf
 * gathers the timing into a Schedule and nextRun walks the days from there, asking runsOn for the
 * day and timesOfDay for the times; both the task list and dueTasks rest on it. A run parses the
 * command, checks it against the task's target, invokes it and records the outcome. runAsOwner
 * takes the registered run method too, so the same rights test applies to it. Dates and times are
 * decimal integers, yyyymmdd and hhmmss, in local time.
 */
#include "ScheduledTaskMethods.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "MetaSchema.h"
#include "QELLog.h"
#include "ReqSvrStore.h"
#include "ServerRights.h"

namespace ScheduledTaskMethods {
namespace {

// ---- civil dates (proleptic Gregorian), as days since 1970-01-01

int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February are counted to the year before, so that a year starts in March and the
    // leap day is its last day.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: April
    // gives 155 / 5 = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days. For 1970-01-01 the era is 4 and its day 135080, and
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Reverses daysFromCivil and packs the date as yyyymmdd, so that 0 gives 19700101.
int32_t civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The three corrections take the leap days out before the division by 365. On the last day of
    // an era, 146096, they leave 145999 and so year 399, where the plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the next calendar year, which is added back here.
    return static_cast<int32_t>((y + (m <= 2)) * 10000 + m * 100 + d);
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int monthLength(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table.
    return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

bool validDate(int32_t ymd) {
    const int y = ymd / 10000, m = ymd / 100 % 100, d = ymd % 100;
    // The month is tested before monthLength uses it as an index. 20230229 is refused, 20240229
    // accepted.
    return y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= monthLength(y, m);
}

bool validTime(int32_t hms) {
    return hms >= 0 && hms / 10000 < 24 && hms / 100 % 100 < 60 && hms % 100 < 60;
}

int64_t dayNumber(int32_t ymd) {
    return daysFromCivil(ymd / 10000, static_cast<unsigned>(ymd / 100 % 100), static_cast<unsigned>(ymd % 100));
}

// 0 Sunday ... 6 Saturday.
int weekday(int64_t days) { return static_cast<int>(((days % 7) + 7 + 4) % 7); }

// Times are stepped in seconds because hhmmss does not add up: one minute after 95900 is 100000,
// not 96000.
int seconds(int32_t hms) { return hms / 10000 * 3600 + hms / 100 % 100 * 60 + hms % 100; }
int32_t hhmmss(int s) { return s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60; }

// The times of day at which a task runs on one of its days, ascending;
// empty when the daily frequency cannot run.
std::vector<int32_t> timesOfDay(const Schedule& s) {
    if (!validTime(s.activeStartTime)) return {};
    // A one-time task and a task that runs once a day need only the start time; interval and end
    // time are not looked at.
    if (s.freqType == 1 || s.freqSubType == 1) return {s.activeStartTime};
    if (s.freqSubType != 4 && s.freqSubType != 8) return {};
    // The interval has to be positive or the loop below would not end. An end before the start
    // gives no times, so the daily window cannot cross midnight.
    if (s.freqSubInterval <= 0 || !validTime(s.activeEndTime) || s.activeEndTime < s.activeStartTime) return {};
    const int step = s.freqSubInterval * (s.freqSubType == 4 ? 60 : 3600);
    std::vector<int32_t> times;
    // The end time is included when a step lands on it: every 30 minutes from 80000 to 93000 gives
    // 80000, 83000, 90000 and 93000.
    for (int t = seconds(s.activeStartTime); t <= seconds(s.activeEndTime); t += step) times.push_back(hhmmss(t));
    return times;
}

// The day of month `y`-`m` that a monthly relative task names; 0 for none.
int relativeDay(const Schedule& s, int y, int m) {
    // Collects the days of the month that fit freqInterval, then picks one by
    // freqRelativeInterval. In January 2024 the Fridays are 5, 12, 19 and 26, so interval 6 with
    // relative interval 16 gives 26.
    const int len = monthLength(y, m);
    std::vector<int> days;
    const int64_t first = daysFromCivil(y, static_cast<unsigned>(m), 1);
    for (int d = 1; d <= len; ++d) {
        const int wd = weekday(first + d - 1);
        const int kind = s.freqInterval;
        // 1 to 7 stand for Sunday to Saturday, one more than weekday returns; 8 takes any day, 9
        // Monday to Friday, 10 Saturday and Sunday.
        const bool fits = (kind >= 1 && kind <= 7 && wd == kind - 1) || kind == 8 ||
                          (kind == 9 && wd >= 1 && wd <= 5) || (kind == 10 && (wd == 0 || wd == 6));
        if (fits) days.push_back(d);
    }
    if (days.empty()) return 0;
    // 1, 2, 4 and 8 pick the first to fourth fitting day and 16 the last. The 0 for anything else
    // matches no day of a month in runsOn.
    switch (s.freqRelativeInterval) {
    case 1: return days[0];
    case 2: return days.size() > 1 ? days[1] : 0;
    case 4: return days.size() > 2 ? days[2] : 0;
    case 8: return days.size() > 3 ? days[3] : 0;
    case 16: return days.back();
    default: return 0;
    }
}

// Whether the task runs on `day`; nullopt when the schedule can never run.
std::optional<bool> runsOn(const Schedule& s, int32_t startDate, int32_t day) {
    // nextRun starts no earlier than the start date, so the distances in days, weeks and months
    // below are not negative.
    const int64_t from = dayNumber(startDate), today = dayNumber(day);
    const int y = day / 10000, m = day / 100 % 100, d = day % 100;
    const int months = (y - startDate / 10000) * 12 + (m - startDate / 100 % 100);
    switch (s.freqType) {
    case 4:
        // An interval of 0 would divide by zero. The empty result, unlike false, also ends
        // nextRun's search at once instead of letting it try each day up to the horizon.
        if (s.freqInterval <= 0) return std::nullopt;
        return (today - from) % s.freqInterval == 0;
    case 8: {
        // Only the seven low bits stand for weekdays, 1 for Sunday up to 64 for Saturday; without
        // one of them no day can fit.
        if (s.freqRecurrenceFactor <= 0 || (s.freqInterval & 0x7f) == 0) return std::nullopt;
        // Weeks are counted from Sunday to Sunday, not from the start date. With a start on
        // Wednesday 2024-01-03 and a factor of 2, Monday the 8th is in week 1 and left out, Monday
        // the 15th is in week 2 and runs.
        const int64_t weeks = ((today - weekday(today)) - (from - weekday(from))) / 7;
        return weeks % s.freqRecurrenceFactor == 0 && (s.freqInterval & (1 << weekday(today))) != 0;
    }
    case 16:
        if (s.freqRecurrenceFactor <= 0 || s.freqInterval < 1 || s.freqInterval > 31) return std::nullopt;
        // A day the month does not have falls on its last day: 31 runs on 30 April and on 28 or 29
        // February.
        return months % s.freqRecurrenceFactor == 0 && d == std::min(s.freqInterval, monthLength(y, m));
    case 32:
        if (s.freqRecurrenceFactor <= 0 || s.freqInterval < 1 || s.freqInterval > 10) return std::nullopt;
        if (s.freqRelativeInterval != 1 && s.freqRelativeInterval != 2 && s.freqRelativeInterval != 4 &&
            s.freqRelativeInterval != 8 && s.freqRelativeInterval != 16)
            return std::nullopt;
        return months % s.freqRecurrenceFactor == 0 && d == relativeDay(s, y, m);
    default:
        return std::nullopt;
    }
}

// How far ahead a next run is looked for: beyond the longest period a
// schedule can have (every 52 weeks, every 12 months).
constexpr int kHorizonDays = 800;

std::time_t localInstant(WallTime w) {
    std::tm tm{};
    tm.tm_year = w.date / 10000 - 1900;
    tm.tm_mon = w.date / 100 % 100 - 1;
    tm.tm_mday = w.date % 100;
    tm.tm_hour = w.time / 10000;
    tm.tm_min = w.time / 100 % 100;
    tm.tm_sec = w.time % 100;
    // -1 lets mktime find out whether daylight saving time applies on that date. It also shifts a
    // wall time the clock skips, which runTimeOf uses to notice one.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// An attribute name the store does not know, an unset attribute and a value that is not an integer
// all give the default.
int32_t attrValue(const ReqSvrStore& store, StoreObjId id, const char* name, int32_t otherwise) {
    auto attr = store.stringToId(name);
    auto v = attr ? store.objAttr(id, *attr) : std::nullopt;
    return v && v->isInteger() ? static_cast<int32_t>(v->i) : otherwise;
}

std::string textValue(const ReqSvrStore& store, StoreObjId id, const char* name) {
    auto attr = store.stringToId(name);
    auto v = attr ? store.objAttr(id, *attr) : std::nullopt;
    return v && v->isText() ? v->s : std::string();
}

// The defaults make an incomplete task harmless to read: without "freqtype" it gets 2, and without
// a start date it gets 0, for both of which nextRun finds no run. The end date 99991231 means no
// end.
Schedule scheduleOf(const ReqSvrStore& store, StoreObjId id) {
    Schedule s;
    s.enabled = attrValue(store, id, "enabled", 1) != 0;
    s.freqType = attrValue(store, id, "freqtype", 2);
    s.freqSubType = attrValue(store, id, "freqsubtype", 1);
    s.freqSubInterval = attrValue(store, id, "freqsubinterval", 0);
    s.freqInterval = attrValue(store, id, "freqinterval", 0);
    s.freqRecurrenceFactor = attrValue(store, id, "freqrecurrencefactor", 0);
    s.freqRelativeInterval = attrValue(store, id, "freqrelativeinterval", 0);
    s.activeStartDate = attrValue(store, id, "activestartdate", 0);
    s.activeEndDate = attrValue(store, id, "activeenddate", 99991231);
    s.activeStartTime = attrValue(store, id, "activestarttimeofday", 0);
    s.activeEndTime = attrValue(store, id, "activeendtimeofday", 235959);
    return s;
}

// The padding keeps the width fixed: 20240105 and 93000 give "20240105093000", where the bare
// numbers would lose the leading zero of the hour.
std::string fourteenDigits(WallTime w) {
    char text[16];
    std::snprintf(text, sizeof text, "%08d%06d", static_cast<int>(w.date), static_cast<int>(w.time));
    return text;
}

// The object whose tasks an object lists: a line-of-business entry stands
// for its physical object.
std::optional<StoreObject> taskTarget(const ReqSvrStore& store, const MethodCall& call) {
    auto obj = store.findObj(call.obj);
    if (obj && obj->cid == "LOB") {
        // The loop only takes the first link; an entry without one falls through to the empty
        // result.
        for (const StoreLink& l : store.findLinks("LOBL", call.obj, std::nullopt)) return store.findObj(l.dst);
        return std::nullopt;
    }
    return obj;
}

// The target a task hangs below.
std::optional<StoreObject> targetOfTask(const ReqSvrStore& store, StoreObjId task) {
    // Sources that are tasks themselves are passed over, so a link between two tasks is not taken
    // for the target.
    for (const StoreLink& l : store.findLinks("", std::nullopt, task))
        if (auto src = store.findObj(l.src); src && src->cid != "STSK") return src;
    return std::nullopt;
}

MethodColumn column(const ReqSvrStore& store, const char* name, int variantType) {
    MethodColumn c = valueColumn(name, variantType);
    c.id = store.stringToId(name).value_or(0);
    return c;
}

int getScheduledTasks(const Clock& clock, ReqSvrStore& store, MethodCall& call) {
    auto target = taskTarget(store, call);
    if (!target) {
        call.message = "The entry stands for no object";
        return RET_NOTFOUND;
    }
    // One reading of the clock serves all rows, so that their next runs are measured from the same
    // moment.
    const WallTime now = wallTimeOf(clock());
    MethodTable t;
    // The row below is filled by position, so its cells must stay in the order of these columns.
    const std::pair<const char*, int> cols[] = {
        {"name", StoreValue::String}, {"enabled", StoreValue::Long}, {"description", StoreValue::String},
        {"freqtype", StoreValue::Long}, {"lastrundatetime", StoreValue::String},
        {"lastruncompletionlevel", StoreValue::Long}, {"nextrundatetime", StoreValue::String},
        {"command", StoreValue::String}, {"tagadditionalinfo", StoreValue::String},
        {"lastrundate", StoreValue::Long}, {"lastruntime", StoreValue::Long}, {"nextrundate", StoreValue::Long},
        {"nextruntime", StoreValue::Long}, {"id", StoreValue::ULong}, {"cid", StoreValue::String},
        {"src_id", StoreValue::ULong}, {"src_cid", StoreValue::String}};
    for (const auto& [name, type] : cols) t.columns.push_back(column(store, name, type));
    for (const StoreLink& l : store.findLinks("", target->id, std::nullopt)) {
        auto task = store.findObj(l.dst);
        if (!task || task->cid != "STSK") continue;
        const StoreObjId id = task->id;
        // A last run date of 0 means that no run is recorded; the combined text column is then
        // left empty, while the number columns show 0.
        const WallTime last{attrValue(store, id, "lastrundate", 0), attrValue(store, id, "lastruntime", 0)};
        const std::optional<WallTime> next = nextRun(scheduleOf(store, id), now);
        auto num = [](int64_t v, int type = StoreValue::Long) { return StoreValue::ofLong(v, type); };
        t.rows.push_back({StoreValue::ofText(task->name), num(attrValue(store, id, "enabled", 1)),
                          StoreValue::ofText(textValue(store, id, "description")),
                          num(attrValue(store, id, "freqtype", 2)),
                          StoreValue::ofText(last.date ? fourteenDigits(last) : std::string()),
                          num(attrValue(store, id, "lastruncompletionlevel", 5)),
                          StoreValue::ofText(next ? fourteenDigits(*next) : std::string()),
                          StoreValue::ofText(textValue(store, id, "command")),
                          StoreValue::ofText(textValue(store, id, "tagadditionalinfo")), num(last.date),
                          num(last.time), num(next ? next->date : 0), num(next ? next->time : 0),
                          num(id.no, StoreValue::ULong), StoreValue::ofText(task->cid),
                          num(target->id.no, StoreValue::ULong), StoreValue::ofText(target->cid)});
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

// Who may run or stop the task: the modify right, or the view right for a
// task that operators may run.
bool mayRun(const ReqSvrStore& store, const MethodCall& call) {
    if (ServerRights::grants(call.authority, "scheduled_tasks_modify")) return true;
    return ServerRights::grants(call.authority, "scheduled_tasks_view") &&
           operatorMayRun(textValue(store, call.obj, "tagadditionalinfo"));
}

bool schedulable(const ReqSvrStore& store, int32_t methodId) {
    // A method counts as schedulable when bit 0 of its fifth meta column is set. An unknown
    // method, or a row too short to have that column, does not.
    for (const auto& row : store.metaRows(MetaSchema::Method))
        if (row.size() > 4 && row[0].i == methodId) return (row[4].i & 1) != 0;
    return false;
}

// The call of a task, checked and made ready to run; the reason when not.
std::optional<MethodCall> callOfTask(const ReqSvrStore& store, const MethodCall& run, const StoreObject& target,
                                     std::string& why) {
    auto command = parseCommand(textValue(store, run.obj, "command"));
    if (!command) {
        why = "The task's command is not a method call";
        return std::nullopt;
    }
    // The command has to name the object the task hangs below, so that the text of a task cannot
    // reach any other object.
    if (command->cid != target.cid || command->objNo != target.id.no) {
        why = "The task's command names another object than the task's target";
        return std::nullopt;
    }
    auto methodId = store.methodId(command->method);
    if (!methodId || !schedulable(store, *methodId)) {
        why = "A task cannot run the method " + command->method;
        return std::nullopt;
    }
    MethodCall c;
    // The inner call carries the identity and authority of whoever runs the task, so its method
    // judges that user's rights and not the rights of the task.
    c.session = run.session;
    c.user = run.user;
    c.authority = run.authority;
    c.obj = target.id;
    c.methodId = *methodId;
    // Without a catalog no argument can be matched to a parameter number, so only commands without
    // arguments get through.
    const auto* params = run.catalog ? run.catalog->methodParams(*methodId) : nullptr;
    for (const CommandArg& a : command->args) {
        const CatalogParam* p = nullptr;
        if (params)
            for (const CatalogParam& q : *params)
                if (q.name == a.name) p = &q;
        if (!p) {
            why = "The method " + command->method + " has no parameter " + a.name;
            return std::nullopt;
        }
        StoreValue v;
        // Quotes decide the type: '5' goes to the method as text, 5 as an integer, and 5.0 or 5e0
        // as a double.
        if (a.quoted) {
            v = StoreValue::ofText(a.value);
        } else if (a.value.find_first_of(".eE") == std::string::npos) {
            // strtoll reports a value out of range through errno but does not clear it on success,
            // so an old error has to be wiped first.
            errno = 0;
            char* end = nullptr;
            const long long n = std::strtoll(a.value.c_str(), &end, 10);
            if (errno || *end) {
                why = "The value of " + a.name + " is out of range";
                return std::nullopt;
            }
            v = StoreValue::ofLong(n);
        } else {
            v = StoreValue::ofDouble(std::strtod(a.value.c_str(), nullptr));
        }
        c.in.push_back(MethodParamValue::ofValue(p->number, std::move(v)));
    }
    return c;
}

// Writes the start and outcome of a run, level 1 for success and 0 for failure. An attribute name
// the store does not know is skipped and the others are still written.
void recordRun(ReqSvrStore& store, StoreObjId task, WallTime at, int level) {
    for (auto [name, value] : {std::pair{"lastrundate", at.date}, {"lastruntime", at.time},
                               {"lastruncompletionlevel", static_cast<int32_t>(level)}})
        if (auto id = store.stringToId(name)) store.setObjAttr(task, {*id, StoreValue::ofLong(value)});
}

int runScheduledTask(const MethodRegistry& runner, const Clock& clock, ReqSvrStore& store, MethodCall& call) {
    // This refusal and the missing target below return before anything is recorded; runAsOwner
    // records such outcomes itself.
    if (!mayRun(store, call)) {
        call.message = "Not authorized";
        return RET_REFUSED;
    }
    auto target = targetOfTask(store, call.obj);
    if (!target) {
        call.message = "The task has no target";
        return RET_NOTFOUND;
    }
    // Taken before the call is invoked, so the recorded time is the start of the run and not its
    // end.
    const WallTime now = wallTimeOf(clock());
    std::string why;
    std::optional<MethodCall> task = callOfTask(store, call, *target, why);
    // Stands when no call could be made from the command; that counts as a failed run and is
    // recorded like one.
    int r = RET_FAILED;
    if (task) {
        r = runner.invoke(store, *task);
        why = task->message;
    }
    recordRun(store, call.obj, now, r == RET_OK ? 1 : 0);
    call.message = why;
    // Whatever code the command's method fails with becomes RET_FAILED. That leaves RET_REFUSED
    // and RET_NOTFOUND to mean that the task was not run, which runAsOwner depends on.
    return r == RET_OK ? RET_OK : RET_FAILED;
}

int stopScheduledTask(ReqSvrStore& store, MethodCall& call) {
    if (!mayRun(store, call)) {
        call.message = "Not authorized";
        return RET_REFUSED;
    }
    // Tasks run to their end when they start; none is ever left running.
    call.message = "The task is not running; nothing was stopped.";
    return RET_FAILED;
}

int sendMVSFileStatusReq(ReqSvrStore&, MethodCall& call) {
    auto file = findParamValue(call.in, 1);
    auto priority = findParamValue(call.in, 2);
    // A call without a priority gets 5; a priority of 0 or 10 is refused.
    const int64_t p = priority ? priority->i : 5;
    if (p < 1 || p > 9) {
        call.message = "SendMVSFileStatusReq: the priority is 1 to 9";
        return RET_REFUSED;
    }
    call.message = file && !file->s.empty() ? "The status of " + file->s + " was requested."
                                            : std::string("The status of every file was requested.");
    return RET_OK;
}

// ---- reading a call text

class Reader {
public:
    // Only a reference is kept, so the text has to outlive the reader.
    explicit Reader(const std::string& t) : m_t(t) {}
    bool done() const { return m_p == m_t.size(); }
    // Moves on only when the character matches, so a failed attempt leaves the position for the
    // next one.
    bool take(char c) {
        if (m_p < m_t.size() && m_t[m_p] == c) return ++m_p, true;
        return false;
    }
    void blanks() {
        while (m_p < m_t.size() && m_t[m_p] == ' ') ++m_p;
    }
    // May return an empty word without moving; callers that need a word have to test for that.
    std::string word(bool (*fits)(char)) {
        const size_t from = m_p;
        while (m_p < m_t.size() && fits(m_t[m_p])) ++m_p;
        return m_t.substr(from, m_p - from);
    }
    // A value between single or double quotes, a doubled quote standing for one.
    std::optional<std::string> quoted() {
        // Nothing is consumed when no quote stands here, which lets parseCommand try a number
        // next.
        if (m_p >= m_t.size() || (m_t[m_p] != '\'' && m_t[m_p] != '"')) return std::nullopt;
        const char q = m_t[m_p++];
        std::string v;
        while (m_p < m_t.size()) {
            if (m_t[m_p] == q) {
                // A doubled quote is part of the value, so 'it''s' reads as it's; a single one
                // closes it.
                if (m_p + 1 < m_t.size() && m_t[m_p + 1] == q) {
                    v += q;
                    m_p += 2;
                    continue;
                }
                ++m_p;
                return v;
            }
            v += m_t[m_p++];
        }
        // A quote left open has used up the text, so the number tried next finds no digit and the
        // command is refused.
        return std::nullopt;
    }
    // A number: sign, digits with at most one point, exponent.
    std::optional<std::string> number() {
        // Returns the number as written and leaves the conversion to callOfTask. "5", ".5" and
        // "1.5e3" are accepted, "." and "5e" are not.
        const size_t from = m_p;
        if (m_p < m_t.size() && (m_t[m_p] == '+' || m_t[m_p] == '-')) ++m_p;
        auto digits = [&] {
            size_t n = 0;
            while (m_p < m_t.size() && std::isdigit(static_cast<unsigned char>(m_t[m_p]))) ++m_p, ++n;
            return n;
        };
        size_t n = digits();
        if (take('.')) n += digits();
        if (n == 0) return std::nullopt;
        if (m_p < m_t.size() && (m_t[m_p] == 'e' || m_t[m_p] == 'E')) {
            ++m_p;
            if (m_p < m_t.size() && (m_t[m_p] == '+' || m_t[m_p] == '-')) ++m_p;
            if (digits() == 0) return std::nullopt;
        }
        return m_t.substr(from, m_p - from);
    }

private:
    const std::string& m_t;
    size_t m_p = 0;
};

// The cast is needed because the character functions are undefined for negative values, which a
// plain char can hold.
bool alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool nameChar(char c) { return alnum(c) || c == '_'; }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// Packs local time into decimal numbers: 7 March 2024, 09:05:00 gives 20240307 and 90500.
WallTime wallTimeOf(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return {(tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday,
            tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec};
}

WallTime runTimeOf(WallTime w) {
    const std::time_t t = localInstant(w);
    // A time that survives the way to an instant and back exists on the clock and is kept, as is
    // one that mktime cannot convert.
    if (t == static_cast<std::time_t>(-1) || wallTimeOf(t) == w) return w;
    // The clock skips w: the run is at the first instant whose wall time is
    // past it, the end of the gap.
    std::time_t lo = t - 86400, hi = t + 86400;
    // The search below needs w to lie between the wall times a day before and a day after; if it
    // does not, w is returned as it is.
    if (!(wallTimeOf(lo) < w) || !(w < wallTimeOf(hi))) return w;
    // Halves the span while the wall time at lo is not past w and the one at hi is, until the two
    // are neighbouring seconds; two days take at most 18 rounds. Where the clock jumps from 02:00
    // to 03:00, a run at 02:30 moves to 03:00:00.
    while (hi - lo > 1) {
        const std::time_t mid = lo + (hi - lo) / 2;
        (w < wallTimeOf(mid) ? hi : lo) = mid;
    }
    return wallTimeOf(hi);
}

// Gives the first run strictly later than `after`, so passing in a run's own time yields the one
// following it. Disabled tasks, frequency type 2 and an invalid start date have none.
std::optional<WallTime> nextRun(const Schedule& s, WallTime after) {
    if (!s.enabled || s.freqType == 2 || !validDate(s.activeStartDate)) return std::nullopt;
    const std::vector<int32_t> times = timesOfDay(s);
    if (times.empty()) return std::nullopt;
    if (s.freqType == 1) {
        const WallTime run = runTimeOf({s.activeStartDate, s.activeStartTime});
        return after < run ? std::optional(run) : std::nullopt;
    }
    // An end date that is no valid date is treated like 99991231, as no end; a valid one is itself
    // still a day on which the task may run.
    const int64_t end = s.activeEndDate == 99991231 || !validDate(s.activeEndDate) ? INT64_MAX
                                                                                    : dayNumber(s.activeEndDate);
    if (end < dayNumber(s.activeStartDate)) return std::nullopt;
    // The search starts one day before `after`, because a run of that day which falls into a clock
    // gap across midnight is moved onto the next day.
    const int64_t first = std::max(dayNumber(s.activeStartDate), validDate(after.date) ? dayNumber(after.date) - 1
                                                                                         : dayNumber(s.activeStartDate));
    for (int64_t day = first; day <= end && day < first + kHorizonDays; ++day) {
        const int32_t ymd = civilFromDays(day);
        const std::optional<bool> runs = runsOn(s, s.activeStartDate, ymd);
        if (!runs) return std::nullopt;
        if (!*runs) continue;
        // The times are ascending, so the first one past `after` is the earliest of the day;
        // earlier ones are passed over.
        for (int32_t t : times)
            if (const WallTime run = runTimeOf({ymd, t}); after < run) return run;
    }
    return std::nullopt;
}

// Compares the first eight characters regardless of case, so "Operators" passes and "oper" does
// not.
bool operatorMayRun(const std::string& tag) {
    static constexpr char kOperator[] = "operator";
    if (tag.size() < 8) return false;
    for (size_t i = 0; i < 8; ++i)
        if (std::tolower(static_cast<unsigned char>(tag[i])) != kOperator[i]) return false;
    return true;
}

// Reads a text such as STCR_Restart 'STCR',12, @force=1 into method "Restart", class "STCR",
// object 12 and one argument. Any departure from the form refuses the whole text; there is no
// partial result.
std::optional<Command> parseCommand(const std::string& text) {
    Reader r(text);
    Command c;
    const std::string prefix = r.word(alnum);
    if (!r.take('_')) return std::nullopt;
    c.method = r.word(nameChar);
    if (c.method.empty() || !std::isalpha(static_cast<unsigned char>(c.method[0]))) return std::nullopt;
    if (!r.take(' ')) return std::nullopt;
    auto cid = r.quoted();
    if (!cid || cid->empty() || !std::all_of(cid->begin(), cid->end(), alnum)) return std::nullopt;
    // The prefix may be missing, as in _Restart 'STCR',12, but when present it has to repeat the
    // quoted class.
    if (!prefix.empty() && prefix != *cid) return std::nullopt;
    c.cid = *cid;
    if (!r.take(',')) return std::nullopt;
    const std::string no = r.word(digit);
    // Ten digits at most, so that std::stoll cannot overflow.
    if (no.empty() || no.size() > 10) return std::nullopt;
    c.objNo = std::stoll(no);
    while (!r.done()) {
        // Each round has to begin with a comma, so anything left over after the last argument,
        // even a blank, refuses the command.
        if (!r.take(',')) return std::nullopt;
        r.blanks();
        if (!r.take('@')) return std::nullopt;
        CommandArg a;
        a.name = r.word(nameChar);
        if (a.name.empty()) return std::nullopt;
        r.blanks();
        if (!r.take('=')) return std::nullopt;
        r.blanks();
        if (auto q = r.quoted()) {
            a.value = *q;
            a.quoted = true;
        } else if (auto n = r.number()) {
            a.value = *n;
        } else {
            return std::nullopt;
        }
        c.args.push_back(std::move(a));
    }
    return c;
}

void StampNewTask(const ReqSvrStore& store, const std::string& user, std::vector<StoreField>& fields) {
    auto id = store.stringToId(kOwnerAttr);
    if (!id) return;
    // An owner sent along by the caller is removed first, so the only owner a new task can have is
    // the given user. This matters because runAsOwner takes its authority from that attribute.
    std::erase_if(fields, [&](const StoreField& f) { return f.attrId == *id; });
    fields.push_back({*id, StoreValue::ofText(user)});
}

// Bars later writes to the owner attribute only. When the store does not know that attribute, the
// comparison is unequal for any id and nothing is barred.
bool MayWrite(const ReqSvrStore& store, int32_t attrId) { return store.stringToId(kOwnerAttr) != attrId; }

// Takes tasks whose next run is later than `after` and not later than `upTo`. Passing the last
// `upTo` as the next `after` therefore neither skips nor repeats a run at the border, while
// several runs inside one span make the task due once.
std::vector<StoreObjId> dueTasks(const ReqSvrStore& store, WallTime after, WallTime upTo) {
    std::vector<StoreObjId> due;
    constexpr size_t kMaxTasks = 1000000;
    for (const StoreObject& task : store.findObjsLike(kTaskClass, "%", kMaxTasks))
        if (auto next = nextRun(scheduleOf(store, task.id), after); next && *next <= upTo) due.push_back(task.id);
    // std::unique drops only neighbouring duplicates, hence the sort before it.
    std::sort(due.begin(), due.end());
    due.erase(std::unique(due.begin(), due.end()), due.end());
    return due;
}

int runAsOwner(const MethodRegistry& registry, ReqSvrStore& store, StoreObjId task, WallTime at) {
    MethodCall call;
    call.user = textValue(store, task, kOwnerAttr);
    // The authority is looked up at each run and not kept with the task, so a change to the
    // owner's rights takes effect at the next run. A task without an owner, or with one the store
    // does not know, runs with authority 0.
    call.authority = call.user.empty() ? 0 : store.userAuthority(call.user).value_or(0);
    call.obj = task;
    call.methodId = store.methodId(kRunScheduledTask).value_or(-1);
    const int r = registry.invoke(store, call);
    // runScheduledTask returns these two codes before it records anything, while a command that
    // ran and failed comes back as RET_FAILED, already recorded.
    if (r == RET_REFUSED || r == RET_NOTFOUND) {
        // Not run at all: the refusal is the run's outcome.
        recordRun(store, task, at, 0);
        QELLog::Write(2, __FILE__, __LINE__,
                      "ScheduledTaskMethods: task " + std::to_string(task.no) + " did not run for its owner \"" +
                          call.user + "\": " + call.message);
    }
    return r;
}

MethodRegistry withScheduledTaskMethods(MethodRegistry registry, Clock clock) {
    if (!clock) clock = [] { return std::time(nullptr); };
    // Registered before the copy for the runner is made, so a task can name this method too.
    registry.add(kSendMVSFileStatusReq, sendMVSFileStatusReq);
    // A task runs its call through the methods registered so far.
    auto runner = std::make_shared<const MethodRegistry>(registry);
    registry.add(kGetScheduledTasks, [clock](ReqSvrStore& s, MethodCall& c) { return getScheduledTasks(clock, s, c); });
    // The runner's copy was made before this method was added, so a task cannot run tasks in turn.
    // Methods registered after this function are out of its reach as well, so it belongs behind
    // those that tasks should run. The shared pointer keeps the copy alive with the handler.
    registry.add(kRunScheduledTask, [runner, clock](ReqSvrStore& s, MethodCall& c) {
        return runScheduledTask(*runner, clock, s, c);
    });
    registry.add(kStopScheduledTask, stopScheduledTask);
    return registry;
}

}  // namespace ScheduledTaskMethods
