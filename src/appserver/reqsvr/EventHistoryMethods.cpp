/*
 * Turns recorded state changes into one table of events for an object and everything found below
 * it. A call first checks both time bounds, then settles which object is meant, gathers it with
 * its descendants and asks the store for the history of the whole set at once. Times and state
 * numbers come from the history entry, whereas names, ownership and priority are looked up as they
 * stand at the time of the call. The parser that checks the bounds also packs the event times.
 * Without a catalog the call still works, but skips the redirection to another object and the
 * class defaults.
 */
#include "EventHistoryMethods.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "LobEntries.h"
#include "ModelCatalog.h"
#include "ReqSvrStore.h"
#include "StatusViewMethods.h"

namespace EventHistoryMethods {
namespace {

// "YYYY-MM-DD hh:mm:ss" as a system time value; nothing for another text.
std::optional<StoreValue> SystemTime(const std::string& text)
{
    int v[6] = {};
    char tail = 0;
    // The last %c catches leftover text: exactly six conversions mean a full match. "2026-12-14
    // 09:30:05" gives 6, the same with a "Z" behind it gives 7, and a date alone gives 3; the last
    // two are refused. The fields are range-checked because sscanf accepts any digits.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &tail) != 6 ||
        v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] < 0 || v[3] > 23 || v[4] < 0 || v[4] > 59 ||
        v[5] < 0 || v[5] > 59)
        return std::nullopt;
    std::tm t{};
    t.tm_year = v[0] - 1900;
    t.tm_mon = v[1] - 1;
    t.tm_mday = v[2];
    // The hour does not affect the result, since only the weekday is taken from this structure.
    t.tm_hour = 12;
    // Called for its side effect of filling tm_wday (0 is Sunday); 2026-12-14 gives 1. It reckons
    // in UTC, so the host's time zone cannot shift the day.
    timegm(&t);  // the day of the week
    // The word order of a system time: the weekday stands between month and day, and the
    // milliseconds come last.
    const int parts[8] = {v[0], v[1], t.tm_wday, v[2], v[3], v[4], v[5], 0};
    std::string bytes(16, '\0');
    for (int i = 0; i < 8; ++i) {
        // Low byte first on any host, so 2026 (0x07EA) is stored as EA 07.
        bytes[2 * i] = static_cast<char>(parts[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((parts[i] >> 8) & 0xFF);
    }
    return StoreValue::ofText(bytes, StoreValue::SystemTime);
}

// The text bound of parameter `number`: empty for none; false for a text
// that is not a time.
bool Bound(const MethodCall& call, int number, std::string& bound)
{
    // Cleared first, so a missing parameter and an empty text both end as "no bound". If the
    // number occurs twice, the last value wins.
    bound.clear();
    for (const MethodParamValue& p : call.in)
        if (p.number == number && p.kind == MethodParamValue::Value) bound = p.value.asText();
    // The parsed time is only a check; the bound itself is handed on as the text received.
    return bound.empty() || SystemTime(bound).has_value();
}

// Empty both when the store does not know the attribute's name and when the object holds no value;
// callers treat the two alike.
std::string Text(const ReqSvrStore& store, StoreObjId obj, const char* attr)
{
    auto id = store.stringToId(attr);
    auto v = id ? store.objAttr(obj, *id) : std::nullopt;
    return v ? v->asText() : std::string();
}

// The number after the class code in a link path ("OPRI/STCR-1/OPRI-2/T" is
// 2 for "OPRI"); 0 for none.
long PathNumber(const std::string& path, const std::string& cid)
{
    const std::string key = cid + "-";
    // The hyphen in the key and the search from the end skip a leading "OPRI/" and find "OPRI-2",
    // the last such step of the path.
    const size_t at = path.rfind(key);
    // strtol stops at the next "/", and gives 0 when no digit follows the hyphen.
    return at == std::string::npos ? 0 : std::strtol(path.c_str() + at + key.size(), nullptr, 10);
}

// The priority of an event (class "PRI6", Critical 1 to Ignore 5) from the
// object's priority ("OPRI", the same five and 6 for Inherit): an object that
// inherits its priority, or holds none, gives its events its class's default.
long EventPriority(const ReqSvrStore& store, const ModelCatalog* catalog, const StoreObject& o)
{
    // Shuts out 0 (no path) and 6 (Inherit), so neither can reach the reply. An own priority of 6
    // with a class default of 2 gives 2; if the default is 6 as well, the result is 3.
    auto inRange = [](long n) { return n >= 1 && n <= 5; };
    const long own = PathNumber(Text(store, o.id, "Priority"), "OPRI");
    if (inRange(own)) return own;
    if (catalog)
        if (const CatalogAttr* declared = catalog->attr(o.cid, std::string("Priority")))
            if (const long byDefault = PathNumber(declared->defaultValue().asText(), "OPRI"); inRange(byDefault))
                return byDefault;
    return 3;  // Medium
}

// Request: (1) MinDateTime, (2) MaxDateTime. Reply: (1) the events.
int GetEventHistory(ReqSvrStore& store, MethodCall& call)
{
    std::string from, to;
    // Both bounds are checked before the store is read, so a refused call has no output, only the
    // message.
    if (!Bound(call, 1, from) || !Bound(call, 2, to)) {
        call.message = "The time range of the event history is not of the form YYYY-MM-DD hh:mm:ss.";
        return RET_REFUSED;
    }
    MethodTable t;
    // The rows below are filled by position in this same order of sixteen columns; a column added
    // or moved here needs the same change there.
    t.columns = {StatusViewMethods::column(store, "eventStatus", StoreValue::Byte),     StatusViewMethods::column(store, "alertStateID", StoreValue::Long),
                 StatusViewMethods::column(store, "owned", StoreValue::Byte),           StatusViewMethods::column(store, "srctime", StoreValue::SystemTime),
                 StatusViewMethods::column(store, "cid", StoreValue::String),           StatusViewMethods::column(store, "name", StoreValue::String),
                 StatusViewMethods::column(store, "event_cid", StoreValue::String),     StatusViewMethods::column(store, "eventName", StoreValue::String),
                 StatusViewMethods::column(store, "eventDetail", StoreValue::String),   StatusViewMethods::column(store, "eventStateID", StoreValue::Long),
                 StatusViewMethods::column(store, "seqno", StoreValue::String),         StatusViewMethods::column(store, "priorityID", StoreValue::Long),
                 StatusViewMethods::column(store, "id", StoreValue::ULong),             StatusViewMethods::column(store, "event_id", StoreValue::Long),
                 StatusViewMethods::column(store, "job_id", StoreValue::Long),          StatusViewMethods::column(store, "ctime", StoreValue::SystemTime)};
    // An entry of a line of business has no history of its own: it shows
    // the history of the object it stands for.
    std::optional<StoreObject> subject = store.findObj(call.obj);
    // From here on the rows bear the class, name and number of the object stood for, not those of
    // the entry. With no such object the entry itself stays the subject.
    if (subject && call.catalog)
        if (auto target = LobEntries::standsFor(store, *call.catalog, *subject)) subject = target;
    std::vector<StoreObject> objects;
    // An object that is not found leaves the list empty; the reply is then a table without rows,
    // not a refusal.
    if (subject) {
        objects.push_back(*subject);
        for (const StoreObject& o : store.findDescendents(subject->id, {}, "")) objects.push_back(o);
    }
    const auto sttp = store.classNumber("STTP");
    auto stateName = [&](long no) {
        // A state number is the object number within class "STTP". Zero, a negative number or an
        // unknown class has no name.
        return sttp && no > 0 ? Text(store, StoreObjId{static_cast<int32_t>(no), *sttp}, "State") : std::string();
    };
    for (const StoreHistoryEntry& h : store.stateHistory(objects, from, to, kMaxEvents)) {
        const StoreObject* o = nullptr;
        // Points into the list of objects, which must therefore not grow or shrink inside this
        // loop.
        for (const StoreObject& c : objects)
            if (c.id == h.obj) o = &c;
        if (!o) continue;
        // A recorded time that does not parse leaves both time cells null but keeps the event.
        const auto when = SystemTime(h.srcTime);
        const std::string owned = Text(store, o->id, "HasOwnershipNote");
        const std::string state = stateName(h.currentState);
        std::string detail = o->name + " is " + (state.empty() ? std::string("in an unknown state") : state);
        // The desired state is added only if it differs and has a name: "A is Up (desired Down)",
        // but plain "A is Up" when both are the same.
        if (h.desiredState != h.currentState && !stateName(h.desiredState).empty())
            detail += " (desired " + stateName(h.desiredState) + ")";
        // The first cell is 1 for alert state 1 or lower and 0 from 2 upward. The sequence number
        // goes out twice, as text in "seqno" and as a number in "event_id".
        t.rows.push_back({StoreValue::ofLong(h.alertState <= 1 ? 1 : 0, StoreValue::Byte),
                          StoreValue::ofLong(h.alertState),
                          StoreValue::ofLong(owned == "1" ? 1 : 0, StoreValue::Byte),
                          when ? *when : StoreValue(),
                          StoreValue::ofText(o->cid),
                          StoreValue::ofText(o->name),
                          StoreValue::ofText("STTP"),
                          StoreValue::ofText(state),
                          StoreValue::ofText(detail),
                          StoreValue::ofLong(h.currentState),
                          StoreValue::ofText(std::to_string(h.seqNo)),
                          StoreValue::ofLong(EventPriority(store, call.catalog.get(), *o)),
                          StoreValue::ofLong(o->id.no, StoreValue::ULong),
                          StoreValue::ofLong(h.seqNo),
                          StoreValue::ofLong(0),
                          when ? *when : StoreValue()});
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

}  // namespace

// Returns the registry it was given with the method added; the caller must use the returned one.
MethodRegistry withEventHistoryMethods(MethodRegistry registry)
{
    registry.add("GetEventHistory", GetEventHistory);
    return registry;
}

}  // namespace EventHistoryMethods
