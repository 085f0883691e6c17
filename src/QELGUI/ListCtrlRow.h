/*
 * Gives a table row typed access to its cells and creates them as ListCtrlCells.
 */
#pragma once
// A row of a list table: its cells are ListCtrlCells.
#include "ListCtrlCell.h"
#include "QELCtrlRow.h"

class ListCtrlRow : public QELCtrlRow {
public:
    explicit ListCtrlRow(QELCtrlObject& parent) : QELCtrlRow(parent) {}
    // The unchecked cast relies on OnNewCtrlObject below, which creates nothing but ListCtrlCells.
    ListCtrlCell& operator[](unsigned index) { return static_cast<ListCtrlCell&>(QELCtrlObjectV::operator[](index)); }
    const ListCtrlCell& operator[](unsigned index) const
    {
        return static_cast<const ListCtrlCell&>(QELCtrlObjectV::operator[](index));
    }
    QELCtrlObject* OnNewCtrlObject() const override { return new ListCtrlCell(const_cast<ListCtrlRow&>(*this)); }
};
