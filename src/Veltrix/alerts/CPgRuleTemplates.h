#pragma once
// "Rules", a page of the object Properties sheet: the rules applied to the
// object and the rule templates, each list with its small toolbar. The lists
// get their columns and no rows: the page loads and saves nothing of the
// object. The first button of the upper toolbar opens the rule dialog, one
// at a time (a second click brings it forward), and says so when the dialog
// could not be made; the other buttons do nothing.
//
// The rule dialog is the batch scheduling part's CRuleDlg; a maker set with
// SetRuleDialogMaker takes its place (null: none, and the button is
// disabled).
#include <functional>
#include <memory>

#include "CQELPropertyPage.h"
#include "CQELToolBarCtrl.h"
#include "CQELVMethodListCtrl.h"

class CPgRuleTemplates : public CQELPropertyPage {
public:
    // Makes the modeless rule dialog with its parent and answers its window
    // (null when it could not be made); it tells the parent
    // WM_QEL_RULEDLGCLOSED when it goes.
    using RuleDialogMaker = std::function<CWnd*(CWnd* parent)>;
    static void SetRuleDialogMaker(RuleDialogMaker maker);
    static bool HasRuleDialogMaker();
    // The maker of the console's rule dialog.
    static RuleDialogMaker DefaultRuleDialogMaker();

    static constexpr UINT kFirstAppliedCommand = 32883;
    static constexpr UINT kFirstTemplateCommand = 32887;

    CPgRuleTemplates();
    ~CPgRuleTemplates() override;

    BOOL OnInitDialog() override;
    BOOL LoadPage() override;
    BOOL SavePage() override;

    void OnNewRule();
    CQELVMethodListCtrl& AppliedRules() { return m_applied; }
    CQELVMethodListCtrl& RuleTemplates() { return m_templates; }
    CQELToolBarCtrl& AppliedToolBar() { return m_appliedBar; }
    CQELToolBarCtrl& TemplatesToolBar() { return m_templatesBar; }
    CWnd* GetRuleDlg() const;

private:
    void PlaceToolBar(CQELToolBarCtrl& bar, int placeholderId);
    void PlaceList(CQELVMethodListCtrl& list, int id);

    CQELToolBarCtrl m_appliedBar;
    CQELToolBarCtrl m_templatesBar;
    CQELVMethodListCtrl m_applied;
    CQELVMethodListCtrl m_templates;
    HWND m_hRuleDlg = 0;
};
