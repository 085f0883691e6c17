/*
 * Answers the storage pages' method calls: a handler reads its numbered parameters from the call,
 * works on the store, pushes numbered results to call.out and returns a RET_ code, with
 * call.message set when it refuses. withStoragePageMethods ties the handlers to their method names
 * and wraps the "GetLinks" handler that the registry already has. The wrapper records its text
 * parameters in a process-wide list, which linkCalls copies out and clearLinkCalls empties. That
 * list is the only state kept here, and one mutex guards it.
 */
#include "StoragePageMethods.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

#include "AttributePageMethods.h"
#include "ModelCatalog.h"
#include "ReqSvrStore.h"

namespace StoragePageMethods {
namespace {
using AttributePageMethods::attrColumn;

constexpr size_t kMaxKept = 256;
constexpr int64_t kMaxLogicalRows = 20000;
constexpr const char* kLoginClass = "OMGL";
constexpr const char* kLoginAttr = "OmegamonLoginID";

std::mutex& callsMutex()
{
    static std::mutex m;
    return m;
}
// Hands out the list itself, so the caller must hold callsMutex() for as long as it uses the
// reference.
std::vector<LinkCall>& calls()
{
    static std::vector<LinkCall> c;
    return c;
}

// A missing parameter and one that is not text both read as "", so callers cannot tell them from
// an empty text.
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
    // The object called is the links' source; a link whose destination object is not found gives
    // no row.
    for (const StoreLink& l : store.findLinks("LVPD", call.obj, std::nullopt))
        if (auto drive = store.findObj(l.dst))
            table.rows.push_back({StoreValue::ofLong(drive->id.no, StoreValue::ULong), StoreValue::ofText(drive->cid),
                                  StoreValue::ofText(drive->name), AttributePageMethods::text(store, drive->id, "DeviceID")});
    call.out.push_back(MethodParamValue::ofTable(1, std::move(table)));
    return RET_OK;
}

// Compares without regard to case, so "0a1F" equals "0A1f". The sizes are compared first because
// std::equal reads as many characters from b as a has; the unsigned parameters keep std::toupper
// defined for bytes above 127.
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
    // An empty device id would match an object whose address is an empty text, so it is not
    // searched for. It and an unknown class both answer number 0 with RET_OK, as a search without
    // a match does.
    if (!device.empty() && store.classNumber(cid)) {
        const auto address = store.stringToId("DeviceAddress");
        // Scans at most 100000 objects of the class and stops at the first match, so of two
        // objects with the same address the one listed first wins.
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
    // A call without the parameter registers.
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
    // A recycle ends in the same state as a connect: actions 1 and 3 store the STTP-9 link, 2 the
    // STTP-10 link.
    const char* state = action->i == 2 ? "CICS/STCR-1/STTP-10/T/State" : "CICS/STCR-1/STTP-9/T/State";
    return store.setObjAttr(call.obj, {*id, StoreValue::ofText(state, StoreValue::LinkAttr)}) ? RET_OK : RET_NOTFOUND;
}

// "HH:MM:SS" as a system time of that time of day with year, month and day 0.
std::optional<StoreValue> intervalValue(const std::string& text)
{
    int h = 0, m = 0, sec = 0;
    char tail = 0;
    // Both tests are needed: "1:02:03" fails on its size, while "1:02:03x" has 8 characters but
    // fills tail, so sscanf returns 4 instead of 3.
    if (text.size() != 8 || std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &sec, &tail) != 3 || h < 0 ||
        h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59)
        return std::nullopt;
    const int parts[8] = {0, 0, 0, 0, h, m, sec, 0};
    std::string bytes(16, '\0');
    // Writes the low byte of each 16-bit value; the high bytes stay 0, which holds because no part
    // exceeds 59. "01:30:00" sets byte 8 to 1 and byte 10 to 30.
    for (int i = 0; i < 8; ++i) bytes[2 * i] = static_cast<char>(parts[i]);
    return StoreValue::ofText(bytes, StoreValue::SystemTime);
}

bool isMainframeName(const std::string& text)
{
    return !text.empty() && text.size() <= 8 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isupper(c) || std::isdigit(c) || c == '#' || c == '$' || c == '@';
    });
}

// Request: (1) the APPLID, (2) the interval "HH:MM:SS", (3) the logical rows
// (0 to 20000; none: the default). Makes the object's monitor login ("OMGL",
// held by an "ATRC" link) and stores its number in the object's
// "OmegamonLoginID", both or neither; refused while that attribute names a
// login that exists. Answers (1) the login's number.
int createOmegamonLogin(ReqSvrStore& store, MethodCall& call)
{
    // Every parameter is checked before the store is changed, so a call refused for its input
    // leaves nothing behind.
    const std::string applId = textParam(call, 1);
    const auto interval = intervalValue(textParam(call, 2));
    const auto rows = findParamValue(call.in, 3);
    const auto loginAttr = store.stringToId(kLoginAttr);
    if (!isMainframeName(applId)) {
        call.message = "The APPLID takes 1 to 8 upper-case letters, digits, #, $ or @";
        return RET_REFUSED;
    }
    if (!interval) {
        call.message = "The interval takes the form HH:MM:SS";
        return RET_REFUSED;
    }
    if (rows && !rows->isNone() && (!rows->isInteger() || rows->i < 0 || rows->i > kMaxLogicalRows)) {
        call.message = "The logical rows take a number from 0 to " + std::to_string(kMaxLogicalRows);
        return RET_REFUSED;
    }
    // The catalog must give the object's own class the login attribute, or there would be nowhere
    // to store the new number.
    if (!loginAttr || !call.catalog || !call.catalog->attr(call.cid, kLoginAttr)) {
        call.message = "The object has no monitor login";
        return RET_REFUSED;
    }
    std::vector<StoreField> fields;
    // Leaves out a field whose name the store does not know.
    const auto add = [&](const char* name, StoreValue v) {
        if (const auto id = store.stringToId(name)) fields.push_back({*id, std::move(v)});
    };
    add("OmegamonApplID", StoreValue::ofText(applId));
    add("Interval", *interval);
    if (rows && !rows->isNone()) add("LogicalRows", StoreValue::ofLong(rows->i));
    // Gives the login the catalog's default for each attribute the request did not set, including
    // "LogicalRows" when no number came. Fields added above are found by their id and keep the
    // requested value.
    for (const CatalogAttr* a : call.catalog->attrs(kLoginClass)) {
        if (a->heldByObject() || a->valueType == StoreValue::None) continue;
        if (std::none_of(fields.begin(), fields.end(), [&](const StoreField& f) { return f.attrId == a->id; }))
            fields.push_back({a->id, a->defaultValue()});
    }
    // The login is created without a name, as the destination of the "ATRC" link, with the called
    // object as its parent.
    const auto id = store.createObjNamedBy(call.obj, *loginAttr, "", kLoginClass, fields,
                                           {StoreLinkArg{"ATRC", call.obj, StoreLinkArg::NewIsDestination, LinkParent}});
    if (!id) {
        call.message = "The object has a monitor login already";
        return RET_REFUSED;
    }
    call.out.push_back(MethodParamValue::ofValue(1, StoreValue::ofLong(id->no, StoreValue::ULong)));
    return RET_OK;
}
}  // namespace

std::vector<LinkCall> linkCalls()
{
    // The lock is held until the copy is made, so the caller can read the result without it.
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
    registry.add("CreateOmegamonLogin", createOmegamonLogin, "ftp_settings_modify");
    // The registry must already hold "GetLinks" when this runs; otherwise no wrapper is added and
    // no calls are kept. The lambda holds its own copy of the earlier handler, so it can still
    // call it once the name leads to the wrapper.
    if (MethodRegistry::Handler getLinks = registry.handler("GetLinks"))
        registry.add("GetLinks", [getLinks](ReqSvrStore& store, MethodCall& call) {
            {
                // The inner block releases the lock before the real handler runs, so a long link
                // query does not hold up other callers.
                std::lock_guard lock(callsMutex());
                auto& kept = calls();
                // Makes room first: with 256 calls kept, the next one pushes out the oldest.
                if (kept.size() >= kMaxKept) kept.erase(kept.begin());
                kept.push_back({textParam(call, 1), textParam(call, 2), textParam(call, 3)});
            }
            return getLinks(store, call);
        });
    return registry;
}

}  // namespace StoragePageMethods
