/*
 * Stores a tree as a chain of per-level lists. Each table owns its items through a singly linked
 * list, while two maps hold raw pointers into it, by object id and by key; Insert and RemoveKey
 * keep list, maps and m_lastItem in step. Rows, copies, grafts and new objects enter through
 * Insert, which passes an item down to the table of its level. Parent and child are tied by key
 * text, not by pointers, so a key must not change while its item is in a table. The filter table
 * is a second such tree, matched to the first by key and level.
 */
#include "CHyperViewData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "QELLOBObj.h"
#include "QELXmitRecords.h"

CHyperViewData::CHyperViewData(uint32_t level, CHyperViewData* parentTable)
    : m_level(level), m_parentTable(parentTable)
{
}

CHyperViewData::~CHyperViewData()
{
    // Deeper levels go first, then the maps of raw pointers, and last the items those pointers
    // refer to.
    m_childTable.reset();
    m_itemsByObjID.clear();
    m_itemsByKey.clear();
    m_firstItem.reset();
    m_filterTable.reset();
}

CHyperViewData* CHyperViewData::TableAt(uint32_t level) const
{
    // Walks down to the wanted level, or up if the start lies deeper, so any table of the tree can
    // be asked. A level below the deepest table yields null.
    const CHyperViewData* t = this;
    while (t && t->m_level < level)
        t = t->m_childTable.get();
    while (t && t->m_level > level)
        t = t->m_parentTable;
    return const_cast<CHyperViewData*>(t);
}

// ------------------------------------------------------------ insert/remove

int CHyperViewData::Insert(std::unique_ptr<CHyperViewDataItem> item)
{
    if (!item)
        return 0;
    // Each table hands the item one level down and makes the next table if needed: an item of
    // level 2 put into an empty top table creates levels 1 and 2.
    if (item->level() > m_level) {
        if (!m_childTable)
            m_childTable = std::make_unique<CHyperViewData>(m_level + 1, this);
        return m_childTable->Insert(std::move(item));
    }
    if (item->level() < m_level)
        return 0;
    // A key names one item: a second item of the same key would be reached
    // by no look-up and never leave the list.
    if (m_itemsByKey.count(item->key()))
        return 0;
    // Taken before the move, since item is empty afterwards and the maps still need the address.
    CHyperViewDataItem* raw = item.get();
    if (m_lastItem)
        m_lastItem->nextOwner() = std::move(item);
    else
        m_firstItem = std::move(item);
    m_lastItem = raw;
    m_itemsByObjID[raw->GetObjID()].push_back(raw);
    m_itemsByKey[raw->key()] = raw;
    // The parent's count of loaded children goes up here and down again in Remove and
    // RemoveChildren.
    if (CHyperViewDataItem* parent = FindParent(raw))
        parent->AddLoadedChild();
    // Children may have reached the deeper table before their parent. They found nobody to count
    // them then, so the new item counts them now.
    if (m_childTable && raw->loadedChildCount() == 0) {
        uint32_t n = 0;
        for (CHyperViewDataItem* c = m_childTable->firstItem(); c; c = c->next())
            if (c->parentKey() && raw->key() == c->parentKey())
                ++n;
        raw->SetLoadedChildCount(n);
    }
    return 1;
}

int CHyperViewData::AddRow(const tagQELDBROW* row)
{
    auto item = std::make_unique<CHyperViewDataItem>(row);
    if (!item->valid())
        return 0;
    return Insert(std::move(item));
}

int CHyperViewData::AddCopy(const CHyperViewDataItem* item)
{
    if (!item)
        return 0;
    // The copy constructor leaves out the list link, the node ids and the loaded-child count, so
    // Insert links and counts the copy afresh in this tree.
    return Insert(std::make_unique<CHyperViewDataItem>(*item));
}

QELString CHyperViewData::NextChildKey(const CHyperViewDataItem* parent) const
{
    unsigned long highest = 0;
    if (CHyperViewData* children = TableAt(parent->level() + 1))
        for (CHyperViewDataItem* c = children->firstItem(); c; c = c->next()) {
            if (!c->parentKey() || parent->key() != c->parentKey())
                continue;
            const QELString& k = c->key();
            // Without a dot rfind gives npos, and adding 1 wraps to 0, so the whole key is read as
            // the number.
            const char* last = k.c_str() + k.rfind('.') + 1;
            char* end = nullptr;
            unsigned long n = std::strtoul(last, &end, 10);
            if (end && *end == '\0' && end != last)
                highest = std::max(highest, n);
        }
    // With children 00009.00003 and 00009.00007 the highest is 7, and 00009.00008 is tried first.
    // If that key is in use, the loop moves on to the next number.
    for (unsigned long n = highest + 1;; ++n) {
        char part[24];
        std::snprintf(part, sizeof part, "%05lu", n);
        QELString key = parent->key() + "." + part;
        if (!FindByKey(key))
            return key;
    }
}

int CHyperViewData::AddObject(const QELLOBObj* obj, const QELLOBObj* parent)
{
    if (m_level != 0 || !obj)
        return 0;
    const QELAbstractObj* parentObj = parent ? parent : obj->parent();
    if (!parentObj)
        return 0;
    const ObjID own = obj->objID();
    int added = 0;
    // FindAllByObjID returns its own vector, so the inserts in this loop do not disturb it.
    for (CHyperViewDataItem* p : FindAllByObjID(parentObj->objID())) {
        // Children the server has not given yet come with the next
        // expansion; grafting the object now would show it twice then.
        if (p->hasChildren() && !p->childrenLoaded()) {
            p->SetChildCount(p->childCount() + 1);
            continue;
        }
        // An object already below this parent is not added again; the same object below another
        // parent does not count.
        bool there = false;
        for (CHyperViewDataItem* sibling : FindAllByObjID(own))
            if (sibling->parentKey() && p->key() == sibling->parentKey())
                there = true;
        if (there)
            continue;
        QELString key = NextChildKey(p);
        auto item = std::make_unique<CHyperViewDataItem>(p->key().c_str(), key.c_str(), p->level() + 1, obj);
        if (!item->valid())
            continue;
        p->SetHasChildren(1);
        // Marked as loaded so that a later AddObject inserts below this parent instead of just
        // raising its count.
        p->SetChildrenLoaded(1);
        p->SetChildCount(p->childCount() + 1);
        added |= Insert(std::move(item));
    }
    return added;
}

CHyperViewDataItem* CHyperViewData::GraftRow(const CHyperViewDataItem* item, const tagQELDBROW* row)
{
    return Graft(item, std::make_unique<CHyperViewDataItem>(row));
}

// Rekeys an item from an answer so that it hangs below the tree's item: 00009.00003 grafted onto
// 00001.00002 becomes 00001.00002.00003. The level it came with is overwritten too, because Insert
// picks the table by it.
CHyperViewDataItem* CHyperViewData::Graft(const CHyperViewDataItem* item, std::unique_ptr<CHyperViewDataItem> graft)
{
    CHyperViewDataItem* at = item ? FindItem(item) : nullptr;
    if (!at || !graft->valid())
        return nullptr;
    // Only the answer's first level: a deeper row's last part would name
    // another child of the item.
    const size_t dot = graft->key().find('.');
    if (dot == QELString::npos || graft->key().find('.', dot + 1) != QELString::npos)
        return nullptr;
    graft->SetKeys(at->key(), true, at->key() + graft->key().substr(dot));
    graft->SetLevel(at->level() + 1);
    CHyperViewDataItem* raw = graft.get();
    // A refused item is destroyed inside Insert, so raw is handed out on success alone.
    return Insert(std::move(graft)) ? raw : nullptr;
}

std::vector<CHyperViewDataItem*> CHyperViewData::GraftChildren(const tagQELDBTABLE& table,
                                                               const std::vector<const CHyperViewDataItem*>& tops)
{
    std::vector<CHyperViewDataItem*> grafted;
    for (uint32_t r = 0; r < table.rowCount; ++r) {
        auto item = std::make_unique<CHyperViewDataItem>(table.rows[r]);
        const QELString& key = item->key();
        const size_t dot = key.find('.');
        if (!item->valid() || dot == QELString::npos)
            continue;
        char* end = nullptr;
        const unsigned long top = std::strtoul(key.c_str(), &end, 10);
        // The part before the first dot must be a number from end to end, within 1 to tops.size().
        // With two tops, 00002.00004 goes below tops[1], while 00003.00001 is skipped.
        if (end != key.c_str() + dot || top < 1 || top > tops.size())
            continue;
        if (CHyperViewDataItem* added = Graft(tops[top - 1], std::move(item)))
            grafted.push_back(added);
    }
    return grafted;
}

int CHyperViewData::MarkParents()
{
    // Works from the children up: each item present flags its parent, and items with no child in
    // the tables stay as they are.
    for (CHyperViewData* t = this; t; t = t->m_childTable.get())
        for (CHyperViewDataItem* i = t->firstItem(); i; i = i->next())
            if (CHyperViewDataItem* p = i->parentKey() ? t->FindParent(i) : nullptr) {
                p->SetChildrenLoaded(1);
                p->SetHasChildren(1);
            }
    return 1;
}

// Takes the item out of both maps before it is destroyed. Its object id and key must still be
// those it was inserted with, or a dangling pointer would stay behind.
void CHyperViewData::Forget(CHyperViewDataItem* item)
{
    auto it = m_itemsByObjID.find(item->GetObjID());
    if (it != m_itemsByObjID.end()) {
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), item), v.end());
        if (v.empty())
            m_itemsByObjID.erase(it);
    }
    auto k = m_itemsByKey.find(item->key());
    if (k != m_itemsByKey.end() && k->second == item)
        m_itemsByKey.erase(k);
}

// Unlinks and destroys a single item of this level. Its children and its parent's count are left
// to the callers.
int CHyperViewData::RemoveKey(const QELString& key)
{
    CHyperViewDataItem* prev = nullptr;
    CHyperViewDataItem* cur = m_firstItem.get();
    while (cur && cur->key() != key) {
        prev = cur;
        cur = cur->next();
    }
    if (!cur)
        return 0;
    Forget(cur);
    std::unique_ptr<CHyperViewDataItem>& holder = prev ? prev->nextOwner() : m_firstItem;
    std::unique_ptr<CHyperViewDataItem> gone = std::move(holder);
    // The successor is moved out of the dying item, whose destructor would otherwise take the rest
    // of the list with it.
    holder = std::move(gone->nextOwner());
    if (m_lastItem == cur)
        m_lastItem = prev;
    return 1;
}

int CHyperViewData::Remove(const CHyperViewDataItem* item)
{
    if (!item)
        return 0;
    if (item->level() > m_level)
        return m_childTable ? m_childTable->Remove(item) : 0;
    if (item->level() < m_level)
        return 0;
    // The given item may be the very one destroyed below, so its key is copied and its parent
    // looked up beforehand.
    const QELString key = item->key();
    CHyperViewDataItem* parent = FindParent(item);
    CHyperViewDataItem* own = FindByKey(key);
    if (!own)
        return 0;
    // The subtree goes while own still exists, since RemoveChildren reads its key and level.
    RemoveChildren(own);
    if (!RemoveKey(key))
        return 0;
    if (parent)
        parent->RemoveLoadedChild();
    return 1;
}

int CHyperViewData::RemoveChildren(const CHyperViewDataItem* item)
{
    if (!item || !item->valid())
        return 0;
    CHyperViewData* own = TableAt(item->level());
    CHyperViewData* children = own ? own->m_childTable.get() : nullptr;
    if (!children)
        return 1;
    // The keys are gathered first because removal unlinks items from the list being walked.
    std::vector<QELString> keys;
    for (CHyperViewDataItem* c = children->firstItem(); c; c = c->next())
        if (c->parentKey() && item->key() == c->parentKey())
            keys.push_back(c->key());
    const QELString parentKey = item->key();
    for (const QELString& k : keys) {
        CHyperViewDataItem* c = children->FindByKey(k);
        if (!c)
            continue;
        // Depth first: the deeper items are found through c, so they must leave before c is
        // destroyed.
        children->RemoveChildren(c);
        if (children->RemoveKey(k))
            if (CHyperViewDataItem* p = own->FindByKey(parentKey))
                p->RemoveLoadedChild();
    }
    return 1;
}

// ------------------------------------------------------------------ lookups

CHyperViewDataItem* CHyperViewData::FindByObjID(const ObjID& id) const
{
    // Searches from this level down, so of several places the shallowest wins, and within a level
    // the one inserted first.
    for (const CHyperViewData* t = this; t; t = t->m_childTable.get()) {
        auto it = t->m_itemsByObjID.find(id);
        if (it != t->m_itemsByObjID.end() && !it->second.empty())
            return it->second.front();
    }
    return nullptr;
}

std::vector<CHyperViewDataItem*> CHyperViewData::FindAllByObjID(const ObjID& id) const
{
    std::vector<CHyperViewDataItem*> out;
    for (const CHyperViewData* t = this; t; t = t->m_childTable.get()) {
        auto it = t->m_itemsByObjID.find(id);
        if (it != t->m_itemsByObjID.end())
            out.insert(out.end(), it->second.begin(), it->second.end());
    }
    return out;
}

CHyperViewDataItem* CHyperViewData::FindByKey(const QELString& key) const
{
    // Covers this level and the deeper ones, not those above; FindItem goes straight to the item's
    // own level instead.
    for (const CHyperViewData* t = this; t; t = t->m_childTable.get()) {
        auto it = t->m_itemsByKey.find(key);
        if (it != t->m_itemsByKey.end())
            return it->second;
    }
    return nullptr;
}

CHyperViewDataItem* CHyperViewData::FindItem(const CHyperViewDataItem* item) const
{
    if (!item)
        return nullptr;
    // Matches by level and key, not by address, so an item of the filter table finds its
    // counterpart in the full table and the reverse.
    CHyperViewData* t = TableAt(item->level());
    if (!t)
        return nullptr;
    auto it = t->m_itemsByKey.find(item->key());
    return it == t->m_itemsByKey.end() ? nullptr : it->second;
}

CHyperViewDataItem* CHyperViewData::FindParent(const CHyperViewDataItem* item) const
{
    // The level is unsigned, so 0 is ruled out before 1 is taken from it.
    if (!item || item->level() == 0 || !item->parentKey())
        return nullptr;
    CHyperViewData* t = TableAt(item->level() - 1);
    if (!t)
        return nullptr;
    auto it = t->m_itemsByKey.find(QELString(item->parentKey()));
    return it == t->m_itemsByKey.end() ? nullptr : it->second;
}

int CHyperViewData::HasChildInTable(const CHyperViewDataItem* item) const
{
    if (!item)
        return 0;
    CHyperViewData* t = TableAt(item->level());
    if (!t || !t->m_childTable)
        return 0;
    for (CHyperViewDataItem* c = t->m_childTable->firstItem(); c; c = c->next())
        if (c->parentKey() && item->key() == c->parentKey())
            return 1;
    return 0;
}

// Appends without walking the list, as last stays at the tail and first owns the chain. last must
// be null for an empty list and the real tail otherwise, because a null last replaces first.
void CHyperViewData::AppendCopy(std::unique_ptr<CHyperViewDataItem>& first, CHyperViewDataItem*& last,
                                const CHyperViewDataItem& item)
{
    auto copy = std::make_unique<CHyperViewDataItem>(item);
    CHyperViewDataItem* raw = copy.get();
    if (last)
        last->nextOwner() = std::move(copy);
    else
        first = std::move(copy);
    last = raw;
}

std::unique_ptr<CHyperViewDataItem> CHyperViewData::GetChildren(const CHyperViewDataItem* item) const
{
    // HasChildInTable also proves that the item's table and its child table exist, which the loop
    // below relies on.
    if (!item || !item->valid() || !FindItem(item) || !HasChildInTable(item))
        return nullptr;
    std::unique_ptr<CHyperViewDataItem> first;
    CHyperViewDataItem* last = nullptr;
    for (CHyperViewDataItem* c = TableAt(item->level())->m_childTable->firstItem(); c; c = c->next())
        if (c->parentKey() && item->key() == c->parentKey())
            AppendCopy(first, last, *c);
    return first;
}

std::unique_ptr<CHyperViewDataItem> CHyperViewData::GetAncestors(const CHyperViewDataItem* item) const
{
    const CHyperViewDataItem* cur = FindItem(item);
    if (!cur)
        return nullptr;
    std::unique_ptr<CHyperViewDataItem> first;
    CHyperViewDataItem* last = nullptr;
    // The list begins with the item itself and climbs: for 00001.00002.00003 it holds that key,
    // then 00001.00002, then 00001.
    for (; cur; cur = FindParent(cur))
        AppendCopy(first, last, *cur);
    return first;
}

// ------------------------------------------------------------------- filter

int CHyperViewData::SetFilter(int green, int yellow, int red, int critical, int high, int medium, int low, int ignore,
                              int inherit)
{
    if (m_level != 0)
        return 0;
    const int flags[9] = {green, yellow, red, critical, high, medium, low, ignore, inherit};
    for (int i = 0; i < 9; ++i)
        m_show[i] = flags[i] ? 1 : 0;
    // This changes the rule but not the contents: an existing filter table keeps its items until
    // it is rebuilt or items are added or removed one by one.
    SyncFilterFlags();
    return 1;
}

int CHyperViewData::SetFilterFlag(int value, int selector)
{
    if (m_level != 0 || selector < kShowGreen || selector > kShowInherit)
        return 0;
    // Selectors start at 1 and the array at 0: kShowRed is 3 and sits at m_show[2].
    m_show[selector - 1] = value ? 1 : 0;
    SyncFilterFlags();
    return 1;
}

// The filter table answers PassesFilter by the same flags as this table.
void CHyperViewData::SyncFilterFlags()
{
    if (m_filterTable)
        std::copy(std::begin(m_show), std::end(m_show), std::begin(m_filterTable->m_show));
}

int CHyperViewData::GetFilterFlag(int selector) const
{
    if (selector < kShowGreen || selector > kShowInherit)
        return 0;
    return m_show[selector - 1];
}

int CHyperViewData::Passes(const CHyperViewDataItem& item) const
{
    const int green = m_show[0], yellow = m_show[1], red = m_show[2];
    const int32_t s = item.alertState(), p = item.priority();
    // With green hidden and yellow shown, an item of state 1 with an ownership note still passes
    // this half of the test.
    const bool stateShown = (s == 3 && red) || (s == 2 && yellow) || (s == 1 && green) ||
                            (s == 1 && item.hasOwnershipNote() && !green && (yellow || red));
    // Priorities 1 to 6 use m_show[3] to m_show[8]: priority 2 reads m_show[4], the flag of
    // kShowHigh. The range test comes first and keeps the index inside the array.
    const bool priorityShown = p >= 1 && p <= 6 && m_show[3 + p - 1];
    return stateShown && priorityShown;
}

int CHyperViewData::PassesFilter(const CHyperViewDataItem* item) const
{
    // A deeper table climbs to its own top for the flags; in the filter tree that is the filter
    // table with its synced copy of them.
    const CHyperViewData* top = TableAt(0);
    return item && top ? top->Passes(*item) : 0;
}

int CHyperViewData::CanLeaveFilter(const CHyperViewDataItem* item) const
{
    if (!item)
        return 0;
    // Both halves must hold: the item fails the filter, and it has no loaded children that would
    // lose their parent.
    return !PassesFilter(item) && !(item->loadedChildCount() != 0 && item->childrenLoaded());
}

int CHyperViewData::BuildFilterTable()
{
    if (m_level != 0)
        return 0;
    // Replacing the table destroys the former filter tree, so pointers to its items end here.
    m_filterTable = std::make_unique<CHyperViewData>(0, nullptr);
    SyncFilterFlags();
    // The keys kept: each passing item and its ancestors; then copies in
    // the order of the levels, so that siblings keep their order.
    std::set<const CHyperViewDataItem*> kept;
    // The climb stops at the first ancestor already kept, because that one's own ancestors were
    // kept with it.
    for (const CHyperViewData* t = this; t; t = t->m_childTable.get())
        for (const CHyperViewDataItem* i = t->firstItem(); i; i = i->next())
            if (Passes(*i))
                for (const CHyperViewDataItem* a = i; a && kept.insert(a).second; a = FindParent(a)) {
                }
    // Level by level, each parent is in the filter table before its children, so Insert can count
    // them on it.
    for (const CHyperViewData* t = this; t; t = t->m_childTable.get())
        for (const CHyperViewDataItem* i = t->firstItem(); i; i = i->next())
            if (kept.count(i))
                m_filterTable->AddCopy(i);
    return 1;
}

int CHyperViewData::AddToFilterTable(const CHyperViewDataItem* item)
{
    if (m_level != 0 || !m_filterTable)
        return 0;
    // The given item is swapped for this tree's own, whose current state is then copied. Whether
    // it passes the filter is not tested here.
    const CHyperViewDataItem* own = FindItem(item);
    if (!own)
        return 0;
    std::vector<const CHyperViewDataItem*> path;
    for (const CHyperViewDataItem* a = own; a; a = FindParent(a))
        path.push_back(a);
    int added = 0;
    // Runs from the topmost ancestor down to the item and skips what the filter table already has.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        if (!m_filterTable->FindItem(*it))
            added |= m_filterTable->AddCopy(*it);
    return added;
}

// Climbs from start through the filter table and removes items until one passes or still has a
// child there. Each is copied to the end of first before it goes. A null start gives first back
// unchanged.
std::unique_ptr<CHyperViewDataItem> CHyperViewData::WalkOutOfFilter(CHyperViewDataItem* start,
                                                                    std::unique_ptr<CHyperViewDataItem> first)
{
    CHyperViewDataItem* last = first.get();
    while (last && last->next())
        last = last->next();
    CHyperViewData& f = *m_filterTable;
    for (CHyperViewDataItem* cur = start; cur;) {
        // The test reads the filter table's own copy, so a new alert state or priority must be set
        // on that copy before the climb can act on it.
        if (f.Passes(*cur) || f.HasChildInTable(cur))
            break;
        AppendCopy(first, last, *cur);
        // A copy starts without a node id, so the id is handed over while cur is still alive.
        last->SetNodeId(cur->nodeId());
        CHyperViewDataItem* parent = f.FindParent(cur);
        f.Remove(cur);
        cur = parent;
    }
    return first;
}

std::unique_ptr<CHyperViewDataItem> CHyperViewData::RemoveFromFilterTable(const CHyperViewDataItem* item)
{
    if (m_level != 0 || !m_filterTable || !item || !item->valid())
        return nullptr;
    return WalkOutOfFilter(m_filterTable->FindItem(item), nullptr);
}

std::unique_ptr<CHyperViewDataItem> CHyperViewData::RemoveDeletedFromFilterTable(const CHyperViewDataItem* item)
{
    if (m_level != 0 || !m_filterTable || !item || !item->valid())
        return nullptr;
    CHyperViewData& f = *m_filterTable;
    std::unique_ptr<CHyperViewDataItem> first;
    CHyperViewDataItem* last = nullptr;
    // The filter table's own item is the preferred source, as its node id is the one passed on; an
    // item not shown there gets id 0.
    CHyperViewDataItem* shown = f.FindItem(item);
    CHyperViewDataItem* parent = nullptr;
    const CHyperViewDataItem& source = shown ? *shown : *item;
    AppendCopy(first, last, source);
    last->SetNodeId(shown ? shown->nodeId() : 0);
    // Removing shown also drops its descendants from the filter tree; the returned list holds the
    // item but not those descendants. From here on the given item may be destroyed, so the copy is
    // used in its place.
    if (shown) {
        parent = f.FindParent(shown);
        f.Remove(shown);
    }
    // The copy keeps key and level, so the full table's item is found by it.
    Remove(first.get());
    // From the parent up the filter decides again, and what leaves is appended behind the deleted
    // item.
    return WalkOutOfFilter(parent, std::move(first));
}

void CHyperViewData::ClearNodeIds()
{
    // Covers this level and the deeper ones; the filter table is a tree of its own and is not
    // reached by this call.
    if (m_childTable)
        m_childTable->ClearNodeIds();
    for (CHyperViewDataItem* i = m_firstItem.get(); i; i = i->next()) {
        i->SetNodeId(0);
        i->ResetPlaceholder();
    }
}
