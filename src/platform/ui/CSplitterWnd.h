#pragma once
// A splitter: the client of a frame divided into panes, each holding a view.
//
// A static splitter has a fixed grid of rows and columns; the frame fills
// every pane with CreateView. A dynamic splitter starts with one pane and
// can be split into up to its maximum of rows and columns; each new pane
// holds a new view of the same class on the same document. A form view's
// pane scrolls when it is smaller than the form's controls need.
#include <QPointer>
#include <QSize>
#include <vector>

#include "CWnd.h"

class CRuntimeClass;
class QSplitter;
struct CCreateContext;

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    // A grid of nRows x nCols empty panes as the parent frame's client (or,
    // for another parent, inside its window).
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    // One pane holding a view of the context's class; room for up to
    // nMaxRows x nMaxCols panes, none smaller than sizeMin.
    BOOL Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, QSize sizeMin, CCreateContext* pContext,
                DWORD dwStyle = WS_VISIBLE, UINT nID = AFX_IDW_PANE_FIRST);

    // A view of the class in an empty pane, asking for the given size.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, QSize sizeInit, CCreateContext* pContext);
    CWnd* GetPane(int row, int col) const;
    int GetRowCount() const { return static_cast<int>(m_panes.size()); }
    int GetColumnCount() const { return m_panes.empty() ? 0 : static_cast<int>(m_panes.front().size()); }
    int GetMaxRowCount() const { return m_nMaxRows; }
    int GetMaxColumnCount() const { return m_nMaxCols; }
    BOOL IsDynamic() const { return m_bDynamic; }

    // Dynamic splitters: a new row (column) of views below (right of) the
    // first, the first keeping cyBefore (cxBefore) pixels. FALSE at the maximum.
    virtual BOOL SplitRow(int cyBefore);
    virtual BOOL SplitColumn(int cxBefore);
    // Removes a row (column) and its views; the last one stays.
    virtual BOOL DeleteRow(int row);
    virtual BOOL DeleteColumn(int col);

    QSplitter* GetSplitter() const;

private:
    BOOL CreateGrid(CWnd* pParentWnd, int nRows, int nCols, UINT nID);
    QSplitter* RowSplitter(int row) const;
    // Makes a row or column splitter's view like the one at (row, col) of the first.
    BOOL CloneView(int row, int col, int fromRow, int fromCol);
    // Gives the rows and columns the sizes asked for so far.
    void ApplySizes();

    std::vector<std::vector<QPointer<QWidget>>> m_panes;
    std::vector<QPointer<QSplitter>> m_rows;
    std::vector<int> m_rowSizes;  // asked-for heights, 0: none asked
    std::vector<int> m_colSizes;  // asked-for widths
    int m_nMaxRows = 1;
    int m_nMaxCols = 1;
    QSize m_sizeMin;
    bool m_bDynamic = false;
};
