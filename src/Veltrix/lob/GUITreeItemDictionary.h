#pragma once
// The tree items of one LOB tree view by object, and back: a model object
// may stand at several places of the tree, and the model's notifications
// name objects, not items. Each ObjID that has items has an entry with its
// items in the order they were inserted; each item maps back to its ObjID.
// An entry goes with its last item; looking up an object that is not shown
// finds nothing and makes no entry.
//
// The dictionary holds the reference of the view to the data of each item
// (HTREEITEM_DATA, the item's data word): an item's data goes when the item
// leaves the dictionary, and all of it with clear(), whether or not the tree
// control still exists then (its widget may go before the view).
//
// GUI thread only. The items of an entry are handed out as a copy, so that
// the caller may remove items (and whole entries) while it walks them.
#include <memory>
#include <unordered_map>
#include <vector>

#include "CTreeCtrl.h"
#include "HTREEITEM_DATA.h"
#include "ObjID.h"

class GUITreeItemIterator;

class GUITreeItemDictionary {
public:
    GUITreeItemDictionary() = default;
    ~GUITreeItemDictionary();
    GUITreeItemDictionary(const GUITreeItemDictionary&) = delete;
    GUITreeItemDictionary& operator=(const GUITreeItemDictionary&) = delete;

    // The tree whose items' data words are set to 0 when their data goes;
    // null: none.
    void SetOwner(CTreeCtrl* tree) { m_owner = tree; }

    // Adds the item to the ObjID's entry (made when missing), with the data
    // of the item, whose reference the dictionary takes (none: null). FALSE
    // when the item is in the dictionary already (under any ObjID); the data
    // is released then.
    BOOL insert(const ObjID& id, HTREEITEM item, HTREEITEM_DATA* data = nullptr);
    // Sets the iterator up over the ObjID's items (none when it has no entry).
    void findItems(const ObjID& id, GUITreeItemIterator& it) const;
    // The ObjID's items, in insertion order (a copy).
    std::vector<HTREEITEM> items(const ObjID& id) const;
    // The first item of the ObjID, or null.
    HTREEITEM firstItem(const ObjID& id) const;
    // The first item of the ObjID for which match answers true, or null;
    // match must not change the dictionary.
    template <class Match>
    HTREEITEM findItem(const ObjID& id, Match&& match) const
    {
        const std::vector<HTREEITEM>* members = itemsOf(id);
        if (members)
            for (HTREEITEM item : *members)
                if (match(item)) return item;
        return nullptr;
    }
    // Calls fn on each item of the ObjID, in insertion order, without a
    // copy; fn must not change the dictionary.
    template <class Fn>
    void forEachItem(const ObjID& id, Fn&& fn) const
    {
        if (const std::vector<HTREEITEM>* members = itemsOf(id))
            for (HTREEITEM item : *members) fn(item);
    }
    bool contains(const ObjID& id) const { return m_objects.count(id) != 0; }
    size_t itemCount(const ObjID& id) const;
    // The ObjID of the item; the null ObjID when the item is not here.
    ObjID findObjID(HTREEITEM item) const;
    // Removes the item from both directions (and the entry that became
    // empty) and releases its data. FALSE when the item was not here.
    BOOL remove(HTREEITEM item);
    // Removes the ObjID's entry and its items, releasing their data. FALSE
    // when it had none.
    BOOL removeObjID(const ObjID& id);
    // Empties the dictionary, releasing the data of every item.
    void clear();

    size_t objectCount() const { return m_objects.size(); }
    size_t size() const { return m_items.size(); }

private:
    struct ReleaseData {
        void operator()(HTREEITEM_DATA* data) const { data->Release(); }
    };
    struct Item {
        ObjID id;
        std::unique_ptr<HTREEITEM_DATA, ReleaseData> data;
    };
    // The ObjID's items, or null without an entry.
    const std::vector<HTREEITEM>* itemsOf(const ObjID& id) const
    {
        auto found = m_objects.find(id);
        return found == m_objects.end() ? nullptr : &found->second;
    }
    // Releases the item's data; the owner tree's data word of the item, when
    // it still holds that data, becomes 0.
    void dropData(HTREEITEM handle, Item& item);

    std::unordered_map<HTREEITEM, Item> m_items;
    std::unordered_map<ObjID, std::vector<HTREEITEM>> m_objects;
    CTreeCtrl* m_owner = nullptr;
};

// The items of one entry, one at a time: each call answers the next item or
// null at the end. Walks a copy: the dictionary may change meanwhile.
class GUITreeItemIterator {
public:
    HTREEITEM operator()() { return m_next < m_items.size() ? m_items[m_next++] : nullptr; }
    void reset() { m_next = 0; }

private:
    friend class GUITreeItemDictionary;
    std::vector<HTREEITEM> m_items;
    size_t m_next = 0;
};
