// The "Rule" dialog as the rule templates page opens it: empty lists with
// their columns, two four-button toolbars that do nothing, and one closing
// notice to its owner however it is closed, after which another may open.
#include <gtest/gtest.h>

#include <QToolBar>

#include "CQELDialog.h"
#include "CRuleDlg.h"
#include "DialogTemplate.h"
#include "support/LayoutCheck.h"
#include "support/UiTestSupport.h"

namespace {

enum : UINT { IDD_OWNER = 9790 };
const DialogTemplate::Registrar s_owner(IDD_OWNER, [](DialogTemplate& t) {
    t.Caption("Rule templates");
    t.Button(IDOK, "OK");
});

// The page that opens rule dialogs: counts the closing notices and forgets its dialog.
class Owner : public CQELDialog {
public:
    Owner() : CQELDialog(IDD_OWNER, nullptr, nullptr, nullptr)
    {
        AddMessageHandler(WM_QEL_RULEDLGCLOSED, [this](WPARAM w, LPARAM l) -> LRESULT {
            ++closed;
            EXPECT_EQ(w, 0u);
            EXPECT_EQ(l, 0);
            dialog = nullptr;
            return 0;
        });
    }
    CRuleDlg* Open()
    {
        if (dialog) return dialog;
        dialog = new CRuleDlg(this);
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }
    CRuleDlg* dialog = nullptr;
    int closed = 0;
};

class RuleDlgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    void SetUp() override { ASSERT_TRUE(owner.Create(IDD_OWNER)); }
    void TearDown() override { owner.DestroyWindow(); }
    uitest::PromptRecorder prompts;
    Owner owner;
};

TEST_F(RuleDlgTest, ShowsEmptyListsAndGreyedToolbars)
{
    CRuleDlg* dlg = owner.Open();
    EXPECT_EQ(dlg->Conditions().GetItemCount(), 0);
    EXPECT_EQ(dlg->Actions().GetItemCount(), 0);
    EXPECT_EQ(dlg->Conditions().GetHeaderItemCount(), 2);  // Description, Enabled
    EXPECT_EQ(dlg->Conditions().GetHeaderCaption(0), "Description");
    EXPECT_EQ(dlg->Actions().GetHeaderItemCount(), 1);
    // Both lists show their columns whole, "Enabled" beside "Description".
    dlg->GetWidget()->show();
    uitest::ProcessEvents();
    for (CQELVMethodListCtrl* list : {&dlg->Conditions(), &dlg->Actions()})
        EXPECT_TRUE(uitest::ColumnsCutByEdge(list->GetView()).isEmpty())
            << uitest::ColumnsCutByEdge(list->GetView()).join(", ").toStdString();
    // The toolbar buttons have nothing to do: shown, not offered.
    for (CQELToolBarCtrl* bar : {&dlg->ConditionsBar(), &dlg->ActionsBar()}) {
        EXPECT_EQ(bar->GetButtonCount(), 4);
        for (QAction* a : bar->GetToolBar()->actions())
            if (!a->isSeparator()) {
                EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
            }
    }
    EXPECT_EQ(dlg->Conditions().GetItemCount(), 0);
    // Nothing is written from here: Apply is shown, not offered; Close is.
    ASSERT_NE(dlg->GetDlgItem(CRuleDlg::IDC_APPLY), nullptr);
    EXPECT_FALSE(dlg->GetDlgItem(CRuleDlg::IDC_APPLY)->isEnabled());
    EXPECT_TRUE(dlg->GetDlgItem(IDOK)->isEnabled());
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(owner.closed, 0);
    dlg->OnCancel();
}

TEST_F(RuleDlgTest, EveryWayOfClosingTellsTheOwnerOnceAndAnotherMayOpen)
{
    const std::function<void(CRuleDlg&)> closings[] = {
        [](CRuleDlg& d) { d.OnOK(); },
        [](CRuleDlg& d) { d.OnCancel(); },
        [](CRuleDlg& d) { d.GetWidget()->close(); },
    };
    int expected = 0;
    for (const auto& close : closings) {
        CRuleDlg* dlg = owner.Open();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(owner.Open(), dlg);  // one at a time
        close(*dlg);
        uitest::ProcessEvents();
        EXPECT_EQ(owner.closed, ++expected);
        EXPECT_EQ(owner.dialog, nullptr);
    }
}

}  // namespace
