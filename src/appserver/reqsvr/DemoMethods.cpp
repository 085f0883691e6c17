/*
 * Answers four demonstration methods with fixed or simply derived data: typed inputs echoed back,
 * two result tables, a list of stored objects and a delayed reply. Each handler reads its inputs
 * by parameter number, appends numbered results to the call's output and returns RET_OK; none
 * refuses a call, because a missing or unsuitable input falls back to a default. Only the object
 * list reads the store. The one piece of state kept between calls is an atomic counter, which the
 * slow method raises and a separate function reads. The registration function ties the handlers to
 * the names callers use.
 */
#include "DemoMethods.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "ModelCatalog.h"
#include "ReqSvrStore.h"
#include "RowTableMethods.h"
#include "StoreAttributes.h"

namespace DemoMethods {
namespace {

// Atomic, so that overlapping calls can count without a lock; nothing here resets it, so it grows
// for the life of the process.
std::atomic<int> s_slowCalls{0};

// Goes by the value's type and not its content: a text "12" is "text", not "integer".
const char* kindOf(const StoreValue& v) {
    if (v.isInteger()) return "integer";
    if (v.type == StoreValue::Float || v.type == StoreValue::Double) return "decimal";
    if (v.type == StoreValue::String) return "text";
    return "other";
}

// A missing or non-numeric value counts as 0, so the total computed from it becomes 0 and the call
// still succeeds.
double numberOf(const std::optional<StoreValue>& v) {
    if (!v) return 0;
    if (v->isInteger()) return static_cast<double>(v->i);
    if (v->type == StoreValue::Float || v->type == StoreValue::Double) return v->d;
    return 0;
}

int parameterTypes(ReqSvrStore&, MethodCall& call) {
    // Null without a catalog; the rows then show parameter numbers instead of names, and each
    // value received is taken as an input.
    const std::vector<CatalogParam>* declared = call.catalog ? call.catalog->methodParams(call.methodId) : nullptr;
    MethodTable received;
    received.columns = {typedColumn("Parameter", StoreValue::String, 39, 64),
                        typedColumn("Value", StoreValue::String, 39, 255),
                        typedColumn("Kind", StoreValue::String, 39, 16)};
    for (const auto& p : call.in) {
        // Tables and empty values get no row, so an input sent without a value is absent from the
        // table, not shown blank.
        if (p.kind != MethodParamValue::Value || p.value.isNone()) continue;
        std::string name = std::to_string(p.number);
        bool input = true;
        if (declared)
            for (const auto& d : *declared)
                if (d.number == p.number) {
                    name = d.name;
                    // Bit 0 of the flags marks an input: flags 1 or 3 keep the row, flags 2 drop
                    // it. A number the catalog does not declare keeps the starting value and is
                    // listed.
                    input = (d.flags & 1) != 0;
                }
        if (!input) continue;
        std::string text = p.value.asText();
        received.rows.push_back({StoreValue::ofText(name), StoreValue::ofText(text), StoreValue::ofText(kindOf(p.value))});
    }
    auto name = findParamValue(call.in, 3);
    // Output 10 is present even when parameter 3 is missing; it is then an empty text.
    call.out.push_back(MethodParamValue::ofValue(10, StoreValue::ofText(name ? name->asText() : std::string())));
    call.out.push_back(MethodParamValue::ofValue(
        11, StoreValue::ofDouble(numberOf(findParamValue(call.in, 1)) * numberOf(findParamValue(call.in, 6)))));
    call.out.push_back(MethodParamValue::ofTable(12, std::move(received)));
    return RET_OK;
}

// Packs eight 16-bit words, low byte first whatever the host's byte order: year, month, day of
// week, day, hour, minute, second, milliseconds. The year 2026 is 0x07EA, so its bytes are EA 07.
// Day of week and milliseconds are fixed at 0.
StoreValue systemTime(int y, int mo, int d, int h, int mi, int s) {
    std::string bytes;
    for (int v : {y, mo, 0, d, h, mi, s, 0}) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    return StoreValue::ofText(bytes, StoreValue::SystemTime);
}

int twoTables(ReqSvrStore&, MethodCall& call) {
    MethodTable first;
    first.columns = {
        typedColumn("Name", StoreValue::String, 39, 32),  typedColumn("Count", StoreValue::Long, 56, 4),
        typedColumn("Small", StoreValue::Short, 52, 2),   typedColumn("Flag", StoreValue::Byte, 50, 1),
        typedColumn("Amount", StoreValue::Double, 60, 8), typedColumn("When", StoreValue::SystemTime, 61, 8),
        typedColumn("Ratio", StoreValue::Double, 62, 8)};
    first.rows.push_back({StoreValue::ofText("alpha"), StoreValue::ofLong(1), StoreValue::ofLong(-2, StoreValue::Short),
                          StoreValue::ofLong(1, StoreValue::Byte), StoreValue::ofDouble(12.5),
                          systemTime(2026, 12, 14, 9, 30, 5), StoreValue::ofDouble(0.25)});
    // The default-built value is the null cell of "Small". It has to hold its place, because cells
    // belong to columns by position only.
    first.rows.push_back({StoreValue::ofText("beta"), StoreValue::ofLong(2), StoreValue(),
                          StoreValue::ofLong(0, StoreValue::Byte), StoreValue::ofDouble(-3.75),
                          systemTime(2027, 1, 2, 23, 0, 0), StoreValue::ofDouble(1e6)});
    MethodTable second;
    second.columns = {typedColumn("Item", StoreValue::String, 39, 32), typedColumn("Quantity", StoreValue::Long, 56, 4),
                      typedColumn("Weight", StoreValue::Double, 62, 8)};
    // Gives quantities 10, 20, 30 and weights 1.5, 3, 4.5, so a swapped row or column is easy to
    // spot.
    for (int i = 1; i <= 3; ++i)
        second.rows.push_back({StoreValue::ofText("item " + std::to_string(i)), StoreValue::ofLong(i * 10),
                               StoreValue::ofDouble(i * 1.5)});
    call.out.push_back(MethodParamValue::ofTable(1, std::move(first)));
    call.out.push_back(MethodParamValue::ofTable(2, std::move(second)));
    return RET_OK;
}

// A number the object holds: an integer attribute as it is, a link path by
// the number of the object it leads to ("GENC/STCR-1/ALRS-3/T/Desc" is 3 of
// "ALRS"). An object that holds no value of its own has its class's default,
// as the status views read it (a managed object is green); 0 for a class
// without the attribute.
StoreValue numberOf(const ReqSvrStore& store, const ModelCatalog* catalog, const StoreObject& o, const char* name,
                    const char* pathClass) {
    auto v = StoreAttributes::value(store, o.id, name);
    if (!v && catalog)
        if (const CatalogAttr* declared = catalog->attr(o.cid, std::string(name))) v = declared->defaultValue();
    // Still empty when there is no catalog or the class does not declare the attribute.
    if (!v) return StoreValue::ofLong(0);
    if (v->isInteger()) return StoreValue::ofLong(v->i);
    // A null path class means that only an integer counts: any text is then 0, as for
    // "HasOwnershipNote" below.
    return StoreValue::ofLong(v->isText() && pathClass ? RowTableMethods::stateOfPath(v->s, pathClass) : 0);
}

int objectRows(ReqSvrStore& store, MethodCall& call) {
    MethodTable t;
    t.columns = {
        typedColumn("cid", StoreValue::String, 39, 4),      typedColumn("id", StoreValue::Long, 56, 4),
        typedColumn("name", StoreValue::String, 39, 64),    typedColumn("AlertStateID", StoreValue::Long, 56, 4),
        typedColumn("PriorityID", StoreValue::Long, 56, 4), typedColumn("HasOwnershipNote", StoreValue::Long, 56, 4)};
    // Each column carries the store's id for its name, or 0 when the store does not know the name.
    for (MethodColumn& c : t.columns) c.id = store.stringToId(c.name).value_or(0);
    // Borrowed from the call, which keeps the catalog alive while the rows are built; may be null.
    const ModelCatalog* catalog = call.catalog.get();
    for (const StoreObject& o : store.findDescendents(call.obj, {}, ""))
        t.rows.push_back({StoreValue::ofText(o.cid), StoreValue::ofLong(o.id.no), StoreValue::ofText(o.name),
                          numberOf(store, catalog, o, "AlertState", "ALRS"),
                          numberOf(store, catalog, o, "Priority", "OPRI"),
                          numberOf(store, catalog, o, "HasOwnershipNote", nullptr)});
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

int slow(ReqSvrStore&, MethodCall& call) {
    // Counted before the wait, so a caller can see that a call has begun while it is still
    // sleeping.
    ++s_slowCalls;
    auto seconds = findParamValue(call.in, 1);
    // A missing or non-integer input waits 2 seconds; -5 becomes 0 and 100 becomes 30. The limit
    // matters because the sleep holds the calling thread for its whole length.
    const int64_t n = seconds && seconds->isInteger() ? std::clamp<int64_t>(seconds->i, 0, 30) : 2;
    std::this_thread::sleep_for(std::chrono::seconds(n));
    MethodTable t;
    t.columns = {typedColumn("Seconds", StoreValue::Long, 56, 4)};
    // Reports the delay actually used, after the clamp, not the one asked for.
    t.rows.push_back({StoreValue::ofLong(n)});
    call.out.push_back(MethodParamValue::ofTable(2, std::move(t)));
    return RET_OK;
}

}  // namespace

// Takes the registry by value and hands it back, so calls of this kind can be chained; the caller
// must go on with the returned registry.
MethodRegistry withDemoMethods(MethodRegistry registry) {
    registry.add("DemoParameterTypes", parameterTypes);
    registry.add("DemoTwoTables", twoTables);
    registry.add("DemoObjectRows", objectRows);
    registry.add("DemoSlow", slow);
    return registry;
}

int slowCalls() { return s_slowCalls.load(); }

}  // namespace DemoMethods
