#pragma once
// A row of the data-bound control tree: its children are cells.
#include "QELCtrlCell.h"
#include "QELCtrlObjectV.h"

class QELCtrlRow : public QELCtrlObjectV {
public:
    explicit QELCtrlRow(QELCtrlObject& parent) : QELCtrlObjectV(&parent) {}

    QELCtrlCell& operator[](unsigned index) { return static_cast<QELCtrlCell&>(QELCtrlObjectV::operator[](index)); }
    const QELCtrlCell& operator[](unsigned index) const
    {
        return static_cast<const QELCtrlCell&>(QELCtrlObjectV::operator[](index));
    }

    QELCtrlObject* OnNewCtrlObject() const override;
};
