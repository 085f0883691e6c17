/*
 * Applies an update handler's wishes to a QAction, and disables the action when no handler on the
 * route answers.
 */
#include "CCmdUI.h"

#include <QAction>

#include "CCmdTarget.h"

void CCmdUI::Enable(BOOL bOn) {
    if (m_pAction) m_pAction->setEnabled(bOn != FALSE);
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (!m_pAction) return;
    // Qt ignores setChecked on an action that is not checkable.
    if (nCheck && !m_pAction->isCheckable()) m_pAction->setCheckable(true);
    m_pAction->setChecked(nCheck != 0);
}

void CCmdUI::SetText(const QELString& text) {
    if (m_pAction) m_pAction->setText(QString::fromStdString(text));
}

void CCmdUI::DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler) {
    m_bEnableChanged = FALSE;
    BOOL handled = target ? target->OnCmdMsg(m_nID, this) : FALSE;
    // An Enable made during the routing stands, even if the route reports the command as not
    // handled.
    if (!handled && bDisableIfNoHandler && !m_bEnableChanged) Enable(FALSE);
}
