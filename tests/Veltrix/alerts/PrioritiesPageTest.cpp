// The exception priorities page of the object-type sheet against the
// stand-in request server (in this process) with the sample enterprise:
// the MVS systems' category "Batch" with its exception types ABEND and LATE.
// Tests that change the exception types come after the one that reads them
// as the sample has them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "CMainFrame.h"
#include "CPgObjTypeExceptionPriorities.h"
#include "CPsObjTypeProperties.h"
#include "PageFactories.h"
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

// The MVS systems' type sheet as the object-types dialog opens it, on the
// sample: the category is listed, and once chosen its exception types show
// their description, priority and alert state.
TEST_F(PrioritiesPageTest, TheTypeSheetOfTheMVSSystemsShowsTheSampleExceptionTypesWithTheirSettings)
{
    InstallTypeSheetPages();
    QStringList categories;
    int chosenAtFirst = 0;
    std::vector<std::vector<QELString>> rows;
    QELString priorityShown;
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        auto& sheet = dynamic_cast<CPropertySheet&>(d);
        auto* page = dynamic_cast<PrioritiesPage*>(sheet.GetPage(0));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
        uitest::ProcessEvents();
        QComboBox* box = Box(*page, PrioritiesPage::IDC_CATEGORY);
        for (int i = 0; i < box->count(); ++i) categories << box->itemText(i);
        chosenAtFirst = box->currentIndex();
        Choose(*page, PrioritiesPage::IDC_CATEGORY, "Batch exceptions");
        for (int r = 0; r < page->TypesList().GetItemCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < 4; ++c) rows.back().push_back(page->TypesList().GetItemText(r, c));
        }
        Select(*page, 0);
        priorityShown = QELString(Box(*page, PrioritiesPage::IDC_PRIORITY)->currentText().toStdString());
        d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    });
    CPsObjTypeProperties::Open(*Type("MVSS"), "MVS System: Object Type Properties", s_console.app->GetMainFrame());
    EXPECT_TRUE(prompts.dialogDrivers.empty()) << "no sheet was shown";
    // No category is chosen until the operator picks one.
    EXPECT_EQ(categories, QStringList{"Batch exceptions"});
    EXPECT_EQ(chosenAtFirst, -1);
    EXPECT_EQ(rows, (std::vector<std::vector<QELString>>{{"ABEND", "Abnormal end", "Critical", "Red"},
                                                         {"LATE", "Job late", "Medium", "Yellow"}}));
    EXPECT_EQ(priorityShown, "Critical");
}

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
    Choose(page, PrioritiesPage::IDC_ALERT_STATE, "Yellow");
    Edit(page)->setText("Abnormal end of a job step");
    EXPECT_TRUE(page.IsModified());
    EXPECT_TRUE(page.IsPageModified());
    auto* pending = static_cast<QELString*>(page.Table()[0][2].GetUserData());
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(*pending, "GENC/STCR-1/PRI6-2/T/Priority");
    EXPECT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored(1, "Priority"), "GENC/STCR-1/PRI6-2/T/Priority");
    EXPECT_EQ(Stored(1, "AlertState"), "GENC/STCR-1/ALRS-2/T/Desc");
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
