// The current-messages page and its message detail against the stand-in
// request server: the region's messages with their texts, one detail that
// follows double clicks and clicks, the list's rule for "Info", and the
// detail going before the page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>

#include "CMessageDetail.h"
#include "CPgDefineMsgs.h"
#include "ObjectSheet.h"
#include "ResourceIds.h"
#include "StringTable.h"
#include "../InProcessConsole.h"

namespace {

using Sheet = ObjectSheet;

// The server is shared by the suite, while Open() makes a new page and sheet for each test. The
// page belongs to the test and is deleted in TearDown(); the sheet belongs to itself. A test that
// destroys the sheet must also set the pointer to null, or TearDown() would use a sheet that is
// gone.
class CurrentMessagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        viewtest::InProcessConsole::Setup setup;
        setup.users = {{"admin", 2, "admin-pw"}};
        // A message without an alert state that has a priority.
        setup.addToStore = [](ReqSvrStore& store) {
            // The new message is linked from CICSPA1, the region Open() shows, so it becomes one
            // of the rows the tests count.
            auto region = store.findObjByName("CICS", "CICSPA1");
            auto id = [&store](const char* n) { return *store.stringToId(n); };
            // Alert state 0 together with priority 5 is the pair the detail is later expected to
            // show as "Info".
            ASSERT_TRUE(store.createObj("DFHPA1101", "MESG",
                                        {{id("MESSAGE"), StoreValue::ofText("DFHPA1101")},
                                         {id("STATE"), StoreValue::ofText("Started")},
                                         {id("AlertState"), StoreValue::ofLong(0, StoreValue::ULong)},
                                         {id("Priority"), StoreValue::ofLong(5, StoreValue::ULong)}},
                                        {StoreLinkArg{"ATRC", region->id, StoreLinkArg::NewIsDestination, 1}}));
        };
        ASSERT_TRUE(s_console.Start(setup));
    }
    static void TearDownTestSuite() { s_console.Stop(); }
    void Open()
    {
        page = new CPgDefineMsgs;
        sheet = new Sheet(s_console.Obj("CICS", "CICSPA1"));  // deletes itself when its window goes
        sheet->AddPage(page);
        ASSERT_TRUE(sheet->Create(nullptr));
        // The rows arrive through events after Create(), so a test that read the list before this
        // wait could find it empty.
        ASSERT_TRUE(uitest::ProcessUntil([&] { return page->IsLoaded(); }));
    }
    void TearDown() override
    {
        // The order matters: the window goes first, the events let the sheet delete itself, and
        // the page is deleted last because the sheet refers to it until then.
        if (sheet) sheet->DestroyWindow();
        uitest::ProcessEvents();
        delete page;
    }
    // Matches either the text shown in column 3 or the MESSAGE attribute behind the row. Gives -1
    // when neither fits, which callers must rule out before they use the row.
    int RowOf(const char* message)
    {
        for (int r = 0; r < page->GetMessages().GetItemCount(); ++r)
            if (page->GetMessages().GetItemText(r, 3) == message || Text(r, "MESSAGE") == message) return r;
        return -1;
    }
    // Reads the attribute behind the row, not the cell. A row without a container and a missing
    // attribute both give an empty string.
    QELString Text(int row, const char* attr)
    {
        const QELAttributeContainer* c = page->GetMessages().AttributeContainer(row);
        const QELVField* f = c ? c->findAttribute(s_console.app->GetModel()->stringToId(attr)) : nullptr;
        return f ? f->asString() : QELString();
    }
    // Only moves the current row. The tests then call OnDblClk() or OnClick() themselves, so no
    // mouse event is involved.
    void Focus(int row)
    {
        QTableView* view = page->GetMessages().GetView();
        view->setCurrentIndex(view->model()->index(row, 0));
    }

    CPgDefineMsgs* page = nullptr;
    Sheet* sheet = nullptr;
    uitest::PromptRecorder prompts;
    static viewtest::InProcessConsole s_console;
};
viewtest::InProcessConsole CurrentMessagesTest::s_console;

TEST_F(CurrentMessagesTest, ATipIsTheStringOfTheControlUnderThePointerAndAToolWithoutIdHasNone)
{
    Open();
    // The page's own controls each have their tip.
    for (int id : {IDC_MSGS_STATES, IDC_MSGS_ID, IDC_MSGS_USE_DEFAULTS, IDC_MSGS_CURRENT}) {
        // Declared inside the loop so that a tip left from the previous control can't satisfy the
        // check.
        QELString tip;
        EXPECT_TRUE(page->OnToolTipText(id, tip)) << id;
        EXPECT_FALSE(tip.empty()) << id;
    }
    const QELString expected = LoadString(IDC_MSGS_ID);
    EXPECT_EQ(expected, "The id of the message to define.");
    QELString text;
    EXPECT_TRUE(page->OnToolTipText(IDC_MSGS_ID, text));
    EXPECT_EQ(text, expected);
    EXPECT_FALSE(page->OnToolTipText(0, text)) << "a tool without a control id is not the page's";
    // Through a real request over the control.
    sheet->GetWidget()->show();
    uitest::ProcessEvents();
    QWidget* edit = page->GetDlgItem(IDC_MSGS_ID);
    ASSERT_NE(edit, nullptr);
    const QPoint at = edit->rect().center();
    QHelpEvent request(QEvent::ToolTip, at, edit->mapToGlobal(at));
    // sendEvent() returns after the event is handled, so the tip's text can be read at once.
    QApplication::sendEvent(edit, &request);
    EXPECT_EQ(QToolTip::text().toStdString(), expected);
}

TEST_F(CurrentMessagesTest, OneDetailFollowsTheRowsAndReadsAlertStatesAsTheListDoes)
{
    Open();
    // Two messages come with the sample enterprise and the third is the one added in
    // SetUpTestSuite().
    ASSERT_EQ(page->GetMessages().GetItemCount(), 3);
    const int red = RowOf("DFHZC3437"), green = RowOf("DFHSI1517"), info = RowOf("DFHPA1101");
    ASSERT_GE(red, 0);
    ASSERT_GE(green, 0);
    ASSERT_GE(info, 0);

    page->OnDblClk();
    EXPECT_EQ(page->GetMessageDetail(), nullptr) << "no focused row: a beep";
    EXPECT_EQ(prompts.beeps.size(), 1u);

    Focus(red);
    page->OnDblClk();
    uitest::ProcessEvents();
    CMessageDetail* detail = page->GetMessageDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetDlgItemText(IDC_MSGDETAIL_MESSAGE), "DFHZC3437");
    EXPECT_EQ(detail->GetDlgItemText(IDC_MSGDETAIL_STATE), "Stopped");
    EXPECT_EQ(detail->GetDlgItemText(IDC_MSGDETAIL_DESCRIPTION), "Node PAYT01 action taken: CLSDST");
    EXPECT_EQ(detail->GetDlgItemText(IDC_MSGDETAIL_SEQNO), "2");
    EXPECT_EQ(detail->GetDlgItemText(IDC_MSGDETAIL_ALERT), "Red");
    EXPECT_EQ(detail->GetDlgItemText(IDC_MSGDETAIL_PRIORITY), "High");

    Focus(info);
    page->OnDblClk();
    uitest::ProcessEvents();
    // The same pointer shows that the open detail was filled again, not replaced by a second
    // window.
    EXPECT_EQ(page->GetMessageDetail(), detail) << "one detail";
    EXPECT_EQ(detail->GetDlgItemText(IDC_MSGDETAIL_MESSAGE), "DFHPA1101");
    EXPECT_EQ(detail->GetDlgItemText(IDC_MSGDETAIL_ALERT), "Info");
    Focus(green);
    page->OnClick();
    uitest::ProcessEvents();
    EXPECT_EQ(detail->GetDlgItemText(IDC_MSGDETAIL_MESSAGE), "DFHSI1517") << "a click moves the open detail";

    // The detail goes before the page.
    sheet->DestroyWindow();
    // Keeps TearDown() from destroying the sheet again. The page is still alive here, so it can be
    // asked about its detail.
    sheet = nullptr;
    uitest::ProcessEvents();
    EXPECT_EQ(page->GetMessageDetail(), nullptr);
}

TEST_F(CurrentMessagesTest, WithTheDetailClosedClicksDoNothing)
{
    Open();
    // A row is focused so that the missing detail can only be due to the click, not to an empty
    // choice.
    Focus(0);
    page->OnClick();
    uitest::ProcessEvents();
    EXPECT_EQ(page->GetMessageDetail(), nullptr);
}

}  // namespace
