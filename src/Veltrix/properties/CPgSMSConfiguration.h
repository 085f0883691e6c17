#pragma once
// The page of an SMS configuration object: its general fields and a listing
// of every attribute its class defines, with the object's values. It shows
// only: everything is loaded once, when the page is made, and nothing is
// written back (the description and the priority cannot be changed here).
// The listing stops at the first attribute the object lacks, with a trace
// line per message; passwords are masked, and no value reaches the log.
#include "BoundObjCB.h"
#include "CQELListCtrl.h"
#include "CQELPropertyPage.h"

class QELException;

class CPgSMSConfiguration : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgSMSConfiguration)
public:
    enum : UINT { IDD = 244 };  // the generic attribute template
    CPgSMSConfiguration();

    BOOL OnInitDialog() override;

    CQELListCtrl& List() { return m_list; }
    QELObjCB& PriorityBox() { return m_priority; }

private:
    // The listing's rows, then the general fields.
    void Fill(QELLOBObj& obj, const ObjClassRow& cls);
    static void Trace(const QELException& e);

    CQELListCtrl m_list;
    BoundObjCB m_priority;
};
