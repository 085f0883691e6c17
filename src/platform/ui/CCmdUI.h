#pragma once
// The state of one command's menu item or toolbar button while its update
// handler runs: enabled, checked, text.
#include <QAction>
#include <QPointer>

#include "QELString.h"
#include "UiDefs.h"

class QAction;
class CCmdTarget;

class CCmdUI {
public:
    CCmdUI(UINT id, QAction* action) : m_nID(id), m_pAction(action) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE) { SetCheck(bOn ? 1 : 0); }
    virtual void SetText(const QELString& text);

    // Runs the route's update handler; a command nobody handles is disabled.
    void DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler = TRUE);

    UINT m_nID;
    BOOL m_bEnableChanged = FALSE;

private:
    QPointer<QAction> m_pAction;
};
