// The request server's built-in methods: the meta-data bundle, the journal
// for polling consoles ("GetNotifications") and the one stored query that
// "ExecSQL" answers.
#include <algorithm>

#include "MetaSchema.h"
#include "MethodRegistry.h"
#include "ReqSvrStore.h"

namespace {
constexpr size_t kMaxEventsPerCall = 1000;
constexpr const char* kNativeTypesQuery = "qelsp_methodparamnativetypes";

std::string idText(StoreObjId id) { return std::to_string(id.no) + ":" + std::to_string(id.cls); }

// Request: (1) the stamp of the caller's cached copy. Reply: one meta table
// per parameter 1..17, then the table of their names (row i names parameter
// i; row 0 names none), then the current stamp. The stamp alone tells the
// caller whether its cached copy is current.
int metaDataBundle(ReqSvrStore& store, MethodCall& call) {
    MethodTable names;
    names.columns.push_back(valueColumn("table_name", StoreValue::String));
    names.rows.push_back({StoreValue::ofText("")});
    int number = 1;
    for (const auto& def : MetaSchema::tables()) {
        MethodTable t;
        for (const auto& c : def.columns) {
            MethodColumn mc;
            mc.name = MetaSchema::wireName(def.tableClass, c.name);
            mc.variantType = c.variantType();
            mc.dbType = c.dbType();
            mc.length = c.length();
            t.columns.push_back(mc);
        }
        t.rows = store.metaRows(def.tableClass);
        MethodParamValue p = MethodParamValue::ofTable(number++, std::move(t), MethodParamValue::MetaTable);
        p.tableClass = def.tableClass;
        call.out.push_back(std::move(p));
        names.rows.push_back({StoreValue::ofText(def.name)});
    }
    call.out.push_back(MethodParamValue::ofTable(number++, std::move(names)));
    call.out.push_back(MethodParamValue::ofValue(number, StoreValue::ofLong(store.metaStamp())));
    return RET_OK;
}

// One journal entry as a row of the polling reply: event code, event number,
// a number (attribute id or link flags), the ids and codes as blank-separated
// words, and a text (name or value).
std::vector<StoreValue> notificationRow(const JournalEntry& e) {
    std::string ids;
    int32_t number = 0;
    std::string text;
    switch (e.code) {
    case JournalEntry::AttrUpdated:
    case JournalEntry::AttrInvalidated:
        ids = idText(e.obj);
        number = e.attrId;
        text = e.value.asText();
        break;
    case JournalEntry::ObjTypeAttrUpdated:
        ids = e.typeCode;
        number = e.attrId;
        text = e.value.asText();
        break;
    case JournalEntry::Created:
        ids = idText(e.obj) + " " + e.typeCode + " " + (e.linkType.empty() ? "-" : e.linkType) + " " + idText(e.other);
        number = e.flags;
        text = e.text;
        break;
    case JournalEntry::LinkCreated:
    case JournalEntry::LinkDeleted:
        ids = idText(e.obj) + " " + idText(e.other) + " " + e.linkType;
        number = e.flags;
        break;
    case JournalEntry::Moved:
        ids = idText(e.obj) + " " + idText(e.other) + " " + e.linkType;
        number = e.flags;
        text = e.text;
        break;
    default:
        ids = idText(e.obj);
        text = e.text;
        break;
    }
    return {StoreValue::ofLong(e.code), StoreValue::ofLong(e.eventNo), StoreValue::ofLong(number),
            StoreValue::ofText(ids), StoreValue::ofText(text)};
}

// Request: (1) the last event number the caller has seen, (2) the most it
// wants (0: only the current last number). Reply: (1) the new last event
// number, (2) the count of rows, (3) the events after the caller's number.
int getNotifications(ReqSvrStore& store, MethodCall& call) {
    auto last = findParamValue(call.in, 1);
    auto max = findParamValue(call.in, 2);
    if (!last || !last->isInteger() || !max || !max->isInteger()) {
        call.message = "GetNotifications needs the last event number and a maximum";
        return RET_REFUSED;
    }
    int64_t current = store.lastEventNo();
    MethodTable rows;
    rows.columns = {valueColumn("code", StoreValue::Long), valueColumn("event_no", StoreValue::Long),
                    valueColumn("number", StoreValue::Long), valueColumn("ids", StoreValue::String),
                    valueColumn("text", StoreValue::String)};
    int64_t newLast = current;
    // A caller ahead of the journal (a database made anew) starts over from now.
    if (max->i > 0 && last->i >= 0 && last->i <= current) {
        size_t n = std::min<size_t>(static_cast<size_t>(max->i), kMaxEventsPerCall);
        auto entries = store.journalSince(last->i, n);
        newLast = entries.empty() ? last->i : entries.back().eventNo;
        for (const auto& e : entries) rows.rows.push_back(notificationRow(e));
    }
    call.out.push_back(MethodParamValue::ofValue(1, StoreValue::ofLong(newLast)));
    call.out.push_back(MethodParamValue::ofValue(2, StoreValue::ofLong(static_cast<int64_t>(rows.rows.size()))));
    call.out.push_back(MethodParamValue::ofTable(3, std::move(rows)));
    return RET_OK;
}

// Only the native-types listing is answered; no other text is ever run.
int execSql(ReqSvrStore& store, MethodCall& call) {
    auto query = findParamValue(call.in, 1);
    if (!query || query->type != StoreValue::String || query->s != kNativeTypesQuery) {
        call.message = "Query not permitted";
        return RET_REFUSED;
    }
    std::vector<std::pair<std::string, int64_t>> nativeTypes;
    for (const auto& r : store.metaRows(MetaSchema::MethodParamType))
        nativeTypes.emplace_back(r[0].s, r[1].i);
    MethodTable t;
    t.columns = {valueColumn("method_id", StoreValue::Long), valueColumn("param_no", StoreValue::Short),
                 valueColumn("native_type", StoreValue::Long)};
    for (const auto& r : store.metaRows(MetaSchema::MethodParam)) {
        StoreValue native;  // empty when the parameter type lists none
        for (const auto& [name, type] : nativeTypes)
            if (name == r[3].s) native = StoreValue::ofLong(type);
        t.rows.push_back({r[0], r[1], native});
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}
}  // namespace

MethodRegistry MethodRegistry::withCoreMethods() {
    MethodRegistry r;
    r.addById(kMetaDataMethodId, metaDataBundle);
    r.add("GetNotifications", getNotifications);
    r.add("ExecSQL", execSql);
    r.addModelMethods();
    return r;
}
