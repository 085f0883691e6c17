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

}  // namespace
