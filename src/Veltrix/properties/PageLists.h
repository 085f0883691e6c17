#pragma once
// A page's list control in place of the list placeholder of its template:
// the list is made in the placeholder's parent with the same id and takes
// its place in the layout, growing with the page. False when the template
// has no such placeholder or the list cannot be made.
#include "CQELListCtrl.h"
#include "CWnd.h"

bool PlacePageList(CWnd& page, CQELListCtrl& list, int id, DWORD style);

// The tooltip of a row of the list is the text of its cell in the column
// (a hidden description, or a text the list's edge cuts), whole; a row whose
// cell is empty shows none.
void ShowRowTextAsTip(CQELListCtrl& list, int column);
