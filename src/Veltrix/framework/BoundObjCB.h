#pragma once
// A box of model objects bound to a combo box of a dialog template: the
// template's combo box shows the box's items.
#include <QComboBox>

#include "QELObjBox.h"

class BoundObjCB : public QELObjCB {
public:
    BOOL Bind(int id, CWnd* parent)
    {
        if (!SubclassDlgItem(id, parent) || !Combo()) return FALSE;
        Combo()->setModel(m_model.get());
        return TRUE;
    }
};
