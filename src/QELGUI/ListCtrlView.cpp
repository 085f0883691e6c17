/*
 * Shows a CQELListCtrl through Qt's table view. The model stores no data and asks the control for
 * counts, texts and captions; the delegate and the header let the control do the painting; the
 * view offers mouse presses and drags to the control before or alongside Qt's own handling. All of
 * these classes hold a plain pointer to the control and use it without a check, so it must outlive
 * their use of it. After its contents change, the control's side has to call reset or
 * cellsChanged, or the view keeps showing the old state.
 */
#include "ListCtrlView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "CQELListCtrl.h"
#include "LayoutMetrics.h"

ListCtrlModel::ListCtrlModel(CQELListCtrl* control, QObject* parent) : QAbstractTableModel(parent), m_control(control)
{
}

int ListCtrlModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell is asked for children; a flat table has none.
    return parent.isValid() ? 0 : m_control->GetItemCount();
}

int ListCtrlModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_control->GetHeaderItemCount();
}

QVariant ListCtrlModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromStdString(m_control->DisplayText(index.row(), index.column()));
    return QVariant();
}

QVariant ListCtrlModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (const CQELListCtrl::ColDesc* d = m_control->GetColDesc(section))
        return QString::fromStdString(d->caption);
    // A column inserted without a descriptor shows the caption it was given.
    if (section < m_control->GetHeaderItemCount())
        return QString::fromStdString(m_control->GetHeaderCaption(section));
    return QVariant();
}

void ListCtrlModel::reset()
{
    // Nothing happens between the two calls because the data lives in the control. They make the
    // view read the counts afresh, and they also drop its selection and current cell.
    beginResetModel();
    endResetModel();
}

void ListCtrlModel::cellsChanged(int firstRow, int lastRow)
{
    const int cols = columnCount();
    // Rows 2 to 4 with 3 columns report cells (2,0) to (4,2). An empty range, such as 0 to -1,
    // reports nothing.
    if (firstRow > lastRow || cols == 0)
        return;
    emit dataChanged(index(firstRow, 0), index(lastRow, cols - 1));
}

ListCtrlItemDelegate::ListCtrlItemDelegate(CQELListCtrl* control, QObject* parent)
    : QStyledItemDelegate(parent), m_control(control)
{
}

void ListCtrlItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    painter->save();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // Qt sets State_HasFocus on the current cell alone; comparing rows extends the focus look to
    // the whole row. The cast is unchecked, so this delegate belongs only on a QTableView.
    const bool focused = option.state.testFlag(QStyle::State_HasFocus) ||
                         (option.widget && static_cast<const QTableView*>(option.widget)->currentIndex().row() ==
                                               index.row());
    m_control->PaintCell(*painter, option.rect, index.row(), index.column(), selected, focused);
    painter->restore();
}

QSize ListCtrlItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Only the height means something. The width is a constant, so sizing a column to its contents
    // would get nothing useful from here.
    return QSize(1, m_control->RowHeight());
}

ListCtrlHeaderView::ListCtrlHeaderView(CQELListCtrl* control, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_control(control)
{
}

void ListCtrlHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    const bool pressed = false;
    const bool done = m_control->PaintHeaderSection(*painter, rect, logicalIndex, pressed);
    painter->restore();
    // The control declined the section, so Qt draws it, with the painter already back in its
    // earlier state.
    if (!done)
        QHeaderView::paintSection(painter, rect, logicalIndex);
}

void ListCtrlHeaderView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    QHeaderView::mousePressEvent(event);
}

void ListCtrlHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    QHeaderView::mouseReleaseEvent(event);
    m_pressed = false;
}

QSize ListCtrlView::minimumSizeHint() const
{
    QSize size = QTableView::minimumSizeHint();
    // Raises the minimum height to the layout's list height but never lowers what Qt asks for.
    size.setHeight(std::max(size.height(), LayoutMetrics::ListHeight(this)));
    return size;
}

ListCtrlView::ListCtrlView(CQELListCtrl* control, QWidget* parent) : QTableView(parent), m_control(control)
{
    setHorizontalHeader(new ListCtrlHeaderView(control, this));
    setItemDelegate(new ListCtrlItemDelegate(control, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(false);
    setWordWrap(false);
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    // Lets a column be narrowed to nothing; Qt's default would stop it at a style-dependent width.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ListCtrlView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QScrollBar* across = horizontalScrollBar();
    // The base call may also scroll sideways to reveal the index's column. Putting the old value
    // back means that selecting a row moves the list only up or down.
    const int kept = across->value();
    QTableView::scrollTo(index, hint);
    across->setValue(kept);
}

void ListCtrlView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // True for no modifier or the keypad flag alone, so arrows on the number pad count as plain
    // while Shift+Right goes on to the table.
    const bool plain = (event->modifiers() | Qt::KeypadModifier) == Qt::KeypadModifier;
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && plain) {
        // Scrolls one step sideways where the table would have moved the current cell to another
        // column.
        horizontalScrollBar()->triggerAction(key == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                                  : QAbstractSlider::SliderSingleStepAdd);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListCtrlView::mousePressEvent(QMouseEvent* event)
{
    // Forgets the last press first, so no path out of this method leaves an old row ready to drag.
    m_pressRow = -1;
    const QPoint at = event->position().toPoint();
    // A press that the control takes never reaches the table, so Qt does not change the selection
    // and no drag is prepared.
    if (m_control->OnRowsMousePress(event->button(), event->modifiers(), at)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    // Looked up after the base call, so the selection already reflects this press: a Ctrl+click
    // that deselects its row prepares no drag.
    const QModelIndex hit = indexAt(at);
    if (event->button() == Qt::LeftButton && hit.isValid() && selectionModel() &&
        selectionModel()->isRowSelected(hit.row(), QModelIndex())) {
        m_pressRow = hit.row();
        m_pressPoint = at;
    }
}

void ListCtrlView::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both axes: with a start distance of 10, moving 6 across and 4
    // down is enough.
    if (m_pressRow >= 0 && event->buttons().testFlag(Qt::LeftButton) &&
        (event->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        const int row = m_pressRow;
        // Cleared before the control is asked, so one press offers at most one drag. If the
        // control refuses, this and later moves get the table's normal handling.
        m_pressRow = -1;
        if (m_control->OnRowsBeginDrag(row)) {
            event->accept();
            return;
        }
    }
    QTableView::mouseMoveEvent(event);
}
