#pragma once
// The "Aggregation" page of a CICSPlex: its aggregation rules (objects of
// type "CIAR") as the server lists them ("GetCICSPlexAggrRules"), when they
// were last applied, whether empty folders are deleted by themselves, and
// five commands: new, delete, edit, refresh and reapply all rules
// ("RunCICSPlexAggrRules", which the server grants with the same right the
// page asks for). New and edit open the rule dialog
// (CCreateCICSPlexAggrRuleDlg). At most one rule dialog is open per page; it
// is closed before the page goes, and its closing notice is then ignored.
#include <functional>

#include "CCICSPlexAggregationRulesListCtrl.h"
#include "CQELPropertyPage.h"
#include "QELLOBObj.h"

class CPgCICSPlexAggregationRules : public CQELPropertyPage {
    DECLARE_DYNCREATE(CPgCICSPlexAggregationRules)
public:
    enum : UINT { IDD = 617 };
    enum : int {
        IDC_LAST_UPDATED = 2279,
        IDC_AUTO_DELETE = 2285,
        IDC_RULES = 2642,
        ID_RULE_NEW = 32960,
        ID_RULE_DELETE = 32961,
        ID_RULE_EDIT = 32962,
        ID_RULE_REFRESH = 32963,
        ID_RULE_REAPPLY = 32964,
    };
    // Modification bits.
    enum : uint32_t { MOD_AUTO_DELETE = 1 };

    // Opens the rule dialog for a new rule (rule null) or a rule of the
    // CICSPlex, owned by the page window; the dialog sends
    // WM_QEL_CREATECICSPLEXAGGRRULEDLGCLOSED to the page when it goes. The
    // rule dialog unless another opener is set (null: the rule dialog again).
    using RuleDialogOpener = std::function<CWnd*(CWnd& page, QELLOBObj& plex, QELLOBObj* rule)>;
    static void SetRuleDialogOpener(RuleDialogOpener opener);

    CPgCICSPlexAggregationRules();
    ~CPgCICSPlexAggregationRules() override;

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    // The rules list and the time of their last update again (Refresh, a
    // rule dialog closing, a deletion); an unsaved click of the auto-delete
    // box is kept.
    BOOL LoadRules();
    BOOL SavePage() override;
    void OnDestroy() override;

    void NewRule();
    void EditRule();
    void DeleteRule();
    void ReapplyRules();

    CCICSPlexAggregationRulesListCtrl& Rules() { return m_rules; }
    // The rule of a row (-1: the selected row); empty when the row has none.
    RPQELLOBObj GetRowObj(int row) const;
    uint32_t ModFlags() const { return m_modFlags; }
    CWnd* RuleDialog() const { return m_ruleDlg; }

private:
    void SetModFlag(uint32_t bit, bool set);
    bool Granted(const char* right, const ObjID* obj = nullptr) const;
    bool Refused(const char* right, const ObjID* obj = nullptr);
    // Greys the rule commands the user holds no right for.
    void EnableCommands();
    void OpenRuleDialog(QELLOBObj* rule);
    void CloseRuleDialog();
    bool StoredAutoDelete() const;
    // The box shows the stored value, which becomes the one loaded.
    void LoadAutoDelete();

    CCICSPlexAggregationRulesListCtrl m_rules;
    uint32_t m_modFlags = 0;
    bool m_loadedAutoDelete = false;  // the box's value as last loaded or saved
    CWnd* m_ruleDlg = nullptr;
    bool m_closing = false;
};
