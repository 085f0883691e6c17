#include "BatchMethods.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ObjIDVText.h"
#include "ReqSvrStore.h"
#include "StatusViewMethods.h"

namespace BatchMethods {
namespace {

constexpr int kStateColumns = 8;  // cid, id, name, alert, ownership, priority, current, desired

// The naive calendar: days since 1970-01-01 of a civil date, and back.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = yoe + era * 400 + (m <= 2);
}

int daysInMonth(int64_t y, int64_t m)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// The eight 16-bit parts of a system time: year, month, day of week, day,
// hour, minute, second, milliseconds.
std::optional<std::array<int, 8>> partsOf(const StoreValue& v)
{
    if (v.type != StoreValue::SystemTime || v.s.size() != 16) return std::nullopt;
    std::array<int, 8> p{};
    for (size_t i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v.s[2 * i]) | (static_cast<unsigned char>(v.s[2 * i + 1]) << 8);
    if (p[1] < 1 || p[1] > 12 || p[3] < 1 || p[3] > daysInMonth(p[0], p[1]) || p[4] > 23 || p[5] > 59 || p[6] > 59 ||
        p[7] > 999)
        return std::nullopt;
    return p;
}

StoreValue systemTime(const std::array<int, 8>& p)
{
    std::string bytes(16, '\0');
    for (size_t i = 0; i < 8; ++i) {
        bytes[2 * i] = static_cast<char>(p[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((p[i] >> 8) & 0xFF);
    }
    return StoreValue::ofText(bytes, StoreValue::SystemTime);
}

// A chronological key of a system time; a value that is none sorts last.
std::tuple<int, int, int, int, int, int, int> timeKey(const StoreValue& v)
{
    auto p = partsOf(v);
    if (!p) return {INT32_MAX, 0, 0, 0, 0, 0, 0};
    return {(*p)[0], (*p)[1], (*p)[3], (*p)[4], (*p)[5], (*p)[6], (*p)[7]};
}

bool isJobClass(const std::string& cid) { return cid == "BCJ" || cid == "BATC"; }

std::optional<StoreValue> attr(const ReqSvrStore& store, StoreObjId id, const char* name)
{
    auto a = store.stringToId(name);
    return a ? store.objAttr(id, *a) : std::nullopt;
}

int64_t number(const ReqSvrStore& store, StoreObjId id, const char* name)
{
    auto v = attr(store, id, name);
    return v && v->isInteger() ? v->i : 0;
}

// The key job a job row stands for: the batch job an entry names, or the
// batch job itself, while that batch job is a key job (key status 2); 0 otherwise.
int64_t keyJobOf(const ReqSvrStore& store, const StoreObject& job)
{
    const auto batc = store.classNumber("BATC");
    if (!batc) return 0;
    const int64_t no = job.cid == "BATC" ? job.id.no : number(store, job.id, "batc_id");
    if (no <= 0 || no > INT32_MAX) return 0;
    const StoreObjId key{static_cast<int32_t>(no), *batc};
    return store.findObj(key) && number(store, key, "KeyStatus") == 2 ? no : 0;
}

// "MM/DD/YYYY" exactly; nullopt for anything else.
std::optional<std::array<int, 3>> parseTargetDate(const std::string& text)
{
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
    int v[3] = {};
    const std::pair<size_t, size_t> fields[] = {{0, 2}, {3, 2}, {6, 4}};
    for (int i = 0; i < 3; ++i)
        for (size_t k = 0; k < fields[i].second; ++k) {
            const char c = text[fields[i].first + k];
            if (c < '0' || c > '9') return std::nullopt;
            v[i] = v[i] * 10 + (c - '0');
        }
    if (v[2] < 1601 || v[0] < 1 || v[0] > 12 || v[1] < 1 || v[1] > daysInMonth(v[2], v[0])) return std::nullopt;
    return std::array<int, 3>{v[2], v[0], v[1]};
}

// A mask parameter of bits 1 and 2; 3 when not sent; nullopt for another value.
std::optional<int64_t> maskParam(const MethodCall& call, int number)
{
    auto v = findParamValue(call.in, number);
    if (!v) return 3;
    if (!v->isInteger() || v->i < 1 || v->i > 3) return std::nullopt;
    return v->i;
}

int refuse(MethodCall& call, std::string why)
{
    call.message = std::move(why);
    return RET_REFUSED;
}

// Request: (1) namePattern. Reply: (1) the cycle sets of the system.
int getBatchCycleSets(ReqSvrStore& store, MethodCall& call)
{
    return StatusViewMethods::answerStateRows(store, call, store.findDescendents(call.obj, {"BCYS"}, ""), 0, 0, 0, 1,
                                              {{"scheduleset", StoreValue::String}});
}

// Request: (1) desiredStateExpr, (2) currentStateExpr. Reply: (1) the cycles
// below the object with their run figures.
int getBatchCycles(ReqSvrStore& store, MethodCall& call)
{
    return StatusViewMethods::answerStateRows(
        store, call, store.findDescendents(call.obj, {"BTCY"}, ""), 1, 2, 0, 0,
        {{"schedule", StoreValue::String},      {"StartTime", StoreValue::SystemTime},
         {"StopTime", StoreValue::SystemTime},  {"CurrEstComplete", StoreValue::SystemTime},
         {"EstDuration", StoreValue::Long},     {"MedianStartTime", StoreValue::Time},
         {"MedianStopTime", StoreValue::Time},  {"MedianDuration", StoreValue::Long},
         {"TotalRuns", StoreValue::Long},       {"GoodRuns", StoreValue::Long}});
}

// The jobs a cycle's job list shows: its own entries and the key jobs
// linked to it.
std::vector<StoreObject> jobsOfCycle(const ReqSvrStore& store, StoreObjId cycle)
{
    std::vector<StoreObject> jobs = store.findDescendents(cycle, {"BCJ"}, "");
    for (const StoreLink& l : store.findLinks("BTKJ", cycle, std::nullopt))
        if (auto o = store.findObj(l.dst); o && o->cid == "BATC") jobs.push_back(*o);
    return jobs;
}

// Request: (1) desiredStateExpr, (2) currentStateExpr, (3) namePattern,
// (4) targetDate "MM/DD/YYYY" (the day of the estimated start), (5)
// schedStatusMask (1 unscheduled, 2 scheduled) and (6) jobTypeMask (1
// non-key, 2 key). Reply: (1) the jobs of the cycle by estimated start.
int getBatchCycleJobs(ReqSvrStore& store, MethodCall& call)
{
    std::optional<std::array<int, 3>> target;
    if (auto v = findParamValue(call.in, 4)) {
        target = parseTargetDate(v->s);
        if (!target) return refuse(call, "targetDate takes a date as MM/DD/YYYY");
    }
    const auto sched = maskParam(call, 5), type = maskParam(call, 6);
    if (!sched || !type) return refuse(call, "schedStatusMask and jobTypeMask take 1, 2 or 3");
    std::vector<StoreObject> jobs = jobsOfCycle(store, call.obj);
    static const std::vector<std::pair<const char*, int>> kExtra = {
        {"StartTime", StoreValue::SystemTime},     {"StopTime", StoreValue::SystemTime},
        {"InitiatingPriority", StoreValue::ULong}, {"TerminatingPriority", StoreValue::ULong},
        {"CurrEstStart", StoreValue::SystemTime},  {"CurrEstComplete", StoreValue::SystemTime},
        {"CurrEstDuration", StoreValue::Long},     {"MedianStartTime", StoreValue::Time},
        {"MedianStopTime", StoreValue::Time},      {"MedianDuration", StoreValue::Long},
        {"TotalRuns", StoreValue::Long},           {"GoodRuns", StoreValue::Long},
        {"schedtime", StoreValue::String},         {"reason", StoreValue::String},
        {"operation", StoreValue::String}};
    const int r = StatusViewMethods::answerStateRows(store, call, jobs, 1, 2, 0, 3, kExtra);
    if (r != RET_OK) return r;
    MethodTable& t = call.out.back().table;
    const size_t estStart = kStateColumns + 4, schedtime = kStateColumns + 12;
    for (const char* name : {"batc_id", "npred", "nsucc"}) {
        MethodColumn c;
        c.name = name;
        c.variantType = std::string(name) == "batc_id" ? StoreValue::ULong : StoreValue::Long;
        c.dbType = 56;
        c.length = 4;
        c.id = store.stringToId(name).value_or(0);
        t.columns.push_back(c);
    }
    std::vector<std::vector<StoreValue>> kept;
    for (auto& row : t.rows) {
        const std::string cid = row[0].s;
        const auto cls = store.classNumber(cid);
        if (!cls) continue;
        const StoreObject job{{static_cast<int32_t>(row[1].i), *cls}, cid, row[2].s};
        const int64_t key = keyJobOf(store, job);
        const bool scheduled = !row[schedtime].s.empty();
        if (!(*type & (key ? 2 : 1)) || !(*sched & (scheduled ? 2 : 1))) continue;
        if (target) {
            auto p = partsOf(row[estStart]);
            if (!p || (*p)[0] != (*target)[0] || (*p)[1] != (*target)[1] || (*p)[3] != (*target)[2]) continue;
        }
        row.push_back(StoreValue::ofLong(key, StoreValue::ULong));
        row.push_back(StoreValue::ofLong(static_cast<int64_t>(store.findLinks("PRED", std::nullopt, job.id).size())));
        row.push_back(StoreValue::ofLong(static_cast<int64_t>(store.findLinks("PRED", job.id, std::nullopt).size())));
        kept.push_back(std::move(row));
    }
    std::stable_sort(kept.begin(), kept.end(), [&](const auto& a, const auto& b) {
        return std::make_tuple(timeKey(a[estStart]), a[2].s) < std::make_tuple(timeKey(b[estStart]), b[2].s);
    });
    t.rows = std::move(kept);
    return RET_OK;
}

// The jobs at the other end of the job's "PRED" links: its predecessors
// (`before`) or its successors.
std::vector<StoreObject> linkedJobs(const ReqSvrStore& store, StoreObjId job, bool before)
{
    std::vector<StoreObject> out;
    const auto links = before ? store.findLinks("PRED", std::nullopt, job) : store.findLinks("PRED", job, std::nullopt);
    for (const StoreLink& l : links)
        if (auto o = store.findObj(before ? l.src : l.dst); o && isJobClass(o->cid)) out.push_back(*o);
    return out;
}

int getPredecessors(ReqSvrStore& store, MethodCall& call)
{
    return StatusViewMethods::answerStateRows(store, call, linkedJobs(store, call.obj, true), 0, 0, 0, 0, {});
}

int getSuccessors(ReqSvrStore& store, MethodCall& call)
{
    return StatusViewMethods::answerStateRows(store, call, linkedJobs(store, call.obj, false), 0, 0, 0, 0, {});
}

// Request: (1) predCID and (2) predID, the job the object is to wait for.
int addPredecessor(ReqSvrStore& store, MethodCall& call)
{
    auto cid = findParamValue(call.in, 1);
    auto no = findParamValue(call.in, 2);
    if (!cid || !no || !no->isInteger() || no->i <= 0 || no->i > INT32_MAX)
        return refuse(call, "AddPredecessor needs predCID and predID");
    auto cls = store.classNumber(cid->s);
    auto pred = cls ? store.findObj(StoreObjId{static_cast<int32_t>(no->i), *cls}) : std::nullopt;
    if (!pred || !isJobClass(pred->cid)) return refuse(call, "AddPredecessor: no such batch job");
    if (pred->id == call.obj) return refuse(call, "AddPredecessor: a job cannot wait for itself");
    // The predecessor must not already wait for the job, however far back.
    std::set<StoreObjId> seen{call.obj};
    std::deque<StoreObjId> next{call.obj};
    while (!next.empty() && seen.size() < 100000) {
        const StoreObjId at = next.front();
        next.pop_front();
        for (const StoreLink& l : store.findLinks("PRED", at, std::nullopt)) {
            if (l.dst == pred->id) return refuse(call, "AddPredecessor: the link would close a cycle");
            if (seen.insert(l.dst).second) next.push_back(l.dst);
        }
    }
    if (store.findLink("PRED", pred->id, call.obj)) return RET_OK;
    return store.createLink(StoreLink{"PRED", pred->id, call.obj, 0}) ? RET_OK : RET_FAILED;
}

// Whether the object lies below `top`: by its parents, or, for a key job,
// by the cycle it is linked to.
bool liesBelow(const ReqSvrStore& store, const StoreObject& o, StoreObjId top)
{
    auto below = [&](StoreObjId id) {
        int depth = 0;
        for (auto at = store.parentOf(id); at && depth < 64; at = store.parentOf(*at), ++depth)
            if (*at == top) return true;
        return false;
    };
    if (below(o.id)) return true;
    for (const StoreLink& l : store.findLinks("BTKJ", std::nullopt, o.id))
        if (l.src == top || below(l.src)) return true;
    return false;
}

// Request: (1) objIDV, the cycles or jobs, (2) offsetType (1 the estimated
// start moves, 3 the estimated duration grows), (3) offsetMinutes, (4)
// username and (5) hostname. Every id must name a cycle or a job below the
// object; otherwise nothing moves. A cycle's start moves with its jobs'
// estimates; its duration grows with the one its list shows
// ("EstDuration", which starts from the estimated duration while it was
// never set).
// Each object moves once, however often the list names it.
int offsetScheduleTimes(ReqSvrStore& store, MethodCall& call)
{
    constexpr int64_t kMaxMinutes = 366 * 24 * 60;
    auto list = findParamValue(call.in, 1);
    auto type = findParamValue(call.in, 2);
    auto minutes = findParamValue(call.in, 3);
    const auto ids = list && list->type == StoreValue::String ? ObjIDVText::decode(list->s) : std::nullopt;
    if (!ids) return refuse(call, "OffsetScheduleTimes needs objIDV, a list of object ids");
    if (!type || !type->isInteger() || (type->i != 1 && type->i != 3))
        return refuse(call, "offsetType takes 1 (start time) or 3 (duration)");
    if (!minutes || !minutes->isInteger() || minutes->i == 0 || minutes->i < -kMaxMinutes || minutes->i > kMaxMinutes)
        return refuse(call, "offsetMinutes takes a number of minutes other than 0, at most a year");
    struct Change {
        StoreObjId id;
        std::vector<StoreField> fields;
    };
    std::vector<Change> changes;
    std::set<StoreObjId> planned;
    const int32_t start = store.stringToId("CurrEstStart").value_or(0),
                  complete = store.stringToId("CurrEstComplete").value_or(0),
                  duration = store.stringToId("CurrEstDuration").value_or(0),
                  listed = store.stringToId("EstDuration").value_or(0);
    std::vector<StoreObject> targets;
    for (const ObjID& id : *ids) {
        auto o = store.findObj(StoreObjId{static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())});
        if (!o || (o->cid != "BTCY" && !isJobClass(o->cid)) || !liesBelow(store, *o, call.obj))
            return refuse(call, "OffsetScheduleTimes: " + std::string(id.asString()) + " is no cycle or job below " +
                                    "the object");
        targets.push_back(*o);
    }
    // A time of the object moved by the offset; false when it holds one that cannot be moved.
    auto move = [&](Change& c, int32_t attrId) {
        auto v = store.objAttr(c.id, attrId);
        if (!v || v->isNone()) return true;
        auto moved = addMinutes(*v, minutes->i);
        if (!moved) return false;
        c.fields.push_back({attrId, *moved});
        return true;
    };
    // A duration grown by the offset; one never set (none, or 0) starts from `from`.
    auto grown = [&](const std::optional<StoreValue>& v, int64_t from) {
        return (v && v->isInteger() && v->i != 0 ? v->i : from) + minutes->i;
    };
    for (const StoreObject& o : targets) {
        if (!planned.insert(o.id).second) continue;
        Change c{o.id, {}};
        bool ok = true;
        if (type->i == 1) {
            ok = move(c, start) && move(c, complete);
        } else {
            const auto d = store.objAttr(o.id, duration);
            const int64_t now = d && d->isInteger() ? d->i : 0;
            const int64_t longer = grown(d, 0);
            const int64_t shown = o.cid == "BTCY" && listed ? grown(store.objAttr(o.id, listed), now) : 0;
            if (longer < 0 || shown < 0)
                return refuse(call, "OffsetScheduleTimes: the duration of " + o.name + " would be negative");
            c.fields.push_back({duration, StoreValue::ofLong(longer)});
            if (o.cid == "BTCY" && listed) c.fields.push_back({listed, StoreValue::ofLong(shown)});
            ok = move(c, complete);
        }
        if (!ok) return refuse(call, "OffsetScheduleTimes: " + o.name + " holds a time that cannot be moved");
        changes.push_back(std::move(c));
    }
    // The jobs of the cycles whose start moved, unless the list named them too.
    if (type->i == 1)
        for (const StoreObject& o : targets) {
            if (o.cid != "BTCY") continue;
            for (const StoreObject& job : jobsOfCycle(store, o.id)) {
                if (!planned.insert(job.id).second) continue;
                Change c{job.id, {}};
                if (!move(c, start) || !move(c, complete))
                    return refuse(call, "OffsetScheduleTimes: " + job.name + " holds a time that cannot be moved");
                changes.push_back(std::move(c));
            }
        }
    for (const Change& c : changes)
        for (const StoreField& f : c.fields)
            if (!store.setObjAttr(c.id, f)) return RET_FAILED;
    return RET_OK;
}

}  // namespace

std::optional<StoreValue> addMinutes(const StoreValue& value, int64_t minutes)
{
    auto p = partsOf(value);
    if (!p) return std::nullopt;
    int64_t total = (daysFromCivil((*p)[0], (*p)[1], (*p)[3]) * 24 + (*p)[4]) * 60 + (*p)[5] + minutes;
    int64_t days = total >= 0 ? total / 1440 : -((-total + 1439) / 1440);
    const int64_t rest = total - days * 1440;
    int64_t y = 0, m = 0, d = 0;
    civilFromDays(days, y, m, d);
    if (y < 1601 || y > 30827) return std::nullopt;
    std::array<int, 8> out = *p;
    out[0] = static_cast<int>(y);
    out[1] = static_cast<int>(m);
    out[2] = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
    out[3] = static_cast<int>(d);
    out[4] = static_cast<int>(rest / 60);
    out[5] = static_cast<int>(rest % 60);
    return systemTime(out);
}

MethodRegistry withBatchMethods(MethodRegistry registry)
{
    registry.add("GetBatchCycleSets", getBatchCycleSets);
    registry.add("GetBatchCycles", getBatchCycles);
    registry.add("GetBatchCycleJobs", getBatchCycleJobs);
    registry.add("GetPredecessors", getPredecessors);
    registry.add("GetSuccessors", getSuccessors);
    registry.add("AddPredecessor", addPredecessor, "object_modify");
    registry.add("OffsetScheduleTimes", offsetScheduleTimes, "object_modify");
    return registry;
}

}  // namespace BatchMethods
