/*
 * Maps edit-control calls onto the attached QLineEdit; selection and limit calls do nothing
 * without one.
 */
#include "CEdit.h"

#include <QLineEdit>

QLineEdit* CEdit::GetEdit() const { return qobject_cast<QLineEdit*>(m_pWidget.data()); }

void CEdit::SetSel(int start, int end) {
    QLineEdit* e = GetEdit();
    if (!e) return;
    int length = static_cast<int>(e->text().size());
    if (end < 0 || end > length) end = length;
    if (start < 0) {
        e->deselect();
        return;
    }
    // Qt takes a length, not an end: on "hello", SetSel(1, -1) becomes setSelection(1, 4).
    e->setSelection(start, end - start);
}

void CEdit::SetReadOnly(BOOL bReadOnly) {
    if (bReadOnly) ModifyStyle(0, ES_READONLY);
    else ModifyStyle(ES_READONLY, 0);
}

void CEdit::LimitText(int nChars) {
    if (QLineEdit* e = GetEdit()) e->setMaxLength(nChars > 0 ? nChars : 32767);
}
