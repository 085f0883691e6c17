/*
 * Checks dialog pages that share one place inside a host dialog, and the manager that switches
 * between them. Pages are added first and get their windows only when shown; showing one hides and
 * disables the one before it. The manager deletes its pages when it goes, while destroying their
 * windows leaves the page objects usable. Further tests cover help requests from inside a page,
 * enabling controls by key, and dates and times packed into decimal numbers.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>

#include "CQELDialog.h"
#include "CQELDlgPage.h"
#include "CQELDlgPageMgr.h"
#include "DialogTemplate.h"
#include "support/UiTestSupport.h"

namespace {

enum : int {
    IDD_HOST = 9750,
    IDD_PAGE_A = 9700,
    IDD_PAGE_B = 9701,
    IDC_REGION = 9760,
    IDC_A_FIRST = 9710,
    IDC_A_SECOND = 9711,
    IDC_A_CHECK = 9712,
    IDC_B_EDIT = 9720,
};

void BuildHost(DialogTemplate& t) {
    t.Caption("Host");
    t.Frame(IDC_REGION, QSize(240, 120));
    t.Button(IDOK, "OK", WS_TABSTOP | BS_DEFPUSHBUTTON);
}

void BuildPageA(DialogTemplate& t) {
    t.SetChild();
    t.Static(IDC_STATIC, "First:");
    t.Edit(IDC_A_FIRST);
    t.Edit(IDC_A_SECOND);
    t.Check(IDC_A_CHECK, "Check");
}

void BuildPageB(DialogTemplate& t) {
    t.SetChild();
    t.Edit(IDC_B_EDIT);
}

// These are built during static initialisation, before a test runs, so the templates are there
// when a dialog or page is created by id.
const DialogTemplate::Registrar s_host(IDD_HOST, &BuildHost);
const DialogTemplate::Registrar s_a(IDD_PAGE_A, &BuildPageA);
const DialogTemplate::Registrar s_b(IDD_PAGE_B, &BuildPageB);

// A page that counts its destructions.
struct CountedPage : CQELDlgPage {
    CountedPage(UINT id, CWnd* parent, int* deleted) : CQELDlgPage(id, parent), m_deleted(deleted) {}
    // The counter belongs to the fixture and so outlives a manager local to a test. A null pointer
    // turns counting off.
    ~CountedPage() override {
        if (m_deleted) ++*m_deleted;
    }
    int* m_deleted;
};

class DlgPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::EnsureApplication(); }
    void SetUp() override {
        // Pages become children of this window, so it has to exist before one is shown. It is made
        // active because Qt reports a focus widget only for the active window.
        ASSERT_TRUE(host.Create(IDD_HOST));
        QApplication::setActiveWindow(host.GetWidget());
    }
    uitest::PromptRecorder prompts;
    CQELDialog host{static_cast<UINT>(IDD_HOST), nullptr, nullptr, nullptr};
    int deleted = 0;
};

TEST_F(DlgPageTest, PagesAreNumberedInOrderAndPlacedAtTheLastPosition) {
    // Being local, the manager and the pages it owns go before the fixture's host, which is their
    // parent.
    CQELDlgPageMgr mgr;
    auto* a = new CountedPage(IDD_PAGE_A, &host, &deleted);
    auto* b = new CountedPage(IDD_PAGE_B, &host, &deleted);
    // A null page is refused and uses up no number, so the next one added is still page 0.
    EXPECT_FALSE(mgr.AddPage(nullptr, nullptr, 1, 1));
    EXPECT_TRUE(mgr.AddPage(a, nullptr, 10, 20));
    EXPECT_TRUE(mgr.AddPage(b, host.GetDlgItem(IDC_REGION), 30, 40));
    EXPECT_EQ(mgr.GetPage(0), a);
    EXPECT_EQ(mgr.GetPage(1), b);
    EXPECT_EQ(mgr.GetPage(2), nullptr);
    EXPECT_EQ(mgr.GetPage(-1), nullptr) << "no page shown yet";
    EXPECT_EQ(a->GetWidget(), nullptr) << "windows are made on first showing";

    ASSERT_TRUE(mgr.ShowPage(0));
    ASSERT_NE(a->GetWidget(), nullptr);
    EXPECT_EQ(a->GetWidget()->parentWidget(), host.GetWidget());
    EXPECT_FALSE(a->GetWidget()->isWindow());
    // Page 0 was added at (10, 20), but the position given with the last page added holds for all
    // of them.
    EXPECT_EQ(a->GetWidget()->pos(), QPoint(30, 40));
    EXPECT_EQ(mgr.GetPage(-1), a);
    // isHidden asks about the page's own state, so the answer does not depend on the host being on
    // screen.
    EXPECT_FALSE(a->GetWidget()->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), a->GetDlgItem(IDC_A_FIRST)) << "the first tab stop gets the focus";

    ASSERT_TRUE(mgr.ShowPage(1));
    EXPECT_EQ(b->GetWidget()->pos(), QPoint(30, 40));
    EXPECT_TRUE(a->GetWidget()->isHidden());
    EXPECT_FALSE(a->GetWidget()->isEnabled());
    EXPECT_FALSE(b->GetWidget()->isHidden());
    EXPECT_TRUE(b->GetWidget()->isEnabled());
    EXPECT_EQ(mgr.GetPage(-1), b);

    // The current page again: shown again, still current.
    ASSERT_TRUE(mgr.ShowPageWnd(b));
    EXPECT_FALSE(b->GetWidget()->isHidden());
    EXPECT_EQ(mgr.GetPage(-1), b);
}

TEST_F(DlgPageTest, FailuresLeaveTheCurrentPageShown) {
    CQELDlgPageMgr mgr;
    auto* a = new CountedPage(IDD_PAGE_A, &host, &deleted);
    auto* broken = new CountedPage(4711, &host, &deleted);  // no such template
    mgr.AddPage(a, nullptr, 0, 0);
    mgr.AddPage(broken, nullptr, 0, 0);
    ASSERT_TRUE(mgr.ShowPage(0));
    // Three ways to fail: a number beyond the two pages, a page whose window cannot be made, and a
    // null page. Page 0 has to stay current and visible through all of them.
    EXPECT_FALSE(mgr.ShowPage(7));
    EXPECT_FALSE(mgr.ShowPage(1));
    EXPECT_FALSE(mgr.ShowPageWnd(nullptr));
    EXPECT_EQ(mgr.GetPage(-1), a);
    EXPECT_FALSE(a->GetWidget()->isHidden());
}

TEST_F(DlgPageTest, HiddenPagesKeepValuesAndTheManagerOwnsThePages) {
    {
        // The inner block ends the manager's life early, so that the deletions can be counted
        // after it.
        CQELDlgPageMgr mgr;
        auto* a = new CountedPage(IDD_PAGE_A, &host, &deleted);
        auto* b = new CountedPage(IDD_PAGE_B, &host, &deleted);
        mgr.AddPage(a, nullptr, 0, 0);
        mgr.AddPage(b, nullptr, 0, 0);
        mgr.ShowPage(0);
        a->SetDlgItemText(IDC_A_SECOND, "kept");
        mgr.ShowPage(1);
        // Going away and back must reuse the window, since the text lives in its edit control.
        mgr.ShowPage(0);
        EXPECT_EQ(a->GetDlgItemText(IDC_A_SECOND), "kept");

        // The focus skips a disabled first control.
        a->EnableDlgItem(IDC_A_FIRST, FALSE);
        a->SetFocusFirst();
        EXPECT_EQ(QApplication::focusWidget(), a->GetDlgItem(IDC_A_SECOND));

        // Only the windows go here. The page objects keep their numbers, and the deletion count
        // stays 0.
        mgr.DestroyPages();
        EXPECT_EQ(a->GetWidget(), nullptr);
        EXPECT_EQ(b->GetWidget(), nullptr);
        EXPECT_EQ(mgr.GetPage(0), a);
        EXPECT_EQ(deleted, 0);
        EXPECT_TRUE(mgr.ShowPage(1)) << "a destroyed page is made again";
    }
    EXPECT_EQ(deleted, 2);
}

TEST_F(DlgPageTest, HelpInsideAPageIsAnsweredByTheHostingDialog) {
    CQELDlgPageMgr mgr;
    auto* a = new CQELDlgPage(IDD_PAGE_A, &host);
    mgr.AddPage(a, nullptr, 0, 0);
    ASSERT_TRUE(mgr.ShowPage(0));
    host.GetWidget()->show();
    QApplication::setActiveWindow(host.GetWidget());
    QWidget* edit = a->GetDlgItem(IDC_A_FIRST);
    edit->setFocus();
    uitest::ProcessEvents();
    // The key goes to the focused edit, while the menu event below is sent straight to the check
    // box. Each request must name the control it came from, although the dialog answers both.
    QTest::keyClick(edit, Qt::Key_F1);
    QWidget* check = a->GetDlgItem(IDC_A_CHECK);
    QPoint at = check->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, check->mapToGlobal(at));
    QApplication::sendEvent(check, &menu);
    ASSERT_EQ(prompts.helps.size(), 2u);
    EXPECT_EQ(prompts.helps[0].command, static_cast<UINT>(HELP_WM_HELP));
    EXPECT_EQ(prompts.helps[0].ctrlId, IDC_A_FIRST);
    EXPECT_EQ(prompts.helps[1].command, static_cast<UINT>(HELP_CONTEXTMENU));
    EXPECT_EQ(prompts.helps[1].ctrlId, IDC_A_CHECK);
}

TEST_F(DlgPageTest, EnableControlsByKey) {
    CQELDlgPage page(IDD_PAGE_A, &host);
    ASSERT_TRUE(page.CreatePage());
    // One key may cover several controls, as 2 does here. The last entry names a control the page
    // lacks, and the others must still be handled.
    const CQELDlgPage::CtrlKeyEntry table[] = {
        {1, IDC_A_FIRST}, {2, IDC_A_SECOND}, {2, IDC_A_CHECK}, {2, 4242 /* missing: skipped */}};
    struct Case {
        int key;
        BOOL enable;
        bool first, second, check;
    };
    // The rows run in order on one page, so each starts from the state the last one left. A
    // control ends up enabled only if enable is TRUE and its key matches, with -1 matching every
    // key. So {1, TRUE} also turns off the two controls that {2, TRUE} had turned on, and {2,
    // FALSE} turns off the first as well.
    const Case cases[] = {
        {-1, FALSE, false, false, false},
        {2, TRUE, false, true, true},
        {1, TRUE, true, false, false},
        {-1, TRUE, true, true, true},
        {2, FALSE, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "/" << c.enable);
        // The 4 is the number of table entries, the missing control included.
        page.EnableControls(c.key, table, 4, c.enable);
        EXPECT_EQ(page.GetDlgItem(IDC_A_FIRST)->isEnabled(), c.first);
        EXPECT_EQ(page.GetDlgItem(IDC_A_SECOND)->isEnabled(), c.second);
        EXPECT_EQ(page.GetDlgItem(IDC_A_CHECK)->isEnabled(), c.check);
    }
    EXPECT_TRUE(page.IsPageValid());
}

TEST(DlgPagePackingTest, TimesAndDatesAsPackedNumbers) {
    const QELSystemTime t(2001, 3, 15, 7, 5, 9);
    // Each part takes two decimal digits: 7 * 10000 + 5 * 100 + 9 = 70509, the hour losing its
    // leading zero.
    EXPECT_EQ(CQELDlgPage::TimeToHHMMSS(t), 70509);
    EXPECT_EQ(CQELDlgPage::DateToYYYYMMDD(t), 20010315);
    EXPECT_EQ(CQELDlgPage::TimeToHHMMSS(QELSystemTime(2026, 12, 31, 23, 59, 59)), 235959);
    // Midnight packs to 0, the number that HHMMSSToTime below takes to mean no change.
    EXPECT_EQ(CQELDlgPage::TimeToHHMMSS(QELSystemTime(2026, 1, 1)), 0);

    SYSTEMTIME st{};
    st.wYear = 1999;
    st.wMonth = 12;
    st.wDay = 31;
    st.wHour = 1;
    st.wMinute = 2;
    st.wSecond = 3;
    // Set to a value other than zero, so that a conversion clearing it would show.
    st.wMilliseconds = 444;
    CQELDlgPage::HHMMSSToTime(0, st);  // 0 keeps the time
    EXPECT_EQ(st.wHour, 1);
    EXPECT_EQ(st.wMinute, 2);
    EXPECT_EQ(st.wSecond, 3);
    CQELDlgPage::HHMMSSToTime(235959, st);
    EXPECT_EQ(st.wHour, 23);
    EXPECT_EQ(st.wMinute, 59);
    EXPECT_EQ(st.wSecond, 59);
    EXPECT_EQ(st.wYear, 1999) << "the date is untouched";
    EXPECT_EQ(st.wMilliseconds, 444);
    // Five digits still split correctly: 70509 gives 7, then 509 gives 5 and 9.
    CQELDlgPage::HHMMSSToTime(70509, st);
    EXPECT_EQ(st.wHour, 7);
    EXPECT_EQ(st.wMinute, 5);
    EXPECT_EQ(st.wSecond, 9);

    // As with times, 0 leaves the date as it is.
    CQELDlgPage::YYYYMMDDToDate(0, st);
    EXPECT_EQ(st.wYear, 1999);
    CQELDlgPage::YYYYMMDDToDate(2001 * 10000 + 3 * 100 + 15, st);
    EXPECT_EQ(st.wYear, 2001);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 15);
    EXPECT_EQ(st.wHour, 7) << "the time is untouched";
}

}  // namespace
