/*
 * Makes each child a cell, as the row's operator[] casts require.
 */
#include "QELCtrlRow.h"

QELCtrlObject* QELCtrlRow::OnNewCtrlObject() const { return new QELCtrlCell(const_cast<QELCtrlRow&>(*this)); }
