#pragma once
// The rows of the recipient list editor: one recipient list object ("NRCE")
// each. The first two columns are drawn from the row's object: the class
// name of "DescendentCID", and the id of the descendant covered ("0 -
// <All>" for every object of the class); the third is "RecipientList".
#include "CQELListCtrl.h"

class CRecipientListCtrl : public CQELListCtrl {
public:
    void DrawListViewSubItem(QPainter& dc, int item, unsigned column, QRect& rect,
                             const QELAttributeContainer* container) override;
    // The text of column 0 or 1 of a row's object; false when the row's
    // class is not known (the cell is left undrawn).
    static bool CellText(const QELAttributeContainer* container, unsigned column, QELString& text);
};
