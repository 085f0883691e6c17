/*
 * Reads and sets the check state of the Qt button behind the window object; without one it reads
 * as unchecked.
 */
#include "CButton.h"

#include <QAbstractButton>
#include <QCheckBox>

int CButton::GetCheck() const {
    // Tested first, because isChecked is also true for a partially checked box.
    if (auto* c = qobject_cast<QCheckBox*>(m_pWidget.data()); c && c->checkState() == Qt::PartiallyChecked)
        return BST_INDETERMINATE;
    auto* b = qobject_cast<QAbstractButton*>(m_pWidget.data());
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck) {
    if (auto* b = qobject_cast<QAbstractButton*>(m_pWidget.data())) b->setChecked(nCheck != BST_UNCHECKED);
}
