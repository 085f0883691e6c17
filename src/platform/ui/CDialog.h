#pragma once
// A dialog: a window built from a template id, modal (DoModal) or modeless
// (Create). Buttons send WM_COMMAND with their id; IDOK runs OnOK (which
// takes the data out of the controls with UpdateData and ends with IDOK),
// IDCANCEL, Esc and closing the window run OnCancel (ends with IDCANCEL).
// A template marked as child is placed inside its parent window. A dialog
// window whose controls do not grow (no list, tree, table, text box or tab
// pages) has a fixed size: the size its content asks for.
#include "CWnd.h"

class CDataExchange;
class QDialog;

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(const char* lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Shows the dialog and runs its loop until EndDialog; returns the end
    // code, -1 when the window could not be made.
    virtual INT_PTR DoModal();
    // Makes the modeless window (shown unless its template is a child form).
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(const char* lpszTemplateName, CWnd* pParentWnd = nullptr);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);
    bool IsModal() const { return m_bModal; }
    bool IsChildForm() const;
    int GetModalResult() const { return m_nModalResult; }

    // The default button: Enter presses it.
    void SetDefID(UINT nID);
    UINT GetDefID() const { return m_nDefID; }
    void GotoDlgCtrl(QWidget* control);

    virtual void DoDataExchange(CDataExchange* pDX);
    // TRUE: controls to members (with checks); FALSE: members to controls.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    QDialog* GetDialog() const;
    // Whether a dialog window holds a control of its own (not hidden) that
    // takes the room it gets: then it can be resized, else it is fixed.
    static bool TemplateGrows(const QWidget* dialog);
    UINT GetTemplateId() const { return m_nIDTemplate; }
    // The id help is asked for: a control's id, the template's for the
    // dialog itself (or no item).
    int HelpControlId(const QWidget* item) const;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;

protected:
    // Creates the widget, builds the template and runs OnCreate and
    // OnInitDialog; FALSE when any of it fails.
    BOOL CreateDlgWindow(CWnd* pParentWnd);
    // -1 refuses the window.
    virtual int OnCreate() { return 0; }
    // Focus to the first control that takes it.
    void FocusFirstControl();

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    // The window is a form inside its parent whatever its template says.
    bool m_bChildForm = false;

private:
    friend class DialogWidget;
    bool m_bModal = false;
    bool m_bEnded = false;
    int m_nModalResult = -1;
    UINT m_nDefID = IDOK;
};
