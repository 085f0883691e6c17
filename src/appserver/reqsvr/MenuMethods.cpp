/*
 * Serves object menus out of the tables menu_item and menu_version, and offers demo methods that
 * show a caller what arrived. For a menu, the classes of the object are gathered, the highest
 * version among them is compared with the one the console sent, and item rows are read only when
 * it is higher. A changed item therefore reaches a console that is up to date only once
 * raiseMenuVersion has raised the version. The handlers enter the registry through add() and run
 * from MethodRegistry::invoke, which fills in the catalog and class they rely on.
 */
#include "MenuMethods.h"

#include <algorithm>
#include <cstdio>

#include "LobEntries.h"
#include "ModelCatalog.h"
#include "ReqSvrStore.h"

namespace MenuMethods {
namespace {

// Both tables must be there: a store with just one counts as having none, so the queries of
// GetMenuItems are not prepared against a missing table.
bool HasMenuTables(const ReqSvrStore& store)
{
    auto st = const_cast<ReqSvrStore&>(store).db().prepare(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('menu_item', 'menu_version')");
    return st.step() && st.int64(0) == 2;
}

// "?,?,..." for n values.
std::string Marks(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i) s += i ? ",?" : "?";
    return s;
}

// The columns stand in the order of the SELECT in GetMenuItems, which fills cells by position; a
// column added or moved here must change there too, along with the count of 11.
MethodTable ItemTable()
{
    MethodTable t;
    const int L = StoreValue::Long, S = StoreValue::String;
    const std::pair<const char*, int> columns[] = {
        {"text0", S}, {"num1", L},   {"name", S},   {"item_id", L},    {"num4", L},  {"label", S},
        {"parent", S}, {"action", S}, {"permission", S}, {"num9", L}, {"flags", L}};
    for (const auto& [name, type] : columns) {
        MethodColumn c;
        c.name = name;
        c.variantType = type;
        c.dbType = type == L ? 56 : 39;
        c.length = type == L ? 4 : 255;
        t.columns.push_back(c);
    }
    return t;
}

// The classes whose rows make an object's menu: its class and its bases,
// and for a line-of-business entry also those of the object it stands for
// (each class once).
std::vector<std::string> MenuClasses(const ReqSvrStore& store, const MethodCall& call)
{
    // Needs call.catalog and call.cid, which invoke sets for methods found by name.
    std::vector<std::string> classes = call.catalog->lineage(call.cid);
    const auto entry = store.findObj(call.obj);
    const auto target = entry ? LobEntries::standsFor(store, *call.catalog, *entry) : std::nullopt;
    if (target)
        for (const std::string& cid : call.catalog->lineage(target->cid))
            if (std::find(classes.begin(), classes.end(), cid) == classes.end()) classes.push_back(cid);
    return classes;
}

int GetMenuItems(ReqSvrStore& store, MethodCall& call)
{
    const auto sent = findParamValue(call.in, MenuVersion);
    // A version that is missing or not an integer counts as 0, so such a console gets the whole
    // menu.
    const int64_t held = sent && sent->isInteger() ? sent->i : 0;
    MethodTable table = ItemTable();
    int64_t version = 0;
    if (HasMenuTables(store)) {
        const std::vector<std::string> classes = MenuClasses(store, call);
        auto v = store.db().prepare("SELECT max(version) FROM menu_version WHERE cid IN (" + Marks(classes.size()) + ")");
        for (size_t i = 0; i < classes.size(); ++i) v.bind(static_cast<int>(i + 1), classes[i]);
        // max() over no rows yields one NULL row, and version then stays 0. With classes at
        // versions 3 and 5 the menu is at 5: a console holding 4 gets the rows, one holding 5 gets
        // none.
        if (v.step() && !v.isNull(0)) version = v.int64(0);
        if (version > held) {
            // seq orders the rows of all the classes together, so a base's item with seq 5 comes
            // before the class's own with seq 10.
            auto rows = store.db().prepare(
                "SELECT text0, num1, name, item_id, num4, label, parent, action, permission, num9, flags"
                " FROM menu_item WHERE cid IN (" + Marks(classes.size()) + ") ORDER BY seq");
            for (size_t i = 0; i < classes.size(); ++i) rows.bind(static_cast<int>(i + 1), classes[i]);
            while (rows.step()) {
                std::vector<StoreValue> row;
                for (int c = 0; c < 11; ++c) {
                    // NULL is tested first, so that it does not turn into a 0 or an empty text.
                    if (rows.isNull(c)) row.emplace_back();
                    else if (table.columns[static_cast<size_t>(c)].variantType == StoreValue::Long)
                        row.push_back(StoreValue::ofLong(rows.int64(c)));
                    else row.push_back(StoreValue::ofText(rows.text(c)));
                }
                table.rows.push_back(std::move(row));
            }
        }
    }
    // Position and number differ here: the table goes out first under number 2, the version second
    // under number 1.
    call.out.push_back(MethodParamValue::ofTable(MenuItems, std::move(table)));
    call.out.push_back(MethodParamValue::ofValue(MenuVersion, StoreValue::ofLong(version)));
    return RET_OK;
}

// A value not given shows as "-", and 2.5 held as a double as "2.5000". The buffer cuts very large
// numbers at 63 characters.
std::string Shown(const std::optional<StoreValue>& v)
{
    if (!v) return "-";
    if (v->type == StoreValue::Float || v->type == StoreValue::Double) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.4f", v->d);
        return buf;
    }
    return v->asText();
}

// The number of the method's declared output "Received" (its table of the
// values received); 0 when it declares none.
int ReceivedTable(const MethodCall& call)
{
    // Bit 2 of the flags marks an output, so an input that happens to be called "Received" is
    // passed over.
    if (const auto* declared = call.catalog ? call.catalog->methodParams(call.methodId) : nullptr)
        for (const CatalogParam& p : *declared)
            if (p.name == "Received" && (p.flags & 2)) return p.number;
    return 0;
}

// The values received, each as "name=value" with its type's form, so that
// a caller sees what arrived (a quote inside a text, a fraction); and, when
// the method declares the output "Received", the same values as the one row
// of a table, a column each ("-" for a value not given).
int DemoEcho(ReqSvrStore&, MethodCall& call)
{
    const std::pair<const char*, EchoParam> values[] = {
        {"Text", EchoText}, {"Count", EchoCount}, {"Amount", EchoAmount}, {"Ratio", EchoRatio}};
    std::string text;
    MethodTable table;
    // The single row exists before the loop, so each turn can add a column and its cell together
    // and the two stay aligned.
    table.rows.emplace_back();
    for (const auto& [name, number] : values) {
        const std::string shown = Shown(findParamValue(call.in, number));
        text += (text.empty() ? "" : ";") + std::string(name) + "=" + shown;
        table.columns.push_back(typedColumn(name, StoreValue::String, 39, 255));
        table.rows.back().push_back(StoreValue::ofText(shown));
    }
    // Counts each parameter sent under number 5, whatever its kind and even when empty; the count
    // goes out as number 6.
    const size_t outputs = static_cast<size_t>(
        std::count_if(call.in.begin(), call.in.end(), [](const MethodParamValue& p) { return p.number == EchoResult; }));
    // An output the caller sent a value of its own for says what it received.
    const auto given = findParamValue(call.in, EchoResult);
    // A sent text "hi" adds ";Echo=hi" to the result, while an empty one, a mere place for the
    // answer, adds nothing.
    const std::string received = given && !given->asText().empty() ? ";Echo=" + given->asText() : std::string();
    call.out.push_back(MethodParamValue::ofValue(EchoResult, StoreValue::ofText(text + received)));
    call.out.push_back(MethodParamValue::ofValue(EchoResult + 1, StoreValue::ofLong(static_cast<int64_t>(outputs))));
    // With no declared "Received" the number is 0 and the table is dropped.
    if (const int number = ReceivedTable(call)) call.out.push_back(MethodParamValue::ofTable(number, std::move(table)));
    return RET_OK;
}

// Fails by return value rather than by exception, so invoke hands status, message and result back
// as they are set here.
int DemoFail(ReqSvrStore&, MethodCall& call)
{
    const auto reason = findParamValue(call.in, 1);
    call.status = kFailStatus;
    call.message = "The demo method failed: " + (reason ? reason->asText() : std::string("no reason given"));
    return RET_FAILED;
}

}  // namespace

void add(MethodRegistry& registry)
{
    registry.add("GetMenuItems", GetMenuItems);
    registry.add("DemoPing", [](ReqSvrStore&, MethodCall&) { return RET_OK; });
    registry.add("DemoEcho", DemoEcho);
    registry.add("DemoFail", DemoFail);
}

// Takes and returns the registry by value, so that calls of this form can be nested.
MethodRegistry withMenuMethods(MethodRegistry registry)
{
    add(registry);
    return registry;
}

// The first call for a class inserts version 1, the next makes it 2. The menu tables must exist,
// and the upsert needs cid to be unique in menu_version.
int64_t raiseMenuVersion(ReqSvrStore& store, const std::string& cid)
{
    store.db()
        .prepare("INSERT INTO menu_version(cid, version) VALUES (?, 1)"
                 " ON CONFLICT(cid) DO UPDATE SET version = version + 1")
        .bind(1, cid)
        .run();
    auto st = store.db().prepare("SELECT version FROM menu_version WHERE cid = ?");
    st.bind(1, cid);
    return st.step() ? st.int64(0) : 0;
}
}  // namespace MenuMethods
