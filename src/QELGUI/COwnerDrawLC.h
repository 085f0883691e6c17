#pragma once
// A report list that draws its own rows: the whole row highlighted when
// selected, cell texts cut with "..." to their column, optional etched grid
// lines, sorting by a clicked column, and the object of the selected row
// found from the columns captioned "id", "cid" and "cno". Mouse clicks can be
// passed on to the window given at creation.
//
// Meant for short lists: sorting reads the cell texts for every comparison.
#include "CQELListCtrl.h"
#include "ObjID.h"

class QELLOBObj;

class COwnerDrawLC : public CQELListCtrl {
public:
    // Mouse messages passed on to the forward window.
    static constexpr UINT kLButtonDown = 0x0201;
    static constexpr UINT kRButtonDown = 0x0204;
    static constexpr int kMaxCellText = 512;

    COwnerDrawLC() = default;

    // Creates the list with the owner-drawn style; with forward nonzero,
    // clicks are posted to the parent as well.
    virtual BOOL Create(DWORD style, CWnd* parent, UINT id, int forward);
    using CQELListCtrl::Create;
    virtual int InsertColumn(int index, const char* caption, int format, int width, int subItem);
    virtual int DeleteColumn(int index);
    void EnableGrid(int grid);
    int GridEnabled() const { return m_grid; }
    void SizeColumnsToWindow();
    ObjID GetCurObjID() const;
    QELLOBObj* GetCurObj() const;
    int GetColumnCount() const { return m_columns; }
    int IdColumn() const { return m_idCol; }
    int CidColumn() const { return m_cidCol; }
    int CnoColumn() const { return m_cnoCol; }
    int SortColumn() const { return m_sortCol; }
    int SortAscending() const { return m_ascending; }

    void PaintCell(QPainter& dc, const QRect& rect, int item, int column, bool selected, bool focused) override;
    void OnColumnClick(int column) override;
    bool OnRowsMousePress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point) override;

protected:
    virtual void DrawItemBox(QPainter& dc, const QRect& cell, bool selected);
    void SortList(int column);
    int SwapItemData(int a, int b);

private:
    QELString cellText(int item, int column) const;

    int m_columns = 0;
    int m_grid = 0;
    int m_sortCol = -1;
    int m_ascending = 1;
    int m_forward = 0;
    CWnd* m_forwardWnd = nullptr;
    int m_idCol = -1;
    int m_cidCol = -1;
    int m_cnoCol = -1;
};
