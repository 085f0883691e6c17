#pragma once
// The hyper view's node table: one table per level of the tree, the top
// table (level 0) first, each pointing to the next deeper one. The top
// table also keeps the filter table: copies of the items that pass the
// alert-state and priority filter, with their ancestors.
//
// Items are found by object id and by key level by level. One object may
// stand at several places of the tree (a dependency reached along two
// ways); FindAllByObjID gives every one of them. Everything runs on the
// GUI thread.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "CHyperViewDataItem.h"
#include "ObjID.h"
#include "QELString.h"

class QELLOBObj;
struct tagQELDBROW;

struct tagQELDBTABLE;

class CHyperViewData {
public:
    // Filter selectors of SetFilterFlag, in the order of SetFilter's flags.
    enum : int {
        kShowGreen = 1, kShowYellow, kShowRed, kShowCritical, kShowHigh, kShowMedium, kShowLow, kShowIgnore,
        kShowInherit
    };

    explicit CHyperViewData(uint32_t level = 0, CHyperViewData* parentTable = nullptr);
    virtual ~CHyperViewData();
    CHyperViewData(const CHyperViewData&) = delete;
    CHyperViewData& operator=(const CHyperViewData&) = delete;

    // Takes the item into the table of its level (made when missing): 1, or
    // 0 when the item is shallower than this table or its key is taken at
    // its level already.
    virtual int Insert(std::unique_ptr<CHyperViewDataItem> item);
    // An item read from the row, when it is valid and accepted.
    int AddRow(const tagQELDBROW* row);
    int AddCopy(const CHyperViewDataItem* item);
    // Top table only: an object the model created while the view is open,
    // below its parent (the given one, else the object's own) at every
    // place the parent is shown with its children loaded; where the
    // parent's children are not loaded yet, the parent only counts one
    // child more and the next expansion brings the object. 1 when an item
    // was added.
    int AddObject(const QELLOBObj* obj, const QELLOBObj* parent);
    // A row of an expansion's answer below this tree's item of the given
    // item's key: the row must be a child of the answer's top ("00009.00003"
    // goes below the item as its child 00003); the new item, or null for a
    // top, a deeper row or a key already taken.
    CHyperViewDataItem* GraftRow(const CHyperViewDataItem* item, const tagQELDBROW* row);
    // The children in an answer that lists the trees of several objects:
    // a row keyed "<i>.<n>" goes below tops[i - 1] as by GraftRow (skipped
    // when there is no such top or it is null). The grafted items in the
    // answer's order.
    std::vector<CHyperViewDataItem*> GraftChildren(const tagQELDBTABLE& table,
                                                   const std::vector<const CHyperViewDataItem*>& tops);
    // Parents of the items present take children loaded.
    int MarkParents();
    // Removes the item of this tree with the key and level of the given one,
    // with its subtree; its parent counts one loaded child less.
    int Remove(const CHyperViewDataItem* item);
    int RemoveChildren(const CHyperViewDataItem* item);

    CHyperViewDataItem* FindByObjID(const ObjID& id) const;
    std::vector<CHyperViewDataItem*> FindAllByObjID(const ObjID& id) const;
    CHyperViewDataItem* FindByKey(const QELString& key) const;
    CHyperViewDataItem* FindItem(const CHyperViewDataItem* item) const;
    CHyperViewDataItem* FindParent(const CHyperViewDataItem* item) const;
    int HasChildInTable(const CHyperViewDataItem* item) const;
    // Lists of copies (the caller owns them), or null.
    std::unique_ptr<CHyperViewDataItem> GetChildren(const CHyperViewDataItem* item) const;
    std::unique_ptr<CHyperViewDataItem> GetAncestors(const CHyperViewDataItem* item) const;

    // Filter (top table only).
    int SetFilter(int green, int yellow, int red, int critical, int high, int medium, int low, int ignore,
                  int inherit);
    int SetFilterFlag(int value, int selector);
    int GetFilterFlag(int selector) const;
    // Shown: the alert state's flag is set, or the state is green with an
    // ownership note while green is hidden and yellow or red shown; and the
    // priority's flag is set. States outside 1 to 3 and priorities outside
    // 1 to 6 are never shown. Every filter operation uses this one rule.
    int PassesFilter(const CHyperViewDataItem* item) const;
    int CanLeaveFilter(const CHyperViewDataItem* item) const;
    int BuildFilterTable();
    CHyperViewData* GetFilterTable() const { return m_level == 0 ? m_filterTable.get() : nullptr; }
    int AddToFilterTable(const CHyperViewDataItem* item);
    // Takes the item out of the filter table when it no longer passes and
    // shows no child, then its ancestors likewise; copies of what left
    // (carrying their node ids), the lowest first.
    std::unique_ptr<CHyperViewDataItem> RemoveFromFilterTable(const CHyperViewDataItem* item);
    // The same for an item whose object was deleted: it leaves the filter
    // table and this table with its subtree whatever its state.
    std::unique_ptr<CHyperViewDataItem> RemoveDeletedFromFilterTable(const CHyperViewDataItem* item);
    void ClearNodeIds();

    CHyperViewDataItem* firstItem() const { return m_firstItem.get(); }
    CHyperViewData* childTable() const { return m_childTable.get(); }
    CHyperViewData* parentTable() const { return m_parentTable; }
    uint32_t level() const { return m_level; }
    // The table of a level of this tree, or null.
    CHyperViewData* TableAt(uint32_t level) const;
    // The key the next child of the item gets: its key, ".", one more than
    // the greatest number among its children's last components (non-numeric
    // ones count as 0), in at least five digits.
    QELString NextChildKey(const CHyperViewDataItem* parent) const;

private:
    CHyperViewDataItem* Graft(const CHyperViewDataItem* item, std::unique_ptr<CHyperViewDataItem> graft);
    int RemoveKey(const QELString& key);
    void SyncFilterFlags();
    int Passes(const CHyperViewDataItem& item) const;
    void Forget(CHyperViewDataItem* item);
    static void AppendCopy(std::unique_ptr<CHyperViewDataItem>& first, CHyperViewDataItem*& last,
                           const CHyperViewDataItem& item);
    std::unique_ptr<CHyperViewDataItem> WalkOutOfFilter(CHyperViewDataItem* start,
                                                        std::unique_ptr<CHyperViewDataItem> first);

    uint32_t m_level;
    std::unique_ptr<CHyperViewDataItem> m_firstItem;
    CHyperViewDataItem* m_lastItem = nullptr;
    std::unique_ptr<CHyperViewData> m_childTable;
    CHyperViewData* m_parentTable;
    std::unique_ptr<CHyperViewData> m_filterTable;
    std::unordered_map<ObjID, std::vector<CHyperViewDataItem*>> m_itemsByObjID;
    std::unordered_map<QELString, CHyperViewDataItem*, std::hash<std::string>> m_itemsByKey;
    int m_show[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
};
