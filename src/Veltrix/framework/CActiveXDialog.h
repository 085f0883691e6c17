#pragma once
// A dialog made of one hosted control (template 591): the control fills the
// dialog, is handed the model object it is about (its default property) and
// an optional text ("AdditionalInfo"), and names the dialog through its
// "Title": "<title> - <type>: <object name>". The control has the focus.
// Its Close button (Cancel), the Enter key (OK) and the window's closing
// close it; nothing is saved. A control with an OK or Cancel of its own (the
// note editor's form) shows no button of the dialog beside them and ends the
// dialog itself: OK only through the control's OK. A control may ask for
// another object with QELM_OPENVIEW
// ("CODE, number"), which goes to the object view that opened the dialog.
//
// Modeless, the dialog belongs to its object view, which keeps it in its
// list and closes it when the view goes; the dialog leaves the list and
// deletes itself when its window ends. Modal, DoModal answers IDOK for OK
// and IDCANCEL for Cancel or the window's closing. The owner view is reached
// only while its window exists.
#include "CDialog.h"
#include "CActiveXCtl.h"
#include "RPQELLOBObj.h"

class CQELObjectView;

extern const UINT QELM_OPENVIEW;

class CActiveXDialog : public CDialog {
public:
    enum : UINT { IDD = 591 };

    CActiveXDialog(const QELString& progId, QELLOBObj* obj, const char* additionalInfo, CQELObjectView* owner);
    ~CActiveXDialog() override;

    // The modeless window, child of the owner view's window (or of none).
    virtual BOOL CreateModeless();
    INT_PTR DoModal() override;
    virtual BOOL SetAdditionalInfo(const QELString& text);
    // Nothing without an object.
    virtual BOOL SetCurrentObject(QELLOBObj* obj);
    virtual BOOL GetTitle(QELString& title);

    CActiveXCtl& Control() { return m_control; }
    // The owner's answer to a control's "CODE, number": 0 when passed on, -1 when refused.
    LRESULT OnOpenView(WPARAM wParam, LPARAM lParam);

    // For CQELObjectView::SetActiveXDialogMaker: a modeless dialog, null when
    // its window could not be made.
    static CWnd* MakeModeless(const QELString& progId, QELLOBObj* obj, const QELString& additionalInfo,
                              CQELObjectView* owner);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void PostNcDestroy() override;

protected:
    int OnCreate() override;

private:
    CQELObjectView* Owner() const;
    bool ControlHasOwnButtons() const;
    void Close(int result);

    QELString m_strProgId;
    QELString m_strAdditionalInfo;
    RPQELLOBObj m_obj;
    CActiveXCtl m_control;
    bool m_bInitialized = false;
    HWND m_hOwnerWnd = 0;  // the owner view's window
    bool m_bModalRun = false;
};
