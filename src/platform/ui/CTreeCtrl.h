#pragma once
// A tree control: items with a text and a data word, on a QTreeWidget (one
// column, no header, rows of equal height). An item is addressed by its
// handle (HTREEITEM), valid until the item is deleted. The drop highlight
// marks the item that a dragged object would be dropped on.
#include <QPointer>

#include "CWnd.h"

class QTreeWidget;
class QTreeWidgetItem;
using HTREEITEM = QTreeWidgetItem*;

// Where InsertItem puts an item.
extern const HTREEITEM TVI_ROOT;
extern const HTREEITEM TVI_FIRST;
extern const HTREEITEM TVI_LAST;

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    // Works on a tree widget owned elsewhere (a tree view's window).
    void Bind(QTreeWidget* tree);
    QTreeWidget* GetTree() const;

    HTREEITEM InsertItem(const QELString& text, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    unsigned GetCount() const;
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetSelectedItem() const;
    BOOL SelectItem(HTREEITEM hItem);
    QELString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, const QELString& text);
    LPARAM GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, LPARAM data);
    BOOL Expand(HTREEITEM hItem, bool expand = true);
    // Marks an item as the drop target (null: none).
    BOOL SelectDropTarget(HTREEITEM hItem);
    HTREEITEM GetDropHilightItem() const;

private:
    QPointer<QTreeWidget> m_pTree;
    HTREEITEM m_hDropTarget = nullptr;
};
