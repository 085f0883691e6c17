/*
 * Answers two lookups that work alike: follow links in the store, keep the targets of one class
 * and turn the attributes of each into a row. One starts from the object of the call and lists its
 * child events; the other starts from object 0:0 and lists the message descriptions that bear a
 * given class code. Short column lists drive both the headings and the cells, so the two cannot
 * drift apart. When nothing is found, the first answers a table without rows and the second no
 * table at all.
 */
#include "ExceptionMethods.h"

#include "ReqSvrStore.h"

namespace ExceptionMethods {
namespace {

// The name serves as column heading and as the attribute to look up in the store, so renaming a
// column also changes what is read.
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
// The 2 stands for the class code and number put before the list: 2 + 14 = 16. The build stops if
// the list and the constant stop agreeing.
static_assert(2 + std::size(kEventColumns) == kChildEventColumns);

// A cell of the column's type from the stored value (empty when none).
StoreValue Cell(const std::optional<StoreValue>& stored, int type)
{
    // An unset attribute stays an empty cell, so it can be told from a stored 0.
    if (!stored || stored->isNone()) return StoreValue();
    if (type == StoreValue::String) return StoreValue::ofText(stored->asText());
    // A value that is not an integer becomes 0 in a number column; a stored text "7" is not
    // converted.
    return StoreValue::ofLong(stored->isInteger() ? stored->i : 0, type);
}

int findChildEvents(ReqSvrStore& store, MethodCall& call)
{
    // Has no value if the store does not know the class; each link is then skipped and only the
    // column headings are answered.
    const auto chev = store.classNumber("CHEV");
    MethodTable t;
    t.columns = {valueColumn("EventObjCID", StoreValue::String), valueColumn("EventObjID", StoreValue::ULong)};
    for (const EventColumn& c : kEventColumns) t.columns.push_back(valueColumn(c.name, c.type));
    std::vector<std::pair<int32_t, EventColumn>> ids;
    // Looked up once, before the loop over the links. An unknown name gets id 0 and later an empty
    // cell, which keeps the cells after it under their headings.
    for (const EventColumn& c : kEventColumns) ids.emplace_back(store.stringToId(c.name).value_or(0), c);
    for (const StoreLink& link : store.findLinks("ATRC", call.obj, std::nullopt)) {
        // The links may lead to objects of other classes; those are passed over.
        if (!chev || link.dst.cls != *chev) continue;
        std::vector<StoreValue> row{StoreValue::ofText("CHEV"), StoreValue::ofLong(link.dst.no, StoreValue::ULong)};
        for (const auto& [id, c] : ids) row.push_back(Cell(id ? store.objAttr(link.dst, id) : std::nullopt, c.type));
        t.rows.push_back(std::move(row));
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

int getMessageDescriptions(ReqSvrStore& store, MethodCall& call)
{
    auto code = findParamValue(call.in, 1);
    // Refused because an empty code names no class whose messages could be listed.
    if (!code || code->asText().empty()) {
        call.message = "GetMessageDescriptions needs a class code";
        return RET_REFUSED;
    }
    const auto msgd = store.classNumber("MSGD");
    // With id 0 no description can be matched to the code, so the loop below skips each one.
    const int32_t classCode = store.stringToId("ClassCode").value_or(0);
    constexpr EventColumn kColumns[] = {{"MsgID", StoreValue::String},    {"Desc", StoreValue::String},
                                        {"SourceID", StoreValue::String}, {"StateID", StoreValue::ULong},
                                        {"PriorityID", StoreValue::ULong}, {"AlertStateID", StoreValue::ULong}};
    // The columns carry their attributes' ids: the console makes each row's object from them.
    auto attrColumn = [&](const char* name, int type) {
        MethodColumn column = valueColumn(name, type);
        column.id = store.stringToId(name).value_or(0);
        return column;
    };
    MethodTable t;
    t.columns = {attrColumn("cid", StoreValue::String), attrColumn("id", StoreValue::ULong)};
    for (const EventColumn& c : kColumns) t.columns.push_back(attrColumn(c.name, c.type));
    for (const StoreLink& link : store.findLinks("GENC", StoreObjId{0, 0}, std::nullopt)) {
        if (!msgd || link.dst.cls != *msgd || !classCode) continue;
        const auto cls = store.objAttr(link.dst, classCode);
        // Compares as text, exact in case and length, so the code may arrive as another type than
        // the stored one. A description without a class code is left out.
        if (!cls || cls->asText() != code->asText()) continue;
        std::vector<StoreValue> row{StoreValue::ofText("MSGD"), StoreValue::ofLong(link.dst.no, StoreValue::ULong)};
        for (const EventColumn& c : kColumns) {
            const int32_t id = store.stringToId(c.name).value_or(0);
            // Pushes a cell even when the attribute is unknown or unset, so each row is as long as
            // the column list.
            row.push_back(Cell(id ? store.objAttr(link.dst, id) : std::nullopt, c.type));
        }
        t.rows.push_back(std::move(row));
    }
    if (t.rows.empty()) return RET_OK;  // no table: nothing described
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

}  // namespace

// The names come from shared constants, not literals, so code that uses the same constants stays
// in step.
MethodRegistry withExceptionMethods(MethodRegistry registry)
{
    registry.add(kFindChildEvents, findChildEvents);
    registry.add(kGetMessageDescriptions, getMessageDescriptions);
    return registry;
}

}  // namespace ExceptionMethods
