#pragma once
// List boxes of two columns: each entry is "left<TAB>right", and the right
// part is drawn at one tab stop given in dialog units (a quarter of the
// font's average character width each).
#include <vector>

#include "QELString.h"

class QListWidget;

void SetListTabStop(QListWidget* list, int dialogUnits);
// The text after the entry's first tab ("" without one).
QELString TextAfterTab(const QELString& entry);
// The text before the entry's first tab (all of it without one).
QELString TextBeforeTab(const QELString& entry);
// The texts of the list's selected entries, in list order.
std::vector<QELString> SelectedEntries(const QListWidget* list);

// Fills the list with "<class text><TAB><type code>" for every business
// object type other than "LOBC" and "BUSC" whose class the meta data knows;
// the class text is its description when asked, else its display name
// (each falling back to the other when empty). The list then asks the
// width its lines need, the codes at the tab stop included.
void FillBusinessTypeList(QListWidget* list, bool description);
// Lists the entries in an enabled list; none: the single line `none` in a
// disabled list.
void ShowCommonEntries(QListWidget* list, const std::vector<QELString>& entries, const QELString& none);
