/*
 * Answers both check lists along one path: the call's parameters are first turned into row
 * filters, then answerChecks builds a row for each check whose target lies at or below the call's
 * object and keeps the rows that pass. The column tables steer this, giving the order and type of
 * the cells and the parameter that filters each; filters find their cell by its index, so table
 * order and indexes must agree. The next evaluation is not read from the store but computed per
 * call by nextEvaluation from the server's local time.
 */
#include "ScheduledCheckMethods.h"

#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "BatchMethods.h"
#include "LobEntries.h"
#include "MetaSchema.h"
#include "ReqSvrStore.h"
#include "RowFilter.h"
#include "StatusViewMethods.h"
#include "TimePeriods.h"

namespace ScheduledCheckMethods {
namespace {

// One week, 10080 minutes, in either direction; nextEvaluation gives no time for a larger offset.
constexpr int64_t kMaxOffsetMinutes = 7 * 24 * 60;
constexpr size_t kMaxChecks = 10000;

// A column of a check's result: its name, its value type, and the
// parameter that filters it by an "=n" expression (0: none).
struct CheckColumn {
    const char* name;
    int type;
    int filterParam;
};

// The order is relied on elsewhere: the name pattern is applied to index 0 and the target type
// filter reads index kTargetColumn.
const CheckColumn kThresholdColumns[] = {
    {"name", StoreValue::String, 0},           {"ThresholdType", StoreValue::Long, 2},
    {"Comparison", StoreValue::Long, 0},       {"NextEvalTime", StoreValue::SystemTime, 0},
    {"FailAlertState", StoreValue::Long, 3},   {"FailPriority", StoreValue::Long, 4},
    {"LastEvalStatus", StoreValue::Long, 5},   {"LastEvalTime", StoreValue::SystemTime, 0},
    {"PassAlertState", StoreValue::Long, 0},   {"PassPriority", StoreValue::Long, 0},
    {"TargetCID", StoreValue::String, 0},      {"TargetID", StoreValue::ULong, 0},
    {"cid", StoreValue::String, 0},            {"id", StoreValue::ULong, 0},
    {"Description", StoreValue::String, 0}};

// The index of "TargetCID" in kThresholdColumns; a column inserted before it has to raise this
// number.
constexpr size_t kTargetColumn = 10;

// getScheduledChecks applies the note pattern to index 14, "Note", so a column inserted before it
// shifts that number too.
const CheckColumn kRuleColumns[] = {
    {"Enabled", StoreValue::Byte, 8},          {"Elapsed", StoreValue::Byte, 11},
    {"ThresholdType", StoreValue::Long, 1},    {"NextRunTime", StoreValue::SystemTime, 0},
    {"LastRunTime", StoreValue::SystemTime, 0}, {"LastRunStatus", StoreValue::Long, 10},
    {"PassAlertState", StoreValue::Long, 3},   {"PassPriority", StoreValue::Long, 4},
    {"PassAction", StoreValue::Long, 2},       {"FailAlertState", StoreValue::Long, 6},
    {"FailPriority", StoreValue::Long, 7},     {"FailAction", StoreValue::Long, 5},
    {"OriginalRunTime", StoreValue::SystemTime, 0}, {"Modified", StoreValue::Byte, 9},
    {"Note", StoreValue::String, 0},           {"cid", StoreValue::String, 0},
    {"id", StoreValue::ULong, 0},              {"ThresholdID", StoreValue::ULong, 0},
    {"Category", StoreValue::Long, 0},         {"TimeExpr", StoreValue::String, 0},
    {"IntTimeExpr", StoreValue::String, 0},    {"Flags", StoreValue::ULong, 0}};

// Ties a parsed filter to the index of the cell it judges in a finished row.
struct Filter {
    size_t column;
    std::unique_ptr<RowFilter> filter;
};

// The filter of parameter `number` over a column; false (and the call's
// message) for a text the parser refuses. No filter when not sent.
bool addFilter(MethodCall& call, int number, const char* field, size_t column, FilterText::Form form,
               FilterField::Kind kind, std::vector<Filter>& filters)
{
    auto v = findParamValue(call.in, number);
    if (!v) return true;
    std::string text = v->type == StoreValue::String ? v->s : std::string();
    // The pattern arrives bare and is wrapped into a LIKE expression for the parser. Quotes inside
    // it are doubled so that they cannot end the literal early: O'B% becomes LIKE 'O''B%'.
    if (form == FilterText::Form::Like) {
        std::string quoted;
        for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        text = "LIKE '" + quoted + "'";
    }
    auto f = std::make_unique<RowFilter>(std::vector<FilterField>{{field, "", kind}}, form);
    std::string why;
    // The sent text is tested, not the wrapped one, since an empty pattern would otherwise reach
    // the parser as LIKE ''. The parser runs last, so an empty reason means that it was never
    // asked or gave none.
    if (v->type != StoreValue::String || v->s.empty() || !f->parse(text, why)) {
        call.message = std::string(field) + ": refused: " + (why.empty() ? "an empty or untyped text" : why);
        return false;
    }
    filters.push_back({column, std::move(f)});
    return true;
}

// Fits an attribute to its column's type. An unknown attribute name, an unset attribute or a value
// of the wrong kind gives an empty cell instead of failing the call: other types are turned into
// text for a text column, but times and integers are not made from text.
StoreValue cellOf(const ReqSvrStore& store, const StoreObject& check, const char* name, int type)
{
    auto id = store.stringToId(name);
    auto v = id ? store.objAttr(check.id, *id) : std::nullopt;
    if (!v) return StoreValue();
    if (type == StoreValue::String) return v->isText() ? StoreValue::ofText(v->s) : StoreValue::ofText(v->asText());
    if (type == StoreValue::SystemTime) return v->type == StoreValue::SystemTime ? *v : StoreValue();
    return v->isInteger() ? StoreValue::ofLong(v->i, type) : StoreValue();
}

std::string textOf(const ReqSvrStore& store, const StoreObject& check, const char* name)
{
    return cellOf(store, check, name, StoreValue::String).s;
}

// The object a check looks at, by its "TargetCID" and "TargetID".
std::optional<StoreObject> targetOf(const ReqSvrStore& store, const StoreObject& check)
{
    const auto cls = store.classNumber(textOf(store, check, "TargetCID"));
    const StoreValue no = cellOf(store, check, "TargetID", StoreValue::ULong);
    // The number is checked before it is narrowed to 32 bits; 4294967295 would otherwise turn into
    // another object's number.
    if (!cls || !no.isInteger() || no.i <= 0 || no.i > INT32_MAX) return std::nullopt;
    return store.findObj(StoreObjId{static_cast<int32_t>(no.i), *cls});
}

// Climbs from the object through its parents, the object itself counting as a match. The limit of
// 64 steps ends the climb even if the parents form a circle.
bool atOrBelow(const ReqSvrStore& store, StoreObjId id, StoreObjId top)
{
    int depth = 0;
    for (std::optional<StoreObjId> at = id; at && depth < 64; at = store.parentOf(*at), ++depth)
        if (*at == top) return true;
    return false;
}

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// The rows of the checks of class `cid` below the call's object that pass
// the filters, with their computed times.
int answerChecks(ReqSvrStore& store, MethodCall& call, const char* cid, const CheckColumn* columns, size_t count,
                 const char* nextColumn, std::vector<Filter>& filters, const std::string& from, const std::string& to,
                 const std::function<bool(const std::vector<StoreValue>&)>& alsoKeeps)
{
    MethodTable t;
    for (size_t c = 0; c < count; ++c) t.columns.push_back(StatusViewMethods::column(store, columns[c].name, columns[c].type));
    // The clock is read once for the whole table, so that two checks with the same expression show
    // the same next time.
    const std::tm now = localNow();
    // An entry of a line of business has no checks of its own: it shows the
    // checks of the object it stands for.
    StoreObjId top = call.obj;
    if (const auto entry = store.findObj(call.obj); entry && call.catalog)
        if (const auto target = LobEntries::standsFor(store, *call.catalog, *entry)) top = target->id;
    for (const StoreObject& check : store.findObjsLike(cid, "%", kMaxChecks)) {
        const auto target = targetOf(store, check);
        // A check whose target cannot be found is left out, as there is no place in the tree to
        // test it against.
        if (!target || !atOrBelow(store, target->id, top)) continue;
        std::vector<StoreValue> row;
        for (size_t c = 0; c < count; ++c) {
            const std::string name = columns[c].name;
            if (name == "name") row.push_back(StoreValue::ofText(check.name));
            else if (name == "cid") row.push_back(StoreValue::ofText(check.cid));
            else if (name == "id") row.push_back(StoreValue::ofLong(check.id.no, StoreValue::ULong));
            else if (name == "TargetCID") row.push_back(StoreValue::ofText(target ? target->cid : std::string()));
            else if (name == "TargetID") row.push_back(StoreValue::ofLong(target ? target->id.no : 0, StoreValue::ULong));
            else if (name == nextColumn)
                row.push_back(nextEvaluation(textOf(store, check, "TimeExpr"), textOf(store, check, "IntTimeExpr"), now)
                                  .value_or(StoreValue()));
            else row.push_back(cellOf(store, check, columns[c].name, columns[c].type));
        }
        // The tests look at the finished row, so computed cells can be filtered like stored ones.
        // A row has to pass all of them.
        bool keep = alsoKeeps(row);
        for (Filter& f : filters) keep = keep && f.filter->keeps({row[f.column]});
        if (!from.empty() || !to.empty()) {
            for (size_t c = 0; c < count; ++c)
                if (std::string(columns[c].name) == nextColumn) {
                    // In the form "YYYY-MM-DD hh:mm:ss", 19 characters, text order is time order,
                    // so strings can be compared directly. Both bounds are inclusive, and a check
                    // without a next evaluation drops out as soon as either bound is given.
                    const std::string when = row[c].isNone() ? std::string() : row[c].asText().substr(0, 19);
                    keep = keep && !when.empty() && (from.empty() || when >= from) && (to.empty() || when <= to);
                }
        }
        if (keep) t.rows.push_back(std::move(row));
    }
    // When nothing matches, the caller still gets the table, with its columns and no rows.
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

// The enumeration filters of a method's columns.
bool columnFilters(MethodCall& call, const CheckColumn* columns, size_t count, std::vector<Filter>& filters)
{
    // Stops at the first refused expression, whose message addFilter has already put into the
    // call.
    for (size_t c = 0; c < count; ++c)
        if (columns[c].filterParam &&
            !addFilter(call, columns[c].filterParam, columns[c].name, c, FilterText::Form::States, FilterField::Number,
                       filters))
            return false;
    return true;
}

bool timeBound(MethodCall& call, int number, std::string& bound)
{
    // A bound that was not sent stays empty, which answerChecks reads as open on that side.
    auto v = findParamValue(call.in, number);
    if (!v) return true;
    if (v->type != StoreValue::String || !TimePeriods::parseNaiveTime(v->s)) {
        call.message = "minTime and maxTime are written YYYY-MM-DD hh:mm:ss";
        return false;
    }
    bound = v->s;
    return true;
}

int getScheduledChecksX(ReqSvrStore& store, MethodCall& call)
{
    constexpr size_t count = std::size(kThresholdColumns);
    std::vector<Filter> filters;
    std::string from, to;
    // All parameters are checked before a row is built, so a refused call carries a message and no
    // table.
    if (!columnFilters(call, kThresholdColumns, count, filters) ||
        !addFilter(call, 1, "name", 0, FilterText::Form::Like, FilterField::Text, filters) || !timeBound(call, 7, from) ||
        !timeBound(call, 8, to))
        return RET_REFUSED;
    // The target type: a code of "XXXXTargetTypes", whose value's name is the class.
    std::vector<Filter> typeFilter;
    // Kept apart from the other filters because it compares codes while the row holds a class
    // name; the column index given here is not used.
    if (!addFilter(call, 6, "objTypeExpr", 0, FilterText::Form::States, FilterField::Number, typeFilter))
        return RET_REFUSED;
    // Maps a class name to its code. If the enumeration gives "STCR" the code 2, the expression
    // "=2" keeps the checks whose target is of class STCR.
    std::map<std::string, int64_t> targetCodes;
    if (!typeFilter.empty()) {
        int64_t enumId = -1;
        for (const auto& e : store.metaRows(MetaSchema::Enumeration))
            if (e.at(1).s == "XXXXTargetTypes") enumId = e.at(0).i;
        for (const auto& v : store.metaRows(MetaSchema::EnumValue))
            if (v.at(0).i == enumId) targetCodes[v.at(1).s] = v.at(2).i;
    }
    auto typeKeeps = [&](const std::vector<StoreValue>& row) {
        if (typeFilter.empty()) return true;
        const auto code = targetCodes.find(row[kTargetColumn].s);
        // Once a type is asked for, a target class without a code can match nothing and its check
        // is dropped.
        return code != targetCodes.end() && typeFilter[0].filter->keeps({StoreValue::ofLong(code->second)});
    };
    return answerChecks(store, call, "SCTH", kThresholdColumns, count, "NextEvalTime", filters, from, to, typeKeeps);
}

int getScheduledChecks(ReqSvrStore& store, MethodCall& call)
{
    constexpr size_t count = std::size(kRuleColumns);
    std::vector<Filter> filters;
    if (!columnFilters(call, kRuleColumns, count, filters) ||
        !addFilter(call, 12, "Note", 14, FilterText::Form::Like, FilterField::Text, filters))
        return RET_REFUSED;
    return answerChecks(store, call, "SCCK", kRuleColumns, count, "NextRunTime", filters, "", "",
                        [](const std::vector<StoreValue>&) { return true; });
}

}  // namespace

std::optional<StoreValue> nextEvaluation(const std::string& timeExpr, const std::string& intTimeExpr,
                                         const std::tm& localNow)
{
    // The broken-down time goes through the same parser as the time bounds to become a system time
    // value. The buffer holds six ints at their widest, 11 characters each, with the separators.
    const auto now = TimePeriods::parseNaiveTime([&] {
        char text[96];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", localNow.tm_year + 1900, localNow.tm_mon + 1,
                      localNow.tm_mday, localNow.tm_hour, localNow.tm_min, localNow.tm_sec);
        return std::string(text);
    }());
    if (!now) return std::nullopt;
    // An interval expression decides alone: a malformed one gives no time at all and does not fall
    // back to "TimeExpr".
    if (!intTimeExpr.empty()) {
        // A sign and one to five digits, so the sum below cannot exceed 99999. "+90" at 10:00:30
        // gives 11:30:30, the seconds being kept.
        if ((intTimeExpr[0] != '+' && intTimeExpr[0] != '-') || intTimeExpr.size() < 2 || intTimeExpr.size() > 6)
            return std::nullopt;
        int64_t minutes = 0;
        for (size_t i = 1; i < intTimeExpr.size(); ++i) {
            if (intTimeExpr[i] < '0' || intTimeExpr[i] > '9') return std::nullopt;
            minutes = minutes * 10 + (intTimeExpr[i] - '0');
        }
        if (minutes > kMaxOffsetMinutes) return std::nullopt;
        return BatchMethods::addMinutes(*now, intTimeExpr[0] == '-' ? -minutes : minutes);
    }
    int hour = 0, minute = 0;
    // The form is checked by length and colon first. "%2d" also reads a sign, so "-1:30" arrives
    // here as hour -1 and needs the lower bound.
    if (timeExpr.size() != 5 || timeExpr[2] != ':' || std::sscanf(timeExpr.c_str(), "%2d:%2d", &hour, &minute) != 2 ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    // Today at that time, or tomorrow when it has gone by; seconds dropped.
    const int64_t nowMinutes = localNow.tm_hour * 60 + localNow.tm_min;
    const int64_t at = hour * 60 + minute;
    // The very minute counts as today only at its second 0. At 14:30:00 the expression "14:30" is
    // 0 minutes ahead, at 14:30:10 it is 1440; "13:00" is 780 - 870 + 1440 = 1350 minutes ahead.
    const int64_t ahead = at > nowMinutes || (at == nowMinutes && localNow.tm_sec == 0) ? at - nowMinutes
                                                                                        : at - nowMinutes + 24 * 60;
    // The seconds have to go before the minutes are added: from 14:30:10, 30 minutes ahead would
    // otherwise give 15:00:10 for "15:00".
    auto whole = BatchMethods::addMinutes(*now, 0);
    std::string bytes = whole->s;
    bytes[12] = bytes[13] = 0;  // seconds
    return BatchMethods::addMinutes(StoreValue::ofText(bytes, StoreValue::SystemTime), ahead);
}

MethodRegistry withScheduledCheckMethods(MethodRegistry registry)
{
    registry.add("GetScheduledChecksX", getScheduledChecksX);
    registry.add("GetScheduledChecks", getScheduledChecks);
    return registry;
}

}  // namespace ScheduledCheckMethods
