#include "AttributePageMethods.h"

#include <algorithm>
#include <set>
#include <string>

#include "ReqSvrStore.h"

namespace AttributePageMethods {
namespace {

// The number of the object of the class named by parameter 1, or 0.
int64_t lookup(const ReqSvrStore& store, const MethodCall& call, const char* cid)
{
    const auto name = findParamValue(call.in, 1);
    if (!name || !name->isText() || name->s.empty()) return 0;
    const auto found = store.findObjByName(cid, name->s);
    return found ? found->id.no : 0;
}

// Request: (1) volume serial, (2) host, (3) 0. Reply: (1) 0, (2) the disk volume's number.
int lookupDasd(ReqSvrStore& store, MethodCall& call)
{
    call.out.push_back(MethodParamValue::ofValue(1, StoreValue::ofLong(0, StoreValue::ULong)));
    call.out.push_back(MethodParamValue::ofValue(2, StoreValue::ofLong(lookup(store, call, "DASD"), StoreValue::ULong)));
    return RET_OK;
}

// Request: (1) drive, (2) host, (3) 0. Reply: (1) the drive's number.
int lookupVmpd(ReqSvrStore& store, MethodCall& call)
{
    call.out.push_back(MethodParamValue::ofValue(1, StoreValue::ofLong(lookup(store, call, "VMPD"), StoreValue::ULong)));
    return RET_OK;
}

MethodColumn column(const char* name, int type) { return valueColumn(name, type); }

// Request: (1) MaxGenerations (1 when less). Reply: (1) one row per link
// that ends at the object or, up to the generations asked, at one of its
// parents: link type, parent class code, class number and object number,
// flags, child class number and object number, parent name, child name.
int findParentLinks(ReqSvrStore& store, MethodCall& call)
{
    const auto asked = findParamValue(call.in, 1);
    const int64_t generations = std::clamp<int64_t>(asked && !asked->isText() ? asked->i : 1, 1, 8);
    MethodTable table;
    table.columns = {column("LinkType", StoreValue::String), column("ParentCID", StoreValue::String),
                     column("ParentClass", StoreValue::Short), column("ParentID", StoreValue::Long),
                     column("Flags", StoreValue::Long),       column("ChildClass", StoreValue::Short),
                     column("ChildID", StoreValue::Long),      column("ParentName", StoreValue::String),
                     column("ChildName", StoreValue::String)};
    std::vector<StoreObject> children;
    if (auto self = store.findObj(call.obj)) children.push_back(*self);
    std::set<StoreObjId> seen{call.obj};
    for (int64_t g = 0; g < generations && !children.empty(); ++g) {
        std::vector<StoreObject> parents;
        for (const StoreObject& child : children)
            for (const StoreLink& l : store.findLinks("", std::nullopt, child.id)) {
                const auto parent = store.findObj(l.src);
                if (!parent) continue;
                table.rows.push_back({StoreValue::ofText(l.type), StoreValue::ofText(parent->cid),
                                      StoreValue::ofLong(parent->id.cls, StoreValue::Short),
                                      StoreValue::ofLong(parent->id.no), StoreValue::ofLong(l.flags),
                                      StoreValue::ofLong(child.id.cls, StoreValue::Short),
                                      StoreValue::ofLong(child.id.no), StoreValue::ofText(parent->name),
                                      StoreValue::ofText(child.name)});
                if (seen.insert(parent->id).second) parents.push_back(*parent);
            }
        children = std::move(parents);
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(table)));
    return RET_OK;
}

// Request: (1) RegistrationStatus, the action (1 register, 0 deregister),
// (2) RegistrationScope, (3) ResponseType. The object's registration status
// becomes 1 or 0; no reply parameters.
int rodmRegister(ReqSvrStore& store, MethodCall& call)
{
    const auto action = findParamValue(call.in, 1);
    const auto id = store.stringToId("RegistrationStatus");
    if (!action || action->isText() || !id) return RET_REFUSED;
    const int64_t status = action->i == 1 ? 1 : 0;
    return store.setObjAttr(call.obj, {*id, StoreValue::ofLong(status)}) ? RET_OK : RET_FAILED;
}

}  // namespace

MethodRegistry withAttributePageMethods(MethodRegistry registry)
{
    registry.add("LookupDASD", lookupDasd);
    registry.add("LookupVMPD", lookupVmpd);
    registry.add("FindParentLinks", findParentLinks);
    registry.add("RODMRegister", rodmRegister, "object_modify");
    return registry;
}

}  // namespace AttributePageMethods
