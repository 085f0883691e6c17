// The calendar and discovery forms of the LOB tree: fixed rows in their
// order, nothing that takes input it could not keep, no OK that would claim
// to have saved, and the detail form of New and Modify.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <vector>

#include "CCalendars.h"
#include "CDiscoverDetailDlg.h"
#include "CDiscoverDlg.h"
#include "ResourceIds.h"
#include "support/UiTestSupport.h"

namespace {

using Rows = std::vector<std::vector<QELString>>;

Rows RowsOf(CQELListCtrl& list)
{
    Rows rows;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < list.GetColDescCount(); ++c) rows.back().push_back(list.GetItemText(r, c));
    }
    return rows;
}

// Only a Close button ends the dialog, and the form says that it only shows.
void ExpectCloseOnlyWithNote(CDialog& d)
{
    QWidget* ok = d.GetDlgItem(IDOK);
    EXPECT_TRUE(!ok || (ok->isHidden() && !ok->isEnabled())) << "no OK that would pretend to save";
    auto* close = d.GetDlgItemAs<QPushButton>(IDCANCEL);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "&Close");
    EXPECT_TRUE(close->isEnabled());
    EXPECT_NE(d.GetDlgItemText(IDC_READONLY_NOTE).find("only shown"), std::string::npos)
        << d.GetDlgItemText(IDC_READONLY_NOTE);
}

// Text and date fields are read-only; everything else named is disabled.
void ExpectNoInput(CDialog& d, std::initializer_list<int> ids)
{
    for (int id : ids) {
        SCOPED_TRACE(id);
        QWidget* w = d.GetDlgItem(id);
        ASSERT_NE(w, nullptr);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) EXPECT_TRUE(edit->isReadOnly());
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) EXPECT_TRUE(spin->isReadOnly());
        else EXPECT_FALSE(w->isEnabled());
    }
}

class DiscoverCalendarsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    uitest::PromptRecorder prompts;
};

TEST_F(DiscoverCalendarsTest, DiscoverShowsItsFixedRowsLastAddedFirstEveryTime)
{
    const Rows discoveries{{"Extended", "", "Online Extended"},
                           {"Work Moved", "", "New Machine load"},
                           {"Prod Batch", "", "Rediscovering Production Batch"}};
    const Rows schedules{{"H7", "03/18/96", "01:00", "03/18/96", "13:00", ""},
                         {"E1", "03/15/96", "04:00", "03/15/96", "06:00", ""},
                         {"D1", "03/15/96", "01:00", "03/16/96", "01:00", ""}};
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        CDiscoverDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_DISCOVER));
        EXPECT_EQ(dlg.GetWidget()->windowTitle(), "Discover");
        EXPECT_EQ(RowsOf(dlg.GetDiscoveryList()), discoveries);
        EXPECT_EQ(RowsOf(dlg.GetScheduleList()), schedules);
        ASSERT_EQ(dlg.GetScheduleList().GetColDescCount(), 6);
        EXPECT_EQ(dlg.GetScheduleList().GetColDesc(5)->caption, "Description");
        EXPECT_EQ(dlg.GetDlgItem(IDC_DISCOVER_LIST), dlg.GetDiscoveryList().GetWidget());
    }
}

TEST_F(DiscoverCalendarsTest, DiscoverTakesNoInputAndItsDetailFormOnlyShows)
{
    CDiscoverDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_DISCOVER));
    ExpectCloseOnlyWithNote(dlg);
    ExpectNoInput(dlg, {IDC_DISCOVER_TYPE, IDC_DISCOVER_DELETE, IDC_DISCOVER_LOCATION, IDC_DISCOVER_START_DATE,
                        IDC_DISCOVER_START_TIME, IDC_DISCOVER_END_DATE, IDC_DISCOVER_END_TIME, IDC_DISCOVER_NOW,
                        IDC_DISCOVER_ADD_SCHEDULE, IDC_DISCOVER_DELETE_SCHEDULE});
    const Rows before = RowsOf(dlg.GetDiscoveryList());
    dlg.GetWidget()->resize(760, 560);
    EXPECT_FALSE(QImage(uitest::SaveScreenshot(dlg.GetWidget(), "discover-dialog")).isNull());

    for (int button : {IDC_DISCOVER_NEW, IDC_DISCOVER_MODIFY}) {
        SCOPED_TRACE(button);
        QString title;
        bool shownAsReadOnly = false;
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            title = d.GetWidget()->windowTitle();
            ExpectCloseOnlyWithNote(d);
            ExpectNoInput(d, {IDC_DETAIL_NAME, IDC_DETAIL_DESCRIPTION, IDC_DETAIL_AUTO, IDC_DETAIL_REDISCOVERY,
                              IDC_DETAIL_OBJTYPE, IDC_DETAIL_EXPRESSION, IDC_DETAIL_ADD, IDC_DETAIL_DELETE});
            shownAsReadOnly = d.GetDlgItemText(IDC_DETAIL_NAME).empty() &&
                              d.GetDlgItemAs<QListWidget>(IDC_DETAIL_EXPRESSIONS)->count() == 0;
            d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
        });
        auto* b = dlg.GetDlgItemAs<QPushButton>(button);
        ASSERT_TRUE(b->isEnabled());
        b->click();
        EXPECT_TRUE(prompts.dialogDrivers.empty()) << "no detail form came up";
        EXPECT_EQ(title, "Discovery Detail");
        EXPECT_TRUE(shownAsReadOnly);
        EXPECT_EQ(RowsOf(dlg.GetDiscoveryList()), before);
    }
}

TEST_F(DiscoverCalendarsTest, CalendarsShowEmptyListsAndOfferNoChanges)
{
    CCalendars dlg;
    ASSERT_TRUE(dlg.Create(IDD_CALENDARS));
    EXPECT_EQ(dlg.GetWidget()->windowTitle(), "Calendars");
    EXPECT_EQ(dlg.GetDlgItemAs<QListWidget>(IDC_CALENDARS_LIST)->count(), 0);
    EXPECT_EQ(dlg.GetDlgItemAs<QListWidget>(IDC_CALENDARS_SCHEDULES)->count(), 0);
    ExpectCloseOnlyWithNote(dlg);
    ExpectNoInput(dlg, {IDC_CALENDARS_NEW, IDC_CALENDARS_MODIFY, IDC_CALENDARS_DELETE});
}

}  // namespace
