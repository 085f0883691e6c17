#pragma once
// What the lists of batch jobs read from their rows: a cell of the result
// row shown at a display position, the type of a row's current state, and
// the order that puts other jobs before key jobs.
#include "QELMethodResultRowSet.h"
#include "QELString.h"
#include "QELVariant.h"

class CQELMethodListCtrl;
class QELMethodParam;

namespace BatchJobRows {
// The cell of a result row (its index in the table the list shows), by column name; null when none.
QELVariant Cell(const QELMethodParam& table, int row, const char* column);
// The type of the row's current state ("RUNNING" for "BATC_RUNNING"); "" for none.
QELString StateType(const CQELMethodListCtrl& list, const QELMethodParam& table, int row);
// Class codes of two result cells: a batch job ("BATC") after any other job,
// a null cell before every other; never by where the cells lie.
int KeyJobsLast(void* const a, void* const b);
}  // namespace BatchJobRows
