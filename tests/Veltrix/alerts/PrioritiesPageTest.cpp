// The exception priorities page of the object-type sheet against the
// stand-in request server (in this process) with the sample enterprise:
// the MVS systems' category "Batch" with its exception types ABEND and LATE.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

#include "CPgObjTypeExceptionPriorities.h"
#include "ListCtrlCell.h"
#include "AlertPagesFixture.h"

namespace {

using PrioritiesPage = CPgObjTypeExceptionPriorities;

class PrioritiesPageTest : public alerttest::AlertPagesTest {
protected:
    static void Select(PrioritiesPage& page, int row) {
        QTableView* view = page.TypesList().GetView();
        view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        uitest::ProcessEvents();
    }
    static QLineEdit* Edit(PrioritiesPage& page) {
        return page.GetDlgItemAs<QLineEdit>(PrioritiesPage::IDC_DESCRIPTION);
    }
    static std::string Stored(int exceptionType, const char* attr)
    {
        auto v = s_console.store->objAttr(StoreObjId{exceptionType, 19}, s_console.store->stringToId(attr).value_or(0));
        return v ? v->asText() : std::string();
    }
};

TEST_F(PrioritiesPageTest, AChosenPriorityAndAlertStateAreWrittenAsLinksOfTheirObjects)
{
    PrioritiesPage page;
    Sheet sheet = Open(page, "MVSS");
    Choose(page, PrioritiesPage::IDC_CATEGORY, "Batch exceptions");
    ASSERT_EQ(page.TypesList().GetItemCount(), 2);
    EXPECT_FALSE(Box(page, PrioritiesPage::IDC_PRIORITY)->isEnabled());

    // Showing a type marks nothing; typing its text back neither.
    Select(page, 0);
    EXPECT_TRUE(Box(page, PrioritiesPage::IDC_PRIORITY)->isEnabled());
    EXPECT_EQ(Edit(page)->text(), "Abnormal end");
    EXPECT_FALSE(page.IsModified());
    Edit(page)->setText("Abnormal end");
    EXPECT_FALSE(page.IsModified());

    Choose(page, PrioritiesPage::IDC_PRIORITY, "High");
    Choose(page, PrioritiesPage::IDC_ALERT_STATE, "Red");
    Edit(page)->setText("Abnormal end of a job step");
    EXPECT_TRUE(page.IsModified());
    EXPECT_TRUE(page.IsPageModified());
    auto* pending = static_cast<QELString*>(page.Table()[0][2].GetUserData());
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(*pending, "GENC/STCR-1/PRI6-2/T/Priority");
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored(1, "Priority"), "GENC/STCR-1/PRI6-2/T/Priority");
    EXPECT_EQ(Stored(1, "AlertState"), "GENC/STCR-1/ALRS-3/T/Desc");
    EXPECT_EQ(Stored(1, "Desc"), "Abnormal end of a job step");
    EXPECT_EQ(Stored(2, "Desc"), "Job late");
    EXPECT_FALSE(page.IsModified());
}

TEST_F(PrioritiesPageTest, AnotherCategoryWithPendingEditsAsksFirst)
{
    PrioritiesPage page;
    Sheet sheet = Open(page, "MVSS");
    Choose(page, PrioritiesPage::IDC_CATEGORY, "Batch exceptions");
    Select(page, 1);
    Edit(page)->setText("Job is late");
    ASSERT_TRUE(page.IsModified());

    // Cancel: nothing changes.
    prompts.answers = {IDCANCEL};
    Choose(page, PrioritiesPage::IDC_CATEGORY, "Batch exceptions");
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Do you want to save your data before continuing?");
    EXPECT_TRUE(page.IsModified());
    // No: the edits go, the types are shown as they are.
    prompts.answers = {IDNO};
    Choose(page, PrioritiesPage::IDC_CATEGORY, "Batch exceptions");
    EXPECT_FALSE(page.IsModified());
    EXPECT_EQ(page.TypesList().GetItemText(1, 1), "Job late");
    EXPECT_EQ(Stored(2, "Desc"), "Job late");
}

TEST_F(PrioritiesPageTest, AnOperatorCannotSaveExceptionSettings)
{
    SignIn("operator", "operator-pw");
    PrioritiesPage page;
    Sheet sheet = Open(page, "MVSS");
    Choose(page, PrioritiesPage::IDC_CATEGORY, "Batch exceptions");
    Select(page, 1);
    Edit(page)->setText("Late");
    prompts.answers = {IDOK};
    EXPECT_FALSE(page.RunSave());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "You are not allowed to change propagation settings.");
    EXPECT_EQ(Stored(2, "Desc"), "Job late");
    SignIn("admin", "admin-pw");
}

}  // namespace
