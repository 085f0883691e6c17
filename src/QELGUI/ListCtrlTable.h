#pragma once
// The data-bound table of a report list: tied to one list and to one
// link-vector attribute of an object. Reset with an object loads the
// objects that the attribute links to into the list, one row each, and
// binds a cell to every shown attribute; a dialog enters values through
// the cells (ListCtrlCell::SetUserData) and Apply writes them back.
#include "ListCtrlRow.h"
#include "QELCtrlTable.h"

class CQELListCtrl;
class QELAttributeContainer;
class QELVField;

class ListCtrlTable : public QELCtrlTable {
public:
    explicit ListCtrlTable(QELCtrlObject* parent = nullptr) : QELCtrlTable(parent) {}

    ListCtrlRow& operator[](unsigned index) { return static_cast<ListCtrlRow&>(QELCtrlObjectV::operator[](index)); }
    const ListCtrlRow& operator[](unsigned index) const
    {
        return static_cast<const ListCtrlRow&>(QELCtrlObjectV::operator[](index));
    }

    virtual int Initialize(CQELListCtrl& list, unsigned long attributeId);
    // FALSE for a null container, one without the attribute, or a table
    // not yet initialised; the list then stays as it was.
    virtual int Reset(QELAttributeContainer* container);
    using QELCtrlTable::Reset;
    virtual int GetCurRow(ListCtrlRow*& row, int& index);
    QELCtrlObject* OnNewCtrlObject() const override { return new ListCtrlRow(const_cast<ListCtrlTable&>(*this)); }

    QELAttributeContainer* Container() const { return m_container; }

private:
    CQELListCtrl* m_list = nullptr;
    QELAttributeContainer* m_container = nullptr;
    unsigned long m_attributeId = 0xFFFFFFFFul;
    QELVField* m_field = nullptr;
};
