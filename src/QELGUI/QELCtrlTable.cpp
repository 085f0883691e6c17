/*
 * Makes each child a row, as the table's operator[] casts require.
 */
#include "QELCtrlTable.h"

QELCtrlObject* QELCtrlTable::OnNewCtrlObject() const { return new QELCtrlRow(const_cast<QELCtrlTable&>(*this)); }
