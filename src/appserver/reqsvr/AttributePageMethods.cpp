#include "AttributePageMethods.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <strings.h>

#include "MetaSchema.h"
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

// Request: (1) MaxGenerations (1 when less). Reply: (1) one row per link
// that ends at the object or, up to the generations asked, at one of its
// parents: link type, parent class code, class number and object number,
// flags, child class number and object number, parent name, child name.
int findParentLinks(ReqSvrStore& store, MethodCall& call)
{
    const auto asked = findParamValue(call.in, 1);
    const int64_t generations = std::clamp<int64_t>(asked && !asked->isText() ? asked->i : 1, 1, 8);
    MethodTable table;
    table.columns = {valueColumn("LinkType", StoreValue::String), valueColumn("ParentCID", StoreValue::String),
                     valueColumn("ParentClass", StoreValue::Short), valueColumn("ParentID", StoreValue::Long),
                     valueColumn("Flags", StoreValue::Long),       valueColumn("ChildClass", StoreValue::Short),
                     valueColumn("ChildID", StoreValue::Long),      valueColumn("ParentName", StoreValue::String),
                     valueColumn("ChildName", StoreValue::String)};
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

// The objects of a class that the object holds by physical containment.
std::vector<StoreObject> children(const ReqSvrStore& store, StoreObjId parent, const char* cid)
{
    std::vector<StoreObject> out;
    for (const StoreLink& l : store.findLinks("PHYC", parent, std::nullopt))
        if (auto o = store.findObj(l.dst); o && o->cid == cid) out.push_back(*o);
    return out;
}

// The subnet that holds a segment.
std::optional<StoreObject> subnetOf(const ReqSvrStore& store, StoreObjId segment)
{
    for (const StoreLink& l : store.findLinks("PHYC", std::nullopt, segment))
        if (auto o = store.findObj(l.src); o && o->cid == "IPSN") return o;
    return std::nullopt;
}

// One interface row per SNMP host of the segments, and one of the device on
// each subnet that no host stands for: it sits on the subnet's first
// segment, with an address of the subnet (its last one below the
// broadcast) and a physical address of its own. Columns: cid, id,
// HostCIDNum, HostID, IPHostName, IPAddress, IPSubnetMask, SNMPiftype,
// SNMPifPhysAddr, SNMPifdescr.
int hostRows(ReqSvrStore& store, MethodCall& call, const std::vector<StoreObject>& segments)
{
    MethodTable table;
    table.columns = {attrColumn(store, "cid", StoreValue::String),      attrColumn(store, "id", StoreValue::ULong),
                     attrColumn(store, "HostCIDNum", StoreValue::Long), attrColumn(store, "HostID", StoreValue::Long),
                     attrColumn(store, "IPHostName", StoreValue::String), attrColumn(store, "IPAddress", StoreValue::String),
                     attrColumn(store, "IPSubnetMask", StoreValue::String), attrColumn(store, "SNMPiftype", StoreValue::String),
                     attrColumn(store, "SNMPifPhysAddr", StoreValue::String),
                     attrColumn(store, "SNMPifdescr", StoreValue::String)};
    std::vector<std::vector<StoreValue>> devices;
    for (const StoreObject& segment : segments) {
        for (const StoreObject& host : children(store, segment.id, "SNHO")) {
            char mac[18];
            std::snprintf(mac, sizeof mac, "00:1a:2b:%02x:%02x:01", segment.id.no & 0xff, host.id.no & 0xff);
            table.rows.push_back({StoreValue::ofText("IPIF"), StoreValue::ofLong(host.id.no, StoreValue::ULong),
                                  StoreValue::ofLong(host.id.cls), StoreValue::ofLong(host.id.no),
                                  text(store, host.id, "IPHostName"), text(store, host.id, "IPAddress"),
                                  StoreValue::ofText("255.255.255.0"), StoreValue::ofText("ethernetCsmacd"),
                                  StoreValue::ofText(mac), StoreValue::ofText("eth0")});
        }
        const auto subnet = subnetOf(store, segment.id);
        if (!subnet) continue;
        const std::vector<StoreObject> onSubnet = children(store, subnet->id, "IPSG");
        const auto first = std::min_element(onSubnet.begin(), onSubnet.end(),
                                            [](const StoreObject& a, const StoreObject& b) { return a.id.no < b.id.no; });
        if (first == onSubnet.end() || first->id != segment.id) continue;
        std::string address = text(store, subnet->id, "IPAddress").s;
        if (const size_t dot = address.rfind('.'); dot != std::string::npos) address = address.substr(0, dot + 1) + "254";
        char mac[18];
        std::snprintf(mac, sizeof mac, "00:1a:2b:fe:%02x:01", subnet->id.no & 0xff);
        devices.push_back({StoreValue::ofText("IPIF"), StoreValue::ofLong(1000 + segment.id.no, StoreValue::ULong),
                           StoreValue{}, StoreValue{}, StoreValue::ofText(""), StoreValue::ofText(address),
                           StoreValue::ofText("255.255.255.0"), StoreValue::ofText("other"), StoreValue::ofText(mac),
                           StoreValue::ofText("unknown device")});
    }
    for (auto& device : devices) table.rows.push_back(std::move(device));
    call.out.push_back(MethodParamValue::ofTable(1, std::move(table)));
    return RET_OK;
}

int getSegmentInterfaces(ReqSvrStore& store, MethodCall& call)
{
    const auto self = store.findObj(call.obj);
    return self ? hostRows(store, call, {*self}) : RET_NOTFOUND;
}

int getSubnetInterfaces(ReqSvrStore& store, MethodCall& call)
{
    return hostRows(store, call, children(store, call.obj, "IPSG"));
}

// The host's interface on each segment that holds it, and one whose segment
// is of a class the model does not know. Columns: cid, id, SegmentID,
// SegmentCID, IPAddress, SegmentName, IPSubnetMask, SNMPiftype,
// SNMPifPhysAddr, SNMPifdescr.
int getInterfaces(ReqSvrStore& store, MethodCall& call)
{
    MethodTable table;
    table.columns = {attrColumn(store, "cid", StoreValue::String),        attrColumn(store, "id", StoreValue::ULong),
                     attrColumn(store, "SegmentID", StoreValue::Long),     attrColumn(store, "SegmentCID", StoreValue::String),
                     attrColumn(store, "IPAddress", StoreValue::String),   attrColumn(store, "SegmentName", StoreValue::String),
                     attrColumn(store, "IPSubnetMask", StoreValue::String), attrColumn(store, "SNMPiftype", StoreValue::String),
                     attrColumn(store, "SNMPifPhysAddr", StoreValue::String),
                     attrColumn(store, "SNMPifdescr", StoreValue::String)};
    const StoreValue address = text(store, call.obj, "IPAddress");
    for (const StoreLink& l : store.findLinks("PHYC", std::nullopt, call.obj))
        if (auto segment = store.findObj(l.src); segment && segment->cid == "IPSG")
            table.rows.push_back({StoreValue::ofText("IPIF"), StoreValue::ofLong(call.obj.no, StoreValue::ULong),
                                  StoreValue::ofLong(segment->id.no), StoreValue::ofText(segment->cid), address,
                                  StoreValue::ofText(segment->name), StoreValue::ofText("255.255.255.0"),
                                  StoreValue::ofText("ethernetCsmacd"), StoreValue::ofText("00:1a:2b:00:00:01"),
                                  StoreValue::ofText("eth0")});
    // A point-to-point tunnel beside the host's segments: no segment of the model.
    table.rows.push_back({StoreValue::ofText("IPIF"), StoreValue::ofLong(2000 + call.obj.no, StoreValue::ULong),
                          StoreValue::ofLong(1), StoreValue::ofText("ZZZZ"),
                          StoreValue::ofText("169.254.100." + std::to_string(call.obj.no % 250 + 1)),
                          StoreValue::ofText("tunnel"), StoreValue::ofText("255.255.255.255"),
                          StoreValue::ofText("tunnel"), StoreValue::ofText("-"), StoreValue::ofText("tun0")});
    call.out.push_back(MethodParamValue::ofTable(1, std::move(table)));
    return RET_OK;
}

// Whether a name matches a pattern in which "*" stands for any text.
bool matches(const std::string& pattern, const std::string& name)
{
    size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Request: none. Reply: (1) one row per aggregation rule of the CICSPlex
// ("AGRL" links): cid, id, name, description, Enabled, Exclusive, Priority,
// NumRegions (the CICSPlex's regions whose names match the rule's region
// pattern), FolderName, RegionNamePattern, SystemNamePattern, DescPattern,
// TypeMask.
int getCICSPlexAggrRules(ReqSvrStore& store, MethodCall& call)
{
    MethodTable table;
    table.columns = {attrColumn(store, "cid", StoreValue::String),        attrColumn(store, "id", StoreValue::ULong),
                     attrColumn(store, "name", StoreValue::String),       attrColumn(store, "description", StoreValue::String),
                     attrColumn(store, "Enabled", StoreValue::Byte),      attrColumn(store, "Exclusive", StoreValue::Byte),
                     attrColumn(store, "Priority", StoreValue::Byte),     attrColumn(store, "NumRegions", StoreValue::String),
                     attrColumn(store, "FolderName", StoreValue::String), attrColumn(store, "RegionNamePattern", StoreValue::String),
                     attrColumn(store, "SystemNamePattern", StoreValue::String),
                     attrColumn(store, "DescPattern", StoreValue::String), attrColumn(store, "TypeMask", StoreValue::Long)};
    const std::vector<StoreObject> regions = children(store, call.obj, "CICS");
    for (const StoreLink& l : store.findLinks("AGRL", call.obj, std::nullopt)) {
        const auto rule = store.findObj(l.dst);
        if (!rule || rule->cid != "CIAR") continue;
        auto number = [&](const char* attr) {
            const auto id = store.stringToId(attr);
            const auto v = id ? store.objAttr(rule->id, *id) : std::nullopt;
            return v && !v->isText() ? v->i : 0;
        };
        const std::string pattern = text(store, rule->id, "RegionNamePattern").s;
        const auto count = std::count_if(regions.begin(), regions.end(),
                                         [&](const StoreObject& r) { return matches(pattern, r.name); });
        table.rows.push_back({StoreValue::ofText("CIAR"), StoreValue::ofLong(rule->id.no, StoreValue::ULong),
                              StoreValue::ofText(rule->name), text(store, rule->id, "Desc"),
                              StoreValue::ofLong(number("Enabled"), StoreValue::Byte),
                              StoreValue::ofLong(number("Exclusive"), StoreValue::Byte),
                              StoreValue::ofLong(number("Priority"), StoreValue::Byte),
                              StoreValue::ofText(std::to_string(count)), text(store, rule->id, "FolderName"),
                              StoreValue::ofText(pattern), text(store, rule->id, "SystemNamePattern"),
                              text(store, rule->id, "DescPattern"), StoreValue::ofLong(number("TypeMask"))});
    }
    call.out.push_back(MethodParamValue::ofTable(1, std::move(table)));
    return RET_OK;
}

// Request: none. Applies the CICSPlex's rules: its "LastAggrRuleUpdate"
// becomes the present time (UTC). No reply parameters.
int runCICSPlexAggrRules(ReqSvrStore& store, MethodCall& call)
{
    const auto id = store.stringToId("LastAggrRuleUpdate");
    if (!id || !store.findObj(call.obj)) return RET_NOTFOUND;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::string bytes;
    for (int v : {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_wday, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, 0}) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    return store.setObjAttr(call.obj, {*id, StoreValue::ofText(bytes, StoreValue::SystemTime)}) ? RET_OK : RET_FAILED;
}

// The class code of the one clause QueryLinkChain takes, "WHERE cid = '<code>'";
// the code is read as a value and never goes into a statement.
std::optional<std::string> chainClass(const std::string& clause)
{
    size_t at = 0;
    auto blanks = [&] {
        const size_t from = at;
        while (at < clause.size() && std::isspace(static_cast<unsigned char>(clause[at]))) ++at;
        return at > from;
    };
    auto word = [&](std::string_view w) {
        if (clause.size() - at < w.size() || strncasecmp(clause.c_str() + at, w.data(), w.size()) != 0) return false;
        at += w.size();
        return true;
    };
    auto mark = [&](char c) {
        if (at >= clause.size() || clause[at] != c) return false;
        ++at;
        return true;
    };
    blanks();
    if (!word("WHERE") || !blanks() || !word("cid")) return std::nullopt;
    blanks();
    if (!mark('=')) return std::nullopt;
    blanks();
    if (!mark('\'')) return std::nullopt;
    const size_t from = at;
    while (at < clause.size() && at - from < 5 && std::isalnum(static_cast<unsigned char>(clause[at]))) ++at;
    const std::string code = clause.substr(from, at - from);
    if (code.empty() || code.size() > 4 || !mark('\'')) return std::nullopt;
    blanks();
    if (at != clause.size()) return std::nullopt;
    return code;
}

// Request: (1) WhereClause, "WHERE cid = '<class code>'" and nothing else.
// Reply: (1) one row per permitted link that ends at that class: the link
// type, the class and the class that may hold it.
int queryLinkChain(ReqSvrStore& store, MethodCall& call)
{
    const auto clause = findParamValue(call.in, 1);
    const auto cid = clause && clause->isText() ? chainClass(clause->s) : std::nullopt;
    if (!cid) {
        call.message = "QueryLinkChain takes only the clause WHERE cid = '<class>'";
        return RET_REFUSED;
    }
    MethodTable table;
    table.columns = {valueColumn("LinkType", StoreValue::String), valueColumn("cid", StoreValue::String),
                     valueColumn("ParentCID", StoreValue::String)};
    for (const auto& row : store.metaRows(MetaSchema::ObjLink))
        if (row.size() > 2 && row[2].isText() && row[2].s == *cid)
            table.rows.push_back({row[0], row[2], row[1]});
    call.out.push_back(MethodParamValue::ofTable(1, std::move(table)));
    return RET_OK;
}

}  // namespace

MethodColumn attrColumn(const ReqSvrStore& store, const char* name, int type)
{
    MethodColumn c = valueColumn(name, type);
    c.id = store.stringToId(name).value_or(0);
    return c;
}

StoreValue text(const ReqSvrStore& store, StoreObjId obj, const char* attr)
{
    const auto id = store.stringToId(attr);
    const auto v = id ? store.objAttr(obj, *id) : std::nullopt;
    return v && v->isText() ? *v : StoreValue::ofText("");
}

MethodRegistry withAttributePageMethods(MethodRegistry registry)
{
    registry.add("LookupDASD", lookupDasd);
    registry.add("LookupVMPD", lookupVmpd);
    registry.add("FindParentLinks", findParentLinks);
    registry.add("RODMRegister", rodmRegister, "object_modify");
    registry.add("GetSegmentInterfaces", getSegmentInterfaces);
    registry.add("GetSubnetInterfaces", getSubnetInterfaces);
    registry.add("GetInterfaces", getInterfaces);
    registry.add("QueryLinkChain", queryLinkChain);
    registry.add("GetCICSPlexAggrRules", getCICSPlexAggrRules);
    registry.add("RunCICSPlexAggrRules", runCICSPlexAggrRules, "scheduled_tasks_modify");
    return registry;
}

}  // namespace AttributePageMethods
