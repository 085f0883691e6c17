#pragma once
// A view whose window is built from a dialog template: its controls carry
// their ids (GetDlgItem), their notifications and button clicks reach the
// view (and, for clicks, the command route), and DoDataExchange moves data
// between the controls and the view's members.
#include "CView.h"

class CDataExchange;

class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT nIDTemplate);

    UINT GetTemplateId() const { return m_nIDTemplate; }
    // The pane that holds the form in its frame: the frame opens large
    // enough for the whole form where its MDI area has the room, and once
    // shown may be made smaller; the form then scrolls in the pane, rather
    // than laying the controls over each other or the frame reaching past
    // its area. It goes with the form.
    QWidget* MakePane(QWidget* parentWidget) const;
    // FALSE also when the template is unknown.
    BOOL Create(QWidget* parentWidget, UINT nID, CCreateContext* pContext) override;

    virtual void DoDataExchange(CDataExchange* pDX);
    // TRUE: controls to members (with checks); FALSE: members to controls.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Fills the controls from the members, then the base.
    void OnInitialUpdate() override;

protected:
    QWidget* CreateViewWidget(QWidget* parentWidget) override;

private:
    UINT m_nIDTemplate;
};
