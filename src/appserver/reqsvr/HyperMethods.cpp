/*
 * Answers trees of objects as one flat table in which a key such as "00001.00002" gives each row
 * its place. The call's parameters choose the depth and either a list of top objects or the called
 * object. One depth-first writer serves both methods and differs only in the member function that
 * yields the next level: children going down, or the lines of business that depend on an object.
 * Unlike a graph, a tree repeats an object under each parent, so cycles are cut by comparing ids
 * along the path from the top.
 */
#include "HyperMethods.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MetaSchema.h"
#include "ObjID.h"
#include "ReqSvrStore.h"
#include "StoreAttributes.h"

namespace HyperMethods {
namespace {

// The number a link text gives after its marker: "GENC/STCR-1/ALRS-3/T/Desc"
// after "ALRS-" is 3; `otherwise` without the marker or a number.
long numberAfter(const std::string& text, const char* marker, long otherwise)
{
    const auto at = text.find(marker);
    if (at == std::string::npos) return otherwise;
    const char* start = text.c_str() + at + std::char_traits<char>::length(marker);
    char* end = nullptr;
    const long n = std::strtol(start, &end, 10);
    // No range is applied here, so callers must judge the number themselves; `otherwise` is
    // returned only when the marker or the digits are missing.
    return end == start ? otherwise : n;
}

class TreeWriter {
public:
    // Type texts are read once per writer: column 3 of the class row, or column 6 when that is
    // empty. The store is kept by reference and must outlive the writer.
    TreeWriter(const ReqSvrStore& store) : m_store(store)
    {
        for (const auto& r : store.metaRows(MetaSchema::ObjClass))
            if (r.size() > 6) m_typeTexts[r[0].s] = !r[3].s.empty() ? r[3].s : r[6].s;
    }

    // What an object shows: itself, or for a LOB entry the object it stands for.
    std::optional<StoreObject> standsFor(const StoreObject& o) const
    {
        if (o.cid != "LOB") return o;
        // The first link whose target still exists decides; links to missing objects are passed
        // over.
        for (const StoreLink& l : m_store.findLinks("LOBL", o.id, std::nullopt))
            if (auto t = m_store.findObj(l.dst)) return t;
        // An entry that names neither a linked nor a deleted class was not made for another
        // object, so it stands for itself. With either attribute set, the missing target means it
        // is gone, and the result is nullopt.
        if (attrText(o.id, "LinkedCID").empty() && attrText(o.id, "DeletedCID").empty()) return o;
        return std::nullopt;  // an entry whose object is gone
    }

    std::vector<StoreObject> children(const StoreObject& o) const
    {
        std::vector<StoreObject> out;
        std::set<StoreObjId> seen;
        auto add = [&](StoreObjId id) {
            std::vector<StoreObject> objects;
            std::vector<StoreLink> links;
            if (!m_store.childList(id, objects, links)) return;
            for (const StoreObject& c : objects)
                if (seen.insert(c.id).second) out.push_back(c);
        };
        add(o.id);
        // When the entry stands for itself the second lookup is skipped, as it would only yield
        // the same children. For a deleted one, only its own children remain.
        if (auto shown = standsFor(o); shown && !(shown->id == o.id)) add(shown->id);
        return out;
    }

    // The lines of business that hold an entry for the object, and the one
    // that holds a line of business.
    std::vector<StoreObject> dependents(const StoreObject& o) const
    {
        std::vector<StoreObject> out;
        std::set<StoreObjId> seen;
        auto addParentLob = [&](StoreObjId id) {
            // The link starts at the entry, but the dependent is what holds it, hence the step to
            // the parent. Parents of another class are dropped, and a line of business holding two
            // entries for the object is given once.
            if (auto p = m_store.parentOf(id))
                if (auto lob = m_store.findObj(*p); lob && lob->cid == "LOB" && seen.insert(lob->id).second)
                    out.push_back(*lob);
        };
        for (const StoreLink& l : m_store.findLinks("LOBL", std::nullopt, o.id)) addParentLob(l.src);
        if (o.cid == "LOB") addParentLob(o.id);
        return out;
    }

    void row(MethodTable& t, const StoreObject& o, const std::string& key, int level, size_t childCount) const
    {
        const auto shown = standsFor(o);
        const bool deleted = !shown;
        // For a deleted target the class comes from the entry's DeletedCID attribute, so type text
        // and icon can still be shown; the states are then read from the entry itself.
        const std::string shownCid = shown ? shown->cid : attrText(o.id, "DeletedCID");
        const StoreObjId stateOf = shown ? shown->id : o.id;
        std::string icon = typeText(shownCid, deleted ? "LargeDeletedIconName" : "LargeIconName");
        // Both "#412" and "412" are accepted; a text with neither form of number becomes "#311".
        if (numberAfter(icon, "#", -1) < 0 && std::strtol(icon.c_str(), nullptr, 10) <= 0) icon = "#311";
        const long alert = numberAfter(attrText(stateOf, "AlertState"), "ALRS-", 1);
        // The default 0 lies outside 1 to 6 on purpose of the next test, so a missing priority and
        // an out-of-range one both end as 6.
        long priority = numberAfter(attrText(stateOf, "Priority"), "OPRI-", 0);
        if (priority < 1 || priority > 6) priority = 6;
        auto owned = attrValue(stateOf, "HasOwnershipNote");
        // The order must match the columns set up in answerTrees. The last value, LinkedID, is 0
        // for a deleted entry and for objects that are not LOB entries.
        std::vector<StoreValue> r{StoreValue::ofText(key),
                                  StoreValue::ofLong(level),
                                  StoreValue::ofText(o.cid),
                                  StoreValue::ofLong(o.id.no, StoreValue::ULong),
                                  StoreValue::ofText(m_typeTexts.count(shownCid) ? m_typeTexts.at(shownCid) : shownCid),
                                  StoreValue::ofText(o.name),
                                  StoreValue::ofLong(alert),
                                  StoreValue::ofText(icon),
                                  StoreValue::ofLong(owned && owned->isInteger() && owned->i ? 1 : 0),
                                  StoreValue::ofLong(priority),
                                  StoreValue::ofLong(static_cast<int64_t>(childCount)),
                                  StoreValue::ofText(o.cid == "LOB" ? shownCid : std::string()),
                                  StoreValue::ofLong(deleted ? 1 : 0, StoreValue::Byte),
                                  StoreValue::ofLong(o.cid == "LOB" && shown ? shown->id.no : 0, StoreValue::ULong)};
        t.rows.push_back(std::move(r));
    }

private:
    std::optional<StoreValue> attrValue(StoreObjId id, const char* name) const
    {
        return StoreAttributes::value(m_store, id, name);
    }
    std::string attrText(StoreObjId id, const char* name) const { return StoreAttributes::text(m_store, id, name); }
    std::string typeText(const std::string& cid, const char* name) const
    {
        return StoreAttributes::typeText(m_store, cid, name);
    }

    const ReqSvrStore& m_store;
    std::map<std::string, std::string> m_typeTexts;
};

using Expand = std::vector<StoreObject> (TreeWriter::*)(const StoreObject&) const;

// The trees below the given objects, depth first, the i-th keyed i
// ("00001", "00002", ...) and each object's children numbered from 00001
// below its key. An object that is not there leaves its number unused.
int answerTrees(ReqSvrStore& store, MethodCall& call, Expand expand, int depth, const std::vector<StoreObjId>& tops)
{
    TreeWriter w(store);
    MethodTable t;
    t.columns = {valueColumn("Key", StoreValue::String),        valueColumn("Level", StoreValue::Long),
                 valueColumn("cid", StoreValue::String),        valueColumn("id", StoreValue::ULong),
                 valueColumn("TypeText", StoreValue::String),   valueColumn("name", StoreValue::String),
                 valueColumn("AlertState", StoreValue::Long),   valueColumn("IconName", StoreValue::String),
                 valueColumn("HasOwnershipNote", StoreValue::Long), valueColumn("Priority", StoreValue::Long),
                 valueColumn("ChildCount", StoreValue::Long),   valueColumn("TypeCID", StoreValue::String),
                 valueColumn("Deleted", StoreValue::Byte),       valueColumn("LinkedID", StoreValue::ULong)};
    // A waiting row carries its finished key and the ids from the top down to itself, so siblings
    // can be handled without shared state.
    struct Pending {
        StoreObject obj;
        std::string key;
        int level;
        std::vector<StoreObjId> path;  // a dependency met again on its own path stops there
    };
    bool cut = false;
    auto write = [&](const StoreObject& top, const std::string& key) {
        std::vector<Pending> stack{{top, key, 0, {top.id}}};
        while (!stack.empty()) {
            Pending p = std::move(stack.back());
            stack.pop_back();
            // Tested before a row is written and only while an object is waiting, so a tree of
            // exactly kMaxRows rows is not reported as cut. The return ends this tree, and `cut`
            // ends the loop over the tops.
            if (t.rows.size() >= kMaxRows) {
                cut = true;
                return;
            }
            std::vector<StoreObject> kids = (w.*expand)(p.obj);
            // The count covers all children found, including those left out below because of the
            // depth or a cycle, so a row on the last level still shows that it has some.
            w.row(t, p.obj, p.key, p.level, kids.size());
            if (p.level + 1 >= depth) continue;
            // Pushed in reverse, so that the first child is popped first and its whole subtree is
            // written before the second child. The rows thus come out in key order.
            for (size_t i = kids.size(); i-- > 0;) {
                bool cycle = false;
                // Only the object's own ancestors are compared. An object under two parents is
                // therefore written twice, with different keys, while one that would contain
                // itself is left out.
                for (const StoreObjId& id : p.path) cycle |= id == kids[i].id;
                if (cycle) continue;
                char part[32];
                // The number comes from the position in kids, so a skipped child leaves a gap: if
                // the second of three closes a cycle, the keys end in .00001 and .00003.
                std::snprintf(part, sizeof part, ".%05zu", i + 1);
                std::vector<StoreObjId> path = p.path;
                path.push_back(kids[i].id);
                stack.push_back({kids[i], p.key + part, p.level + 1, std::move(path)});
            }
        }
    };
    for (size_t i = 0; i < tops.size() && !cut; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "%05zu", i + 1);
        // The key follows the position in the list, not the count of objects found, so a caller
        // can match "00003" to its third id even if the second is missing.
        if (auto top = store.findObj(tops[i])) write(*top, key);
    }
    if (cut) call.message = "The tree holds more than " + std::to_string(kMaxRows) + " objects; the first are listed.";
    call.out.push_back(MethodParamValue::ofTable(1, std::move(t)));
    return RET_OK;
}

int answerTree(ReqSvrStore& store, MethodCall& call, Expand expand, int depth)
{
    // answerTrees silently passes over a missing top, so a call on a single object has to be
    // refused here to get a message.
    if (!store.findObj(call.obj)) {
        call.message = "No object " + std::to_string(call.obj.no);
        return RET_REFUSED;
    }
    return answerTrees(store, call, expand, depth, {call.obj});
}

// The objects of parameter 2: ids in their text form, separated by blanks;
// nullopt (with the message) for a text that is not such a list.
std::optional<std::vector<StoreObjId>> listedObjects(const std::string& text, std::string& message)
{
    std::vector<StoreObjId> out;
    size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
        // Without another blank find gives npos, and min turns that into the end of the text.
        const size_t end = std::min(text.find(' ', at), text.size());
        ObjID id;
        // The size is tested first, so the list stops at kMaxRows ids. The object number is
        // checked against INT32_MAX before it is narrowed to int32_t below.
        if (out.size() >= kMaxRows || !id.set(text.substr(at, end - at).c_str()) || id.objNum() > INT32_MAX) {
            message = out.size() >= kMaxRows ? "Too many objects" : "Not an object id: " + text.substr(at, end - at);
            return std::nullopt;
        }
        out.push_back({static_cast<int32_t>(id.objNum()), static_cast<int16_t>(id.classNum())});
        at = end;
    }
    // An empty or blank text gives an empty list, not nullopt; the answer is then a table without
    // rows.
    return out;
}

// Parameter 1 the depth, parameter 2 the listed objects (see the header).
int answerCall(ReqSvrStore& store, MethodCall& call, Expand expand)
{
    int depth = kDefaultDepth;
    if (auto d = findParamValue(call.in, 1); d && d->isInteger()) depth = static_cast<int>(d->i);
    if (depth < 1) depth = kDefaultDepth;
    if (depth > kMaxDepth) depth = kMaxDepth;
    // A text in parameter 2 takes the place of the called object, which is then not looked up at
    // all. One bad id refuses the whole call, with the message already set by listedObjects.
    if (auto listed = findParamValue(call.in, 2); listed && listed->isText()) {
        auto tops = listedObjects(listed->s, call.message);
        if (!tops) return RET_REFUSED;
        return answerTrees(store, call, expand, depth, *tops);
    }
    return answerTree(store, call, expand, depth);
}

int getDescendents(ReqSvrStore& store, MethodCall& call)
{
    // Walks downwards: the tree holds what lies below each top object.
    return answerCall(store, call, &TreeWriter::children);
}

int getDependencies(ReqSvrStore& store, MethodCall& call)
{
    // Walks upwards: the rows below a top are the lines of business that hold it, then those that
    // hold them. ChildCount therefore counts dependents here.
    return answerCall(store, call, &TreeWriter::dependents);
}

}  // namespace

MethodRegistry withHyperMethods(MethodRegistry registry)
{
    registry.add(kDescendents, getDescendents);
    registry.add(kDependencies, getDependencies);
    return registry;
}

}  // namespace HyperMethods
