#include "CICSStatusMethods.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ReqSvrStore.h"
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
    c.dbType = variantType == StoreValue::String ? 39 : 56;
    c.length = variantType == StoreValue::String ? 255 : 4;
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

// The text attribute of the object a link path names
// ("CICS/STCR-1/STTP-9/T/State": the "State" of STTP-9); "" for none.
std::string linkedText(const ReqSvrStore& store, const std::string& link, const char* cid, const char* attr)
{
    const auto end = link.find("/T/");
    const auto dash = link.rfind('-', end);
    if (end == std::string::npos || dash == std::string::npos) return std::string();
    const long no = std::strtol(link.c_str() + dash + 1, nullptr, 10);
    auto cls = store.classNumber(cid);
    auto id = store.stringToId(attr);
    if (no <= 0 || !cls || !id) return std::string();
    auto v = store.objAttr(StoreObjId{static_cast<int32_t>(no), *cls}, *id);
    return v && v->isText() ? v->s : std::string();
}

// The regions below the object, and those it runs (a system).
std::vector<StoreObject> regionsOf(const ReqSvrStore& store, StoreObjId obj)
{
    std::vector<StoreObject> regions = store.findDescendents(obj, {"CICS"}, "");
    for (const StoreLink& l : store.findLinks("RUNC", obj, std::nullopt))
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
            unavailable += f["OpenStatus"] != "OPE" || f["EnableStatus"] != "ENA";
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

}  // namespace

MethodRegistry withCICSStatusMethods(MethodRegistry registry)
{
    registry.add("CICSStatusSummary", cicsStatusSummary);
    registry.add("CICSTranSummary", cicsTranSummary);
    return registry;
}

}  // namespace CICSStatusMethods
