#pragma once
// The rights of the logged-in user, one row per right of the model in the
// model's order: for one object ("Description", "Authorized"), or, without
// an object, the general right next to the right on line-of-business
// objects ("Description", "Physical", "Line Of Business"). Each row's
// answers belong to the row's own right. Without a "LOB" class in the meta
// data the line-of-business column is left out.
#include "CQELDialog.h"
#include "CQELListCtrl.h"
#include "RPQELLOBObj.h"

class CViewAuthorization : public CQELDialog {
public:
    // pObj may be null; the viewer holds its own reference while it lives.
    CViewAuthorization(CWnd* pParentWnd, QELLOBObj* pObj);

    CQELListCtrl& GetList() { return m_list; }
    BOOL OnInitDialog() override;

private:
    CQELListCtrl m_list;
    RPQELLOBObj m_obj;
};
