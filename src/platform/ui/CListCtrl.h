#pragma once
// The list-view control in its report form: columns with captions, items
// with a text per column and a data word, item states (selected, focused)
// and the extended styles that the dialogs use. It works on a QTreeWidget
// of one level (no root decoration); a dialog template makes one with
// DialogTemplate::ListView, Create makes one as a child of a window.
//
// Selection follows the list's styles: LVS_SINGLESEL selects one item, any
// other list selects several (Ctrl and Shift extend). The focused item is
// the widget's current item.
#include "CWnd.h"
#include "QELString.h"

class QTreeWidget;

// List styles.
enum : DWORD {
    LVS_ICON = 0x0000,
    LVS_REPORT = 0x0001,
    LVS_SMALLICON = 0x0002,
    LVS_LIST = 0x0003,
    LVS_TYPEMASK = 0x0003,
    LVS_SINGLESEL = 0x0004,
    LVS_SHOWSELALWAYS = 0x0008,
    LVS_OWNERDRAWFIXED = 0x0400,
};
// Extended list styles.
enum : DWORD {
    LVS_EX_GRIDLINES = 0x0001,
    LVS_EX_HEADERDRAGDROP = 0x0010,
    LVS_EX_FULLROWSELECT = 0x0020,
};
// Column alignment.
enum : int { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2 };
// Item states and the search flags of GetNextItem.
enum : UINT {
    LVIS_FOCUSED = 0x0001,
    LVIS_SELECTED = 0x0002,
    LVNI_ALL = 0x0000,
    LVNI_FOCUSED = 0x0001,
    LVNI_SELECTED = 0x0002,
};

class CListCtrl : public CWnd {
public:
    // Makes the list as a child of the parent (a top-level window without
    // one) with the list styles; FALSE when this object has a window.
    virtual BOOL Create(DWORD style, CWnd* parent, UINT id);
    QTreeWidget* GetListWidget() const;

    // --- styles
    DWORD GetExtendedStyle() const;
    // Sets the extended styles; the earlier ones.
    DWORD SetExtendedStyle(DWORD exStyle);

    // --- columns
    // Inserts a column before `column` (at the end when beyond it); a width
    // of -1 leaves the width to the list, any other is a minimum in the
    // classic dialog font's pixels (LayoutMetrics::ColumnWidth). The new
    // column's index, or -1.
    int InsertColumn(int column, const char* caption, int format = LVCFMT_LEFT, int width = -1);
    int GetColumnCount() const;
    QELString GetColumnCaption(int column) const;

    // --- items
    int GetItemCount() const;
    // Inserts an item before `item` (at the end when beyond it) with its
    // first column's text; its index, or -1 without a list.
    int InsertItem(int item, const char* text);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    QELString GetItemText(int item, int column) const;
    BOOL SetItemText(int item, int column, const char* text);
    LPARAM GetItemData(int item) const;
    BOOL SetItemData(int item, LPARAM data);
    // The item's states among the mask (LVIS_SELECTED, LVIS_FOCUSED).
    UINT GetItemState(int item, UINT mask) const;
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetSelectedCount() const;
    // The next item after `start` (-1: from the first) with the flags; -1
    // when there is none.
    int GetNextItem(int start, UINT flags) const;

    // Sets a list widget up as a report list with the list and extended
    // styles (Create and dialog templates use it).
    static void ApplyStyles(QTreeWidget* list, DWORD style, DWORD exStyle);

protected:
    void ApplyStyles() { ApplyStyles(GetListWidget(), GetStyle(), GetExtendedStyle()); }
};
