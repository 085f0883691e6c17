#include "StatusViewMethods.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FilterText.h"
#include "RowFilter.h"
#include "MetaSchema.h"
#include "ReqSvrStore.h"
#include "SqliteDb.h"

namespace StatusViewMethods {

MethodColumn column(const ReqSvrStore& store, const char* name, int variantType)
{
    MethodColumn c;
    c.name = name;
    c.variantType = variantType;
    c.dbType = variantType == StoreValue::String ? 39 : variantType == StoreValue::SystemTime ? 61 : 56;
    c.length = variantType == StoreValue::String ? 255 : variantType == StoreValue::SystemTime ? 16 : 4;
    c.id = store.stringToId(name).value_or(0);
    return c;
}

namespace {

// The attribute values of an object by name.
class ObjValues {
public:
    ObjValues(const ReqSvrStore& store, const StoreObject& o)
    {
        for (const StoreField& f : store.objAttrs(o.id))
            if (auto name = store.idToString(f.attrId)) m_values[*name] = f.value;
    }
    StoreValue value(const std::string& name) const
    {
        auto it = m_values.find(name);
        return it == m_values.end() ? StoreValue() : it->second;
    }
    std::string text(const std::string& name) const
    {
        const StoreValue v = value(name);
        return v.isText() ? v.s : std::string();
    }

private:
    std::map<std::string, StoreValue> m_values;
};

// The number of a priority link ("GENC/STCR-1/OPRI-2/T/Priority" is 2); 0 for none.
int64_t priorityNumber(const std::string& link)
{
    const auto at = link.find("/OPRI-");
    if (at == std::string::npos) return 0;
    return std::strtoll(link.c_str() + at + 6, nullptr, 10);
}

// The description of a priority object, read through its link.
std::string priorityText(const ReqSvrStore& store, int64_t number)
{
    if (number <= 0) return std::string();
    auto cls = store.classNumber("OPRI");
    auto desc = store.stringToId("Desc");
    if (!cls || !desc) return std::string();
    auto v = store.objAttr(StoreObjId{static_cast<int32_t>(number), *cls}, *desc);
    return v && v->isText() ? v->s : std::string();
}

// "Open/Enabled", "Closed/Disabled" ... from the CICS codes.
std::string fileStatus(const std::string& open, const std::string& enabled)
{
    auto word = [](const std::string& code, const char* yes, const char* yesText, const char* noText) {
        if (code.empty()) return std::string("Unknown");
        return std::string(code == yes ? yesText : noText);
    };
    return word(open, "OPE", "Open", "Closed") + "/" + word(enabled, "ENA", "Enabled", "Disabled");
}

// The path of an object: the names of its parents from the top, joined by "/".
std::string pathOf(const ReqSvrStore& store, StoreObjId id)
{
    std::vector<std::string> names;
    for (auto at = store.parentOf(id); at && names.size() < 32; at = store.parentOf(*at)) {
        auto o = store.findObj(*at);
        if (!o || o->cid == "ROOT") break;
        names.push_back(o->name);
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += "/" + *it;
    return path;
}

// The files of a region (by its "FILC" links), or of every region a system
// holds or runs.
std::vector<StoreObject> filesOf(const ReqSvrStore& store, StoreObjId obj)
{
    std::vector<StoreObject> regions;
    if (auto self = store.findObj(obj); self && self->cid == "CICS") regions.push_back(*self);
    else regions = store.findDescendents(obj, {"CICS"}, "");
    // A system runs its regions by "RUNC" links, wherever they are contained.
    for (const StoreLink& l : store.findLinks("RUNC", obj, std::nullopt))
        if (auto r = store.findObj(l.dst); r && r->cid == "CICS" &&
                                           std::none_of(regions.begin(), regions.end(),
                                                        [&](const StoreObject& o) { return o.id == r->id; }))
            regions.push_back(*r);
    std::vector<StoreObject> files;
    for (const StoreObject& region : regions)
        for (const StoreLink& l : store.findLinks("FILC", region.id, std::nullopt))
            if (auto f = store.findObj(l.dst); f && f->cid == "FILE") files.push_back(*f);
    return files;
}

// Request: (1) "where", a clause over f._Open, f._Enabled, f._PriorityID,
// f._DISCOVERY_IND and f.name (not sent: every file). Reply: (1) one row
// per file: its class, number, name, DD name, dataset, "Open/Enabled" status, last
// update, priority text, registration, staleness and path.
int findFiles(ReqSvrStore& store, MethodCall& call)
{
    RowFilter filter({{"f._Open", "", FilterField::Text},
                      {"f._Enabled", "", FilterField::Text},
                      {"f._PriorityID", "", FilterField::Number},
                      {"f._DISCOVERY_IND", "", FilterField::Text},
                      {"f.name", "", FilterField::Text}});
    std::string clause;
    auto where = findParamValue(call.in, 1);
    if (where) clause = where->s;
    std::string why;
    // A "where" that is sent holds a clause: every file is asked for by sending none.
    if ((where && clause.empty()) || !filter.parse(clause, why)) {
        if (why.empty()) why = "an empty clause";
        call.message = "FindFiles: the where clause is refused: " + why;
        return RET_REFUSED;
    }
    MethodTable t;
    t.columns = {column(store, "cid", StoreValue::String),       column(store, "id", StoreValue::ULong),
                 column(store, "name", StoreValue::String),      column(store, "DDName", StoreValue::String),
                 column(store, "Dataset", StoreValue::String),
                 column(store, "Status", StoreValue::String),    column(store, "LastUpdateTime", StoreValue::SystemTime),
                 column(store, "Priority", StoreValue::String),  column(store, "DISCOVERY_IND", StoreValue::String),
                 column(store, "Stale", StoreValue::Byte),       column(store, "Path", StoreValue::String)};
    // The priority travels as its text; the reader gives the column its own name.
    t.columns[7].id = 0;
    for (const StoreObject& o : filesOf(store, call.obj)) {
        const ObjValues v(store, o);
        const std::string open = v.text("Status"), enabled = v.text("EnableStatus");
        const int64_t priority = priorityNumber(v.text("Priority"));
        const std::string registration = v.text("DISCOVERY_IND");
        if (!filter.keeps({StoreValue::ofText(open), StoreValue::ofText(enabled), StoreValue::ofLong(priority),
                           StoreValue::ofText(registration), StoreValue::ofText(o.name)}))
            continue;
        StoreValue stale = v.value("Stale");
        t.rows.push_back({StoreValue::ofText(o.cid), StoreValue::ofLong(o.id.no, StoreValue::ULong),
                          StoreValue::ofText(o.name), StoreValue::ofText(v.text("DDName")),
                          StoreValue::ofText(v.text("Dataset")),
                          StoreValue::ofText(fileStatus(open, enabled)), v.value("LastUpdateTime"),
                          StoreValue::ofText(priorityText(store, priority)), StoreValue::ofText(registration),
                          StoreValue::ofLong(stale.isInteger() ? stale.i : 0, StoreValue::Byte),
                          StoreValue::ofText(pathOf(store, o.id) + "/" + o.name)});
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

}  // namespace

// The number of the object a link path names ("GENC/STCR-1/OPRI-2/T/Priority" is 2); 0 for none.
int64_t linkedNumber(const std::string& link)
{
    const auto end = link.find("/T/");
    const auto dash = link.rfind('-', end);
    if (end == std::string::npos || dash == std::string::npos) return 0;
    return std::strtoll(link.c_str() + dash + 1, nullptr, 10);
}

namespace {

// The filters of a state list: each parameter the method declares, read
// by the strict parser over its one field.
struct StateFilters {
    std::vector<std::pair<int, RowFilter>> filters;  // the field index each one reads

    // False (and the call's message) for a text the parser refuses.
    bool add(MethodCall& call, int param, const char* name, int field, FilterText::Form form, FilterField::Kind kind)
    {
        auto v = findParamValue(call.in, param);
        if (!v) return true;
        std::string text = v->s;
        if (form == FilterText::Form::Like) {
            // The pattern as typed is a value: quoted here, read back by the parser.
            std::string quoted;
            for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
            text = "LIKE '" + quoted + "'";
        }
        RowFilter f({{name, "", kind}}, form);
        std::string why;
        if (v->s.empty() || !f.parse(text, why)) {
            call.message = std::string(name) + ": refused: " + (why.empty() ? "an empty text" : why);
            return false;
        }
        filters.emplace_back(field, std::move(f));
        return true;
    }
    bool keeps(const std::vector<StoreValue>& row)
    {
        for (auto& [field, f] : filters)
            if (!f.keeps({row[static_cast<size_t>(field)]})) return false;
        return true;
    }
};

// The rows of objects with states: class, number, name, alert state,
// ownership, priority, current and desired state (numbers of the objects
// their links name), and the extra attributes asked for.
enum StateColumn { SCid, SId, SName, SAlert, SOwned, SPriority, SCurrent, SDesired, SExtra };

MethodTable stateRows(ReqSvrStore& store, const std::vector<StoreObject>& objects, StateFilters& filters,
                      const std::vector<std::pair<const char*, int>>& extra)
{
    MethodTable t;
    t.columns = {column(store, "cid", StoreValue::String),          column(store, "id", StoreValue::ULong),
                 column(store, "name", StoreValue::String),         column(store, "AlertStateID", StoreValue::Long),
                 column(store, "HasOwnershipNote", StoreValue::Byte), column(store, "PriorityID", StoreValue::Long),
                 column(store, "CurrentStateID", StoreValue::Long), column(store, "DesiredStateID", StoreValue::Long)};
    for (const auto& [name, type] : extra) t.columns.push_back(column(store, name, type));
    for (const StoreObject& o : objects) {
        const ObjValues v(store, o);
        const StoreValue owned = v.value("HasOwnershipNote");
        std::vector<StoreValue> row = {
            StoreValue::ofText(o.cid),
            StoreValue::ofLong(o.id.no, StoreValue::ULong),
            StoreValue::ofText(o.name),
            StoreValue::ofLong(linkedNumber(v.text("AlertState"))),
            StoreValue::ofLong(owned.isInteger() ? owned.i : 0, StoreValue::Byte),
            StoreValue::ofLong(linkedNumber(v.text("Priority"))),
            StoreValue::ofLong(linkedNumber(v.text("CurrentState"))),
            StoreValue::ofLong(linkedNumber(v.text("DesiredState")))};
        for (const auto& [name, type] : extra) row.push_back(v.value(name));
        if (filters.keeps(row)) t.rows.push_back(std::move(row));
    }
    return t;
}

// Reads the parameters of a state list: (desired, current, alert state
// "=n") and a name pattern, each at its number when the method has it (0: not).
bool stateFilters(MethodCall& call, StateFilters& f, int desired, int current, int alert, int pattern)
{
    using Form = FilterText::Form;
    return (!desired || f.add(call, desired, "DesiredStateID", SDesired, Form::States, FilterField::Number)) &&
           (!current || f.add(call, current, "CurrentStateID", SCurrent, Form::States, FilterField::Number)) &&
           (!alert || f.add(call, alert, "AlertStateID", SAlert, Form::States, FilterField::Number)) &&
           (!pattern || f.add(call, pattern, "name", SName, Form::Like, FilterField::Text));
}

int answer(MethodCall& call, MethodTable t)
{
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

// The datasets of a volume (by its serial), of a catalogue or of a system.
std::vector<StoreObject> datasetsOf(const ReqSvrStore& store, StoreObjId obj)
{
    auto self = store.findObj(obj);
    if (self && self->cid == "SYLV") {
        const std::string serial = ObjValues(store, *self).text("VolumeSerial");
        std::vector<StoreObject> out;
        auto system = store.parentOf(obj);
        for (const StoreObject& d : store.findDescendents(system, {"DSN"}, ""))
            if (!serial.empty() && ObjValues(store, d).text("VolumeSerial") == serial) out.push_back(d);
        return out;
    }
    return store.findDescendents(obj, {"DSN"}, "");
}

// Request: (1) desiredStateExpr, (2) currentStateExpr, (3) alertStateExpr,
// each "=n"; (4) namePattern, a LIKE pattern. Reply: (1) the datasets.
int getDatasets(ReqSvrStore& store, MethodCall& call)
{
    StateFilters f;
    if (!stateFilters(call, f, 1, 2, 3, 4)) return RET_REFUSED;
    return answer(call, stateRows(store, datasetsOf(store, call.obj), f, {}));
}

// Request: (1) namePattern. Reply: (1) the catalogues of the system.
int getCatalogs(ReqSvrStore& store, MethodCall& call)
{
    StateFilters f;
    if (!stateFilters(call, f, 0, 0, 0, 1)) return RET_REFUSED;
    return answer(call, stateRows(store, store.findDescendents(call.obj, {"MCAT"}, ""), f, {}));
}

// Request: (1) desiredStateExpr, (2) currentStateExpr, (3) alertStateExpr.
// Reply: (1) the logical volumes of the system, with their device address,
// protect mode and its last change.
int getLogicalVolumes(ReqSvrStore& store, MethodCall& call)
{
    StateFilters f;
    if (!stateFilters(call, f, 1, 2, 3, 0)) return RET_REFUSED;
    return answer(call, stateRows(store, store.findDescendents(call.obj, {"SYLV"}, ""), f,
                                  {{"DeviceAddress", StoreValue::String},
                                   {"ProtectMode", StoreValue::String},
                                   {"ModeLastUpdate", StoreValue::SystemTime}}));
}

// No request. Reply: (1) the objects that depend on the dataset ("DSDP" links).
int getDependencies(ReqSvrStore& store, MethodCall& call)
{
    std::vector<StoreObject> dependants;
    for (const StoreLink& l : store.findLinks("DSDP", call.obj, std::nullopt))
        if (auto o = store.findObj(l.dst)) dependants.push_back(*o);
    StateFilters none;
    return answer(call, stateRows(store, dependants, none, {}));
}

// ---------------------------------------------------------------- address spaces

// The text of the attribute of the object a link path names ("ASID/STCR-1/STTP-5/T/State" is that state's "State").
std::string linkedText(const ReqSvrStore& store, const std::string& link, const char* cid, const char* attr)
{
    const int64_t no = linkedNumber(link);
    auto cls = store.classNumber(cid);
    auto id = store.stringToId(attr);
    if (no <= 0 || !cls || !id) return std::string();
    auto v = store.objAttr(StoreObjId{static_cast<int32_t>(no), *cls}, *id);
    return v && v->isText() ? v->s : std::string();
}

// Request: (1) NamePattern, (2) ResourceTypePattern, (3) SMFIDPattern,
// (4) StatePattern, each "LIKE 'pattern'". Reply: (1) the address spaces of
// the system (or of every system of a complex) that no class was given yet.
int getAddressSpaces(ReqSvrStore& store, MethodCall& call)
{
    using Form = FilterText::Form;
    struct Pattern {
        int param;
        const char* field;
        int column;
    } patterns[] = {{1, "name", 2}, {2, "ResourceType", 4}, {3, "SMFID", 5}, {4, "State", 6}};
    std::vector<std::pair<int, RowFilter>> filters;
    for (const Pattern& p : patterns) {
        auto v = findParamValue(call.in, p.param);
        if (!v) continue;
        RowFilter f({{p.field, "", FilterField::Text}}, Form::Like);
        std::string why;
        if (v->s.empty() || !f.parse(v->s, why)) {
            call.message = std::string(p.field) + " pattern refused: " + (why.empty() ? "an empty text" : why);
            return RET_REFUSED;
        }
        filters.emplace_back(p.column, std::move(f));
    }
    MethodTable t;
    t.columns = {column(store, "cid", StoreValue::String),          column(store, "id", StoreValue::ULong),
                 column(store, "name", StoreValue::String),         column(store, "ReportingSystem", StoreValue::String),
                 column(store, "ResourceType", StoreValue::String), column(store, "SMFID", StoreValue::String),
                 column(store, "State", StoreValue::String),
                 column(store, "FirstDiscoveryDate", StoreValue::SystemTime),
                 column(store, "LatestDiscoveryDate", StoreValue::SystemTime),
                 column(store, "parent_id", StoreValue::ULong),     column(store, "parent_cid", StoreValue::String)};
    for (const StoreObject& o : store.findDescendents(call.obj, {"ASID"}, "")) {
        const ObjValues v(store, o);
        auto parent = store.parentOf(o.id);
        auto host = parent ? store.findObj(*parent) : std::nullopt;
        const std::string smfid = host ? ObjValues(store, *host).text("SMFID") : std::string();
        std::vector<StoreValue> row = {
            StoreValue::ofText(o.cid),
            StoreValue::ofLong(o.id.no, StoreValue::ULong),
            StoreValue::ofText(o.name),
            StoreValue::ofText(host ? host->name : std::string()),
            StoreValue::ofText(v.text("ResourceType")),
            StoreValue::ofText(smfid),
            StoreValue::ofText(linkedText(store, v.text("CurrentState"), "STTP", "State")),
            v.value("FirstDiscoveryDate"),
            v.value("LatestDiscoveryDate"),
            host ? StoreValue::ofLong(host->id.no, StoreValue::ULong) : StoreValue(),
            host ? StoreValue::ofText(host->cid) : StoreValue()};
        bool keep = true;
        for (auto& [col, f] : filters) keep = keep && f.keeps({row[static_cast<size_t>(col)]});
        if (keep) t.rows.push_back(std::move(row));
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

// The flags of a class (0 when unknown).
int64_t classFlags(const ReqSvrStore& store, const std::string& cid)
{
    for (const auto& r : store.metaRows(MetaSchema::ObjClass))
        if (r.size() > 7 && r[0].s == cid) return r[7].i;
    return 0;
}

// Request: (1) ObjectClassID, the new class (a kind of "MJOB" with a flag
// other than 0x100), (2) AltParentClassID and (3) AltParentInstanceID, the
// host system. The address space becomes an object of that class run by
// the host ("RUNC"), with its name and the attributes both classes have;
// the old object goes.
int setObjectClass(ReqSvrStore& store, MethodCall& call)
{
    auto cls = findParamValue(call.in, 1);
    auto parentCls = findParamValue(call.in, 2);
    auto parentNo = findParamValue(call.in, 3);
    auto obj = store.findObj(call.obj);
    if (!cls || !parentCls || !parentNo || !obj) {
        call.message = "SetObjectClass needs a class and a host system";
        return RET_REFUSED;
    }
    const int64_t flags = classFlags(store, cls->s);
    if (!call.catalog->hasClass(cls->s) || !call.catalog->isKindOf(cls->s, "MJOB") || cls->s == "MJOB" ||
        (flags & ~int64_t(0x100)) == 0) {
        call.message = "SetObjectClass: \"" + cls->s + "\" is not a class an address space can be given";
        return RET_REFUSED;
    }
    auto parentClass = store.classNumber(parentCls->s);
    auto host = parentClass && parentNo->isInteger()
                    ? store.findObj(StoreObjId{static_cast<int32_t>(parentNo->i), *parentClass})
                    : std::nullopt;
    if (!host || host->cid != parentCls->s) {
        call.message = "SetObjectClass: no such host system";
        return RET_NOTFOUND;
    }
    std::vector<StoreField> fields;
    for (const StoreField& f : store.objAttrs(obj->id))
        if (const CatalogAttr* a = call.catalog->attr(cls->s, f.attrId); a && !a->heldByObject()) fields.push_back(f);
    auto made = store.createObj(obj->name, cls->s, fields,
                                {StoreLinkArg{"RUNC", host->id, StoreLinkArg::NewIsDestination, 0}});
    if (!made) {
        call.message = "SetObjectClass: the object could not be made";
        return RET_FAILED;
    }
    store.deleteObj(obj->id);
    return RET_OK;
}

// Request: (1) MaxGenerations. Reply: (1) one row per link that ends at the
// object or at one of its parents, up to that many generations: link type,
// the parent's class code, class number and object number, its name, the
// generation, the child's class code and number, and the link's flags.
int findParentLinks(ReqSvrStore& store, MethodCall& call)
{
    auto max = findParamValue(call.in, 1);
    const int64_t generations = max && max->isInteger() ? std::clamp<int64_t>(max->i, 0, 16) : 1;
    MethodTable t;
    t.columns = {column(store, "LinkType", StoreValue::String), column(store, "cid", StoreValue::String),
                 column(store, "cno", StoreValue::Long),        column(store, "id", StoreValue::ULong),
                 column(store, "name", StoreValue::String),     column(store, "Generation", StoreValue::Long),
                 column(store, "ChildCID", StoreValue::String), column(store, "ChildID", StoreValue::ULong),
                 column(store, "Flags", StoreValue::Long)};
    std::vector<StoreObjId> level{call.obj};
    std::set<StoreObjId> seen{call.obj};
    for (int64_t g = 1; g <= generations && !level.empty(); ++g) {
        std::vector<StoreObjId> next;
        for (const StoreObjId& child : level) {
            auto c = store.findObj(child);
            for (const StoreLink& l : store.findLinks("", std::nullopt, child)) {
                auto p = store.findObj(l.src);
                if (!p || !c) continue;
                t.rows.push_back({StoreValue::ofText(l.type), StoreValue::ofText(p->cid), StoreValue::ofLong(p->id.cls),
                                  StoreValue::ofLong(p->id.no, StoreValue::ULong), StoreValue::ofText(p->name),
                                  StoreValue::ofLong(g), StoreValue::ofText(c->cid),
                                  StoreValue::ofLong(c->id.no, StoreValue::ULong), StoreValue::ofLong(l.flags)});
                if (seen.insert(p->id).second) next.push_back(p->id);
            }
        }
        level = std::move(next);
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

// Request: (1) ObjectType, a value of the enumeration "ManagedObjectTypes"
// (1, "OS": operating systems, the host systems and the class "OS").
// Reply: (1) the objects of that type the complex holds ("CMPX" links):
// class, number, name and "Location" (the object's description).
int getManagedObjects(ReqSvrStore& store, MethodCall& call)
{
    auto type = findParamValue(call.in, 1);
    if (!type || !type->isInteger()) {
        call.message = "GetManagedObjects needs an object type";
        return RET_REFUSED;
    }
    static const std::set<std::string> kOperatingSystems{"MVSS", "UNXH", "WNTH", "OS"};
    MethodTable t;
    t.columns = {column(store, "cid", StoreValue::String), column(store, "id", StoreValue::ULong),
                 column(store, "name", StoreValue::String), column(store, "Location", StoreValue::String)};
    for (const StoreLink& l : store.findLinks("CMPX", call.obj, std::nullopt)) {
        auto o = store.findObj(l.dst);
        if (!o || type->i != 1 || !kOperatingSystems.count(o->cid)) continue;
        t.rows.push_back({StoreValue::ofText(o->cid), StoreValue::ofLong(o->id.no, StoreValue::ULong),
                          StoreValue::ofText(o->name), StoreValue::ofText(ObjValues(store, *o).text("Desc"))});
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

}  // namespace

int answerStateList(ReqSvrStore& store, MethodCall& call, const std::vector<StoreObject>& objects)
{
    StateFilters f;
    if (!stateFilters(call, f, 1, 2, 3, 0)) return RET_REFUSED;
    return answer(call, stateRows(store, objects, f, {}));
}

int answerStateRows(ReqSvrStore& store, MethodCall& call, const std::vector<StoreObject>& objects, int desired,
                    int current, int alert, int pattern, const std::vector<std::pair<const char*, int>>& extra)
{
    StateFilters f;
    if (!stateFilters(call, f, desired, current, alert, pattern)) return RET_REFUSED;
    return answer(call, stateRows(store, objects, f, extra));
}

MethodRegistry withStatusViewMethods(MethodRegistry registry)
{
    registry.add("FindFiles", findFiles);
    registry.add("GetDatasets", getDatasets);
    registry.add("GetCatalogDatasets", getDatasets);
    registry.add("GetMVSCatalogs", getCatalogs);
    registry.add("GetLogicalVolumes", getLogicalVolumes);
    registry.add("GetDatasetDependencies", getDependencies);
    registry.add("GetMVSAddressSpaces", getAddressSpaces);
    registry.add("SetObjectClass", setObjectClass, "object_modify");
    registry.add("FindParentLinks", findParentLinks);
    registry.add("GetManagedObjects", getManagedObjects);
    return registry;
}

}  // namespace StatusViewMethods
