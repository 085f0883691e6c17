#pragma once
// The notes list's rows: one note object each. The Author column holds a
// check mark alone, on the notes that the console user wrote ("UserID"
// equal to the login name, in any letter case); the User column names the
// writer, AuthorCID and AuthorObjID the writer's class and number. Every
// other cell is the base list's.
// The list holds a counted reference on each row's note, so that a note the
// server deletes meanwhile stays readable until the next load.
#include <vector>

#include "CQELListCtrl.h"
#include "RPQELLOBObj.h"

class QELLinkVAttribute;
class QELLOBObj;

extern const UINT WM_QEL_VIEWNOTES_SETNEWOBJECT;

class CViewNotesListCtrl : public CQELListCtrl {
public:
    CViewNotesListCtrl();

    // The object whose notes are shown (lParam of WM_QEL_VIEWNOTES_SETNEWOBJECT).
    LRESULT OnSetNewObject(WPARAM wParam, LPARAM lParam);
    QELLOBObj* GetObj() const { return m_pObj; }

    // Loads the notes of the link vector and holds each one.
    int LoadNotes(QELLinkVAttribute& notes);
    // Shows the notes of the object (its "Notes" link vector), in the notes
    // list's columns, made on the first call; the rows shown before go.
    // The number of notes loaded.
    int ShowNotesOf(QELLOBObj* obj);
    // Whether the row's note was written by the console user.
    static bool IsUsersNote(const QELAttributeContainer* note);

    void DrawListViewSubItem(QPainter& dc, int item, unsigned column, QRect& rect,
                             const QELAttributeContainer* container) override;

private:
    QELLOBObj* m_pObj = nullptr;  // not owned: the notes list holds it
    std::vector<RPQELLOBObj> m_rows;
    bool m_columnsMade = false;
};
