#include "StoragePageMethods.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "AttributePageMethods.h"
#include "ReqSvrStore.h"

namespace StoragePageMethods {
namespace {
using AttributePageMethods::attrColumn;

constexpr size_t kMaxKept = 256;

std::mutex& callsMutex()
{
    static std::mutex m;
    return m;
}
std::vector<LinkCall>& calls()
{
    static std::vector<LinkCall> c;
    return c;
}

std::string textParam(const MethodCall& call, int number)
{
    const auto v = findParamValue(call.in, number);
    return v && v->isText() ? v->s : std::string();
}

int getLVPDs(ReqSvrStore& store, MethodCall& call)
{
    MethodTable table;
    table.columns = {attrColumn(store, "id", StoreValue::ULong), attrColumn(store, "cid", StoreValue::String),
                     attrColumn(store, "name", StoreValue::String), attrColumn(store, "DeviceID", StoreValue::String)};
    for (const StoreLink& l : store.findLinks("LVPD", call.obj, std::nullopt))
        if (auto drive = store.findObj(l.dst))
            table.rows.push_back({StoreValue::ofLong(drive->id.no, StoreValue::ULong), StoreValue::ofText(drive->cid),
                                  StoreValue::ofText(drive->name), AttributePageMethods::text(store, drive->id, "DeviceID")});
    call.out.push_back(MethodParamValue::ofTable(1, std::move(table)));
    return RET_OK;
}

bool sameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

int lookupTargetDevice(ReqSvrStore& store, MethodCall& call)
{
    const std::string device = textParam(call, 1), cid = textParam(call, 2);
    int64_t found = 0;
    if (!device.empty() && store.classNumber(cid)) {
        const auto address = store.stringToId("DeviceAddress");
        for (const StoreObject& o : store.findObjsLike(cid, "%", 100000)) {
            const auto v = address ? store.objAttr(o.id, *address) : std::nullopt;
            if (v && v->isText() && sameText(v->s, device)) {
                found = o.id.no;
                break;
            }
        }
    }
    call.out.push_back(MethodParamValue::ofValue(1, StoreValue::ofLong(0, StoreValue::ULong)));
    call.out.push_back(MethodParamValue::ofValue(2, StoreValue::ofLong(found, StoreValue::ULong)));
    return RET_OK;
}
// Request: (1) bRegister, 1 to register the system's objects with its
// console-trap job, 0 to unregister them. The "ConsoleTrapStatus" follows.
int sendRegisterObjects(ReqSvrStore& store, MethodCall& call)
{
    const auto value = findParamValue(call.in, 1);
    const auto id = store.stringToId("ConsoleTrapStatus");
    if (!id || (value && (value->isText() || (value->i != 0 && value->i != 1)))) {
        call.message = "SendMVSRegisterObjects takes 1 (register) or 0 (unregister)";
        return RET_REFUSED;
    }
    const int64_t status = value ? value->i : 1;
    return store.setObjAttr(call.obj, {*id, StoreValue::ofLong(status)}) ? RET_OK : RET_NOTFOUND;
}

// Request: (1) action, 1 connect, 2 disconnect, 3 recycle. The monitor is
// active after a connect or a recycle, inactive after a disconnect.
int sendOmegamonConnect(ReqSvrStore& store, MethodCall& call)
{
    const auto action = findParamValue(call.in, 1);
    const auto id = store.stringToId("CurrentState");
    if (!id || !action || action->isText() || action->i < 1 || action->i > 3) {
        call.message = "SendMVSOmegamonConnect takes 1 (connect), 2 (disconnect) or 3 (recycle)";
        return RET_REFUSED;
    }
    const char* state = action->i == 2 ? "CICS/STCR-1/STTP-10/T/State" : "CICS/STCR-1/STTP-9/T/State";
    return store.setObjAttr(call.obj, {*id, StoreValue::ofText(state, StoreValue::LinkAttr)}) ? RET_OK : RET_NOTFOUND;
}
}  // namespace

std::vector<LinkCall> linkCalls()
{
    std::lock_guard lock(callsMutex());
    return calls();
}

void clearLinkCalls()
{
    std::lock_guard lock(callsMutex());
    calls().clear();
}

MethodRegistry withStoragePageMethods(MethodRegistry registry)
{
    registry.add("GetLVPDs", getLVPDs);
    registry.add("LookupTargetDevice", lookupTargetDevice);
    registry.add("SendMVSRegisterObjects", sendRegisterObjects, "ftp_settings_modify");
    registry.add("SendMVSOmegamonConnect", sendOmegamonConnect, "ftp_settings_modify");
    if (MethodRegistry::Handler getLinks = registry.handler("GetLinks"))
        registry.add("GetLinks", [getLinks](ReqSvrStore& store, MethodCall& call) {
            {
                std::lock_guard lock(callsMutex());
                auto& kept = calls();
                if (kept.size() >= kMaxKept) kept.erase(kept.begin());
                kept.push_back({textParam(call, 1), textParam(call, 2), textParam(call, 3)});
            }
            return getLinks(store, call);
        });
    return registry;
}

}  // namespace StoragePageMethods
