/*
 * Adds a method that lists the objects below an object with their two states, and wraps it so that
 * a large result is first answered by a count and a handle. Over the threshold, offeredByCount
 * swaps the rows for that notice while LargeResultHandles keeps the call's inputs. A second call
 * with rowLimit and handle spends the handle, runs the handler again on those inputs and cuts the
 * rows. The rows are not kept, so the second result can differ from the count. Calls share the
 * handles under a mutex.
 */
#include "RowTableMethods.h"

#include <openssl/rand.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "MetaSchema.h"
#include "MethodRegistry.h"
#include "ReqSvrStore.h"

LargeResultHandles::LargeResultHandles(std::chrono::milliseconds lifetime, Clock clock)
    : m_lifetime(lifetime), m_clock(clock ? std::move(clock) : [] { return std::chrono::steady_clock::now(); })
{
}

uint32_t LargeResultHandles::issue(const std::string& session, StoreObjId obj, int32_t methodId, MethodParams inputs)
{
    const auto now = m_clock();
    std::lock_guard<std::mutex> lock(m_mutex);
    pruneLocked(now);
    // Draws until the number is neither 0 nor in use. The lock is held from this check to the
    // insertion, so two calls cannot take the same number.
    for (;;) {
        uint32_t h = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&h), sizeof h) != 1)
            throw std::runtime_error("no random result handle");
        if (h == 0 || m_entries.count(h)) continue;
        m_entries[h] = Entry{session, obj, methodId, now + m_lifetime, std::move(inputs)};
        return h;
    }
}

// Spends the handle as take does and drops the inputs. A handle issued with an empty parameter
// list still gives true, as the optional then holds a list.
bool LargeResultHandles::redeem(uint32_t handle, const std::string& session, StoreObjId obj, int32_t methodId)
{
    return take(handle, session, obj, methodId).has_value();
}

std::optional<MethodParams> LargeResultHandles::take(uint32_t handle, const std::string& session, StoreObjId obj,
                                                     int32_t methodId)
{
    const auto now = m_clock();
    std::lock_guard<std::mutex> lock(m_mutex);
    pruneLocked(now);
    auto it = m_entries.find(handle);
    // Another session's handle is not this caller's to spend.
    if (it == m_entries.end() || it->second.session != session) return std::nullopt;
    std::optional<MethodParams> inputs;
    if (it->second.obj == obj && it->second.methodId == methodId) inputs = std::move(it->second.inputs);
    // Erased even when object or method does not match, so the owning session has one try per
    // handle.
    m_entries.erase(it);
    return inputs;
}

// Does not prune, so expired handles count until the next issue or take.
size_t LargeResultHandles::outstanding() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

// The caller must hold m_mutex. A handle ends at its expiry instant: issued at 0 with a lifetime
// of 1000 ms, it is good at 999 and gone at 1000.
void LargeResultHandles::pruneLocked(std::chrono::steady_clock::time_point now)
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = it->second.expires <= now ? m_entries.erase(it) : std::next(it);
}

namespace RowTableMethods {
namespace {

// An attribute a class has, itself or through one of its bases.
struct AttrDef {
    int32_t id = 0;
    std::string defaultText;
};

// How a class's rows read their two states: an integer attribute, or else a
// link path to a state object ("GENC/STCR-1/ALRS-3/T/Desc" names ALRS-3).
struct StateAttrs {
    std::optional<AttrDef> number, path;
};
struct ClassStates {
    StateAttrs alert, current;
};

// The class and its bases, nearest first (a cycle of "isa" rows ends the walk).
std::vector<std::string> lineageOf(const std::vector<std::vector<StoreValue>>& isaRows, const std::string& cid)
{
    std::vector<std::string> chain{cid};
    // Walks by index because push_back can move the elements while chain grows: A with base B, and
    // B with base C, gives A, B, C. The limit of 32 is tested between classes, so the bases of the
    // last one visited can take the chain past it.
    for (size_t i = 0; i < chain.size() && chain.size() < 32; ++i)
        for (const auto& r : isaRows)
            if (r.size() >= 2 && r[0].s == chain[i] && r[1].s != chain[i] &&
                std::find(chain.begin(), chain.end(), r[1].s) == chain.end())
                chain.push_back(r[1].s);
    return chain;
}

// The first of the names that the class or a base of it has.
std::optional<AttrDef> attrOf(const std::vector<std::vector<StoreValue>>& attrRows,
                              const std::vector<std::string>& lineage, std::initializer_list<const char*> names)
{
    // Names come before nearness: a base that has the first name wins over the class's own
    // attribute of the second name. Within one name the nearest class wins. The cells read are
    // class, attribute id, name and, in r[8], the default text.
    for (const char* name : names)
        for (const std::string& cid : lineage)
            for (const auto& r : attrRows)
                if (r.size() >= 9 && r[0].s == cid && r[2].s == name)
                    return AttrDef{static_cast<int32_t>(r[1].i), r[8].s};
    return std::nullopt;
}

StoreValue stateOf(const ReqSvrStore& store, const StoreObject& o, const StateAttrs& a, const char* stateClass)
{
    if (a.number)
        if (auto v = store.objAttr(o.id, a.number->id); v && v->isInteger()) return StoreValue::ofLong(v->i);
    if (a.path) {
        auto v = store.objAttr(o.id, a.path->id);
        // The default stands in when the object has no value; a value that is not text gives an
        // empty path and so state 0.
        const std::string text = v ? (v->isText() ? v->s : std::string()) : a.path->defaultText;
        return StoreValue::ofLong(stateOfPath(text, stateClass));
    }
    return StoreValue::ofLong(0);
}

MethodTable rowsOf(const ReqSvrStore& store, const std::vector<StoreObject>& objects, size_t limit)
{
    MethodTable t;
    t.columns = {valueColumn("cid", StoreValue::String), valueColumn("id", StoreValue::Long),
                 valueColumn("name", StoreValue::String), valueColumn("AlertStateID", StoreValue::Long),
                 valueColumn("CurrentStateID", StoreValue::Long)};
    // Each column carries the id of the attribute it holds, so that a row
    // reads as an object's attributes.
    for (MethodColumn& c : t.columns) c.id = store.stringToId(c.name).value_or(0);
    const auto isaRows = store.metaRows(MetaSchema::IsA);
    const auto attrRows = store.metaRows(MetaSchema::ObjAttr);
    std::map<std::string, ClassStates> byClass;
    for (size_t i = 0; i < objects.size() && i < limit; ++i) {
        const StoreObject& o = objects[i];
        auto [it, added] = byClass.try_emplace(o.cid);
        // The lineage and attribute searches run for the first object of a class; later ones reuse
        // the entry.
        if (added) {
            const auto lineage = lineageOf(isaRows, o.cid);
            it->second.alert = {attrOf(attrRows, lineage, {"AlertStateID", "alert_state"}),
                                attrOf(attrRows, lineage, {"AlertState"})};
            it->second.current = {attrOf(attrRows, lineage, {"CurrentStateID", "current_state"}),
                                  attrOf(attrRows, lineage, {"CurrentState"})};
        }
        const ClassStates& states = it->second;
        // The cells must follow the order of t.columns, since position alone ties a cell to its
        // column.
        t.rows.push_back({StoreValue::ofText(o.cid), StoreValue::ofLong(o.id.no), StoreValue::ofText(o.name),
                          stateOf(store, o, states.alert, "ALRS"), stateOf(store, o, states.current, "STTP")});
    }
    return t;
}

// The notice of a large result: the row parameter without a value, the
// number of matches and the handle that fetches them.
void answerNotice(MethodCall& call, int rowNumber, int countNumber, int handleNumber, size_t matches, uint32_t handle)
{
    MethodParamValue empty;
    empty.number = rowNumber;
    empty.kind = MethodParamValue::Empty;
    call.out.push_back(std::move(empty));
    call.out.push_back(
        MethodParamValue::ofValue(countNumber, StoreValue::ofLong(static_cast<int64_t>(matches), StoreValue::ULong)));
    // ULong because a handle can use all 32 bits: 4000000000 would not fit a signed 32-bit value.
    call.out.push_back(MethodParamValue::ofValue(handleNumber, StoreValue::ofLong(handle, StoreValue::ULong)));
}

// The rowLimit and handle of a second call: nothing when the call has
// neither; false (and the call refused) when they are not a pair of numbers.
bool secondCall(MethodCall& call, int limitNumber, int handleNumber, std::optional<StoreValue>& rowLimit,
                std::optional<StoreValue>& handle)
{
    rowLimit = findParamValue(call.in, limitNumber);
    handle = findParamValue(call.in, handleNumber);
    if (!rowLimit && !handle) return true;
    // Both or neither: a rowLimit alone or a limit of -1 is refused, while 0 passes because it
    // gives the handle back.
    if (rowLimit && handle && rowLimit->isInteger() && handle->isInteger() && rowLimit->i >= 0) return true;
    call.message = "Unknown or expired result handle";
    return false;
}

// Every object below the object, one row each.
int statusRows(ReqSvrStore& store, MethodCall& call)
{
    if (!store.findObj(call.obj)) {
        call.message = "No such object";
        return RET_NOTFOUND;
    }
    const auto objects = store.findDescendents(call.obj, {}, "");
    // No limit is applied here, since offeredByCount needs the full count and does the cutting.
    call.out.push_back(MethodParamValue::ofTable(1, rowsOf(store, objects, objects.size())));
    return RET_OK;
}

}  // namespace

MethodRegistry::Handler offeredByCount(MethodRegistry::Handler handler, uint32_t threshold,
                                       std::shared_ptr<LargeResultHandles> handles)
{
    if (!handles) handles = std::make_shared<LargeResultHandles>();
    return [handler = std::move(handler), threshold, handles](ReqSvrStore& store, MethodCall& call) {
        int limitNo = 0, handleNo = 0, countNo = 0;
        if (const auto* declared = call.catalog ? call.catalog->methodParams(call.methodId) : nullptr)
            for (const CatalogParam& p : *declared) {
                if (p.name == "rowLimit") limitNo = p.number;
                if (p.name == "handle") handleNo = p.number;
                if (p.name == "matchCount") countNo = p.number;
            }
        // A 0 means the catalog does not declare that parameter. Unless all three are declared,
        // the handler's result goes out whole, whatever its size.
        if (!limitNo || !handleNo || !countNo) return handler(store, call);
        std::optional<StoreValue> rowLimit, handle;
        if (!secondCall(call, limitNo, handleNo, rowLimit, handle)) return static_cast<int>(RET_REFUSED);
        if (handle) {
            auto inputs = handles->take(static_cast<uint32_t>(handle->i), call.session, call.obj, call.methodId);
            if (!inputs) {
                call.message = "Unknown or expired result handle";
                return static_cast<int>(RET_REFUSED);
            }
            if (rowLimit->i == 0) return static_cast<int>(RET_OK);  // given back: nothing to send
            // Whatever else the second call sent is replaced, so the rows answer the first call's
            // question. rowLimit and handle are copies and outlive this.
            call.in = std::move(*inputs);
        }
        // Copied before the handler runs, as it gets call by reference and could change call.in.
        const MethodParams inputs = call.in;
        const int r = handler(store, call);
        auto table = std::find_if(call.out.begin(), call.out.end(),
                                  [](const MethodParamValue& p) { return p.kind == MethodParamValue::ResultTable; });
        if (r != RET_OK || table == call.out.end()) return r;
        if (handle) {
            if (table->table.rows.size() > static_cast<size_t>(rowLimit->i)) table->table.rows.resize(rowLimit->i);
            return r;
        }
        // A threshold of 0 turns the notice off. With 100, a table of 100 rows is sent and one of
        // 101 is replaced by the notice.
        if (threshold == 0 || table->table.rows.size() <= threshold) return r;
        // Taken before clear, which destroys the parameter that table points to, along with the
        // handler's other outputs.
        const size_t matches = table->table.rows.size();
        const int rowNumber = table->number;
        call.out.clear();
        answerNotice(call, rowNumber, countNo, handleNo, matches,
                     handles->issue(call.session, call.obj, call.methodId, inputs));
        return r;
    };
}

// Finds the first "/ALRS-" and reads the digits behind it: "GENC/STCR-1/ALRS-3/T/Desc" gives 3.
// The slash keeps a longer class name with the same ending from matching; a path that starts with
// the class itself gives 0.
int64_t stateOfPath(const std::string& path, const std::string& stateClass)
{
    const std::string key = "/" + stateClass + "-";
    const size_t at = path.find(key);
    if (at == std::string::npos) return 0;
    int64_t n = 0;
    size_t i = at + key.size(), digits = 0;
    // At most nine digits are read, which keeps n within 32 bits. A tenth digit or a letter then
    // fails the test below, so "/ALRS-12x" gives 0 and not 12.
    for (; i < path.size() && path[i] >= '0' && path[i] <= '9' && digits < 9; ++i, ++digits) n = n * 10 + (path[i] - '0');
    return digits > 0 && (i == path.size() || path[i] == '/') ? n : 0;
}

// Works on its own copy of the registry, so the caller must use the returned one.
MethodRegistry withRowTableMethods(MethodRegistry registry, uint32_t threshold,
                                   std::shared_ptr<LargeResultHandles> handles)
{
    registry.add(kMethodName, offeredByCount(&statusRows, threshold, std::move(handles)));
    return registry;
}

}  // namespace RowTableMethods
