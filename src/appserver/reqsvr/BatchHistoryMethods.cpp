/*
 * Answers requests for the past state changes of batch cycles and batch jobs with one table per
 * call. Both handlers work in the same order: they read the optional filters, check the class of
 * the object the call is made on, gather the objects to report, and pass objects and filters to
 * one shared row builder. A refusal leaves its reason in the call's message and adds no reply
 * parameter. The handlers keep nothing between calls; they become callable once the registry has
 * been passed through the function at the end.
 */
#include "BatchHistoryMethods.h"

#include <memory>
#include <string>
#include <vector>

#include "ReqSvrStore.h"
#include "RowFilter.h"
#include "StatusViewMethods.h"
#include "TimePeriods.h"

namespace BatchHistoryMethods {
namespace {

// Sets the message and gives the code in one step, so a handler can refuse with a single return
// statement.
int refuse(MethodCall& call, std::string why)
{
    call.message = std::move(why);
    return RET_REFUSED;
}

// An "=n" expression of parameter `number` over one number; none when the
// parameter is not sent. False (and the call's message) for another text.
bool numberFilter(MethodCall& call, int number, const char* name, std::unique_ptr<RowFilter>& filter)
{
    auto v = findParamValue(call.in, number);
    if (!v) return true;
    // The filter is created only for a parameter that was sent; a null pointer therefore means "no
    // restriction", which keeps() relies on.
    filter = std::make_unique<RowFilter>(std::vector<FilterField>{{name, "", FilterField::Number}},
                                         FilterText::Form::States);
    std::string why;
    // The type and the empty text are tested before parse(), so for those two `why` stays empty
    // and the general wording is used.
    if (v->type != StoreValue::String || v->s.empty() || !filter->parse(v->s, why)) {
        call.message = std::string(name) + ": refused: " + (why.empty() ? "not an =n expression" : why);
        return false;
    }
    return true;
}

// Passes a row of one value, matching the single field that numberFilter() declares. Without a
// filter every value passes.
bool keeps(const std::unique_ptr<RowFilter>& f, int64_t value)
{
    return !f || f->keeps({StoreValue::ofLong(value)});
}

// A time bound of parameter `number` as the store compares them; "" when
// not sent. False (and the call's message) for a text of another form.
bool timeBound(MethodCall& call, int number, const char* name, std::string& bound)
{
    bound.clear();
    auto v = findParamValue(call.in, number);
    if (!v) return true;
    // Parsing serves only as a check of the form; the store gets the text as it was sent.
    if (v->type != StoreValue::String || !TimePeriods::parseNaiveTime(v->s)) {
        call.message = std::string(name) + ": refused: a time is written YYYY-MM-DD hh:mm:ss";
        return false;
    }
    bound = v->s;
    return true;
}

// Gives an empty text alike for an unknown attribute name, an attribute that is not set and a
// value that is not text, so callers need only test for empty.
std::string text(const ReqSvrStore& store, StoreObjId obj, const char* attr)
{
    auto id = store.stringToId(attr);
    auto v = id ? store.objAttr(obj, *id) : std::nullopt;
    return v && v->isText() ? v->s : std::string();
}

// What a request restricts: a null filter or an empty bound leaves that side open.
struct HistoryFilters {
    std::unique_ptr<RowFilter> desired, current, alert;
    std::string from, to;
};

// Reads the filters at their parameter numbers.
bool readFilters(MethodCall& call, int desired, int current, int minTime, int maxTime, int alert, HistoryFilters& f)
{
    // Stops at the first parameter that fails, so the message names that one.
    return numberFilter(call, desired, "desiredStateExpr", f.desired) &&
           numberFilter(call, current, "currentStateExpr", f.current) &&
           timeBound(call, minTime, "minTime", f.from) && timeBound(call, maxTime, "maxTime", f.to) &&
           numberFilter(call, alert, "alertStateExpr", f.alert);
}

// The history rows of the objects that pass the filters, newest first;
// `jobType` adds the column of the object's class.
MethodTable historyRows(ReqSvrStore& store, const std::vector<StoreObject>& objects, HistoryFilters& f, bool jobType)
{
    using StatusViewMethods::column;
    MethodTable t;
    // The order here must match the order of the values in `row` below, as cells are tied to
    // columns by position only.
    t.columns = {column(store, "alertStateID", StoreValue::Long),   column(store, "name", StoreValue::String),
                 column(store, "srctime", StoreValue::SystemTime),  column(store, "currentStateID", StoreValue::Long),
                 column(store, "desiredStateID", StoreValue::Long), column(store, "eventCID", StoreValue::String),
                 column(store, "eventName", StoreValue::String),    column(store, "eventDetail", StoreValue::String),
                 column(store, "seqno", StoreValue::String),        column(store, "priorityID", StoreValue::Long),
                 column(store, "eventID", StoreValue::ULong),       column(store, "cid", StoreValue::String),
                 column(store, "id", StoreValue::ULong),            column(store, "parent_cid", StoreValue::String),
                 column(store, "parent_id", StoreValue::ULong),     column(store, "ctime", StoreValue::SystemTime)};
    // Appended last, as is its cell below, so the other columns keep their positions in both
    // replies.
    if (jobType) t.columns.push_back(column(store, "obj_cid", StoreValue::String));
    const auto sttp = store.classNumber("STTP");
    auto stateName = [&](int64_t no) {
        // State names are read from the "STTP" object whose number is the state. Zero, negative or
        // unknown numbers give an empty name.
        return sttp && no > 0 ? text(store, StoreObjId{static_cast<int32_t>(no), *sttp}, "State") : std::string();
    };
    // The store applies the time bounds; the state filters then drop entries from what it
    // returned. Rows keep the store's order, since nothing is sorted here.
    for (const StoreHistoryEntry& h : store.stateHistory(objects, f.from, f.to, kMaxEvents)) {
        if (!keeps(f.desired, h.desiredState) || !keeps(f.current, h.currentState) || !keeps(f.alert, h.alertState))
            continue;
        // Points into `objects`, which stays unchanged while the rows are built.
        const StoreObject* o = nullptr;
        for (const StoreObject& c : objects)
            if (c.id == h.obj) o = &c;
        // With an empty object list no entry gets past this point, so the reply has its columns
        // but no rows.
        if (!o) continue;
        const auto when = TimePeriods::parseNaiveTime(h.srcTime);
        const auto parentId = store.parentOf(o->id);
        const auto parent = parentId ? store.findObj(*parentId) : std::nullopt;
        // An empty name stays empty in eventName, while eventDetail then reads, for an object
        // JOB1, "JOB1 is in an unknown state".
        const std::string state = stateName(h.currentState);
        std::vector<StoreValue> row = {
            StoreValue::ofLong(h.alertState),
            StoreValue::ofText(o->name),
            when.value_or(StoreValue()),
            StoreValue::ofLong(h.currentState),
            StoreValue::ofLong(h.desiredState),
            StoreValue::ofText("STTP"),
            StoreValue::ofText(state),
            StoreValue::ofText(o->name + " is " + (state.empty() ? std::string("in an unknown state") : state)),
            StoreValue::ofText(std::to_string(h.seqNo)),
            StoreValue::ofLong(StatusViewMethods::linkedNumber(text(store, o->id, "Priority"))),
            StoreValue::ofLong(h.seqNo, StoreValue::ULong),
            StoreValue::ofText(o->cid),
            StoreValue::ofLong(o->id.no, StoreValue::ULong),
            StoreValue::ofText(parent ? parent->cid : std::string()),
            StoreValue::ofLong(parent ? parent->id.no : 0, StoreValue::ULong),
            when.value_or(StoreValue())};
        if (jobType) row.push_back(StoreValue::ofText(o->cid));
        t.rows.push_back(std::move(row));
    }
    return t;
}

int answer(MethodCall& call, MethodTable t)
{
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

// Request: (1) batchCycleIDExpr, (2) desiredStateExpr, (3) currentStateExpr,
// (4) minTime, (5) maxTime, (6) alertStateExpr. Reply: (1) the changes of
// the cycle.
int getBatchCycleHist(ReqSvrStore& store, MethodCall& call)
{
    std::unique_ptr<RowFilter> idFilter;
    HistoryFilters f;
    if (!numberFilter(call, 1, "batchCycleIDExpr", idFilter) || !readFilters(call, 2, 3, 4, 5, 6, f))
        return RET_REFUSED;
    auto self = store.findObj(call.obj);
    if (!self || self->cid != "BTCY") return refuse(call, "GetBatchCycleHist runs on a batch cycle");
    std::vector<StoreObject> objects;
    // An id that the filter rejects is not an error: the reply is an empty table.
    if (keeps(idFilter, self->id.no)) objects.push_back(*self);
    return answer(call, historyRows(store, objects, f, false));
}

// Request: (1) keyJobIDExpr, (2) nonkeyJobIDExpr, (3) desiredStateExpr,
// (4) currentStateExpr, (5) minTime, (6) maxTime, (7) alertStateExpr, (8)
// jobTypeMask. Reply: (1) the changes of the job, or of the cycle's jobs.
int getBatchCycleJobHist(ReqSvrStore& store, MethodCall& call)
{
    std::unique_ptr<RowFilter> keyId, nonKeyId;
    HistoryFilters f;
    if (!numberFilter(call, 1, "keyJobIDExpr", keyId) || !numberFilter(call, 2, "nonkeyJobIDExpr", nonKeyId) ||
        !readFilters(call, 3, 4, 5, 6, 7, f))
        return RET_REFUSED;
    // Bit 1 selects "BCJ" jobs and bit 2 "BATC" jobs; 3, the default, selects both.
    int64_t mask = 3;
    if (auto m = findParamValue(call.in, 8)) {
        if (!m->isInteger() || m->i < 1 || m->i > 3) return refuse(call, "jobTypeMask takes 1, 2 or 3");
        mask = m->i;
    }
    auto self = store.findObj(call.obj);
    if (!self || (self->cid != "BTCY" && self->cid != "BATC" && self->cid != "BCJ"))
        return refuse(call, "GetBatchCycleJobHist runs on a batch cycle or a batch job");
    std::vector<StoreObject> jobs;
    if (self->cid == "BTCY") {
        // A cycle's jobs come from two places: "BCJ" objects are its descendants, "BATC" objects
        // are reached over its "BTKJ" links.
        jobs = store.findDescendents(self->id, {"BCJ"}, "");
        for (const StoreLink& l : store.findLinks("BTKJ", self->id, std::nullopt))
            if (auto o = store.findObj(l.dst); o && o->cid == "BATC") jobs.push_back(*o);
    } else {
        jobs.push_back(*self);
    }
    // Applies to a single job too. With mask 2, a "BCJ" job gives 2 & 1 = 0 and is removed, while
    // a "BATC" job gives 2 & 2 and stays if keyJobIDExpr accepts its number. Each id filter
    // touches only its own kind of job.
    std::erase_if(jobs, [&](const StoreObject& o) {
        const bool key = o.cid == "BATC";
        return !(mask & (key ? 2 : 1)) || !keeps(key ? keyId : nonKeyId, o.id.no);
    });
    return answer(call, historyRows(store, jobs, f, true));
}

}  // namespace

// Takes the registry by value and returns it extended, so the caller must go on with the result.
MethodRegistry withBatchHistoryMethods(MethodRegistry registry)
{
    registry.add("GetBatchCycleHist", getBatchCycleHist);
    registry.add("GetBatchCycleJobHist", getBatchCycleJobHist);
    return registry;
}

}  // namespace BatchHistoryMethods
