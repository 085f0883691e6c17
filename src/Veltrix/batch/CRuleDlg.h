#pragma once
// The modeless "Rule" dialog that the rule templates page opens: a rule's
// description with its conditions and actions, each list with a small
// toolbar. Rules live nowhere yet: the lists stay empty, the toolbar
// buttons do nothing and closing writes nothing. Closing it in any way
// tells its owner once (WM_QEL_RULEDLGCLOSED, both parameters 0), after
// which the owner may open another; the dialog deletes itself.
//
// Use: auto* dlg = new CRuleDlg(ownerPage); dlg->Create();
#include "CQELDialog.h"
#include "CQELToolBarCtrl.h"
#include "CQELVMethodListCtrl.h"

extern const UINT WM_QEL_RULEDLGCLOSED;

class CRuleDlg : public CQELDialog {
public:
    enum : UINT { IDD = 424, IDB_TOOLBAR = 4231 };  // 423 holds a class picture
    enum : int {
        IDC_DESCRIPTION = 2239, IDC_CONDITIONS = 2395, IDC_ACTIONS = 2396, IDC_CONDITIONS_BAR = 2397,
        IDC_ACTIONS_BAR = 2398, IDC_APPLY = 2320
    };
    enum : UINT { ID_FIRST_CONDITION_CMD = 32891, ID_LAST_CONDITION_CMD = 32894, ID_FIRST_ACTION_CMD = 32895,
                  ID_LAST_ACTION_CMD = 32898 };

    explicit CRuleDlg(CWnd* pOwner);
    BOOL Create();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL LoadDialogData() override;
    BOOL SaveDialogData() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    CQELVMethodListCtrl& Conditions() { return m_conditions; }
    CQELVMethodListCtrl& Actions() { return m_actions; }
    CQELToolBarCtrl& ConditionsBar() { return m_conditionsBar; }
    CQELToolBarCtrl& ActionsBar() { return m_actionsBar; }

private:
    void PlaceList(CQELVMethodListCtrl& list, int id);
    void PlaceBar(CQELToolBarCtrl& bar, int placeholderId);

    HWND m_hOwner = 0;
    bool m_bOwnerTold = false;
    QELString m_description;
    CQELVMethodListCtrl m_conditions, m_actions;
    CQELToolBarCtrl m_conditionsBar, m_actionsBar;
};
