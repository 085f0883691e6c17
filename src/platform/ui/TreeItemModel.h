#pragma once
// The item store of a tree control (CTreeCtrl) as a Qt item model of one
// column. Items live in numbered slots; slot 0 is the invisible root.
// A handle is the slot and the slot's generation, which changes whenever
// the slot is freed, so that the handle of a removed item never reaches
// another item or freed memory. Fields that are callbacks are asked of the
// owner (the DispInfo function) whenever they are read, and not kept; the
// texts that are not callbacks are kept apart from the items, by slot.
#include <QAbstractItemModel>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "CTreeCtrl.h"

class TreeItemModel : public QAbstractItemModel {
public:
    static constexpr uint32_t kRoot = 0;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    struct Item {
        uint32_t generation = 0;
        uint32_t parent = kRoot;
        uint32_t row = 0;
        UINT state = 0;
        int image = 0;
        int selectedImage = 0;
        int children = 0;  // the child count, or I_CHILDRENCALLBACK
        bool live = false;
        bool textCallback = false;
        LPARAM data = 0;
        std::vector<uint32_t> childSlots;
    };

    // Fills the callback fields of the mask for the item of the handle.
    using DispInfo = std::function<void(TVITEM& item)>;

    explicit TreeItemModel(QObject* parent = nullptr);
    void SetDispInfo(DispInfo ask) { m_ask = std::move(ask); }

    // ---- handles and slots
    HTREEITEM HandleOf(uint32_t slot) const;
    // kNone for null, a marker (TVI_ROOT, ...) or a stale handle.
    uint32_t SlotOf(HTREEITEM handle) const;
    uint32_t SlotOf(const QModelIndex& index) const;
    QModelIndex IndexOf(uint32_t slot) const;
    const Item* ItemAt(uint32_t slot) const;
    Item* ItemAt(uint32_t slot);
    size_t Count() const { return m_count; }

    // ---- changes
    // Inserts below parent after the sibling (TVI_FIRST, TVI_LAST or an
    // item); the new slot.
    uint32_t Insert(uint32_t parent, HTREEITEM after, const TVITEM& fields);
    // The slots of the subtree, children before their parent.
    void Subtree(uint32_t slot, std::vector<uint32_t>& out) const;
    // Removes the item and its subtree.
    void Remove(uint32_t slot);
    void Clear();
    // The item's look changed: repaint it.
    void Changed(uint32_t slot);
    // Sets the item's text: LPSTR_TEXTCALLBACK makes it a callback, null
    // makes it empty.
    void SetText(uint32_t slot, const char* text);

    // ---- fields, callbacks resolved
    QString Text(uint32_t slot) const;
    int Image(uint32_t slot, bool selected) const;
    int ChildCount(uint32_t slot) const;
    bool HasChildren(uint32_t slot) const;

    // ---- QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void Ask(uint32_t slot, TVITEM& item) const;
    uint32_t Allocate();
    void Free(uint32_t slot);
    void Renumber(Item& parent, size_t from);

    // In blocks: growing never moves the items nor leaves half of a copy spare.
    std::deque<Item> m_items;
    std::unordered_map<uint32_t, QString> m_texts;  // the items' own texts
    std::vector<uint32_t> m_free;
    size_t m_count = 0;
    uint32_t m_nextGeneration = 1;
    DispInfo m_ask;
};
