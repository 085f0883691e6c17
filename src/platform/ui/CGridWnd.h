#pragma once
// A grid of text cells on a table view. Row 0 is the header row and column 0
// the label column; the value cells are rows 1.. and columns 1... Each value
// cell has its kind of editor (line edit, fixed-list combo, date and time
// with a calendar popup, currency checked by the locale's validator, or a
// picture button that reports clicks), a tooltip, and a value kept as text:
// dates in the fixed form "yyyy-MM-dd hh:mm:ss", amounts with a "." as the
// decimal point, whatever the locale shows.
//
// Changes made between LockUpdate(TRUE) and LockUpdate(FALSE) reach the
// view as one reset and one repaint. Reading a value first commits an
// editor that is open, so that what the operator typed is seen.
#include <functional>
#include <memory>
#include <vector>

#include <QIcon>
#include <QString>

#include "CWnd.h"
#include "QELString.h"

class QTableView;
class QAbstractItemModel;

enum class GridCellKind { Default, Edit, ComboList, DateTime, Currency, PictureButton };

class CGridWnd : public CWnd {
public:
    CGridWnd();
    ~CGridWnd() override;
    CGridWnd(const CGridWnd&) = delete;
    CGridWnd& operator=(const CGridWnd&) = delete;

    // Makes the grid's view (once); a child of parent when given.
    QTableView* Create(QWidget* parent = nullptr);
    // Puts the grid in place of the dialog item id of parent: the same place
    // in the layout, the same control id; the item goes. False when the
    // parent has no such item.
    BOOL ReplaceDlgItem(int id, CWnd* parent);
    QTableView* View() const;
    QAbstractItemModel* Model() const;

    // --- shape; the counts leave out the header row and the label column
    void SetRowCount(int rows);
    int GetRowCount() const;
    void SetColCount(int cols);
    int GetColCount() const;
    // Column widths as parts of the client width, kept on every resize:
    // column i gets width * weight[i] / sum, the last column the rest less
    // one pixel. Empty: the view's own widths.
    void SetColumnWeights(std::vector<int> weights);
    int GetColumnWidth(int col) const;

    // --- header row (row 0) and label column (col 0)
    void SetHeaderText(int col, const QELString& text);
    QELString GetHeaderText(int col) const;
    void SetRowLabel(int row, const QELString& text);
    QELString GetRowLabel(int row) const;

    // --- value cells
    // choices: the list of a ComboList cell, its items joined by "\n".
    void SetCellKind(int row, int col, GridCellKind kind, const QELString& choices = QELString());
    GridCellKind GetCellKind(int row, int col) const;
    void SetCellPicture(int row, int col, const QIcon& picture);
    void SetTooltip(int row, int col, const QELString& text);
    QELString GetTooltip(int row, int col) const;
    void SetValue(int row, int col, const QELString& text);
    QELString GetValue(int row, int col);
    // Writes what an open editor holds into its cell; true when one was open.
    bool CommitEdit();

    // --- batch updates; the previous lock state is answered
    BOOL LockUpdate(BOOL lock = TRUE);
    BOOL IsUpdateLocked() const;

    // A picture button cell was clicked (row, col).
    std::function<void(int, int)> onButtonClicked;

    // --- test hooks
    // Opens the cell's editor as a double click would; null when the cell
    // takes no editing.
    QWidget* OpenEditor(int row, int col);
    // Opens the editor, puts the text into it as an operator would (the
    // combo's item, the date, the amount in the locale's form) and commits.
    // False when the cell takes no editing or the editor refuses the text.
    bool EditCell(int row, int col, const QELString& text);
    // A mouse click in the middle of the cell; true when a picture button
    // reported it.
    bool ClickCell(int row, int col);

    // The fixed text form of date cells.
    static const char* const kDateTimeFormat;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
