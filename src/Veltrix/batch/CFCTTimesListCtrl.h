#pragma once
// The list of the FCT times page: one time text per row ("NOW" for
// midnight), kept in ascending text order, several rows selectable, edited
// in place by a time editor. Insert adds a row, Delete deletes the selected
// ones, F2 edits the focused one; the right button offers the same as New,
// Edit and Delete; nothing of this while the list is read-only. A row edited or added to a time another row shows beeps and
// goes back; Escape goes back without a beep.
#include <functional>

#include "CFCTDateTimeCtrl.h"
#include "CListCtrl.h"

class CFCTTimesListCtrl : public CListCtrl {
public:
    enum : UINT { IDR_FCT_TIMES = 604, ID_FCT_NEW = 32936, ID_FCT_DELETE = 32937, ID_FCT_EDIT = 32938 };
    CFCTTimesListCtrl();

    struct Listener {
        std::function<void(const QELString& text)> added;
        std::function<void(const QELString& newText, const QELString& oldText)> changed;
        std::function<void()> deleteSelected;
    };
    void SetListener(Listener listener) { m_listener = std::move(listener); }
    void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
    bool IsReadOnly() const { return m_bReadOnly; }
    // Called once the list has its window: keys and the editor.
    void Attach();

    // Adds a time ("00:00:00" shows "NOW"); a time already listed is only selected.
    void AddTime(const QELString& text);
    // Inserts a text at its place in the order; its row.
    int InsertSorted(const QELString& text);
    int FindText(const QELString& text) const;
    void SelectOnly(int index);

    void OnNew();
    void OnEdit();
    void OnDelete();
    // The right button at a point of the list's viewport: the row hit is
    // selected (alone, unless it is one of several selected) and the menu
    // of New, Edit and Delete comes up; beside the rows nothing happens.
    void OnRightClick(QPoint at);
    // Starts editing the focused row.
    bool BeginEdit();
    CFCTDateTimeCtrl& Editor() { return m_editor; }

private:
    void EndEdit(bool cancelled);

    Listener m_listener;
    CFCTDateTimeCtrl m_editor;
    bool m_bReadOnly = false;
    bool m_bInserting = false;
    int m_nEditing = -1;
};
