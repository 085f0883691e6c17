// The state and message relation page of the object-type sheet against the
// stand-in request server (in this process) with the sample enterprise: the
// message descriptions of the CICS regions, whose rows are server objects.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

#include "CPgObjTypeStateMessageReln.h"
#include "AlertPagesFixture.h"
#include "QELAuthorization.h"

namespace {

using StateMessagePage = CPgObjTypeStateMessageReln;

class StateMessagePageTest : public alerttest::AlertPagesTest {
protected:
    // Selects the list row that shows the message id.
    static void Select(StateMessagePage& page, const char* msgId)
    {
        CQELMethodListCtrl& list = page.List();
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.DisplayText(i, 0) == msgId) {
                QTableView* view = list.GetView();
                view->selectionModel()->setCurrentIndex(view->model()->index(i, 0),
                                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                uitest::ProcessEvents();
                return;
            }
        ADD_FAILURE() << "no row " << msgId << " in " << list.GetItemCount() << " first " << (list.GetItemCount() ? list.DisplayText(0, 0) : QELString()) << "/" << (list.GetItemCount() ? list.GetItemText(0, 0) : QELString());
    }
    // The list row that shows the message id (-1: none).
    static int RowOf(StateMessagePage& page, const char* msgId)
    {
        for (int i = 0; i < page.List().GetItemCount(); ++i)
            if (page.List().DisplayText(i, 0) == msgId) return i;
        return -1;
    }
    static std::string Stored(const char* name, const char* attr)
    {
        auto obj = s_console.store->findObjByName("MSGD", name);
        if (!obj) return "(none)";
        auto v = s_console.store->objAttr(obj->id, s_console.store->stringToId(attr).value_or(0));
        return v ? v->asText() : std::string();
    }
};

TEST_F(StateMessagePageTest, EditsReachTheMessageDescriptionsOnTheServer)
{
    StateMessagePage page;
    Sheet sheet = Open(page, "CICS");
    ASSERT_EQ(page.List().GetItemCount(), 2);
    QComboBox* source = Box(page, StateMessagePage::IDC_SOURCE);
    ASSERT_EQ(source->count(), 2);
    EXPECT_EQ(source->itemText(0), "System");
    EXPECT_EQ(source->itemText(1), "User");

    Select(page, "DFHZC3437");
    EXPECT_EQ(page.GetDlgItemAs<QLineEdit>(StateMessagePage::IDC_DESCRIPTION)->text(), "Node action taken");
    EXPECT_EQ(Box(page, StateMessagePage::IDC_PRIORITY)->currentText(), "High");
    EXPECT_FALSE(page.IsModified());

    page.GetDlgItemAs<QLineEdit>(StateMessagePage::IDC_DESCRIPTION)->setText("Node session ended");
    Choose(page, StateMessagePage::IDC_SOURCE, "User");
    Choose(page, StateMessagePage::IDC_STATE, "Region is not active");
    EXPECT_TRUE(page.IsModified());
    ASSERT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored("DFHZC3437", "Desc"), "Node session ended");
    EXPECT_EQ(Stored("DFHZC3437", "SourceID"), "User");
    EXPECT_EQ(Stored("DFHZC3437", "StateID"), "10");
    EXPECT_EQ(Stored("DFHSI1517", "Desc"), "Control given to CICS");
    EXPECT_FALSE(page.IsModified());
}

TEST_F(StateMessagePageTest, APriorityFromIgnoreOnTakesTheAlertStateAway)
{
    StateMessagePage page;
    Sheet sheet = Open(page, "CICS");
    Select(page, "DFHSI1517");
    EXPECT_TRUE(Box(page, StateMessagePage::IDC_ALERT_STATE)->isEnabled());
    Choose(page, StateMessagePage::IDC_PRIORITY, "Ignore");
    EXPECT_FALSE(Box(page, StateMessagePage::IDC_ALERT_STATE)->isEnabled());
    EXPECT_EQ(Box(page, StateMessagePage::IDC_ALERT_STATE)->currentIndex(), -1);
    ASSERT_NE(page.PendingValue(StateMessagePage::COL_ALERT_STATE), nullptr);
    EXPECT_EQ(*page.PendingValue(StateMessagePage::COL_ALERT_STATE), "0");
    // A lower priority enables the alert state again and leaves it as it is.
    Choose(page, StateMessagePage::IDC_PRIORITY, "Low");
    EXPECT_TRUE(Box(page, StateMessagePage::IDC_ALERT_STATE)->isEnabled());
    EXPECT_EQ(*page.PendingValue(StateMessagePage::COL_ALERT_STATE), "0");
    ASSERT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored("DFHSI1517", "PriorityID"), "4");
    EXPECT_EQ(Stored("DFHSI1517", "AlertStateID"), "0");
}

TEST_F(StateMessagePageTest, ATypeWithoutDescriptionsSaysSo)
{
    StateMessagePage page;
    prompts.answers = {IDOK};
    // The Unix hosts have none in the sample.
    Sheet sheet = Open(page, "UNXH");
    EXPECT_EQ(page.List().GetItemCount(), 0);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "No message descriptions have been added for this class");
    // Apply with nothing written reads nothing again and says nothing again.
    ASSERT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(prompts.boxes.size(), 1u);
}

// A pending change shows in its row of the list until it is applied: the
// text typed, and the description of the state, priority and alert state
// chosen (none from Ignore on).
TEST_F(StateMessagePageTest, APendingChangeShowsInItsRowUntilApplied)
{
    StateMessagePage page;
    Sheet sheet = Open(page, "CICS");
    Select(page, "DFHSI1517");
    const int row = RowOf(page, "DFHSI1517");
    ASSERT_GE(row, 0);
    page.GetDlgItemAs<QLineEdit>(StateMessagePage::IDC_DESCRIPTION)->setText("Control passed to the region");
    Choose(page, StateMessagePage::IDC_STATE, "Region is not active");
    Choose(page, StateMessagePage::IDC_PRIORITY, "Ignore");
    CQELMethodListCtrl& list = page.List();
    EXPECT_EQ(list.DisplayText(row, StateMessagePage::COL_DESC), "Control passed to the region");
    EXPECT_EQ(list.DisplayText(row, StateMessagePage::COL_STATE), "Region is not active");
    EXPECT_EQ(list.DisplayText(row, StateMessagePage::COL_PRIORITY), "Ignore");
    EXPECT_EQ(list.DisplayText(row, StateMessagePage::COL_ALERT_STATE), "");
    // What the list view itself draws.
    QTableView* view = list.GetView();
    EXPECT_EQ(view->model()->index(row, StateMessagePage::COL_DESC).data().toString(), "Control passed to the region");
    // The other row shows what it holds.
    const int other = RowOf(page, "DFHZC3437");
    ASSERT_GE(other, 0);
    EXPECT_EQ(list.DisplayText(other, StateMessagePage::COL_DESC), Stored("DFHZC3437", "Desc"));

    ASSERT_TRUE(sheet->ApplyChanges());
    EXPECT_EQ(Stored("DFHSI1517", "Desc"), "Control passed to the region");
    EXPECT_EQ(list.DisplayText(RowOf(page, "DFHSI1517"), StateMessagePage::COL_DESC), "Control passed to the region");
    EXPECT_FALSE(page.IsModified());
}

// A save refused by the console (the user lacks "objTypePropgSettings_modify")
// and one refused by the server (the console offers what the server refuses)
// keep the sheet open with the change pending and shown, and write nothing;
// a reload then asks to save first: Yes tries the save again (refused, the
// change stays), No drops it.
TEST_F(StateMessagePageTest, ARefusedSaveKeepsTheChangeAndTheReloadAsksFirst)
{
    struct Case {
        const char* what;
        bool offered;        // the console offers the change (the server refuses it)
        const char* saying;  // the start of the report
    };
    const Case cases[] = {
        {"the console refuses", false, "You are not allowed to change propagation settings."},
        {"the server refuses", true, "Could not change the message description.\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SignIn("operator", "operator-pw");
        if (c.offered) s_console.app->GetModel()->authorization()->authorize(2);
        {
            StateMessagePage page;
            Sheet sheet = Open(page, "CICS");
            const std::string stored = Stored("DFHZC3437", "Desc");
            Select(page, "DFHZC3437");
            page.GetDlgItemAs<QLineEdit>(StateMessagePage::IDC_DESCRIPTION)->setText("Refused description");
            const int row = RowOf(page, "DFHZC3437");
            prompts.boxes.clear();
            EXPECT_FALSE(sheet->ApplyChanges());
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_EQ(prompts.boxes[0].text.rfind(c.saying, 0), 0u) << prompts.boxes[0].text;
            EXPECT_TRUE(page.IsModified());
            EXPECT_EQ(page.List().DisplayText(row, StateMessagePage::COL_DESC), "Refused description");
            EXPECT_EQ(Stored("DFHZC3437", "Desc"), stored);

            // Reload: Yes saves first, which is refused again; the change stays.
            prompts.boxes.clear();
            prompts.answers = {IDYES};
            EXPECT_FALSE(page.RunLoad());
            ASSERT_EQ(prompts.boxes.size(), 2u);
            EXPECT_EQ(prompts.boxes[0].text, "Do you want to save your data before continuing?");
            EXPECT_EQ(prompts.boxes[1].text.rfind(c.saying, 0), 0u) << prompts.boxes[1].text;
            EXPECT_TRUE(page.IsModified());
            EXPECT_EQ(page.List().DisplayText(row, StateMessagePage::COL_DESC), "Refused description");
            // No: the change goes, and the list shows what the server holds.
            prompts.answers = {IDNO};
            EXPECT_TRUE(page.RunLoad());
            EXPECT_FALSE(page.IsModified());
            EXPECT_EQ(page.List().DisplayText(RowOf(page, "DFHZC3437"), StateMessagePage::COL_DESC), stored);
            EXPECT_EQ(Stored("DFHZC3437", "Desc"), stored);
        }
        SignIn("admin", "admin-pw");
    }
}

// With the server away the operator is told that the descriptions could not
// be read, and nothing more: the type may well have some.
TEST_F(StateMessagePageTest, ALoadThatFailsShowsTheErrorAlone)
{
    StateMessagePage page;
    s_console.StopServer();
    prompts.boxes.clear();
    {
        Sheet sheet = Open(page, "CICS");
        EXPECT_FALSE(page.LoadSucceeded());
        EXPECT_EQ(page.List().GetItemCount(), 0);
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(prompts.boxes[0].text.rfind("Could not run the method GetMessageDescriptions.", 0), 0u)
            << prompts.boxes[0].text;
    }
    ASSERT_TRUE(s_console.RestartServer());
}

}  // namespace
