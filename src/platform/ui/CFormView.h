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
    // A total size of zero: the form never scrolls. It takes its pane's
    // visible area and lays itself out there (what does not fit gives way
    // inside the form), and its pane, once shown, asks for `leastWidth` and
    // the height the form's layout needs at the least. Any other size: the
    // form is never squeezed and scrolls in its pane.
    void SetScrollSizes(QSize total, int leastWidth = 0);
    bool FitsPane() const;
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
