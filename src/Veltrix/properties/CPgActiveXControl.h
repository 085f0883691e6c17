#pragma once
// A page whose whole body is a hosted control, made for a page object whose
// file is not the console's: the control is made from the page object's
// class id text (when allowed), is given the sheet's object, names its tab
// ("TabTitle"), reports its changes with "QELM_ATTRSCHANGED" and takes them
// over on save ("ApplyChanges").
#include "CActiveXCtl.h"
#include "CQELPropertyPage.h"

class CPgActiveXControl : public CQELPropertyPage {
    DECLARE_DYNAMIC(CPgActiveXControl)
public:
    enum : UINT { IDD = 550 };
    CPgActiveXControl(const QELString& fileName, const QELString& classId);

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;
    // The control's tab text; "" when it gives none.
    QELString GetTabTitle();
    CActiveXCtl& Control() { return m_control; }
    // The text of the message that a control that cannot be made shows.
    static QELString CreationErrorText(const QELString& classId);

protected:
    // Gives the made control what it shows: the sheet's object.
    virtual void HandOverObject();

private:
    void CreateHostedControl();

    CActiveXCtl m_control;
    bool m_bCreated = false;
    QELString m_strClassId;
    QELString m_strFileName;
    bool m_bChangesPending = false;
};
