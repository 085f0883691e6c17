/*
 * Answers the graph below an object as a table of objects and a table of links. A breadth-first
 * walk takes each object from a queue, finds its children once, writes its row and queues the
 * children not yet listed. One set of listed ids serves the whole walk: it keeps an object from
 * being listed twice, ends cycles and enforces the object limit. The row writer is built once per
 * call because it reads the type texts of all classes up front.
 */
#include "GraphMethods.h"

#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LobEntries.h"
#include "MetaSchema.h"
#include "ReqSvrStore.h"
#include "StoreAttributes.h"

namespace GraphMethods {
namespace {

MethodColumn textColumn(const char* name) { return valueColumn(name, StoreValue::String); }
MethodColumn numberColumn(const char* name) { return valueColumn(name, StoreValue::Long); }

// What the objects table says of one object.
class ObjectRows {
public:
    // Maps class code to type text, taking column 3 or, when that is empty, column 6. Rows with
    // fewer than seven columns are skipped, so such a class later shows its code instead.
    ObjectRows(const ReqSvrStore& store, const ModelCatalog* catalog) : m_store(store), m_catalog(catalog)
    {
        for (const auto& r : store.metaRows(MetaSchema::ObjClass))
            if (r.size() > 6) m_typeTexts[r[0].s] = !r[3].s.empty() ? r[3].s : r[6].s;
    }

    // A LOB entry is described by the object it stands for (its type text,
    // picture and states), as the tree describes it; its class code and
    // number stay its own.
    std::vector<StoreValue> row(const StoreObject& o, int level, bool hasChildren) const
    {
        StoreObject shown = o;
        // Without a catalog, or when the entry stands for nothing, the object is described by its
        // own class and attributes.
        if (m_catalog)
            if (auto target = LobEntries::standsFor(m_store, *m_catalog, o)) shown = *target;
        std::string icon = StoreAttributes::typeText(m_store, shown.cid, "LargeIconName");
        // Only "#" followed by a positive number passes; an empty text, "#" alone or "#0" becomes
        // "#311".
        if (icon.size() < 2 || icon[0] != '#' || std::strtol(icon.c_str() + 1, nullptr, 10) <= 0) icon = "#311";
        // A missing, unreadable or out-of-range state falls back to 1 for the alert and 6 for the
        // priority, so "OPRI-9" gives 6.
        const long alert = codeNumber(StoreAttributes::text(m_store, shown.id, "AlertState"), "ALRS-", 1, 1, 3);
        const long priority = codeNumber(StoreAttributes::text(m_store, shown.id, "Priority"), "OPRI-", 6, 1, 6);
        auto owned = StoreAttributes::value(m_store, shown.id, "HasOwnershipNote");
        const auto typeIt = m_typeTexts.find(shown.cid);
        // The values must stand in the order of the columns set up in getGraphDescendents; the
        // level is given twice, as Level and as RowValue.
        return {StoreValue::ofText(o.cid),
                StoreValue::ofLong(o.id.no, StoreValue::ULong),
                StoreValue::ofLong(level),
                StoreValue::ofText(o.name),
                StoreValue::ofText(typeIt != m_typeTexts.end() ? typeIt->second : shown.cid),
                StoreValue::ofText(icon),
                StoreValue::ofLong(owned && owned->isInteger() && owned->i ? 1 : 0),
                StoreValue::ofLong(alert),
                StoreValue::ofLong(priority),
                StoreValue::ofLong(level),
                StoreValue::ofText(hasChildren ? kGraphDescendents : "")};
    }

private:
    // The number after the marker in a state object's link text
    // ("GENC/STCR-1/ALRS-3/T/Red" after "ALRS-" is 3), within [low, high];
    // `otherwise` without one.
    static long codeNumber(const std::string& text, const char* marker, long otherwise, long low, long high)
    {
        const auto at = text.find(marker);
        if (at == std::string::npos) return otherwise;
        const char* start = text.c_str() + at + std::string(marker).size();
        char* end = nullptr;
        const long n = std::strtol(start, &end, 10);
        // When strtol reads no digits it leaves end at start, which tells a missing number from a
        // real 0.
        return end == start || n < low || n > high ? otherwise : n;
    }
    const ReqSvrStore& m_store;
    const ModelCatalog* m_catalog;
    std::map<std::string, std::string> m_typeTexts;
};

// The children of an object; a LOB entry's are also those of the object it
// stands for. Each once, in the store's order.
std::vector<StoreObject> children(const ReqSvrStore& store, const StoreObject& o)
{
    std::vector<StoreObject> out;
    // Shared by all calls of add, so a child held both by the entry and by the object it stands
    // for appears once, at its first place.
    std::set<StoreObjId> seen;
    auto add = [&](StoreObjId id) {
        std::vector<StoreObject> objects;
        std::vector<StoreLink> links;
        if (!store.childList(id, objects, links)) return;
        for (StoreObject& c : objects)
            if (seen.insert(c.id).second) out.push_back(std::move(c));
    };
    add(o.id);
    if (o.cid == "LOB")
        for (const StoreLink& l : store.findLinks("LOBL", o.id, std::nullopt)) add(l.dst);
    return out;
}

int getGraphDescendents(ReqSvrStore& store, MethodCall& call)
{
    auto root = store.findObj(call.obj);
    if (!root) {
        call.message = "No object " + std::to_string(call.obj.no);
        return RET_REFUSED;
    }
    int depth = kDefaultDepth;
    // The upper limit is tested on the wide integer before the cast, so a huge depth cannot wrap.
    // Zero, negative and non-integer values leave the default.
    if (auto d = findParamValue(call.in, 1); d && d->isInteger() && d->i >= 1)
        depth = d->i > kMaxDepth ? kMaxDepth : static_cast<int>(d->i);

    MethodTable objects;
    objects.columns = {textColumn("cid"),        numberColumn("id"),      numberColumn("Level"),
                       textColumn("name"),       textColumn("TypeText"),  textColumn("IconName"),
                       numberColumn("HasOwnershipNote"), numberColumn("AlertState"),
                       numberColumn("Priority"), numberColumn("RowValue"), textColumn("ChildMethod")};
    MethodTable links;
    links.columns = {textColumn("ParentCID"), numberColumn("ParentID"), textColumn("ChildCID"),
                     numberColumn("ChildID")};

    const ObjectRows rows(store, call.catalog.get());
    struct Pending {
        StoreObject obj;
        int level;
    };
    std::deque<Pending> queue{{*root, 0}};
    // Ids enter when an object is queued, not when its row is written; otherwise a child of two
    // waiting parents would be queued twice.
    std::set<StoreObjId> listed{root->id};
    bool cut = false;
    while (!queue.empty()) {
        Pending p = std::move(queue.front());
        queue.pop_front();
        // Children are fetched even on the last level, because the row must say whether the object
        // has a child graph to open.
        const std::vector<StoreObject> kids = children(store, p.obj);
        objects.rows.push_back(rows.row(p.obj, p.level, !kids.empty()));
        // With depth 3 the levels 0, 1 and 2 are listed; at level 2 the test 3 >= 3 stops the
        // descent, so no link leads to an unlisted object.
        if (p.level + 1 >= depth) continue;
        for (const StoreObject& k : kids) {
            const bool known = listed.count(k.id) != 0;
            // The walk goes on after the limit, since later children may already be listed and
            // still need their link. A child left out gets no link either, so both ends of every
            // link are in table 1.
            if (!known && listed.size() >= kMaxObjects) {
                cut = true;
                continue;
            }
            links.rows.push_back({StoreValue::ofText(p.obj.cid), StoreValue::ofLong(p.obj.id.no, StoreValue::ULong),
                                  StoreValue::ofText(k.cid), StoreValue::ofLong(k.id.no, StoreValue::ULong)});
            // If B and C both hold D, D is queued under B only, but the link from C has been
            // written by now.
            if (known) continue;
            listed.insert(k.id);
            queue.push_back({k, p.level + 1});
        }
    }
    if (cut) call.message = "The graph holds more than " + std::to_string(kMaxObjects) + " objects; the first are shown.";
    call.out.push_back(MethodParamValue::ofTable(1, std::move(objects)));
    call.out.push_back(MethodParamValue::ofTable(2, std::move(links)));
    return RET_OK;
}

}  // namespace

MethodRegistry withGraphMethods(MethodRegistry registry)
{
    registry.add(kGraphDescendents, getGraphDescendents);
    return registry;
}

}  // namespace GraphMethods
