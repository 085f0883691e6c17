#include "ExceptionMethods.h"

#include "ReqSvrStore.h"

namespace ExceptionMethods {
namespace {

struct EventColumn {
    const char* name;
    int type;
};
// After the event object's own class code and number.
constexpr EventColumn kEventColumns[] = {
    {"ChildCID", StoreValue::String}, {"ChildID", StoreValue::ULong},     {"ChildName", StoreValue::String},
    {"EventCID", StoreValue::String}, {"EventDetail", StoreValue::String}, {"EventCount", StoreValue::Long},
    {"Direction", StoreValue::Long},  {"AlertState", StoreValue::ULong},  {"Priority", StoreValue::ULong},
    {"NumOwned", StoreValue::Long},   {"nCHVH", StoreValue::Long},        {"SumDirection", StoreValue::Long},
    {"LinkedCID", StoreValue::String}, {"LinkedID", StoreValue::ULong}};
static_assert(2 + std::size(kEventColumns) == kChildEventColumns);

// A cell of the column's type from the stored value (empty when none).
StoreValue Cell(const std::optional<StoreValue>& stored, int type)
{
    if (!stored || stored->isNone()) return StoreValue();
    if (type == StoreValue::String) return StoreValue::ofText(stored->asText());
    return StoreValue::ofLong(stored->isInteger() ? stored->i : 0, type);
}

int findChildEvents(ReqSvrStore& store, MethodCall& call)
{
    const auto chev = store.classNumber("CHEV");
    MethodTable t;
    t.columns = {valueColumn("EventObjCID", StoreValue::String), valueColumn("EventObjID", StoreValue::ULong)};
    for (const EventColumn& c : kEventColumns) t.columns.push_back(valueColumn(c.name, c.type));
    std::vector<std::pair<int32_t, EventColumn>> ids;
    for (const EventColumn& c : kEventColumns) ids.emplace_back(store.stringToId(c.name).value_or(0), c);
    for (const StoreLink& link : store.findLinks("ATRC", call.obj, std::nullopt)) {
        if (!chev || link.dst.cls != *chev) continue;
        std::vector<StoreValue> row{StoreValue::ofText("CHEV"), StoreValue::ofLong(link.dst.no, StoreValue::ULong)};
        for (const auto& [id, c] : ids) row.push_back(Cell(id ? store.objAttr(link.dst, id) : std::nullopt, c.type));
        t.rows.push_back(std::move(row));
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

}  // namespace

MethodRegistry withExceptionMethods(MethodRegistry registry)
{
    registry.add(kFindChildEvents, findChildEvents);
    return registry;
}

}  // namespace ExceptionMethods
