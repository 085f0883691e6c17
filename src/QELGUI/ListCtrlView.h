#pragma once
// The Qt side of a report list: a table model that asks the control for
// the number of rows and columns and for header captions, an item delegate
// that lets the control paint every cell, a header that lets it paint its
// sections, and the view that holds them (fixed row heights, rows selected
// whole, no sorting of its own).
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

class CQELListCtrl;

class ListCtrlModel : public QAbstractTableModel {
public:
    explicit ListCtrlModel(CQELListCtrl* control, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The control changed its rows or columns as a whole.
    void reset();
    void beginRows(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
    void endRows() { endInsertRows(); }
    void beginColumns(int first, int last) { beginInsertColumns(QModelIndex(), first, last); }
    void endColumns() { endInsertColumns(); }
    void beginRemoveCols(int first, int last) { beginRemoveColumns(QModelIndex(), first, last); }
    void endRemoveCols() { endRemoveColumns(); }
    void cellsChanged(int firstRow, int lastRow);

private:
    CQELListCtrl* m_control;
};

class ListCtrlItemDelegate : public QStyledItemDelegate {
public:
    explicit ListCtrlItemDelegate(CQELListCtrl* control, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CQELListCtrl* m_control;
};

class ListCtrlHeaderView : public QHeaderView {
public:
    ListCtrlHeaderView(CQELListCtrl* control, QWidget* parent);
    // A mouse button is down on the header: a section resized now is the user's doing.
    bool IsPressed() const { return m_pressed; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CQELListCtrl* m_control;
    bool m_pressed = false;
};

class ListCtrlView : public QTableView {
public:
    ListCtrlView(CQELListCtrl* control, QWidget* parent);
    // Never less than room for the header and three rows.
    QSize minimumSizeHint() const override;
    // Rows are chosen whole: bringing a cell into sight shows its row and
    // leaves the list where it stands sideways (a column wider than the list
    // would otherwise be moved to the left edge, the first columns hidden).
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Left and Right move the list sideways, as its scroll bar does.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CQELListCtrl* m_control;
    // Where the left button went down on a selected row (-1: no drag can start).
    int m_pressRow = -1;
    QPoint m_pressPoint;
};
