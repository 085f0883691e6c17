/*
 * Holds list-view behaviour on top of a QTreeWidget and adds no fields of its own: rows, texts,
 * data words and selection live in the widget, and the extended styles in a property on it.
 * Methods reach the widget through GetListWidget and answer with 0, -1, FALSE or an empty string
 * when it is missing or an index does not fit. Both style words meet in ApplyStyles, which runs
 * again after Create, SetExtendedStyle and InsertColumn.
 */
#include "CListCtrl.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "LayoutMetrics.h"
#include "ListRoom.h"

namespace {

// Kept on the widget, not in this object; a widget on which it was never set reads as 0.
const char* const kExStyleProperty = "qelListExStyle";
// The data word lies under this role in column 0 of its row. InsertColumn moves only texts and
// alignments, so the word stays put even when a column is inserted at 0.
constexpr int kDataRole = Qt::UserRole + 1;

// Only the two low bits count; the unused value 3 falls back to left.
Qt::Alignment AlignmentOf(int format) {
    switch (format & 3) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

BOOL CListCtrl::Create(DWORD style, CWnd* parent, UINT id) {
    if (GetWidget()) return FALSE;
    auto* list = new QTreeWidget(parent ? parent->GetWidget() : nullptr);
    if (!Attach(list, true)) {
        delete list;
        return FALSE;
    }
    // The style has to be stored before ApplyStyles, which reads it back through GetStyle.
    SetStyleOf(list, style | LVS_REPORT);
    SetDlgCtrlID(static_cast<int>(id));
    ApplyStyles();
    list->setMinimumHeight(LayoutMetrics::ListHeight(list));
    ListRoom::ShareColumns(list);
    return TRUE;
}

QTreeWidget* CListCtrl::GetListWidget() const { return qobject_cast<QTreeWidget*>(m_pWidget.data()); }

// Of the two style words only LVS_SINGLESEL and LVS_EX_FULLROWSELECT change anything here.
// Selection covers whole rows either way; the extended flag decides just whether the focus is
// shown across all columns.
void CListCtrl::ApplyStyles(QTreeWidget* list, DWORD style, DWORD exStyle) {
    if (!list) return;
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setItemsExpandable(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                   : QAbstractItemView::ExtendedSelection);
    list->setAllColumnsShowFocus((exStyle & LVS_EX_FULLROWSELECT) != 0);
}

DWORD CListCtrl::GetExtendedStyle() const {
    QWidget* w = GetWidget();
    return w ? w->property(kExStyleProperty).toUInt() : 0;
}

// Replaces the whole word instead of merging: setting 0x0020 and then 0x0001 leaves 0x0001. To add
// a flag, combine it with GetExtendedStyle first.
DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
    QWidget* w = GetWidget();
    if (!w) return 0;
    const DWORD old = GetExtendedStyle();
    w->setProperty(kExStyleProperty, QVariant::fromValue<uint>(exStyle));
    ApplyStyles();
    return old;
}

int CListCtrl::InsertColumn(int column, const char* caption, int format, int width) {
    QTreeWidget* list = GetListWidget();
    if (!list || column < 0) return -1;
    const int count = list->columnCount();
    if (column > count) column = count;
    QTreeWidgetItem* header = list->headerItem();
    // Move the captions and texts right of the new column one place on.
    list->setColumnCount(count + 1);
    // Runs from right to left so that no text is overwritten before it is copied. With 3 columns
    // and a new one at 1, column 2 goes to 3, 1 goes to 2, and 1 is emptied.
    auto shift = [&](QTreeWidgetItem* item) {
        for (int c = count; c > column; --c) {
            item->setText(c, item->text(c - 1));
            item->setTextAlignment(c, Qt::Alignment(QFlag(item->textAlignment(c - 1))));
        }
        item->setText(column, QString());
    };
    shift(header);
    for (int i = 0; i < list->topLevelItemCount(); ++i) shift(list->topLevelItem(i));
    header->setText(column, QString::fromUtf8(caption ? caption : ""));
    header->setTextAlignment(column, AlignmentOf(format));
    // Rows already in the list get the alignment here; later rows copy it from the header in
    // InsertItem.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setTextAlignment(column, AlignmentOf(format));
    // The caption must be set by now, because the width is worked out from it as well.
    if (width >= 0)
        list->header()->resizeSection(column, LayoutMetrics::ColumnWidth(list->header(), header->text(column), width));
    ApplyStyles();
    return column;
}

int CListCtrl::GetColumnCount() const {
    QTreeWidget* list = GetListWidget();
    return list ? list->columnCount() : 0;
}

QELString CListCtrl::GetColumnCaption(int column) const {
    QTreeWidget* list = GetListWidget();
    if (!list || column < 0 || column >= list->columnCount()) return QELString();
    return list->headerItem()->text(column).toStdString();
}

int CListCtrl::GetItemCount() const {
    QTreeWidget* list = GetListWidget();
    return list ? list->topLevelItemCount() : 0;
}

int CListCtrl::InsertItem(int item, const char* text) {
    QTreeWidget* list = GetListWidget();
    if (!list || item < 0) return -1;
    // With 3 rows, an insert at 10 lands at 3, so callers should go on with the returned index.
    if (item > list->topLevelItemCount()) item = list->topLevelItemCount();
    auto* row = new QTreeWidgetItem;
    QTreeWidgetItem* header = list->headerItem();
    for (int c = 0; c < list->columnCount(); ++c) row->setTextAlignment(c, Qt::Alignment(QFlag(header->textAlignment(c))));
    row->setText(0, QString::fromUtf8(text ? text : ""));
    row->setData(0, kDataRole, QVariant::fromValue<qlonglong>(0));
    // The row is filled before it joins the list, so the widget reports no item changes for it;
    // from here on the widget owns it.
    list->insertTopLevelItem(item, row);
    return item;
}

BOOL CListCtrl::DeleteItem(int item) {
    QTreeWidget* list = GetListWidget();
    if (!list || item < 0 || item >= list->topLevelItemCount()) return FALSE;
    // Taking the row out hands its ownership back, hence the delete. The data word is a plain
    // number here, and whatever it refers to is not freed.
    delete list->takeTopLevelItem(item);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    QTreeWidget* list = GetListWidget();
    if (!list) return FALSE;
    list->clear();
    return TRUE;
}

QELString CListCtrl::GetItemText(int item, int column) const {
    QTreeWidget* list = GetListWidget();
    if (!list || item < 0 || item >= list->topLevelItemCount() || column < 0) return QELString();
    return list->topLevelItem(item)->text(column).toStdString();
}

BOOL CListCtrl::SetItemText(int item, int column, const char* text) {
    QTreeWidget* list = GetListWidget();
    // The upper column check matters: a QTreeWidgetItem would accept a text in a column the list
    // does not show.
    if (!list || item < 0 || item >= list->topLevelItemCount() || column < 0 || column >= list->columnCount())
        return FALSE;
    list->topLevelItem(item)->setText(column, QString::fromUtf8(text ? text : ""));
    return TRUE;
}

// A bad index gives 0, the same as a row whose word was never set.
LPARAM CListCtrl::GetItemData(int item) const {
    QTreeWidget* list = GetListWidget();
    if (!list || item < 0 || item >= list->topLevelItemCount()) return 0;
    return static_cast<LPARAM>(list->topLevelItem(item)->data(0, kDataRole).toLongLong());
}

BOOL CListCtrl::SetItemData(int item, LPARAM data) {
    QTreeWidget* list = GetListWidget();
    if (!list || item < 0 || item >= list->topLevelItemCount()) return FALSE;
    list->topLevelItem(item)->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
    return TRUE;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
    QTreeWidget* list = GetListWidget();
    if (!list || item < 0 || item >= list->topLevelItemCount()) return 0;
    QTreeWidgetItem* row = list->topLevelItem(item);
    UINT state = 0;
    if (row->isSelected()) state |= LVIS_SELECTED;
    if (list->currentItem() == row) state |= LVIS_FOCUSED;
    return state & mask;
}

// Only states named in the mask change: LVIS_SELECTED with a mask of both selects the row and
// takes the focus off it.
BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
    QTreeWidget* list = GetListWidget();
    if (!list || item < 0 || item >= list->topLevelItemCount()) return FALSE;
    QTreeWidgetItem* row = list->topLevelItem(item);
    if (mask & LVIS_FOCUSED) {
        // NoUpdate moves the focus without touching the selection. Clearing acts only if this row
        // has the focus, so another row keeps its own.
        if (state & LVIS_FOCUSED)
            list->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
        else if (list->currentItem() == row)
            list->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    }
    if (mask & LVIS_SELECTED) {
        // Selecting a row from code does not drop the others even in single-selection mode, so
        // they are cleared first.
        if ((state & LVIS_SELECTED) && list->selectionMode() == QAbstractItemView::SingleSelection)
            list->clearSelection();
        row->setSelected((state & LVIS_SELECTED) != 0);
    }
    return TRUE;
}

UINT CListCtrl::GetSelectedCount() const {
    QTreeWidget* list = GetListWidget();
    return list ? static_cast<UINT>(list->selectedItems().size()) : 0;
}

int CListCtrl::GetNextItem(int start, UINT flags) const {
    QTreeWidget* list = GetListWidget();
    if (!list) return -1;
    // The LVNI flags share their values with the LVIS states, so they serve directly as the state
    // mask. Both flags together need a row with both; LVNI_ALL gives 0, which every row meets.
    const UINT wanted = flags & (LVNI_SELECTED | LVNI_FOCUSED);
    // The start row itself is skipped, so passing the last result walks the matches. After
    // deleting row i, go on from i - 1.
    for (int i = start < 0 ? 0 : start + 1; i < list->topLevelItemCount(); ++i)
        if ((GetItemState(i, wanted) & wanted) == wanted) return i;
    return -1;
}
