#include "CICSStatusMethods.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FilterText.h"
#include "MetaSchema.h"
#include "ReqSvrStore.h"
#include "RowFilter.h"
#include "StatusViewMethods.h"

namespace CICSStatusMethods {
namespace {

// A result column. With `named` false the column travels by its name alone
// (id 0): the reader gives it a name of its own.
MethodColumn column(const ReqSvrStore& store, const char* name, int variantType, bool named = true)
{
    MethodColumn c;
    c.name = name;
    c.variantType = variantType;
    c.dbType = variantType == StoreValue::String ? 39 : variantType == StoreValue::SystemTime ? 61 : 56;
    c.length = variantType == StoreValue::String ? 255 : variantType == StoreValue::SystemTime ? 16 : 4;
    c.id = named ? store.stringToId(name).value_or(0) : 0;
    return c;
}

std::map<std::string, std::string> textsOf(const ReqSvrStore& store, StoreObjId id)
{
    std::map<std::string, std::string> texts;
    for (const StoreField& f : store.objAttrs(id))
        if (auto name = store.idToString(f.attrId); name && f.value.isText()) texts[*name] = f.value.s;
    return texts;
}

// The number of the object a link path names ("GENC/STCR-1/ALRS-3/T/Desc" is 3); 0 for none.
long linkedNumber(const std::string& link)
{
    const auto end = link.find("/T/");
    const auto dash = link.rfind('-', end);
    if (end == std::string::npos || dash == std::string::npos) return 0;
    return std::strtol(link.c_str() + dash + 1, nullptr, 10);
}

// The text attribute of the object a link path names
// ("CICS/STCR-1/STTP-9/T/State": the "State" of STTP-9); "" for none.
std::string linkedText(const ReqSvrStore& store, const std::string& link, const char* cid, const char* attr)
{
    const long no = linkedNumber(link);
    auto cls = store.classNumber(cid);
    auto id = store.stringToId(attr);
    if (no <= 0 || !cls || !id) return std::string();
    auto v = store.objAttr(StoreObjId{static_cast<int32_t>(no), *cls}, *id);
    return v && v->isText() ? v->s : std::string();
}

// The regions below the object, those it runs (a system) and those it
// holds (an aggregation folder).
std::vector<StoreObject> regionsOf(const ReqSvrStore& store, StoreObjId obj)
{
    std::vector<StoreObject> regions = store.findDescendents(obj, {"CICS"}, "");
    std::vector<StoreLink> links = store.findLinks("RUNC", obj, std::nullopt);
    for (const StoreLink& l : store.findLinks("FLDR", obj, std::nullopt)) links.push_back(l);
    for (const StoreLink& l : links)
        if (auto r = store.findObj(l.dst); r && r->cid == "CICS" &&
                                           std::none_of(regions.begin(), regions.end(),
                                                        [&](const StoreObject& o) { return o.id == r->id; }))
            regions.push_back(*r);
    return regions;
}

// No request. Reply: (1) one row per region: its number, its name after
// its parent's ("PLEXPROD/CICSPA1"), its alert, current and desired state
// names and its unavailable, registered and unregistered files.
int cicsStatusSummary(ReqSvrStore& store, MethodCall& call)
{
    MethodTable t;
    t.columns = {column(store, "id", StoreValue::ULong),
                 column(store, "name", StoreValue::String),
                 column(store, "AlertState", StoreValue::String, false),
                 column(store, "CurrentState", StoreValue::String, false),
                 column(store, "DesiredState", StoreValue::String, false),
                 column(store, "UnavailableFiles", StoreValue::Long),
                 column(store, "RegisteredFiles", StoreValue::Long),
                 column(store, "UnregisteredFiles", StoreValue::Long)};
    for (const StoreObject& region : regionsOf(store, call.obj)) {
        auto texts = textsOf(store, region.id);
        long unavailable = 0, registered = 0, unregistered = 0;
        for (const StoreLink& l : store.findLinks("FILC", region.id, std::nullopt)) {
            auto file = store.findObj(l.dst);
            if (!file || file->cid != "FILE") continue;
            auto f = textsOf(store, file->id);
            unavailable += f["Status"] != "OPE" || f["EnableStatus"] != "ENA";
            registered += f["DISCOVERY_IND"] == "MON";
            unregistered += f["DISCOVERY_IND"] != "MON";
        }
        std::string name = region.name;
        if (auto parent = store.parentOf(region.id))
            if (auto p = store.findObj(*parent); p && p->cid == "CIPX") name = p->name + "/" + name;
        std::string alert = linkedText(store, texts["AlertState"], "ALRS", "Desc");
        t.rows.push_back({StoreValue::ofLong(region.id.no, StoreValue::ULong), StoreValue::ofText(name),
                          StoreValue::ofText(alert.empty() ? "Green" : alert),
                          StoreValue::ofText(linkedText(store, texts["CurrentState"], "STTP", "State")),
                          StoreValue::ofText(linkedText(store, texts["DesiredState"], "STTP", "State")),
                          StoreValue::ofLong(unavailable), StoreValue::ofLong(registered),
                          StoreValue::ofLong(unregistered)});
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

// Request: (1) desiredStateExpr, (2) currentStateExpr, (3) alertStateExpr,
// each "=n". Reply: (1) the regions with their states, ownership and
// priority, and their transactions counted: a red one as abended, else
// by its state (enabled, disabled, unknown without one), and in all.
int cicsTranSummary(ReqSvrStore& store, MethodCall& call)
{
    const int r = StatusViewMethods::answerStateList(store, call, regionsOf(store, call.obj));
    if (r != RET_OK) return r;
    MethodTable& t = call.out.back().table;
    for (const char* name : {"NumEnabled", "NumDisabled", "NumAbended", "NumUnknown", "NumTrans"})
        t.columns.push_back(column(store, name, StoreValue::Long));
    for (auto& row : t.rows) {
        long enabled = 0, disabled = 0, abended = 0, unknown = 0, all = 0;
        const StoreObjId region{static_cast<int32_t>(row.at(1).i), store.classNumber("CICS").value_or(0)};
        for (const StoreObject& tran : store.findDescendents(region, {"TRAN"}, "")) {
            auto texts = textsOf(store, tran.id);
            const std::string state = linkedText(store, texts["CurrentState"], "STTP", "State");
            ++all;
            if (linkedText(store, texts["AlertState"], "ALRS", "Desc") == "Red") ++abended;
            else if (state == "Enabled") ++enabled;
            else if (state == "Disabled") ++disabled;
            else ++unknown;
        }
        for (long n : {enabled, disabled, abended, unknown, all}) row.push_back(StoreValue::ofLong(n));
    }
    return RET_OK;
}

// The value of the enumeration's entry of that name; 0 when it has none.
long enumValue(const ReqSvrStore& store, const char* enumeration, const std::string& name)
{
    if (name.empty()) return 0;
    int64_t id = -1;
    for (const auto& r : store.metaRows(MetaSchema::Enumeration))
        if (r.size() > 1 && r[1].s == enumeration) id = r[0].i;
    for (const auto& r : store.metaRows(MetaSchema::EnumValue))
        if (r.size() > 2 && r[0].i == id && r[1].s == name) return static_cast<long>(r[2].i);
    return 0;
}

// A number, or no value for 0 (no priority or state).
StoreValue orNone(long n) { return n ? StoreValue::ofLong(n) : StoreValue(); }

// Request, each sent only when the view has a value for it: (1)
// namePattern, (2) ProgramClause and (3) TClassClause, "LIKE 'pattern'";
// (4) desiredStateList, (5) currentStateList, (6) RegStatusList and (7)
// alertStateList, "n,m,..."; (8) TPriorityClause, "BETWEEN n AND m", ">=n"
// or "<=n". Every text is read by the strict parser over its one field; a
// text it refuses refuses the call. Reply: (1) the transactions of the
// region with their states (as values of "TRANCurrentStates" and
// "TRANDesiredStates"), alert state (green without one), priority, the
// region's path and what was discovered of them.
int getTransactions(ReqSvrStore& store, MethodCall& call)
{
    using Form = FilterText::Form;
    enum Col { Cid, Id, Name, Alert, Priority, Current, Desired, Updated, Location, TName, TPri, TClass, Program, TWA, Reg };
    const struct {
        int param;
        const char* field;
        Col col;
        Form form;
        FilterField::Kind kind;
    } params[] = {{1, "TName", TName, Form::Like, FilterField::Text},
                  {2, "Program", Program, Form::Like, FilterField::Text},
                  {3, "TClass", TClass, Form::Like, FilterField::Text},
                  {4, "DesiredStateID", Desired, Form::States, FilterField::Number},
                  {5, "CurrentStateID", Current, Form::States, FilterField::Number},
                  {6, "RegStatus", Reg, Form::States, FilterField::Number},
                  {7, "AlertStateID", Alert, Form::States, FilterField::Number},
                  {8, "TPriority", TPri, Form::Range, FilterField::Number}};
    std::vector<std::pair<Col, RowFilter>> filters;
    for (const auto& p : params) {
        auto v = findParamValue(call.in, p.param);
        if (!v) continue;
        RowFilter f({{p.field, "", p.kind}}, p.form);
        std::string why;
        if (v->s.empty() || !f.parse(v->s, why)) {
            call.message = std::string("GetTransactions: ") + p.field + " refused: " + (why.empty() ? "an empty text" : why);
            return RET_REFUSED;
        }
        filters.emplace_back(p.col, std::move(f));
    }
    MethodTable t;
    t.columns = {column(store, "cid", StoreValue::String),          column(store, "id", StoreValue::ULong),
                 column(store, "name", StoreValue::String),         column(store, "AlertStateID", StoreValue::Long),
                 column(store, "PriorityID", StoreValue::Long),     column(store, "CurrentStateID", StoreValue::Long),
                 column(store, "DesiredStateID", StoreValue::Long), column(store, "LastUpdateTime", StoreValue::SystemTime),
                 column(store, "Location", StoreValue::String),     column(store, "TName", StoreValue::String),
                 column(store, "TPriority", StoreValue::Long),      column(store, "TClass", StoreValue::String),
                 column(store, "Program", StoreValue::String),      column(store, "TWASize", StoreValue::Long),
                 column(store, "RegStatus", StoreValue::Long)};
    std::string location;
    if (auto region = store.findObj(call.obj)) {
        location = region->name;
        if (auto parent = store.parentOf(region->id))
            if (auto p = store.findObj(*parent); p && p->cid != "ROOT") location = p->name + "/" + location;
    }
    for (const StoreObject& tran : store.findDescendents(call.obj, {"TRAN"}, "")) {
        std::map<std::string, StoreValue> v;
        for (const StoreField& f : store.objAttrs(tran.id))
            if (auto name = store.idToString(f.attrId)) v[*name] = f.value;
        auto text = [&](const char* name) { return v[name].isText() ? v[name].s : std::string(); };
        auto number = [&](const char* name) { return v[name].isInteger() ? StoreValue::ofLong(v[name].i) : StoreValue(); };
        const long alert = linkedNumber(text("AlertState"));
        std::vector<StoreValue> row = {
            StoreValue::ofText(tran.cid),
            StoreValue::ofLong(tran.id.no, StoreValue::ULong),
            StoreValue::ofText(tran.name),
            StoreValue::ofLong(alert > 0 ? alert : 1),
            orNone(linkedNumber(text("Priority"))),
            orNone(enumValue(store, "TRANCurrentStates", linkedText(store, text("CurrentState"), "STTP", "State"))),
            orNone(enumValue(store, "TRANDesiredStates", linkedText(store, text("DesiredState"), "STTP", "State"))),
            v["LastUpdateTime"],
            StoreValue::ofText(location),
            StoreValue::ofText(text("TName")),
            number("TPriority"),
            StoreValue::ofText(text("TClass")),
            StoreValue::ofText(text("Program")),
            number("TWASize"),
            number("RegStatus")};
        bool keep = true;
        for (auto& [col, f] : filters) keep = keep && f.keeps({row[col]});
        if (keep) t.rows.push_back(std::move(row));
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

// No request. Reply: (1) the automation resource-type mappings below the
// object: class, number, name, the three patterns, priority, enabled,
// target class and parent (class and number).
int getAutoResTypeMap(ReqSvrStore& store, MethodCall& call)
{
    MethodTable t;
    const std::pair<const char*, int> columns[] = {
        {"cid", StoreValue::String},        {"id", StoreValue::ULong},
        {"name", StoreValue::String},       {"SMFID_PAT", StoreValue::String},
        {"RESOURCE_TYPE_PAT", StoreValue::String}, {"OBJECT_NAME_PAT", StoreValue::String},
        {"priority", StoreValue::Long},     {"enabled", StoreValue::Byte},
        {"target_cid", StoreValue::String}, {"parent_cid", StoreValue::String},
        {"parent_id", StoreValue::ULong}};
    for (const auto& [name, type] : columns) t.columns.push_back(column(store, name, type));
    for (const StoreLink& l : store.findLinks("ARTL", call.obj, std::nullopt)) {
        auto m = store.findObj(l.dst);
        if (!m || m->cid != "ARTM") continue;
        std::vector<StoreValue> row = {StoreValue::ofText(m->cid), StoreValue::ofLong(m->id.no, StoreValue::ULong),
                                       StoreValue::ofText(m->name)};
        for (size_t c = 3; c < std::size(columns); ++c) {
            auto id = store.stringToId(columns[c].first);
            auto v = id ? store.objAttr(m->id, *id) : std::nullopt;
            if (!v || v->isNone()) row.push_back(StoreValue());
            else if (columns[c].second == StoreValue::String) row.push_back(StoreValue::ofText(v->isText() ? v->s : ""));
            else row.push_back(StoreValue::ofLong(v->isInteger() ? v->i : 0, columns[c].second));
        }
        t.rows.push_back(std::move(row));
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

}  // namespace

MethodRegistry withCICSStatusMethods(MethodRegistry registry)
{
    registry.add("CICSStatusSummary", cicsStatusSummary);
    registry.add("CICSTranSummary", cicsTranSummary);
    registry.add("GetTransactions", getTransactions);
    registry.add("GetAutoResTypeMap", getAutoResTypeMap);
    return registry;
}

}  // namespace CICSStatusMethods
