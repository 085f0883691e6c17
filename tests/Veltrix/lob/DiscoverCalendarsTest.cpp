// The calendar and discovery forms of the LOB tree: fixed rows in their
// order, nothing that takes input it could not keep, no OK that would claim
// to have saved, the detail forms of New and Modify, and the tree's
// commands that open them.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <vector>

#include "CCalendarDetail.h"
#include "CCalendars.h"
#include "CDiscoverDetailDlg.h"
#include "CDiscoverDlg.h"
#include "CPropertyPage.h"
#include "CVeltrixView.h"
#include "HelpService.h"
#include "QELRegKey.h"
#include "ResourceIds.h"
#include "support/LayoutCheck.h"
#include "support/UiTestSupport.h"

namespace {

using Rows = std::vector<std::vector<QELString>>;

// Reads the list cell by cell in display order, empty cells included. A comparison with the result
// thus checks the row order and the number of columns as well as the texts.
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
    // A dialog without an OK button passes too. One that has it must both hide and disable it, as
    // a hidden button could still be enabled.
    EXPECT_TRUE(!ok || (ok->isHidden() && !ok->isEnabled())) << "no OK that would pretend to save";
    auto* close = d.GetDlgItemAs<QPushButton>(IDCANCEL);
    // Ends this helper only, before the pointer is used; the calling test goes on.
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
        // An id that the dialog lacks ends the whole check, so the ids after it are not looked at.
        ASSERT_NE(w, nullptr);
        // Read-only fields may stay enabled, which lets their text still be selected and copied.
        // Date and time editors derive from QAbstractSpinBox and so take the second branch. The
        // gtest macros are complete statements, so each else belongs to the if written above it.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) EXPECT_TRUE(edit->isReadOnly());
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) EXPECT_TRUE(spin->isReadOnly());
        else EXPECT_FALSE(w->isEnabled());
    }
}

class DiscoverCalendarsTest : public ::testing::Test {
protected:
    // Widgets need an application object, so it is made before the first dialog of the suite.
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    // Holds the queue of dialog drivers. A modal dialog that comes up takes the next driver and
    // runs it, so an empty queue afterwards proves that the dialog was shown.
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
    // Two openings with a new dialog each time: rows that piled up in shared state, or were gone
    // after the first use, would show in the second round.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        CDiscoverDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_DISCOVER));
        EXPECT_EQ(dlg.GetWidget()->windowTitle(), "Discover");
        EXPECT_EQ(RowsOf(dlg.GetDiscoveryList()), discoveries);
        EXPECT_EQ(RowsOf(dlg.GetScheduleList()), schedules);
        // Stops the test before GetColDesc(5) is asked for a column that does not exist.
        ASSERT_EQ(dlg.GetScheduleList().GetColDescCount(), 6);
        EXPECT_EQ(dlg.GetScheduleList().GetColDesc(5)->caption, "Description");
        // The list wrapper must stand for the control that the dialog finds under this id, not for
        // a second widget beside it.
        EXPECT_EQ(dlg.GetDlgItem(IDC_DISCOVER_LIST), dlg.GetDiscoveryList().GetWidget());
        // Both lists open with every column whole, none past their edges.
        dlg.GetWidget()->show();
        // Column widths and edges are final only after the pending layout and show events have
        // run.
        uitest::ProcessEvents();
        for (CQELListCtrl* list : {&dlg.GetDiscoveryList(), &dlg.GetScheduleList()})
            EXPECT_TRUE(uitest::ColumnsCutByEdge(list->GetView()).isEmpty())
                << uitest::ColumnsCutByEdge(list->GetView()).join(", ").toStdString();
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
    // Taken before a button is pressed; each round compares against it to show that the detail
    // form changed no row.
    const Rows before = RowsOf(dlg.GetDiscoveryList());
    EXPECT_FALSE(QImage(uitest::SaveScreenshot(dlg.GetWidget(), "discover-dialog")).isNull());

    for (int button : {IDC_DISCOVER_NEW, IDC_DISCOVER_MODIFY}) {
        SCOPED_TRACE(button);
        // These start out empty and false, so a driver that never ran, or stopped early at an
        // ASSERT, fails the checks after the click.
        QString title;
        bool shownAsReadOnly = false;
        // Queued before the click, because click() does not return until the modal form has
        // closed. For the same reason the driver may capture the locals by reference.
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            title = d.GetWidget()->windowTitle();
            ExpectCloseOnlyWithNote(d);
            ExpectNoInput(d, {IDC_DETAIL_NAME, IDC_DETAIL_DESCRIPTION, IDC_DETAIL_AUTO, IDC_DETAIL_REDISCOVERY,
                              IDC_DETAIL_OBJTYPE, IDC_DETAIL_EXPRESSION, IDC_DETAIL_ADD, IDC_DETAIL_DELETE});
            // True when the form opens blank: no name and no expressions, for Modify as well as
            // for New.
            shownAsReadOnly = d.GetDlgItemText(IDC_DETAIL_NAME).empty() &&
                              d.GetDlgItemAs<QListWidget>(IDC_DETAIL_EXPRESSIONS)->count() == 0;
            // Ends the modal loop; without it the click on the button would never return.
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

TEST_F(DiscoverCalendarsTest, CalendarsShowEmptyListsAndTheirDetailSheetOnlyShows)
{
    CCalendars dlg;
    ASSERT_TRUE(dlg.Create(IDD_CALENDARS));
    EXPECT_EQ(dlg.GetWidget()->windowTitle(), "Calendars");
    EXPECT_EQ(dlg.GetDlgItemAs<QListWidget>(IDC_CALENDARS_LIST)->count(), 0);
    EXPECT_EQ(dlg.GetDlgItemAs<QListWidget>(IDC_CALENDARS_SCHEDULES)->count(), 0);
    ExpectCloseOnlyWithNote(dlg);
    ExpectNoInput(dlg, {IDC_CALENDARS_DELETE});

    // Each page and, on it, the controls that could take input.
    struct Page {
        // Compared exactly, with the trailing space of "Calendar ".
        QString tab;
        std::vector<int> controls;
    };
    std::vector<int> weekPage{IDC_WEEKDAYS_START, IDC_WEEKDAYS_END, IDC_ORDINAL_ALL, IDC_WEEKDAY_ALL,
                              IDC_WEEKDAYS_MONTH_ALL};
    // Relies on consecutive ids: five ordinals counted from IDC_ORDINAL_FIRST, then seven weekdays
    // from IDC_WEEKDAY_SUN.
    for (int i = 0; i < 5; ++i) weekPage.push_back(IDC_ORDINAL_FIRST + i);
    for (int i = 0; i < 7; ++i) weekPage.push_back(IDC_WEEKDAY_SUN + i);
    std::vector<int> monthPage{IDC_MONTHDAYS_START, IDC_MONTHDAYS_END, IDC_MONTHDAYS_MONTH_ALL, IDC_MONTHDAYS_WEEKEND,
                               IDC_MONTHDAYS_DAY, IDC_MONTHDAYS_DAY_LIST, IDC_MONTHDAYS_LAST, IDC_MONTHDAYS_ALL};
    for (int i = 0; i < 12; ++i) {
        // Both pages use the same twelve month ids. The controls are therefore looked up on the
        // page and not on the sheet, where the id would be ambiguous.
        weekPage.push_back(IDC_MONTH_JAN + i);
        monthPage.push_back(IDC_MONTH_JAN + i);
    }
    const std::vector<Page> pages{
        {"Calendar ", {IDC_CALENDAR_CONTROL, IDC_CALENDAR_ENTRIES, IDC_CALENDAR_ADD, IDC_CALENDAR_DELETE_ENTRY}},
        {"Every", {IDC_EVERY_START, IDC_EVERY_END, IDC_EVERY_COUNT, IDC_EVERY_UNIT, IDC_EVERY_ON, IDC_EVERY_WEEKEND}},
        {"Day of Week", weekPage},
        {"Day of Month", monthPage},
    };
    for (int button : {IDC_CALENDARS_NEW, IDC_CALENDARS_MODIFY}) {
        SCOPED_TRACE(button);
        std::vector<QString> tabs;
        QString title;
        bool closeOnly = false;
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            // The driver receives a plain CDialog; the cast also proves that the button opened the
            // calendar sheet and not some other dialog.
            auto* sheet = dynamic_cast<CCalendarDetail*>(&d);
            ASSERT_NE(sheet, nullptr);
            title = d.GetWidget()->windowTitle();
            QWidget* ok = d.GetDlgItem(IDOK);
            QWidget* apply = d.GetDlgItem(CPropertySheet::ID_APPLY_NOW);
            // An OK or Apply button may be absent or hidden. The result is kept in a variable and
            // checked after the sheet has closed.
            closeOnly = sheet->IsCloseOnly() && (!ok || ok->isHidden()) && (!apply || apply->isHidden()) &&
                        d.GetDlgItemText(IDCANCEL) == "&Close";
            for (int i = 0; i < sheet->GetPageCount(); ++i) {
                // Each page is made active before its controls are looked up, so the check does
                // not depend on pages being built ahead of time.
                ASSERT_TRUE(sheet->SetActivePage(i));
                tabs.push_back(QString::fromStdString(sheet->GetTabText(i)));
                // Keeps the index within the four expected pages. A fifth page would not go
                // unnoticed: its tab text is already recorded and fails the comparison of tabs
                // below.
                if (static_cast<size_t>(i) >= pages.size()) continue;
                CPropertyPage* page = sheet->GetPage(i);
                SCOPED_TRACE(pages[static_cast<size_t>(i)].tab.toStdString());
                for (int id : pages[static_cast<size_t>(i)].controls) {
                    SCOPED_TRACE(id);
                    QWidget* w = page->GetDlgItem(id);
                    ASSERT_NE(w, nullptr);
                    // Here only spin boxes count as read-only fields. Anything else on a page,
                    // line edits included, has to be disabled, which is stricter than
                    // ExpectNoInput.
                    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
                        EXPECT_TRUE(spin->isReadOnly());
                        EXPECT_TRUE(spin->text().trimmed().isEmpty()) << "an empty form shows no date";
                    } else {
                        EXPECT_FALSE(w->isEnabled());
                    }
                }
                EXPECT_NE(page->GetDlgItemText(IDC_READONLY_NOTE).find("only shown"), std::string::npos);
            }
            // One picture is enough, so it is taken in the New round only, with the "Day of Week"
            // page (index 2) in front.
            if (button == IDC_CALENDARS_NEW) {
                sheet->SetActivePage(2);
                EXPECT_FALSE(QImage(uitest::SaveScreenshot(sheet->GetWidget(), "calendar-detail-sheet")).isNull());
            }
            d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
        });
        auto* b = dlg.GetDlgItemAs<QPushButton>(button);
        ASSERT_TRUE(b->isEnabled());
        b->click();
        EXPECT_TRUE(prompts.dialogDrivers.empty()) << "no detail sheet came up";
        EXPECT_EQ(title, "Calendar Detail");
        EXPECT_TRUE(closeOnly) << "no OK or Apply that would pretend to save";
        EXPECT_EQ(tabs, (std::vector<QString>{"Calendar ", "Every", "Day of Week", "Day of Month"}));
        EXPECT_EQ(dlg.GetDlgItemAs<QListWidget>(IDC_CALENDARS_LIST)->count(), 0);
    }
}

// The detail sheet's Help button opens the shown page's topic; F1 and a
// right click on a page's control open the control's topic.
TEST_F(DiscoverCalendarsTest, TheDetailSheetsHelpIsThatOfTheShownPageAndItsControls)
{
    QTemporaryDir registry, help;
    ASSERT_TRUE(registry.isValid() && help.isValid());
    // Points the registry at a temporary folder, so the settings written here do not mix with
    // those of the user. It has to be set before the first key is opened.
    qputenv("VELTRIX_REGISTRY_DIR", registry.path().toUtf8());
    const char* const key = "SOFTWARE\\Tests\\Help";
    ASSERT_TRUE(QELRegKey(HKEY_LOCAL_MACHINE, key, 1).SetValue(HelpService::kFolderValue, help.path().toStdString()));
    // One empty page for each topic the test asks for: 4590 and 4597 for the first two sheet
    // pages, 4598 for the start field and 4600 for the count field.
    for (int topic : {4590, 4597, 4598, 4600}) {
        QFile page(help.path() + QString("/%1.html").arg(topic));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    }
    HelpService::SetSettingsKey(key);
    std::vector<QString> opened;
    // Replaces the opening of a browser. Only the file name is kept, as the folder differs from
    // run to run, and true reports the page as opened.
    HelpService::SetOpener([&](const QUrl& url) {
        opened.push_back(QFileInfo(url.toLocalFile()).fileName());
        return true;
    });

    CCalendars dlg;
    ASSERT_TRUE(dlg.Create(IDD_CALENDARS));
    prompts.dialogDrivers.push_back([&](CDialog& d) {
        auto* sheet = dynamic_cast<CCalendarDetail*>(&d);
        ASSERT_NE(sheet, nullptr);
        auto* helpButton = d.GetDlgItemAs<QPushButton>(IDHELP);
        ASSERT_TRUE(helpButton && helpButton->isVisible() && helpButton->isEnabled());
        helpButton->click();                                   // "Calendar " page
        ASSERT_TRUE(sheet->SetActivePage(1));
        helpButton->click();                                   // "Every" page
        CPropertyPage* every = sheet->GetPage(1);
        QWidget* start = every->GetDlgItem(IDC_EVERY_START);
        // F1 is meant for the control that has the focus, so the sheet is made the active window
        // and the field is focused before the key is sent.
        QApplication::setActiveWindow(d.GetWidget());
        start->setFocus();
        uitest::ProcessEvents();
        QTest::keyClick(start, Qt::Key_F1);
        QWidget* count = every->GetDlgItem(IDC_EVERY_COUNT);
        const QPoint at = count->rect().center();
        // Built by hand and sent directly, with the centre of the field in both local and screen
        // coordinates.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, count->mapToGlobal(at));
        QApplication::sendEvent(count, &menu);
        d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
    });
    dlg.GetDlgItemAs<QPushButton>(IDC_CALENDARS_NEW)->click();
    EXPECT_TRUE(prompts.dialogDrivers.empty()) << "no detail sheet came up";
    // The order follows the steps of the driver: Help on page 0, Help on page 1, F1 on the start
    // field, right click on the count field.
    EXPECT_EQ(opened, (std::vector<QString>{"4590.html", "4597.html", "4598.html", "4600.html"}));
    EXPECT_TRUE(prompts.boxes.empty());

    // The opener refers to the local vector, so it must be gone before the test returns. The
    // settings key and the environment variable are reset with it for the tests that follow.
    HelpService::SetOpener({});
    HelpService::SetSettingsKey(QELString());
    qunsetenv("VELTRIX_REGISTRY_DIR");
}

TEST_F(DiscoverCalendarsTest, TheLobTreeOpensCalendarsAndDiscoverWithoutAParent)
{
    CVeltrixView view;
    const std::pair<UINT, QString> commands[] = {{ID_CALENDARS, "Calendars"}, {ID_DISCOVER, "Discover"}};
    for (const auto& [id, caption] : commands) {
        SCOPED_TRACE(id);
        QString title;
        // Starts as a non-null pointer, so the null found at the end must have been read from the
        // dialog itself.
        CWnd* parent = &view;
        prompts.dialogDrivers.push_back([&](CDialog& d) {
            title = d.GetWidget()->windowTitle();
            parent = d.GetParent();
            d.GetDlgItemAs<QPushButton>(IDCANCEL)->click();
        });
        // Returns only after the driver has closed the dialog, so title and parent are filled in
        // by then.
        EXPECT_TRUE(view.OnCmdMsg(id, nullptr));
        EXPECT_TRUE(prompts.dialogDrivers.empty());
        EXPECT_EQ(title, caption);
        EXPECT_EQ(parent, nullptr);
    }
}

}  // namespace
