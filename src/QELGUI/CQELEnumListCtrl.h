#pragma once
// A list of the values of one enumeration of the meta database, from which
// the user picks several: one column, one item per value (its display
// text), each item's data the address of the value's row in the meta
// database (owned by the meta database).
#include "CListCtrl.h"
#include "QELString.h"

class CQELEnumListCtrl : public CListCtrl {
public:
    // Adds the values of the named enumeration above the items already in
    // the list, in the enumeration's order; the first call also makes the
    // list's column and selects whole rows. False for a name the meta
    // database does not hold (nothing added) and when an item could not be
    // added (the values after it are left out).
    bool Load(const char* enumeration);
    // The values of the selected items, in item order, as decimal numbers
    // joined by "," without spaces; empty when nothing is selected. The
    // text belongs to the list and is replaced by the next call.
    const char* SelectedIDList();

private:
    bool m_setUp = false;
    QELString m_selected;
};
