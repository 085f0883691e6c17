// The schedule page and dialogs: layouts that read and write nothing, whose
// buttons lead to one another.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "CPgSchedule.h"
#include "CSchedShareAs.h"
#include "CScheduleDetail.h"
#include "CSchedules.h"
#include "CPropertySheet.h"
#include "support/UiTestSupport.h"

namespace {

// Clicks the buttons of the schedule page and dialogs and checks which dialogs come up and which
// buttons stay greyed. A modal dialog holds up the click that opens it, so a test first queues
// drivers in the prompt recorder; each driver is handed a dialog, notes what it sees and closes
// it. The other windows are created, looked at and destroyed by the test itself. A Qt application
// is all that is set up, with no server behind it.
class ScheduleDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    // Records the caption of each modal dialog that comes up and cancels it.
    void ExpectDialogs(int n)
    {
        // One driver is queued for each expected dialog, and each adds its caption to shown, so
        // the vector ends up in the order of opening.
        for (int i = 0; i < n; ++i)
            prompts.dialogDrivers.push_back([this](CDialog& d) {
                shown.push_back(d.GetWidget()->windowTitle().toStdString());
                // Ends the modal loop. Without it the click that opened the dialog would not
                // return to the test.
                d.EndDialog(IDCANCEL);
            });
    }
    uitest::PromptRecorder prompts;
    std::vector<std::string> shown;
};

TEST_F(ScheduleDialogsTest, ThePageListsNothingAndItsButtonsOpenTheDialogs)
{
    CPgSchedule page;
    CPropertySheet sheet("Properties", nullptr);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create(nullptr));
    uitest::ProcessEvents();
    for (int id : {CPgSchedule::IDC_OPERATING, CPgSchedule::IDC_SCHEDULES}) {
        auto* list = page.GetDlgItemAs<QTreeWidget>(id);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->topLevelItemCount(), 0);
        EXPECT_EQ(list->headerItem()->text(0), "Schedule Name");
        EXPECT_EQ(list->headerItem()->text(1), "Source");
    }
    // Nothing listed, nothing to delete: Delete is shown, not offered.
    ASSERT_NE(page.GetDlgItem(CPgSchedule::IDC_DELETE), nullptr);
    EXPECT_FALSE(page.GetDlgItem(CPgSchedule::IDC_DELETE)->isEnabled());
    // Has to come before the clicks, because click() runs the button's handler at once and the
    // dialog is up before the next statement.
    ExpectDialogs(3);
    for (int id : {CPgSchedule::IDC_NEW, CPgSchedule::IDC_MODIFY, CPgSchedule::IDC_SHARE_AS})
        page.GetDlgItemAs<QPushButton>(id)->click();
    // New and Modify lead to the same dialog, hence its caption twice. Comparing the whole vector
    // checks the number and the order of the dialogs too.
    EXPECT_EQ(shown, (std::vector<std::string>{"Create Schedule", "Create Schedule", "Object Schedule"}));
    sheet.DestroyWindow();
}

TEST_F(ScheduleDialogsTest, SharedSchedulesOpenTheCreateDialogWhoseOkIsNotTheDialogsOk)
{
    CSchedules schedules;
    ASSERT_TRUE(schedules.Create(CSchedules::IDD));
    ExpectDialogs(2);
    for (int id : {CSchedules::IDC_NEW, CSchedules::IDC_MODIFY}) schedules.GetDlgItemAs<QPushButton>(id)->click();
    EXPECT_EQ(shown, (std::vector<std::string>{"Create Schedule", "Create Schedule"}));
    // Nothing listed, nothing to delete: Delete is shown, not offered.
    ASSERT_NE(schedules.GetDlgItem(CSchedules::IDC_DELETE), nullptr);
    EXPECT_FALSE(schedules.GetDlgItem(CSchedules::IDC_DELETE)->isEnabled());
    schedules.DestroyWindow();

    CScheduleDetail detail;
    ASSERT_TRUE(detail.Create(CScheduleDetail::IDD));
    // The button labelled OK has an id of its own here. That is why the lookup of IDOK further
    // down must find nothing.
    auto* ok = detail.GetDlgItemAs<QPushButton>(CScheduleDetail::IDC_DETAIL_OK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_FALSE(ok->isEnabled()) << "it keeps nothing: shown, not offered";
    ASSERT_NE(detail.GetDlgItem(CScheduleDetail::IDC_ADD), nullptr);
    EXPECT_FALSE(detail.GetDlgItem(CScheduleDetail::IDC_ADD)->isEnabled()) << "an entry goes nowhere either";
    auto* del = detail.GetDlgItemAs<QPushButton>(CScheduleDetail::IDC_DELETE);
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->text(), "&Delete");
    EXPECT_FALSE(del->isEnabled()) << "no entry is listed to delete";
    EXPECT_TRUE(detail.GetDlgItem(IDCANCEL)->isEnabled());
    EXPECT_EQ(detail.GetDlgItem(IDOK), nullptr);
    detail.DestroyWindow();
}

TEST_F(ScheduleDialogsTest, ShareAsOffersNoOkForANameItCannotKeep)
{
    // Both start as the opposite of what is expected at the end, so the test fails if the driver
    // does not run.
    bool okOffered = true, stayed = false;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        auto* name = d.GetDlgItemAs<QLineEdit>(CSchedShareAs::IDC_SHARE_NAME);
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->isEnabled());
        name->setText("Month end");
        okOffered = d.GetDlgItem(IDOK)->isEnabled();
        QTest::keyClick(name, Qt::Key_Return);  // Enter takes no greyed OK
        // Read straight after the key press and before the Cancel click, so it tells whether Enter
        // alone closed the dialog.
        stayed = d.IsWindowVisible();
        d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    });
    CSchedShareAs shareAs;
    EXPECT_EQ(shareAs.DoModal(), IDCANCEL);
    // An empty queue shows that the driver was used, that is, that the dialog really came up.
    EXPECT_TRUE(prompts.dialogDrivers.empty());
    EXPECT_FALSE(okOffered);
    EXPECT_TRUE(stayed);
}

}  // namespace
