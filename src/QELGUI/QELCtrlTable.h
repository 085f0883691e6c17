#pragma once
// The root of a data-bound control tree: rows of cells, each cell a dialog
// control bound to an attribute field. A page subscribes to the table under
// QELCtrlObject::updateCallback to hear when its contents turn modified or
// clean, and calls Reset to fill its controls and Apply to write them back.
//
//   QELCtrlTable table;
//   table.addCallback(QELCtrlObject::updateCallback, this, &CMyPage::onModified, 0);
//   table[0][0].Initialize(nameEdit, 0, nullptr);
//   table[0][0].Bind(obj, app->stringToId("Name"));
//   table.Reset();      // posts QELM_FIELDUPDATEDCALLBACK per bound control
//   ...
//   table.Apply();      // writes modified controls under the model lock
#include "QELCtrlObjectV.h"
#include "QELCtrlRow.h"

class QELCtrlTable : public QELCtrlObjectV {
public:
    explicit QELCtrlTable(QELCtrlObject* parent = nullptr) : QELCtrlObjectV(parent) {}

    QELCtrlRow& operator[](unsigned index) { return static_cast<QELCtrlRow&>(QELCtrlObjectV::operator[](index)); }
    const QELCtrlRow& operator[](unsigned index) const
    {
        return static_cast<const QELCtrlRow&>(QELCtrlObjectV::operator[](index));
    }

    QELCtrlObject* OnNewCtrlObject() const override;
};
