/*
 * Gives a tree view a handle-based interface: callers hold HTREEITEM handles, and the calls turn
 * them into model slots or pass them on to the bound TreeCtrlWidget. Bind must come first; without
 * such a widget the operations fail quietly, giving FALSE, null, 0 or an empty value. Reads and
 * writes of item fields meet in GetItem and SetItem, and the walks through the tree in
 * GetNextItem, so the small accessors mostly fill in a structure or a code and call those. A
 * handle the model does not know maps to the slot kNone.
 */
#include "CTreeCtrl.h"

#include <QFont>
#include <QTreeView>

#include "TreeCtrlWidget.h"
#include "TreeItemModel.h"

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {
using Model = TreeItemModel;

// Makes a handle out of a plain number. It points at no item, so code may compare it but must not
// look behind it.
HTREEITEM Marker(std::intptr_t v) { return reinterpret_cast<HTREEITEM>(v); }

// The text of a callback marker, kept apart from every real text.
const char kTextCallback[] = "";
}  // namespace

const HTREEITEM TVI_ROOT = Marker(-0x10000);
const HTREEITEM TVI_FIRST = Marker(-0x0FFFF);
const HTREEITEM TVI_LAST = Marker(-0x0FFFE);
// The marker is an array of its own, so only its address sets it apart. Copying it into a
// QELString would lose it; it has to travel as the same pointer.
const char* const LPSTR_TEXTCALLBACK = kTextCallback;

CTreeCtrl::CTreeCtrl() = default;

CTreeCtrl::~CTreeCtrl() = default;

void CTreeCtrl::Bind(QTreeView* tree, CWnd* notifyWnd)
{
    m_pTree = tree;
    // Only a TreeCtrlWidget can send notifications on; for another kind of tree the notify window
    // is dropped. A null window is passed as handle 0.
    if (TreeCtrlWidget* w = Widget()) w->SetNotifyWindow(notifyWnd ? notifyWnd->GetSafeHwnd() : 0);
}

// Succeeds for any QTreeView, whereas Widget needs the framework's own class. GetTree can
// therefore give a tree on which the item operations all fail.
QTreeView* CTreeCtrl::GetTree() const { return dynamic_cast<QTreeView*>(m_pTree.data()); }

TreeCtrlWidget* CTreeCtrl::Widget() const { return dynamic_cast<TreeCtrlWidget*>(m_pTree.data()); }

// ------------------------------------------------------------ items

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT& insert)
{
    TreeCtrlWidget* w = Widget();
    if (!w) return nullptr;
    Model& items = w->Items();
    // A null parent and TVI_ROOT both mean the top level. Any other parent has to be a live item,
    // or nothing is inserted.
    const bool top = !insert.hParent || insert.hParent == TVI_ROOT;
    const uint32_t parent = top ? Model::kRoot : items.SlotOf(insert.hParent);
    if (parent == Model::kNone) return nullptr;
    // A null position means the end of the parent's children, the same as TVI_LAST.
    const uint32_t slot = items.Insert(parent, insert.hInsertAfter ? insert.hInsertAfter : TVI_LAST, insert.item);
    return slot == Model::kNone ? nullptr : items.HandleOf(slot);
}

HTREEITEM CTreeCtrl::InsertItem(const QELString& text, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    // The mask names the text alone, so the zeros for images, state and data are only
    // placeholders.
    return InsertItem(TVIF_TEXT, text.c_str(), 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, const char* text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCT insert;
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = mask;
    insert.item.pszText = text;
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.state = state;
    insert.item.stateMask = stateMask;
    insert.item.lParam = lParam;
    return InsertItem(insert);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    TreeCtrlWidget* w = Widget();
    // Null is refused here rather than taken as the root, as GetNextItem does, so a failed lookup
    // passed on by mistake cannot empty the tree; only TVI_ROOT does that.
    if (!w || !hItem) return FALSE;
    if (hItem == TVI_ROOT) return DeleteAllItems();
    return w->RemoveItem(hItem);
}

BOOL CTreeCtrl::DeleteAllItems()
{
    TreeCtrlWidget* w = Widget();
    return w ? w->RemoveAll() : FALSE;
}

BOOL CTreeCtrl::IsItem(HTREEITEM hItem) const
{
    TreeCtrlWidget* w = Widget();
    return w && w->Items().SlotOf(hItem) != Model::kNone;
}

unsigned CTreeCtrl::GetCount() const
{
    TreeCtrlWidget* w = Widget();
    return w ? static_cast<unsigned>(w->Items().Count()) : 0;
}

// Answers in two stages. The first switch handles the codes that concern the whole tree and
// ignores hItem; the rest need a starting item, which is looked up only after that, so a stale
// handle does no harm to the first group.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT code) const
{
    TreeCtrlWidget* w = Widget();
    if (!w) return nullptr;
    Model& items = w->Items();
    auto childOf = [&](uint32_t slot) -> HTREEITEM {
        // A parent without children has no row 0, so the index is invalid and the answer null.
        const QModelIndex first = items.index(0, 0, items.IndexOf(slot));
        return first.isValid() ? items.HandleOf(items.SlotOf(first)) : nullptr;
    };
    switch (code) {
    case TVGN_ROOT: return childOf(Model::kRoot);
    case TVGN_CARET: return w->Current();
    case TVGN_DROPHILITE: return w->DropTarget();
    case TVGN_FIRSTVISIBLE: {
        // The point lies just inside the top left corner of the viewport; an empty tree has no
        // index there.
        const QModelIndex top = w->indexAt(QPoint(1, 1));
        return top.isValid() ? items.HandleOf(items.SlotOf(top)) : nullptr;
    }
    default: break;
    }
    // Null stands for the root, so asking for the child of null gives the first top-level item.
    const uint32_t slot = (!hItem || hItem == TVI_ROOT) ? Model::kRoot : items.SlotOf(hItem);
    if (slot == Model::kNone) return nullptr;
    if (code == TVGN_CHILD) return childOf(slot);
    // The root has children but no parent, siblings or place on screen, so the remaining codes end
    // here.
    if (slot == Model::kRoot) return nullptr;
    const Model::Item* item = items.ItemAt(slot);
    switch (code) {
    case TVGN_PARENT: return items.HandleOf(item->parent);
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        // An item in row 3 asks for row 4 or row 2 under the same parent. Past the last row, or at
        // row -1 before the first, the index is invalid and gives null.
        const QModelIndex sibling = items.index(static_cast<int>(item->row) + (code == TVGN_NEXT ? 1 : -1), 0,
                                                items.IndexOf(item->parent));
        return sibling.isValid() ? items.HandleOf(items.SlotOf(sibling)) : nullptr;
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        // The visible neighbours follow the order on screen, not the parent: below the last child
        // of an open item comes that item's next sibling. An item the widget does not report as
        // reachable has no such neighbours.
        if (!w->Reachable(slot)) return nullptr;
        const QModelIndex index = items.IndexOf(slot);
        const QModelIndex other = code == TVGN_NEXTVISIBLE ? w->indexBelow(index) : w->indexAbove(index);
        return other.isValid() ? items.HandleOf(items.SlotOf(other)) : nullptr;
    }
    default: return nullptr;
    }
}

// The first top-level item, not the invisible root. The null handle here and in the other
// whole-tree lookups is ignored.
HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    TreeCtrlWidget* w = Widget();
    if (!w) return FALSE;
    const uint32_t slot = w->Items().SlotOf(hItem);
    return slot != Model::kNone && w->Items().HasChildren(slot);
}

// ------------------------------------------------------------ fields

BOOL CTreeCtrl::GetItem(TVITEM& item) const
{
    TreeCtrlWidget* w = Widget();
    if (!w) return FALSE;
    Model& items = w->Items();
    const uint32_t slot = items.SlotOf(item.hItem);
    // The slot of an unknown handle gives no record, and the call ends before any field of the
    // caller's structure is written.
    const Model::Item* record = items.ItemAt(slot);
    if (!record) return FALSE;
    // The caller must set stateMask as well as the mask bit; bits outside it read as 0 even when
    // the item has them.
    if (item.mask & TVIF_STATE) item.state = record->state & item.stateMask;
    if (item.mask & TVIF_PARAM) item.lParam = record->data;
    if (item.mask & TVIF_IMAGE) item.iImage = items.Image(slot, false);
    if (item.mask & TVIF_SELECTEDIMAGE) item.iSelectedImage = items.Image(slot, true);
    if (item.mask & TVIF_CHILDREN) item.cChildren = items.ChildCount(slot);
    // The text is read with GetItemText: nothing here could keep it alive.
    if (item.mask & TVIF_TEXT) item.pszText = nullptr;
    return TRUE;
}

BOOL CTreeCtrl::SetItem(const TVITEM& item)
{
    TreeCtrlWidget* w = Widget();
    if (!w) return FALSE;
    Model& items = w->Items();
    const uint32_t slot = items.SlotOf(item.hItem);
    Model::Item* record = items.ItemAt(slot);
    if (!record) return FALSE;
    // Text goes through the model, while the other fields are written straight into the record;
    // those writes announce nothing, which is why Changed follows below.
    if (item.mask & TVIF_TEXT) items.SetText(slot, item.pszText);
    if (item.mask & TVIF_IMAGE) record->image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE) record->selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_CHILDREN) record->children = item.cChildren;
    if (item.mask & TVIF_PARAM) record->data = item.lParam;
    bool expand = false, collapse = false;
    if (item.mask & TVIF_STATE) {
        // Expansion and selection have their own operations.
        const UINT mask = item.stateMask & ~(TVIS_EXPANDED | TVIS_SELECTED | TVIS_DROPHILITED);
        // Replaces only the bits in the mask: a state of 0x5000 with mask 0x3000 and new bits
        // 0x2000 becomes 0x6000. The selection and drop bits were taken out of the mask, so
        // setting them here changes nothing, though the call still returns TRUE.
        record->state = (record->state & ~mask) | (item.state & mask);
        if (item.stateMask & TVIS_EXPANDED) {
            // The expanded bit was kept out of the merge above, so this still reads the item's
            // present state, and a request for the state it already has does nothing.
            const bool now = (record->state & TVIS_EXPANDED) != 0;
            expand = (item.state & TVIS_EXPANDED) && !now;
            collapse = !(item.state & TVIS_EXPANDED) && now;
        }
    }
    items.Changed(slot);
    // Comes last, once the fields are stored and announced; neither the slot nor the record is
    // used after it. Its result is not passed on to the caller.
    if (expand || collapse) w->ExpandItem(item.hItem, expand ? TVE_EXPAND : TVE_COLLAPSE);
    return TRUE;
}

QELString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    TreeCtrlWidget* w = Widget();
    // The text comes back as a UTF-8 copy owned by the caller, so it stays valid when the item
    // changes or goes away.
    return w ? QELString(w->Items().Text(w->Items().SlotOf(hItem)).toStdString()) : QELString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, const char* text)
{
    TVITEM item;
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    // The pointer is handed on unchanged, which lets LPSTR_TEXTCALLBACK through as well as real
    // text.
    item.pszText = text;
    return SetItem(item);
}

LPARAM CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TreeCtrlWidget* w = Widget();
    const Model::Item* item = w ? w->Items().ItemAt(w->Items().SlotOf(hItem)) : nullptr;
    // An unknown item gives 0, the same as an item whose data is 0; IsItem tells them apart.
    return item ? item->data : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, LPARAM data)
{
    TVITEM item;
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    item.lParam = data;
    return SetItem(item);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& image, int& selectedImage) const
{
    TVITEM item;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    // On failure both of the caller's variables keep their old values.
    if (!GetItem(item)) return FALSE;
    image = item.iImage;
    selectedImage = item.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int image, int selectedImage)
{
    TVITEM item;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    item.iImage = image;
    item.iSelectedImage = selectedImage;
    return SetItem(item);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT stateMask) const
{
    TVITEM item;
    item.mask = TVIF_STATE;
    item.hItem = hItem;
    item.stateMask = stateMask;
    // A 0 can mean that none of the asked bits is set or that there is no such item.
    return GetItem(item) ? item.state : 0;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT state, UINT stateMask)
{
    TVITEM item;
    item.mask = TVIF_STATE;
    item.hItem = hItem;
    item.state = state;
    item.stateMask = stateMask;
    return SetItem(item);
}

// ------------------------------------------------------------ expansion, selection, position

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT code)
{
    TreeCtrlWidget* w = Widget();
    return w ? w->ExpandItem(hItem, code) : FALSE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    TreeCtrlWidget* w = Widget();
    // TVC_UNKNOWN marks a selection made by the program rather than by mouse or keyboard.
    return w ? w->SelectTreeItem(hItem, TVC_UNKNOWN) : FALSE;
}

BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem)
{
    TreeCtrlWidget* w = Widget();
    // The handle is checked here because the widget's call gives no result that could report a bad
    // one.
    if (!w || !IsItem(hItem)) return FALSE;
    w->ShowFirst(hItem);
    return TRUE;
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem)
{
    TreeCtrlWidget* w = Widget();
    return w ? w->SetDropTarget(hItem) : FALSE;
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    TreeCtrlWidget* w = Widget();
    if (!w || !IsItem(hItem)) return FALSE;
    w->EnsureShown(hItem);
    return TRUE;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, QRect& rect, BOOL textOnly) const
{
    TreeCtrlWidget* w = Widget();
    return w ? w->ItemRect(hItem, rect, textOnly != FALSE) : FALSE;
}

HTREEITEM CTreeCtrl::HitTest(QPoint point, UINT* flags) const
{
    TVHITTESTINFO info;
    info.pt = point;
    // Both forms share one test; this one copies the flags out only when the caller wants them.
    HTREEITEM item = HitTest(info);
    if (flags) *flags = info.flags;
    return item;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO& info) const
{
    TreeCtrlWidget* w = Widget();
    // Set before the widget is asked, so that without one the caller reads TVHT_NOWHERE and not a
    // value left from an earlier test.
    info.flags = TVHT_NOWHERE;
    info.hItem = w ? w->HitTestAt(info.pt, info.flags) : nullptr;
    return info.hItem;
}

void CTreeCtrl::InvalidateItem(HTREEITEM hItem)
{
    // Announces the item as changed without altering a field, for when something its display
    // depends on has changed elsewhere.
    if (TreeCtrlWidget* w = Widget()) w->Items().Changed(w->Items().SlotOf(hItem));
}

// ------------------------------------------------------------ look

CImageList* CTreeCtrl::SetImageList(CImageList* list, int which)
{
    TreeCtrlWidget* w = Widget();
    return w ? w->SetImageListOf(which, list) : nullptr;
}

CImageList* CTreeCtrl::GetImageList(int which) const
{
    TreeCtrlWidget* w = Widget();
    return w ? w->ImageList(which) : nullptr;
}

void CTreeCtrl::SetIndent(int pixels)
{
    if (TreeCtrlWidget* w = Widget()) w->setIndentation(pixels);
}

int CTreeCtrl::GetIndent() const
{
    TreeCtrlWidget* w = Widget();
    return w ? w->indentation() : 0;
}

void CTreeCtrl::SetFont(const QFont& font)
{
    if (TreeCtrlWidget* w = Widget()) w->SetTreeFont(font);
}

QFont CTreeCtrl::GetFont() const
{
    TreeCtrlWidget* w = Widget();
    // Without a widget this is the application's default font, not an empty one.
    return w ? w->font() : QFont();
}
