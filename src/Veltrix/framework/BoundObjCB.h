#pragma once
// A box of model objects bound to a combo box of a dialog template: the
// template's combo box shows the box's items. BoundBox binds any kind of
// object box (the state boxes too); BoundObjCB is the plain one.
#include <QComboBox>

#include "QELObjBox.h"

template <class Box>
class BoundBox : public Box {
public:
    BOOL Bind(int id, CWnd* parent)
    {
        if (!this->SubclassDlgItem(id, parent) || !this->Combo()) return FALSE;
        this->Combo()->setModel(this->m_model.get());
        return TRUE;
    }
};

class BoundObjCB : public BoundBox<QELObjCB> {};
