/*
 * Shows a tree and wraps its changes of state in WM_NOTIFY messages. Mouse and key handlers find
 * the item and call ExpandItem or SelectTreeItem, which ask the notify window first, then change
 * the state bits and the view, and then report; for a selection the report comes from
 * currentChanged. Painting, size hints and hit tests share LayoutOf, so a click is judged by the
 * same rectangles that were drawn. A notification may run code that alters the tree, so items are
 * kept by handle and looked up again afterwards.
 */
#include "TreeCtrlWidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "CImageList.h"
#include "TreeItemModel.h"

namespace {

constexpr int kLabelPadding = 3;
constexpr int kIconGap = 2;

// Paints a row as the control does: state image, image with its overlay,
// and the label, highlighted alone when the item is selected.
class TreeItemDelegate : public QStyledItemDelegate {
public:
    explicit TreeItemDelegate(TreeCtrlWidget* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TreeItemModel& items = m_tree->Items();
        const uint32_t slot = items.SlotOf(index);
        const TreeItemModel::Item* item = items.ItemAt(slot);
        if (!item) return;
        const UINT state = item->state;
        // The selection is the current item; its label alone shows it.
        const bool selected = index == m_tree->currentIndex();
        const TreeCtrlWidget::RowLayout layout = m_tree->LayoutOf(slot, option.rect);
        painter->save();
        // The state image number sits in the bits from 12 up: a state of 0x2000 gives image 2.
        // LayoutOf leaves the rectangle empty for number 0, so nothing is drawn then.
        if (CImageList* list = m_tree->ImageList(TVSIL_STATE); list && !layout.state.isEmpty())
            list->Draw(*painter, static_cast<int>((state & TVIS_STATEIMAGEMASK) >> 12), layout.state.topLeft());
        if (CImageList* list = m_tree->ImageList(TVSIL_NORMAL); list && !layout.icon.isEmpty())
            list->Draw(*painter, items.Image(slot, selected), layout.icon.topLeft(), state & TVIS_OVERLAYMASK);
        const bool highlighted = selected || (state & TVIS_DROPHILITED);
        const QPalette& palette = option.palette;
        // The colours follow the focus of the tree, so the highlight changes its look when the
        // focus goes elsewhere.
        const QPalette::ColorGroup group = m_tree->hasFocus() ? QPalette::Active : QPalette::Inactive;
        if (highlighted) painter->fillRect(layout.label, palette.brush(group, QPalette::Highlight));
        painter->setFont(option.font);
        painter->setPen(palette.color(group, highlighted ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(layout.label.adjusted(kLabelPadding, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          items.Text(slot));
        if ((option.state & QStyle::State_HasFocus) && m_tree->hasFocus()) {
            painter->setPen(QPen(palette.color(QPalette::Text), 1, Qt::DotLine));
            // One pixel less each way, since a one pixel pen draws the right and bottom edges just
            // outside the rectangle's size.
            painter->drawRect(layout.label.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row is as high as the font plus 4, or as the tallest image of the two lists if that
        // is more.
        int height = QFontMetrics(option.font).height() + 4;
        for (int which : {TVSIL_NORMAL, TVSIL_STATE})
            if (CImageList* list = m_tree->ImageList(which)) height = std::max(height, list->GetImageSize().height());
        const uint32_t slot = m_tree->Items().SlotOf(index);
        // The cell starts at x 0, so the label's right edge plus one is the full width. With a 16
        // pixel icon, no state image and 40 pixels of text, the label starts at 18, is 46 wide and
        // ends at 63, which gives 64.
        const TreeCtrlWidget::RowLayout layout = m_tree->LayoutOf(slot, QRect(0, 0, 0, height));
        return QSize(layout.label.right() + 1, height);
    }

private:
    TreeCtrlWidget* m_tree;
};

}  // namespace

TreeCtrlWidget::TreeCtrlWidget(QWidget* parent) : QTreeView(parent), m_items(new TreeItemModel(this))
{
    // Answers the model's questions for texts, images and child counts that the owner supplies on
    // demand. The item is copied into the note and back, so whatever the handler filled in reaches
    // the model.
    m_items->SetDispInfo([this](TVITEM& item) {
        NMTVDISPINFO info;
        info.item = item;
        Notify(info.hdr, TVN_GETDISPINFO);
        item = info.item;
    });
    setModel(m_items);
    setItemDelegate(new TreeItemDelegate(this));
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    setItemsExpandable(false);  // every expansion goes through ExpandItem
    setExpandsOnDoubleClick(false);
    // The selected item is the current one; the view's own selection (which
    // would paint whole rows and indents) is not used.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setAnimated(false);
    setAutoExpandDelay(-1);
}

bool TreeCtrlWidget::event(QEvent* event)
{
    if (event->type() == QEvent::DynamicPropertyChange) m_controlId = CWnd::ControlId(this);
    return QTreeView::event(event);
}

void TreeCtrlWidget::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    // The item's button alone, in the last column of the indent.
    if (!model()->hasChildren(index)) return;
    QStyleOption button;
    button.initFrom(this);
    // The rectangle spans the whole indent, and the button takes only its last step. With an
    // indentation of 20 and a rectangle from 0 to 59, it covers 40 to 59.
    const int width = std::min(indentation(), rect.width());
    button.rect = QRect(rect.right() - width + 1, rect.top(), width, rect.height());
    button.state = QStyle::State_Item | QStyle::State_Children;
    if (isExpanded(index)) button.state |= QStyle::State_Open;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &button, painter, this);
}

TreeCtrlWidget::~TreeCtrlWidget()
{
    // No notifications for the items that go with the widget.
    m_gone = true;
    // Cleared together with m_gone set, this makes NotifyTarget return 0 without looking for an
    // attached window.
    m_notify = 0;
    // The model is a child object and is deleted after this body has run; its callback holds a
    // pointer to the widget and must not be called by then.
    m_items->SetDispInfo({});
}

HWND TreeCtrlWidget::NotifyTarget() const
{
    // A window set explicitly wins over the one attached to the widget.
    if (m_notify || m_gone) return m_notify;
    const CWnd* self = CWnd::FromWidget(this);
    return self ? self->GetSafeHwnd() : 0;
}

// Fills in the header and sends it, waiting for the answer. Callers pass the header inside a
// larger note on their stack, and the receiver gets its address. The result is 0 without a target,
// which callers read as no objection or not handled.
LRESULT TreeCtrlWidget::Notify(NMHDR& hdr, UINT code) const
{
    const HWND target = NotifyTarget();
    if (!target) return 0;
    const CWnd* self = CWnd::FromWidget(this);
    hdr.hwndFrom = self ? self->GetSafeHwnd() : 0;
    hdr.idFrom = static_cast<UINT>(m_controlId);
    hdr.code = code;
    return ::SendMessage(target, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

// Describes an item for a notification. A slot without a live item gives a null handle and zero
// state and data, so callers need not check first.
void TreeCtrlWidget::FillItem(TVITEM& item, uint32_t slot) const
{
    const TreeItemModel::Item* record = m_items->ItemAt(slot);
    item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    item.hItem = m_items->HandleOf(slot);
    item.state = record ? record->state : 0;
    item.stateMask = 0xFFFF;
    item.lParam = record ? record->data : 0;
}

// ------------------------------------------------------------ expansion and selection

BOOL TreeCtrlWidget::ExpandItem(HTREEITEM handle, UINT code)
{
    // Expands, collapses or toggles an item. TRUE means it is in the wanted state, also when it
    // was there already and nothing was sent; FALSE means an unknown item or code, or a refusal by
    // the handler.
    uint32_t slot = m_items->SlotOf(handle);
    if (slot == TreeItemModel::kNone) return FALSE;
    const bool expanded = (m_items->ItemAt(slot)->state & TVIS_EXPANDED) != 0;
    bool want;
    // The mask keeps the two action bits and ignores further flags in the code.
    switch (code & TVE_TOGGLE) {
    case TVE_EXPAND: want = true; break;
    case TVE_COLLAPSE: want = false; break;
    case TVE_TOGGLE: want = !expanded; break;
    default: return FALSE;
    }
    if (want == expanded) return TRUE;
    NMTREEVIEW note;
    note.action = want ? TVE_EXPAND : TVE_COLLAPSE;
    FillItem(note.itemNew, slot);
    // A nonzero answer forbids the change, and no state has been touched yet.
    if (Notify(note.hdr, TVN_ITEMEXPANDING)) return FALSE;
    // The handler may have changed the tree, even removed the item.
    slot = m_items->SlotOf(handle);
    if (slot == TreeItemModel::kNone) return FALSE;
    // Fetched only now, since an insertion by the handler can move the stored items and leave an
    // older pointer dangling.
    TreeItemModel::Item* item = m_items->ItemAt(slot);
    // TVIS_EXPANDEDONCE stays set when the item is collapsed later.
    if (want) item->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else item->state &= ~TVIS_EXPANDED;
    // With the layout of the rows put off, the view only notes the change
    // (instead of looking the row up among all shown rows each time); the
    // rows are laid out once, when next needed.
    scheduleDelayedItemsLayout();
    setExpanded(m_items->IndexOf(slot), want);
    // Filled again so that the second notification carries the new state.
    FillItem(note.itemNew, slot);
    Notify(note.hdr, TVN_ITEMEXPANDED);
    return TRUE;
}

// Makes an item the current one, or clears the selection for a null handle. An unknown item, or a
// nonzero answer to TVN_SELCHANGING, gives FALSE; the item already current gives TRUE without any
// notification.
BOOL TreeCtrlWidget::SelectTreeItem(HTREEITEM handle, UINT action)
{
    const uint32_t slot = handle ? m_items->SlotOf(handle) : TreeItemModel::kRoot;
    if (slot == TreeItemModel::kNone) return FALSE;
    const HTREEITEM old = Current();
    if (old == handle) return TRUE;
    NMTREEVIEW note;
    note.action = action;
    if (old) FillItem(note.itemOld, m_items->SlotOf(old));
    if (handle) FillItem(note.itemNew, slot);
    if (Notify(note.hdr, TVN_SELCHANGING)) return FALSE;
    if (handle && m_items->SlotOf(handle) == TreeItemModel::kNone) return FALSE;
    // setCurrentIndex calls currentChanged before it returns, and this member hands it the action.
    // It goes back to TVC_BYKEYBOARD afterwards, for the moves the view makes by itself.
    m_selectAction = action;
    // A null handle gives an invalid index here, which clears the current item.
    const QModelIndex index = m_items->IndexOf(m_items->SlotOf(handle));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_selectAction = TVC_BYKEYBOARD;
    return TRUE;
}

// Runs for each change of the current index, whether from SelectTreeItem or from the view, and is
// the place where TVIS_SELECTED is moved and TVN_SELCHANGED is sent.
void TreeCtrlWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    const uint32_t now = m_items->SlotOf(current);
    const uint32_t before = m_items->SlotOf(previous);
    // An invalid index maps to the root slot, for which ItemAt gives null, so having no current
    // item before or after needs no case of its own.
    for (uint32_t s : {now, before})
        if (TreeItemModel::Item* item = m_items->ItemAt(s)) item->state &= ~TVIS_SELECTED;
    if (TreeItemModel::Item* item = m_items->ItemAt(now)) item->state |= TVIS_SELECTED;
    NMTREEVIEW note;
    note.action = m_selectAction;
    if (m_items->ItemAt(before)) FillItem(note.itemOld, before);
    if (m_items->ItemAt(now)) FillItem(note.itemNew, now);
    Notify(note.hdr, TVN_SELCHANGED);
}

HTREEITEM TreeCtrlWidget::Current() const { return m_items->HandleOf(m_items->SlotOf(currentIndex())); }

// Moves the drop highlight, repainting both rows. A null or stale handle just removes the
// highlight, and the result is TRUE either way.
BOOL TreeCtrlWidget::SetDropTarget(HTREEITEM handle)
{
    if (TreeItemModel::Item* old = m_items->ItemAt(m_items->SlotOf(m_dropTarget))) {
        old->state &= ~TVIS_DROPHILITED;
        m_items->Changed(m_items->SlotOf(m_dropTarget));
    }
    m_dropTarget = nullptr;
    const uint32_t slot = m_items->SlotOf(handle);
    if (TreeItemModel::Item* item = m_items->ItemAt(slot)) {
        item->state |= TVIS_DROPHILITED;
        m_items->Changed(slot);
        m_dropTarget = handle;
    }
    return TRUE;
}

HTREEITEM TreeCtrlWidget::DropTarget() const
{
    // The item may have been removed since it was set; the handle then no longer matches.
    return m_items->SlotOf(m_dropTarget) == TreeItemModel::kNone ? nullptr : m_dropTarget;
}

// ------------------------------------------------------------ removal

BOOL TreeCtrlWidget::RemoveItem(HTREEITEM handle)
{
    const uint32_t slot = m_items->SlotOf(handle);
    if (slot == TreeItemModel::kNone) return FALSE;
    std::vector<uint32_t> gone;
    // Children come before their parents in this list. All TVN_DELETEITEM notes go out while the
    // items still exist, so handlers can still read them; the model drops the whole branch
    // afterwards.
    m_items->Subtree(slot, gone);
    for (uint32_t s : gone) {
        NMTREEVIEW note;
        FillItem(note.itemOld, s);
        Notify(note.hdr, TVN_DELETEITEM);
    }
    // A handler must not change the tree; a handle that went meanwhile is left.
    if (m_items->SlotOf(handle) == TreeItemModel::kNone) return FALSE;
    m_items->Remove(slot);
    return TRUE;
}

BOOL TreeCtrlWidget::RemoveAll()
{
    // Handles are collected first, because rows move up as items go.
    std::vector<HTREEITEM> top;
    for (int row = 0; row < m_items->rowCount(); ++row)
        top.push_back(m_items->HandleOf(m_items->SlotOf(m_items->index(row, 0))));
    for (HTREEITEM item : top) RemoveItem(item);
    m_items->Clear();
    m_dropTarget = nullptr;
    return TRUE;
}

// ------------------------------------------------------------ geometry

bool TreeCtrlWidget::Reachable(uint32_t slot) const
{
    // Walks up the parents until the root slot. The item's own expansion does not count, and a
    // top-level item is always reachable.
    const TreeItemModel::Item* item = m_items->ItemAt(slot);
    if (!item) return false;
    for (uint32_t p = item->parent; p != TreeItemModel::kRoot; p = m_items->ItemAt(p)->parent)
        if (!(m_items->ItemAt(p)->state & TVIS_EXPANDED)) return false;
    return true;
}

TreeCtrlWidget::RowLayout TreeCtrlWidget::LayoutOf(uint32_t slot, const QRect& cell) const
{
    RowLayout layout;
    const TreeItemModel::Item* item = m_items->ItemAt(slot);
    int x = cell.left();
    // Images are centred on this line: a 16 pixel image in a 20 pixel cell at top 0 starts at 2.
    const int middle = cell.top() + cell.height() / 2;
    const UINT stateImage = item ? (item->state & TVIS_STATEIMAGEMASK) >> 12 : 0;
    // State image 0 takes no room, so the parts that follow move left.
    if (m_stateList && stateImage > 0) {
        const QSize size = m_stateList->GetImageSize();
        layout.state = QRect(x, middle - size.height() / 2, size.width(), size.height());
        x += size.width();
    }
    // The icon's room is kept for each row as soon as there is a list, whatever image the item
    // has.
    if (m_normalList) {
        const QSize size = m_normalList->GetImageSize();
        layout.icon = QRect(x, middle - size.height() / 2, size.width(), size.height());
        x += size.width() + kIconGap;
    }
    // For an item whose text is supplied on demand this sends TVN_GETDISPINFO, so measuring or hit
    // testing can run the owner's code.
    const int textWidth = item ? fontMetrics().horizontalAdvance(m_items->Text(slot)) : 0;
    layout.label = QRect(x, cell.top(), textWidth + 2 * kLabelPadding, cell.height());
    return layout;
}

HTREEITEM TreeCtrlWidget::HitTestAt(QPoint point, UINT& flags) const
{
    flags = 0;
    const QRect area = viewport()->rect();
    // Outside the viewport the flags can combine, such as above and to the left, and there is no
    // item.
    if (point.y() < area.top()) flags |= TVHT_ABOVE;
    if (point.y() > area.bottom()) flags |= TVHT_BELOW;
    if (point.x() < area.left()) flags |= TVHT_TOLEFT;
    if (point.x() > area.right()) flags |= TVHT_TORIGHT;
    if (flags) return nullptr;
    const QModelIndex index = indexAt(point);
    const uint32_t slot = m_items->SlotOf(index);
    if (!index.isValid() || slot == TreeItemModel::kNone) {
        flags = TVHT_NOWHERE;
        return nullptr;
    }
    const QRect cell = visualRect(index);
    // The cell starts after the indent. With an indentation of 20 and a cell at 40, x from 20 to
    // 39 is the button if the item has children; anything further left is plain indent.
    if (point.x() < cell.left()) {
        const bool button = point.x() >= cell.left() - indentation() && m_items->HasChildren(slot);
        flags = button ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    } else {
        const RowLayout layout = LayoutOf(slot, cell);
        // Parts are tested from left to right, so a right bound is enough after the first. Points
        // above or below an icon still count as the icon, and the gap between icon and label
        // counts as the label.
        if (layout.state.contains(point)) flags = TVHT_ONITEMSTATEICON;
        else if (layout.icon.contains(point) || (!layout.icon.isEmpty() && point.x() <= layout.icon.right()))
            flags = TVHT_ONITEMICON;
        else if (layout.label.contains(point) || point.x() <= layout.label.right()) flags = TVHT_ONITEMLABEL;
        else flags = TVHT_ONITEMRIGHT;
    }
    return m_items->HandleOf(slot);
}

BOOL TreeCtrlWidget::ItemRect(HTREEITEM handle, QRect& rect, bool textOnly)
{
    const uint32_t slot = m_items->SlotOf(handle);
    // An item under a collapsed ancestor has no row, hence no rectangle.
    if (slot == TreeItemModel::kNone || !Reachable(slot)) return FALSE;
    // Carries out the layout that ExpandItem and Relayout put off, so that the position comes from
    // the current rows.
    executeDelayedItemsLayout();
    const QRect cell = visualRect(m_items->IndexOf(slot));
    if (!cell.isValid()) return FALSE;
    rect = textOnly ? LayoutOf(slot, cell).label : QRect(0, cell.top(), viewport()->width(), cell.height());
    return TRUE;
}

void TreeCtrlWidget::EnsureShown(HTREEITEM handle)
{
    uint32_t slot = m_items->SlotOf(handle);
    if (slot == TreeItemModel::kNone) return;
    // Kept as handles, nearest parent first, because each expansion may run a handler that changes
    // the tree. They are then expanded in reverse, outermost first.
    std::vector<HTREEITEM> ancestors;
    for (uint32_t p = m_items->ItemAt(slot)->parent; p != TreeItemModel::kRoot; p = m_items->ItemAt(p)->parent)
        ancestors.push_back(m_items->HandleOf(p));
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) ExpandItem(*it, TVE_EXPAND);
    slot = m_items->SlotOf(handle);
    if (slot != TreeItemModel::kNone) scrollTo(m_items->IndexOf(slot), QAbstractItemView::EnsureVisible);
}

void TreeCtrlWidget::ShowFirst(HTREEITEM handle)
{
    // Unlike EnsureShown this expands no ancestors.
    const uint32_t slot = m_items->SlotOf(handle);
    if (slot != TreeItemModel::kNone) scrollTo(m_items->IndexOf(slot), QAbstractItemView::PositionAtTop);
}

// ------------------------------------------------------------ look

CImageList* TreeCtrlWidget::SetImageListOf(int which, CImageList* list)
{
    // Anything but TVSIL_STATE means the normal list. The widget only keeps the pointer and never
    // deletes a list, so a list must live as long as it is set here.
    CImageList*& slot = which == TVSIL_STATE ? m_stateList : m_normalList;
    CImageList* old = slot;
    slot = list;
    Relayout();
    return old;
}

void TreeCtrlWidget::SetTreeFont(const QFont& font)
{
    setFont(font);
    Relayout();
}

void TreeCtrlWidget::Relayout()
{
    // The rows take their height from the first row's size hint again.
    setUniformRowHeights(false);
    setUniformRowHeights(true);
    scheduleDelayedItemsLayout();
    viewport()->update();
}

// ------------------------------------------------------------ mouse and keys

bool TreeCtrlWidget::MouseMessage(UINT message, QPoint point) const
{
    // Without a target the message counts as not handled, and the tree goes on with its own
    // behaviour.
    const HWND target = NotifyTarget();
    return target && ::SendMessage(target, message, 0, PointToLParam(point)) != 0;
}

void TreeCtrlWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A handler may destroy the widget; this pointer turns null then, and no member may be
    // touched.
    const QPointer<TreeCtrlWidget> alive(this);
    if (event->button() == Qt::RightButton) {
        // The raw message goes first, and NM_RCLICK only if that was not handled. The answer is
        // kept for contextMenuEvent.
        m_rightHandled = MouseMessage(WM_RBUTTONDOWN, point);
        if (!alive) return;
        if (!m_rightHandled) {
            NMHDR hdr;
            m_rightHandled = Notify(hdr, NM_RCLICK) != 0;
        }
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    if (MouseMessage(WM_LBUTTONDOWN, point)) {
        event->accept();
        return;
    }
    if (!alive) return;
    UINT flags = 0;
    const HTREEITEM item = HitTestAt(point, flags);
    // The button toggles without selecting.
    if (flags & TVHT_ONITEMBUTTON) {
        ExpandItem(item, TVE_TOGGLE);
    } else if (flags & TVHT_ONITEM) {
        SelectTreeItem(item, TVC_BYMOUSE);
        // Remembered for mouseMoveEvent, which may turn this press into a drag.
        m_pressed = item;
        m_pressPoint = point;
    }
    event->accept();
}

void TreeCtrlWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    const QPointer<TreeCtrlWidget> alive(this);
    if (MouseMessage(WM_LBUTTONDBLCLK, point) || !alive) return;
    UINT flags = 0;
    // Found before NM_DBLCLK is sent, so the toggle concerns the item that was clicked; if the
    // handler removes it, ExpandItem refuses the stale handle.
    const HTREEITEM item = HitTestAt(point, flags);
    NMHDR hdr;
    if (Notify(hdr, NM_DBLCLK) || !alive) return;
    if (flags & TVHT_ONITEM) ExpandItem(item, TVE_TOGGLE);
}

void TreeCtrlWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint point = event->position().toPoint();
    // The distance is the sum of both axes: with a limit of 10, a move of 4 and 5 is still a
    // click.
    if ((point - m_pressPoint).manhattanLength() < QApplication::startDragDistance()) return;
    const uint32_t slot = m_items->SlotOf(m_pressed);
    // Cleared at once, so one press announces at most one drag.
    m_pressed = nullptr;
    if (slot == TreeItemModel::kNone) return;
    NMTREEVIEW note;
    note.action = 0;
    FillItem(note.itemNew, slot);
    // The drag starts where the button went down, not where the limit was passed.
    note.ptDrag = m_pressPoint;
    Notify(note.hdr, TVN_BEGINDRAG);
}

void TreeCtrlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = nullptr;
    event->accept();
}

// An ignored event goes on to the parent widget. A menu asked for by keyboard is always passed on.
void TreeCtrlWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // A right press that was handled has shown its menu already.
    if (m_rightHandled && event->reason() == QContextMenuEvent::Mouse) event->accept();
    else event->ignore();
    // A handled press holds back one menu event at most.
    m_rightHandled = false;
}

void TreeCtrlWidget::keyPressEvent(QKeyEvent* event)
{
    const HTREEITEM current = Current();
    const uint32_t slot = m_items->SlotOf(current);
    const TreeItemModel::Item* item = m_items->ItemAt(slot);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Not handled: it goes on to the window that holds the tree (a dialog's OK).
        NMHDR hdr;
        if (Notify(hdr, NM_RETURN)) event->accept();
        else event->ignore();
        return;
    }
    case Qt::Key_Plus:
    case Qt::Key_Asterisk:
        // Both keys expand just the current item, not the branch below it.
        if (item) ExpandItem(current, TVE_EXPAND);
        event->accept();
        return;
    case Qt::Key_Minus:
        if (item) ExpandItem(current, TVE_COLLAPSE);
        event->accept();
        return;
    case Qt::Key_Left:
        // Left first collapses an expanded item; pressed again it goes to the parent. A collapsed
        // top-level item stays as it is.
        if (item && (item->state & TVIS_EXPANDED)) ExpandItem(current, TVE_COLLAPSE);
        else if (item && item->parent != TreeItemModel::kRoot)
            SelectTreeItem(m_items->HandleOf(item->parent), TVC_BYKEYBOARD);
        event->accept();
        return;
    case Qt::Key_Right:
        // Right expands first, which lets a handler add the children during TVN_ITEMEXPANDING. On
        // an item already expanded it goes to the first child, if one has been inserted.
        if (item && !(item->state & TVIS_EXPANDED) && m_items->HasChildren(slot)) {
            ExpandItem(current, TVE_EXPAND);
        } else if (const TreeItemModel::Item* now = m_items->ItemAt(m_items->SlotOf(current));
                   now && !now->childSlots.empty()) {
            SelectTreeItem(m_items->HandleOf(now->childSlots.front()), TVC_BYKEYBOARD);
        }
        event->accept();
        return;
    default:
        // Moves the view makes itself, such as up and down, arrive in currentChanged.
        QTreeView::keyPressEvent(event);
    }
}
