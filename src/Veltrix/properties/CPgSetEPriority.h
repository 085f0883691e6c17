#pragma once
// The "Priority" page of exception priorities: the exception categories the
// object's type names, the exception types of the chosen category with their
// descriptions, and the priorities at hand. It browses; nothing on it is
// written back.
#include "BoundObjCB.h"
#include "CQELListCtrl.h"
#include "CQELPropertyPage.h"
#include "CSpinButtonCtrl.h"
#include "QELObjBox.h"

class CPgSetEPriority : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgSetEPriority)
public:
    enum : UINT { IDD = 159 };
    enum : int {
        IDC_CATEGORY = 1092, IDC_PRIORITY = 1091, IDC_TYPES = 2183, IDC_ACTIONS = 2184, IDC_USE_DEFAULT = 1706,
        IDC_LOWER = 1004, IDC_LOWER_SPIN = 1097, IDC_UPPER = 1018, IDC_UPPER_SPIN = 1016, IDC_ACTION = 1021,
        IDC_ADD = 1019, IDC_DELETE = 1020, IDC_TYPES_GROUP = 2185, IDC_ACTIONS_GROUP = 2186
    };
    CPgSetEPriority();

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    // The page browses; the category chosen only picks what it lists.
    bool TakesEdits() const override { return false; }
    // Lists the exception types of the chosen category.
    void OnCategoryChosen();

    QELObjCB& CategoryBox() { return m_cbCategory; }
    QELObjCB& PriorityBox() { return m_cbPriority; }
    CQELListCtrl& TypesList() { return m_types; }

private:
    CQELListCtrl m_types;
    CQELListCtrl m_actions;
    BoundObjCB m_cbPriority;
    BoundObjCB m_cbCategory;
    CSpinButtonCtrl m_lowerSpin;
    CSpinButtonCtrl m_upperSpin;
};
