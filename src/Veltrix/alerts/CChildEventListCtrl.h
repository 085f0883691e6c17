#pragma once
// The list of an object's child events: an exception list whose "Child
// Type" (column 2) and "Event Type" (column 4) show the class's display
// name in place of the class code the row holds ("LinkedCID", "EventCID");
// in raw mode every column shows the row's values as they are.
#include "CExceptionListCtrl.h"

class CChildEventListCtrl : public CExceptionListCtrl {
public:
    explicit CChildEventListCtrl(BOOL rawMode);

    void DrawListViewSubItem(QPainter& dc, int item, unsigned column, QRect& rect,
                             const QELAttributeContainer* container) override;
    BOOL IsRawMode() const { return m_bRaw; }
    // The display name of the class of the code; the code itself when the
    // meta data has no such class.
    static QELString ClassText(const QELString& code);

private:
    BOOL m_bRaw;
};
