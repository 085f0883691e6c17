#pragma once
// The marks of a status list: a per-view choice of rows that survives
// refreshes. They are kept as the set of marked object ids and mirrored in
// each row object's "checked" field, a field put into the row object and
// never written to the server. Commands over the selection take the
// selected objects' ids first and act on those.
#include <string>
#include <unordered_set>
#include <vector>

#include "ObjID.h"

class CCmdTarget;
class CQELMethodListCtrl;
class QELAttributeContainer;
class QELVariant;

class StatusRowMarks {
public:
    static constexpr int kMarkColumn = 0;

    explicit StatusRowMarks(CQELMethodListCtrl& list) : m_list(list) {}

    bool IsMarked(const ObjID& id) const { return !id.isNull() && m_marked.count(id.asString()) != 0; }
    int IsRowMarked(int row) const;
    // 1 when every selected row is marked, 0 when none is, else (or without a selection) 2.
    int GetSelectionMarkState() const;
    // Mode 0 unmarks, 1 marks, 3 toggles; the new state.
    int SetRowMark(int row, int mode);
    void MarkSelectedRows(int mode);
    // A click in the mark column toggles the row; with Shift, the other
    // selected rows take its new state.
    void OnClick(int row, int column);
    // Puts the row's "checked" field into a row object just made.
    void PutChecked(QELAttributeContainer& row, const ObjID& id) const;
    // The mark commands (Mark, Unmark, Toggle Mark) of a view.
    void AddCommands(CCmdTarget& view);

    // The selected rows' object ids, in list order.
    std::vector<ObjID> SelectedIds() const;
    // Whether the user holds the right on the selected rows' objects: on one
    // of them at least, or, with `every`, on each; false without a selection.
    bool SelectionGranted(const char* right, bool every) const;
    // Puts a display field into a row object without writing it anywhere.
    static void PutDisplayField(QELAttributeContainer& row, const char* name, const QELVariant& value);

private:
    CQELMethodListCtrl& m_list;
    std::unordered_set<std::string> m_marked;  // ObjID texts
};
